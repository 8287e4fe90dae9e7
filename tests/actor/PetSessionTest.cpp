// The worn pet in the running client against the dev servers with the packaged data: the
// dev server's pet item builds its follower from the shipped "PetAct" text and pet bundle;
// it follows the role through the town and the fight, where the wave brings it in; its follow
// step (teleport, acceleration, braking), its timeline and its facing on the client's own
// pet; the "PetAct" text's document rules, duplicates and parse errors in the booted client.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "../login/UnattendedRun.h"
#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/attachments/pet/PetConfMgr.h"
#include "actor/attachments/pet/PetMain.h"
#include "actor/attachments/pet/PetState.h"
#include "battle/Battle.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "lobby/Lobby.h"
#include "mode/BattlePubEffectContainer.h"
#include "mode/GameMode.h"
#include "scene/CamShakeMgr.h"
#include "support/FeedbackProbe.h"
#include "support/Mutate.h"
#include "ui/GlobalOP.h"

namespace {

using devservers::DevServers;

class PetSessionTest : public UnattendedRunFixture {
 protected:
  PetSessionTest() : UnattendedRunFixture("pet-session") {}
  void TearDown() override {
    if (mShippedText) ConfigMgr::Instance().SetConfigText("PetAct", *mShippedText);
    PetConfMgr::s_Instance.reset();
    UnattendedRunFixture::TearDown();
  }
  static PlayerMain* Self() {
    PlayerManager* pm = PlayerManager::Cur();
    return pm && pm->m_MainRole ? pm->m_MainRole->PlayerComponent() : nullptr;
  }
  static PetMain* Pet() {
    PlayerMain* self = Self();
    return self ? self->mPet.Get() : nullptr;
  }
  // Boots the road and stops once the role stands in the town with its pet.
  void ToTownWithPet() {
    devservers::Options o;
    o.nCandidates = 1;
    o.bTownEntry = true;
    o.bPVELevel = true;
    Boot(o);
    ASSERT_TRUE(h.StepUntil([&] { return Lobby::Cur() && Lobby::Cur()->bMainRoleBuiltAlready && Pet(); }, 60, 0.025f));
    mShippedText = ConfigMgr::Instance().GetConfigString("PetAct");
  }
  // Reads a "PetAct" document into a fresh manager and gives pet 5's record.
  PetConfMgr::PetConfPtr Read(const std::string& body) {
    ConfigMgr::Instance().SetConfigText("PetAct", "<PetActList>" + body + "</PetActList>");
    PetConfMgr::Instance().ReloadConf();
    return PetConfMgr::Instance().GetPetConf(5);
  }
  int ConsoleLines(const std::string& part) const {
    return int(std::count_if(h.console.lines.begin(), h.console.lines.end(),
                             [&](const auto& l) { return l.text.find(part) != std::string::npos; }));
  }
  static engine::Vector3 GoalOf(const PlayerMain& owner, float followdist) {
    engine::Vector3 o = owner.GetPos();
    o.x += owner.GetFace() == ePlayerFaceDir::left ? followdist : -followdist;
    return o;
  }
  std::optional<std::string> mShippedText;
};

// A direct child of that name (effect objects are named by resource paths, which hold "/").
bool HasChildNamed(const engine::Transform* t, const std::string& name) {
  for (const engine::Transform* c : t->Children())
    if (c->gameObject()->name() == name) return true;
  return false;
}

TEST_F(PetSessionTest, TheWornPetFollowsTheRoleThroughTheTownAndTheFightWhereTheWaveBringsItIn) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  o.bPVELevel = true;
  Boot(o);
  bool builtInTown = false, inFight = false, attackInFight = false, breathInFight = false;
  bool standsAside = false;
  // A pet in its pose does not follow (and the pose is drawn at random), so a walk may pass
  // without a move: what must never be seen is a standing pet its owner got away from.
  // Two frames in a row: a role put far away at once is followed from the pet's next update.
  bool standingFarBehind = false;
  int farStandFrames = 0;
  int attackEntries = 0, lastState = 0;
  float farthest = 0;
  ASSERT_TRUE(h.StepUntil(
      [&] {
        PetMain* pet = Pet();
        PlayerMain* self = Self();
        if (pet && self && pet->CurState()) {
          const float dx = std::abs(pet->GetPos().x - self->GetPos().x);
          farthest = std::max(farthest, dx);
          const int st = pet->CurState()->Conf().idx;
          if (Lobby::Cur()) {
            builtInTown = true;
            const float dz = pet->GetPos().z - self->GetPos().z;
            const float begin = pet->mConf && pet->mConf->track ? pet->mConf->track->beginfollowdist : 0;
            const bool far = begin > 0 && std::sqrt(dx * dx + dz * dz) > begin + 0.5f;
            farStandFrames = st == PetMain::PET_STATE_IDLE && far ? farStandFrames + 1 : 0;
            standingFarBehind |= farStandFrames >= 2;
          }
          if (Battle::Cur()) {
            inFight = true;
            attackInFight |= st == DevServers::kPetAct;
            breathInFight |= HasChildNamed(pet->transform(), "Prefab/Effect/Pet/PetBreath");
            attackEntries += st == DevServers::kPetAct && lastState != DevServers::kPetAct;
            // The second skill state is cut short as a cut-scene would: the fight's hook stands it.
            if (attackEntries == 2 && !standsAside && Battle::fnPetsAside) {
              Battle::fnPetsAside(Battle::Cur());
              standsAside = pet->CurState()->Conf().idx == PetMain::PET_STATE_IDLE;
            }
          }
          lastState = pet->CurState()->Conf().idx;
        }
        return LineOf("AutoFight: back in the town") >= 0;
      },
      90, 0.025f));
  EXPECT_TRUE(builtInTown);
  EXPECT_FALSE(standingFarBehind) << "a standing pet follows once its owner is past the start distance";
  EXPECT_TRUE(inFight);
  EXPECT_TRUE(attackInFight) << "the wave's detail row names the pet's skill state";
  EXPECT_TRUE(breathInFight) << "the skill state's effect plays on the pet in a fight";
  EXPECT_TRUE(standsAside) << "a cut-scene puts the pet back into its stand";
  EXPECT_LT(farthest, 17.0f) << "beyond fifteen from its goal the pet teleports";
  const int inTown = LineOf("pet: Ember Fox follows Role0 in Lobby");
  EXPECT_GE(inTown, 0);
  EXPECT_GT(LineOf("pet: Ember Fox follows Role0 in PVE"), inTown) << "the log says where the pet follows";
  for (const auto& l : h.console.lines)
    if (l.text.find("Pet") != std::string::npos || l.text.find("pet") != std::string::npos) {
      EXPECT_NE(l.type, engine::LogType::Error) << l.text;
    }
}

TEST_F(PetSessionTest, TheClientsPetIsBuiltFromTheShippedTextAndBundle) {
  ToTownWithPet();
  PetMain* pet = Pet();
  ASSERT_NE(pet, nullptr);
  ASSERT_NE(pet->mConf, nullptr);
  EXPECT_EQ(pet->mConf->id, DevServers::kPet);
  ASSERT_NE(pet->mConf->track, nullptr);
  EXPECT_FLOAT_EQ(pet->mConf->track->blinkdist, 15);
  ASSERT_NE(pet->goModel.Get(), nullptr) << "the model of bundle group 7001";
  EXPECT_NE(pet->mAnim.Get(), nullptr);
  EXPECT_NE(pet->GetTagBone("Pelvis"), pet->transform());
  EXPECT_EQ(pet->GetTagBone("NoSuchBone"), pet->transform());
  EXPECT_EQ(pet->lstState.size(), 4u);
  ASSERT_NE(Lobby::Cur(), nullptr);
  EXPECT_EQ(pet->transform()->parent(), Self()->transform()->parent()) << "under the scene's player root";
}

// One follow step at a time on the client's pet, its owner held still within the step.
TEST_F(PetSessionTest, TheFollowStepTeleportsAcceleratesBrakesAndLandsOnTheGoal) {
  ToTownWithPet();
  PetMain* pet = Pet();
  PlayerMain* self = Self();
  ASSERT_TRUE(pet && self && pet->mConf && pet->mConf->track);
  const PetTrackConf& tr = *pet->mConf->track;  // follow 2, speed 6, acceleration 12, brake 3, blink 15
  const engine::Vector3 g = GoalOf(*self, tr.followdist);
  auto moveState = [&] { return dynamic_cast<PetState_Move*>(pet->CurState()); };

  // Twenty behind its goal: it teleports onto the line towards its old place, followdist away.
  pet->transform()->SetPosition(g + engine::Vector3(20, 0, 0));
  ASSERT_TRUE(pet->SetState(PetMain::PET_STATE_MOVE));
  GameMode* mode = GameMode::Cur();
  ASSERT_TRUE(mode && mode->mPubEffContainer.Get());
  const size_t before = mode->mPubEffContainer->lstEffects.size();
  pet->DoUpdate(0.02f);
  EXPECT_NEAR(pet->GetPos().x, g.x + 2, 1e-4f);
  EXPECT_NEAR(pet->GetPos().z, g.z, 1e-4f);
  EXPECT_EQ(pet->CurState()->Conf().idx, PetMain::PET_STATE_IDLE) << "a teleport ends the following";
  ASSERT_EQ(mode->mPubEffContainer->lstEffects.size(), before + 1);
  engine::GameObject* puff = mode->mPubEffContainer->lstEffects.back().Get();
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->name(), "Prefab/Effect/common/PetTeleport");

  struct Case {
    const char* what;
    float startDist, step, speed, moved;
  };
  const Case cases[] = {
      {"from rest ten away the acceleration limits it", 10, 0.05f, 0.6f, 0.03f},
      {"one and a half away the brake limits it to 3 and it lands on the goal", 1.5f, 0.5f, 3, 1.5f},
      {"a step beyond the goal lands exactly on it", 0.5f, 1, 1, 0.5f},
  };
  for (const Case& c : cases) {
    pet->transform()->SetPosition(g - engine::Vector3(c.startDist, 0, 0));
    ASSERT_TRUE(pet->SetState(PetMain::PET_STATE_MOVE));
    pet->DoUpdate(c.step);
    PetState_Move* mv = moveState();
    ASSERT_NE(mv, nullptr) << c.what;
    EXPECT_NEAR(mv->fLastSpeed, c.speed, 1e-4f) << c.what;
    EXPECT_NEAR(pet->GetPos().x, g.x - c.startDist + c.moved, 1e-4f) << c.what;
    EXPECT_EQ(pet->mFace, ePlayerFaceDir::right) << c.what;
  }
  EXPECT_FLOAT_EQ(pet->GetPos().x, g.x);
}

// On each line the follow rules draw: the owner stands where the goal falls on x = 0, so the
// distances below are exact.
TEST_F(PetSessionTest, TheFollowStartsBlinksAndEndsOnlyPastItsLines) {
  ToTownWithPet();
  PetMain* pet = Pet();
  PlayerMain* self = Self();
  ASSERT_TRUE(pet && self && pet->mConf && pet->mConf->track);
  const PetTrackConf& tr = *pet->mConf->track;  // begin 3, follow 2, speed 6, brake 3, blink 15
  engine::Vector3 o = self->GetPos();
  o.x = self->GetFace() == ePlayerFaceDir::left ? -tr.followdist : tr.followdist;
  self->transform()->SetPosition(o);
  const engine::Vector3 g = GoalOf(*self, tr.followdist);
  ASSERT_EQ(g.x, 0);

  // Standing: the owner exactly 3 away keeps it standing, farther sets it following.
  for (float away : {3.0f, 3.25f}) {
    pet->transform()->SetPosition(o - engine::Vector3(self->GetFace() == ePlayerFaceDir::left ? -away : away, 0, 0));
    ASSERT_TRUE(pet->SetState(PetMain::PET_STATE_IDLE));
    pet->DoUpdate(0.01f);
    EXPECT_EQ(pet->CurState()->Conf().idx, away > 3 ? PetMain::PET_STATE_MOVE : PetMain::PET_STATE_IDLE) << away;
  }

  struct Case {
    const char* what;
    float startDist, lastSpeed;
    int state;  // after one step of 0.05 s
  };
  const Case cases[] = {
      {"exactly the blink distance: it walks", 15, 0, PetMain::PET_STATE_MOVE},
      {"braked to exactly 0.4 from faster: it goes on", 0.2f, 1, PetMain::PET_STATE_MOVE},
      {"braked to 0.25 from faster: it stops", 0.125f, 1, PetMain::PET_STATE_IDLE},
      {"braked to 0.25 from exactly 0.25: not slowing, it goes on", 0.125f, 0.25f, PetMain::PET_STATE_MOVE},
      {"braked to 0.25 from 0.3: it stops", 0.125f, 0.3f, PetMain::PET_STATE_IDLE},
  };
  for (const Case& c : cases) {
    pet->transform()->SetPosition(g - engine::Vector3(c.startDist, 0, 0));
    ASSERT_TRUE(pet->SetState(PetMain::PET_STATE_MOVE));
    auto* mv = dynamic_cast<PetState_Move*>(pet->CurState());
    ASSERT_NE(mv, nullptr) << c.what;
    mv->fLastSpeed = c.lastSpeed;
    pet->DoUpdate(0.05f);
    EXPECT_EQ(pet->CurState()->Conf().idx, c.state) << c.what;
  }
}

TEST_F(PetSessionTest, StatesFacingAndTimelineFollowTheirRules) {
  ToTownWithPet();
  PetMain* pet = Pet();
  PlayerMain* self = Self();
  ASSERT_TRUE(pet && self && pet->goModel.Get());
  ASSERT_TRUE(pet->SetState(PetMain::PET_STATE_POSE));
  EXPECT_FALSE(pet->SetState(4242));
  EXPECT_EQ(pet->CurState()->Conf().idx, PetMain::PET_STATE_POSE) << "an unknown state keeps the current one";

  pet->SetFace(ePlayerFaceDir::right);
  EXPECT_EQ(pet->goModel->transform()->localScale(), engine::Vector3(1, 1, 1));
  pet->SetFace(ePlayerFaceDir::left);
  EXPECT_EQ(pet->goModel->transform()->localScale(), engine::Vector3(1, 1, -1));
  EXPECT_EQ(pet->TransformDir({1, 2, 3}), engine::Vector3(-3, 2, 1)) << "facing left the forward part turns";

  // A timeline with a shake at its last frame and one before, an effect and a projectile: in
  // the town only the earlier shake plays.
  ConfigMgr::Instance().SetConfigText(
      "PetAct", R"(<PetActList><PetAct id="830001"><Track followdist="2"/>
        <State id="100" frame="1000"/>
        <State id="300" frame="10"><CamShake frame="5" Dir="0,0.5,0" Duration="1"/><CamShake frame="10" Dir="0,3,0" Duration="1"/>
          <Effect frame="2" Effect="Prefab/Effect/Pet/PetBreath" BindBone="Mouth"/><Shoot frame="2" ShootID="1001"/></State>
      </PetAct></PetActList>)");
  PetConfMgr::Instance().ReloadConf();
  ItemPtr item = pet->mItem;
  self->ReleasePet();
  pet = self->BuildPet(item, self, false);
  ASSERT_NE(pet, nullptr);
  ASSERT_TRUE(pet->SetState(300));
  CamShakeMgr::Instance().m_fShakeMagnitute = 0;
  pet->DoUpdate(0.1f);  // frames 0 to 5: the shake on the step's last frame fires
  EXPECT_NEAR(CamShakeMgr::Instance().m_fShakeMagnitute, 0.5f, 1e-4f);
  EXPECT_FALSE(HasChildNamed(pet->transform(), "Prefab/Effect/Pet/PetBreath")) << "no pet effect outside a fight";
  pet->DoUpdate(0.1f);  // frames 5 to 10: the state ends first
  EXPECT_NEAR(CamShakeMgr::Instance().m_fShakeMagnitute, 0.5f, 0.1f) << "an item at the state's length never fires";
  EXPECT_EQ(pet->CurState()->Conf().idx, PetMain::PET_STATE_IDLE);
}

TEST_F(PetSessionTest, ThePetTextsDocumentRulesDefaultsDuplicatesAndFailures) {
  ToTownWithPet();
  PetConfMgr::PetConfPtr c = Read(R"(
    <PetAct id="5">
      <Track speedmax="6" stickground="true"/>
      <Group><State id="110" frame="12.5" stickground="1"><Anim name="run"/>
        <Shoot ShootID="7" Offset="1,2,3" Dir="1,2"/><Effect Effect="E" BindBone="B"/>
        <Audio file="a"/><SkUstate id="2"/><CamShake Dir="0,1,0" Duration="0.5" HideFromOther="1"/></State></Group>
      <State id="100"><Inner><Anim name="deep"/></Inner></State>
    </PetAct>
    <PetAct id="6"/>)");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->track, nullptr);
  EXPECT_FLOAT_EQ(c->track->speedmax, 6);
  EXPECT_FLOAT_EQ(c->track->blinkdist, 9999) << "absent: practically never teleports";
  EXPECT_FALSE(c->track->stickground) << "flags are true only for 1";
  ASSERT_EQ(c->lstStateConf.size(), 2u) << "a state below a direct child still counts";
  const PetStateConf& mv = c->lstStateConf[0];
  EXPECT_EQ(mv.idx, 110);
  EXPECT_FLOAT_EQ(mv.frame, 12.5f);
  EXPECT_TRUE(mv.stickground);
  EXPECT_EQ(mv.anm.sAnm, "run");
  ASSERT_EQ(mv.lstShoot.size(), 1u);
  EXPECT_FLOAT_EQ(mv.lstShoot[0].frame, 0.1f) << "items without a frame fire in the first step";
  EXPECT_EQ(mv.lstShoot[0].shoot, 7);
  EXPECT_EQ(mv.lstShoot[0].vOffset, engine::Vector3(1, 2, 3));
  EXPECT_EQ(mv.lstShoot[0].vDir, engine::Vector3()) << "not exactly three numbers";
  ASSERT_EQ(mv.lstEff.size(), 1u);
  EXPECT_FLOAT_EQ(mv.lstEff[0].frame, 0.1f);
  EXPECT_EQ(mv.lstEff[0].sBindBone, "B");
  ASSERT_EQ(mv.lstAudio.size(), 1u);
  EXPECT_EQ(mv.lstAudio[0].conf.sFile, "a");
  ASSERT_EQ(mv.lstSkUstate.size(), 1u);
  EXPECT_EQ(mv.lstSkUstate[0].nIndex, 2);
  ASSERT_EQ(mv.lstCamShake.size(), 1u);
  EXPECT_FLOAT_EQ(mv.lstCamShake[0].frame, 0) << "a shake's frame is not raised";
  EXPECT_TRUE(mv.lstCamShake[0].conf.bHideFromOther);
  EXPECT_EQ(c->lstStateConf[1].anm.sAnm, "") << "an animation deeper than a direct child does not count";
  ASSERT_NE(PetConfMgr::Instance().GetPetConf(6), nullptr);
  EXPECT_EQ(PetConfMgr::Instance().GetPetConf(6)->track, nullptr);
  EXPECT_EQ(PetConfMgr::Instance().GetPetConf(7), nullptr);

  // A repeated id keeps the first with one warning; a malformed integer drops its pet alone.
  const int warned = ConsoleLines("is written twice");
  c = Read(R"(<PetAct id="5"><State id="1"/></PetAct><PetAct id="5"><State id="2"/><State id="3"/></PetAct>
              <PetAct id="8"><State id="x"/></PetAct><PetAct id="9"/>)");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->lstStateConf.size(), 1u);
  EXPECT_EQ(ConsoleLines("is written twice"), warned + 1);
  EXPECT_EQ(PetConfMgr::Instance().GetPetConf(8), nullptr);
  EXPECT_NE(PetConfMgr::Instance().GetPetConf(9), nullptr);

  // A holder keeps its record over a reload; a text that does not parse shows 863 and its
  // reason and keeps the pets read before; without a text the entries stay.
  FeedbackProbe::ClearNotices();
  EXPECT_EQ(Read("<PetAct id=\"5\"><State></PetAct>"), c);
  EXPECT_NE(PetConfMgr::Instance().GetPetConf(9), nullptr);
  EXPECT_EQ(c->lstStateConf.size(), 1u);
  bool shown = false;
  for (const auto& n : FeedbackProbe::Notices())
    shown |= n.sMsg.rfind(GameLang::GetText(863), 0) == 0 && n.sMsg.size() > GameLang::GetText(863).size();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(GameLang::GetText(863).empty());
  Read(R"(<PetAct id="5"/>)");
  // The fight's developer reload of projectiles reads the pets' text too.
  ConfigMgr::Instance().SetConfigText("PetAct", R"(<PetActList><PetAct id="5"><State id="100"/></PetAct></PetActList>)");
  GlobalOP::ReloadShoot();
  ASSERT_NE(PetConfMgr::Instance().GetPetConf(5), nullptr);
  EXPECT_EQ(PetConfMgr::Instance().GetPetConf(5)->lstStateConf.size(), 1u);
  ConfigMgr::Instance().RemoveConfigText("PetAct");
  PetConfMgr::Instance().ReloadConf();
  EXPECT_NE(PetConfMgr::Instance().GetPetConf(5), nullptr);
}

// Damaged copies of the shipped text: every record read keeps the reading rules, and the
// client's pet built from one steps without harm.
TEST_F(PetSessionTest, DamagedPetTextsNeverBreakTheReaderOrThePet) {
  ToTownWithPet();
  ASSERT_TRUE(mShippedText);
  PlayerMain* self = Self();
  ItemPtr item = Pet()->mItem;
  std::mt19937 rng(3301);
  for (int i = 0; i < 300; ++i) {
    ConfigMgr::Instance().SetConfigText("PetAct", testsupport::Mutate(*mShippedText, rng));
    PetConfMgr::Instance().ReloadConf();
    for (const auto& [id, conf] : PetConfMgr::Instance().mapConf) {
      ASSERT_NE(conf, nullptr);
      ASSERT_EQ(conf->id, id);
      for (const PetStateConf& st : conf->lstStateConf)
        for (const PetEffectConf& e : st.lstEff) ASSERT_GE(e.frame, 0.1f);
    }
    if (i % 30 != 0) continue;
    self->ReleasePet();
    PetMain* pet = self->BuildPet(item, self, false);
    ASSERT_NE(pet, nullptr);
    for (int f = 0; f < 20; ++f) pet->DoUpdate(0.05f);
  }
}

// A model name is the bundle group from its fourth character on; a shorter name names no
// group, and its pet follows without a model instead of reading past the name.
TEST_F(PetSessionTest, ShortModelNamesGiveAPetWithoutModelThatStillFollows) {
  const std::pair<const char*, const char*> groups[] = {{"pet7001", "7001"}, {"pet1", "1"}, {"pet", ""}, {"p7", ""}, {"", ""}};
  for (auto [model, group] : groups) EXPECT_EQ(PetMain::ModelGroup(model), group) << model;

  ToTownWithPet();
  PlayerMain* self = Self();
  ItemPtr worn = Pet()->mItem;
  for (const char* model : {"p7", "pet", ""}) {
    auto row = std::make_shared<Config::ItemBase::Item>(*worn->pro);
    row->set_model(model);
    auto item = std::make_shared<PetItem>(worn->src, row);
    self->ReleasePet();
    PetMain* pet = self->BuildPet(item, self, false);
    ASSERT_NE(pet, nullptr) << model;
    EXPECT_EQ(pet->goModel.Get(), nullptr) << model;
    ASSERT_NE(pet->mConf, nullptr) << "the configuration is the item's index's";
    pet->transform()->SetPosition(self->GetPos() + engine::Vector3(6, 0, 0));
    for (int f = 0; f < 40; ++f) pet->DoUpdate(0.05f);
    EXPECT_LT(std::abs(pet->GetPos().x - self->GetPos().x), 3.0f) << model;
  }
}

}  // namespace
