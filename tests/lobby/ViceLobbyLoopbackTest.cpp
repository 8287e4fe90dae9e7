// The domination lobby in the running client, with its packaged scene and hub template: the
// main role fights at the level-99 reference raised by its bought bonuses, only bonus counters
// change that, and the bonus icons count what is bought; the hub shows the domination's
// status, blocks before the start and sends the player back once, more than 100 s after the
// end; the battle entrances refuse or open the match form by the domination's times; the bonus
// choice after a lost duel asks for its counter; the visible-player limit is read within its
// table; scene-event scripts run closed off; a mutated hub template never breaks the lobby.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "../actor/CharacterSessionSupport.h"
#include "../actor/CharacterTestSupport.h"
#include "../app/ClientFixture.h"
#include "../app/RequestsOf.h"
#include "../item/ItemTestSupport.h"
#include "../scene/MachineTestSupport.h"
#include "../scene/MapModelSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/SetCounter.pb.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerActConfMgr.h"
#include "battle/Battle_Duel.h"
#include "battle/UIBattleBoostDialogs.h"
#include "combat/Ustate.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "data/ConfigMgr.h"
#include "data/CounterConf.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "lobby/UIViceLobby.h"
#include "lobby/UITransportLobby.h"
#include "lobby/ViceLobby.h"
#include "lobby/ViceLobbyScene.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "scene/SceneZone.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"
#include "ui/UICloneUtils.h"
#include "ui/UIForm.h"

namespace clienttest {
namespace {

constexpr int32_t kVice = 991001, kTown = 991000;
constexpr int kGuiLayer = 5;

constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="110"><SubAct TimeRange="0,1000" AnmClip="run" /></Anm>
</AnmType>)";

// The lobby's model: walkable x -5..35, z -3..3, the entrance at (2, 0, 0).
constexpr const char* kViceModel = R"({"name": "Town", "components": [{"type": "SceneStaticConf",
    "fields": {"fCamYMin": 1, "fCamYMax": 2, "fCamZMin": 3, "fCamZMax": 4}}],
  "children": [{"name": "logic", "children": [
    {"name": "sec", "transform": {"position": [0, 0, -3]}, "components": [{"type": "SceneSections",
      "fields": {"m_sections": [{"m_left": -5, "m_right": 35}], "m_fSizeZ": 6}}]},
    {"name": "Entrance", "transform": {"position": [2, 0, 0]}, "components": [
      {"type": "SceneZone", "fields": {"m_Id": 1}},
      {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}]}]}]})";

void ShipBundles(const std::filesystem::path& dataDir, std::initializer_list<const char*> names) {
  const std::filesystem::path from = std::filesystem::path(CLIENT_BINARY_DIR) / "data/Resources/Bundles/android";
  const std::filesystem::path to = dataDir / "Resources" / "Bundles" / "android";
  std::filesystem::create_directories(to);
  for (const char* b : names)
    std::filesystem::copy_file(from / (std::string(b) + ".bytes"), to / (std::string(b) + ".bytes"),
                               std::filesystem::copy_options::overwrite_existing);
}

std::string Packaged(const std::string& rel) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui" / rel);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ViceLobbyTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kActs}, {"4", kActs}, {"5", kActs}});
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
    for (int n : {452, 454, 762, 763, 765, 766, 767, 768, 769, 770}) GameLang::SetText(n, "T" + std::to_string(n));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("ViceLobby", 7, Packaged("Resources/Scenes/ViceLobby.json"));
    h.WriteScene("Lobby", 6, kTownScene);
    scenetest::ShipMapModel(h.DataDir(), "Town", kViceModel);
    ShipBundles(h.DataDir(), {"uivicelobby", "uibattleresult", "uiequip", "uirulingbattlematch", "uichat"});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto [idx, cate] : {std::pair{kVice, 94}, std::pair{kTown, 93}}) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_type(0);
      row->set_cate(cate);
      row->set_model("Map/Town");
    }
    SceneConfMgr::Instance().mSceneBaseConf = table;
    ConfigMgr::Instance().SetConfigText("Ustate", R"(<UstateList>
      <Ustate id="111" MaxOverlap="9"><Logic type="AC" /></Ustate><Ustate id="112" MaxOverlap="9"><Logic type="AC" /></Ustate>
      <Ustate id="113" MaxOverlap="9"><Logic type="AC" /></Ustate><Ustate id="107"><Logic type="AC" /></Ustate></UstateList>)");
    UstateConfigMgr::s_Instance.reset();
    before = ViceLobbyScene::fnTimeBeforeDomanationStart;
    ViceLobbyScene::fnTimeBeforeDomanationStart = [this] { return secondsBefore; };
    Battle_Duel::isRulingSuccess = 0;
  }
  void TearDown() override {
    ViceLobbyScene::fnTimeBeforeDomanationStart = before;
    Battle_Duel::isRulingSuccess = 0;
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    LoadLevel::sLevelName.clear();
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneInput::Instance().mCurJoystick = nullptr;
    ClientTest::TearDown();
  }

  // Logged in as the hero with the reference rows: atk 1000, def 500, crir 200, des 100 (or
  // `crir`, `des`) at level 99 of attribute type 1; the level's divisors 1000; K 50 (or
  // `hpMul`); a 30-minute domination; `skillCd` as the strength of unit state 107.
  void LoginWithReference(int32_t hpMul = 50, int32_t skillCd = 0, int32_t crir = 200, int32_t des = 100) {
    LoginOnly();
    DeliverClassAndHero(3);
    // The reference row is the attribute type's level-99 fighter: defence 833 × 0.6, attack
    // (167 / 1 + 833) / 1, the rates as they are.
    Config::RoleAttr attr;
    auto* r = attr.add_item();
    r->set_idx(1);
    r->set_level(99);
    r->set_hp(167);
    r->set_def(833);
    r->set_crir(crir);
    r->set_des(des);
    Config::RoleAttrCalc calc;
    auto* k = calc.add_item();
    k->set_idx(1);
    k->set_level(99);
    k->set_killc(1);
    k->set_behitc(1);
    k->set_skdam(1);
    Config::RoleDamage dmg;
    auto* d = dmg.add_item();
    d->set_lvl(99);
    d->set_crir_param(1000);
    d->set_criv_param(1000);
    d->set_penetrate_param(1000);
    Config::CounterBase base;
    // The bonus choice stays open only with a relive left (counter 2501's limit).
    for (auto [idx, val] : {std::pair{501112, hpMul}, std::pair{520216, 30}, std::pair{501113, skillCd}, std::pair{2501, 3}}) {
      auto* c = base.add_item();
      c->set_idx(idx);
      c->set_val(val);
    }
    Config::CounterInc inc;  // the relives' and the bonuses' prices
    for (int32_t counter : {2501, 10000401, 10000402, 10000403})
      for (int32_t t = 0; t < 5; ++t) {
        auto* row = inc.add_item();
        row->set_counter(counter);
        row->set_times(t);
        row->set_cost_num(10 * (t + 1));
      }
    Send("Msg.GetConfig.Res", itemtest::Delivery({{400, &attr}, {403, &calc}, {418, &dmg}, {901, &base}, {903, &inc}}));
    Sync();
  }
  void Variable(int32_t val) {
    Msg::GetVariables::Res vr;
    auto* v = vr.add_var();
    v->set_idx(801322);
    v->set_val_i(val);
    Send("Msg.GetVariables.Res", vr);
    Sync();
  }
  std::vector<Msg::SetCounter::Req> Counter(int32_t type, int32_t num) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(type);
    res.mutable_counter()->set_num(num);
    Send("Msg.SetCounter.Res", res);
    return RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  }
  // In the built domination lobby with its hub form and the main role placed.
  UIViceLobby* EnterVice() {
    ChangeScene(kVice, 7001);
    EXPECT_TRUE(PumpUntil([&] {
      ViceLobby* v = ViceLobby::Cur();
      return v && v->bMainRoleBuiltAlready && ViceLobby::UI();
    }));
    Frames(2);
    return ViceLobby::UI();
  }
  PlayerMain* Hero() { return me() ? me()->PlayerComponent() : nullptr; }
  ViceLobbyScene* Scene() { return ViceLobby::Cur() ? dynamic_cast<ViceLobbyScene*>(ViceLobby::Cur()->GetScene()) : nullptr; }
  static bool Noticed(const std::string& t) {
    for (const auto& n : Notices())
      if (n.sMsg == t) return true;
    return false;
  }
  static bool Shown(const engine::Handle<UIForm>& f) { return f && f->gameObject()->activeSelf(); }
  std::vector<std::pair<int32_t, int32_t>> Stacks() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& n : ViceLobby::Cur()->lstUsStack) out.emplace_back(n.us, n.stack);
    return out;
  }

  int32_t secondsBefore = 90;
  std::function<int32_t()> before;
};

// Rebalance: K × the reference hit gives the base HP; the bought bonuses raise attack,
// defence and HP by their factors; the HP carried through the domination wins over full HP.
TEST_F(ViceLobbyTest, TheMainRoleFightsAtTheReferenceRaisedByItsBonuses) {
  LoginWithReference();
  ASSERT_NE(EnterVice(), nullptr);
  PlayerMain* hero = Hero();
  ASSERT_NE(hero, nullptr);
  const PlayerBattleAttr* a = hero->mPlayerAttr->BattleAttr();
  EXPECT_FLOAT_EQ(a->hpmax, 35750) << "rnd((1 + 0.3) * (1000 - 0.9 * 500) * 50)";
  EXPECT_FLOAT_EQ(a->atk, 1000);
  EXPECT_FLOAT_EQ(a->def, 500);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 35750) << "full HP without a carried HP";
  ASSERT_NE(hero->mUstateMgr, nullptr);
  EXPECT_EQ(hero->mUstateMgr->Find(107), nullptr) << "no skill cooldown state without its value";
  const struct {
    const char* name;
    int32_t counter, num;
    float hpmax, atk, def;
  } steps[] = {
      {"two attack bonuses", 10000401, 2, 35750, 1200, 500},
      {"and a second grade", 10000404, 1, 41112, 1350, 575},
      {"and an HP bonus", 10000403, 1, 44688, 1350, 575},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    Counter(s.counter, s.num);
    a = hero->mPlayerAttr->BattleAttr();
    EXPECT_NEAR(a->hpmax, s.hpmax, 1.0f);
    EXPECT_FLOAT_EQ(a->atk, s.atk);
    EXPECT_FLOAT_EQ(a->def, s.def);
  }
  EXPECT_TRUE(Noticed("T45210%")) << "the attack bonus is announced";
  EXPECT_TRUE(Noticed("HP+10%"));
  // A carried HP of 12,000 holds below the rebalanced maximum.
  Counter(80000100, 12000);
  Counter(10000402, 1);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 12000);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->BattleAttr()->def, 625);
}

// A reference whose HP passes the 64-bit range takes the range's end (about 6.4e24 here).
TEST_F(ViceLobbyTest, AReferenceHPPastTheRangeTakesItsEnd) {
  LoginWithReference(INT32_MAX, 0, 2000000000, 2000000000);
  ASSERT_NE(EnterVice(), nullptr);
  PlayerMain* hero = Hero();
  ASSERT_NE(hero, nullptr);
  const PlayerBattleAttr* a = hero->mPlayerAttr->BattleAttr();
  EXPECT_FLOAT_EQ(a->hpmax, float(INT64_MAX));
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), float(INT64_MAX));
  EXPECT_FLOAT_EQ(a->atk, 1000);
}

// Only a bonus counter rebalances: another counter leaves the fighter and its HP alone, and
// the bonus icons count what is bought however often they are shown.
TEST_F(ViceLobbyTest, OnlyBonusCountersRebalanceAndTheIconsCountWhatIsBought) {
  LoginWithReference();
  ASSERT_NE(EnterVice(), nullptr);
  PlayerMain* hero = Hero();
  ASSERT_NE(hero, nullptr);
  hero->mPlayerAttr->SetHP(1000);
  Counter(1020, 40);  // an escort bracket, a quest count: nothing of the domination
  Counter(80000100, 0);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 1000) << "a fight's HP is not refilled by another counter";
  Counter(10000401, 2);
  Counter(10000404, 1);
  const std::vector<std::pair<int32_t, int32_t>> bought = {{111, 2}, {112, 1}, {113, 1}};
  EXPECT_EQ(Stacks(), bought);
  ViceLobby::Cur()->ShowAttrStatus();
  ViceLobby::Cur()->ShowAttrStatus();
  EXPECT_EQ(Stacks(), bought) << "a second showing does not double the stacks";
  ASSERT_NE(hero->mUstateMgr, nullptr);
  EXPECT_NE(hero->mUstateMgr->Find(111), nullptr);
  EXPECT_NE(hero->mUstateMgr->Find(113), nullptr);
  // A relive bought on the escort hub's form in this lobby brings the bought states back too.
  hero->mUstateMgr->RemoveAll();
  UITransportLobby* escortHub = eng->CreateGameObject("EscortHub")->AddComponent<UITransportLobby>();
  Sync();
  escortHub->cbUIRelive(1);
  auto asks = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].type(), 10000401);
  EXPECT_NE(hero->mUstateMgr->Find(111), nullptr);
  EXPECT_NE(hero->mUstateMgr->Find(113), nullptr);
}

// Unit state 107 comes with a non-zero strength value in units of 0.0001 (none without it:
// see the rebalance above).
TEST_F(ViceLobbyTest, TheSkillCooldownStateComesWithItsValue) {
  LoginWithReference(50, 2500);
  ASSERT_NE(EnterVice(), nullptr);
  PlayerMain* hero = Hero();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->mUstateMgr, nullptr);
  const Ustate* cd = hero->mUstateMgr->Find(107);
  ASSERT_NE(cd, nullptr);
  EXPECT_NEAR(cd->mStartParam.fStrength, 0.25f, 1e-6);
}

// The status line and count-down by the domination's times; before the start the blocker
// stands and the entrance text shows once on arrival; a running state hides it.
TEST_F(ViceLobbyTest, TheHubShowsTheDominationsStatusAndBlocksBeforeTheStart) {
  LoginWithReference();
  Variable(0);
  secondsBefore = 90;
  UIViceLobby* hub = EnterVice();
  ASSERT_NE(hub, nullptr);
  ASSERT_NE(hub->blocker.Get(), nullptr) << "the packaged scene's blocker";
  EXPECT_TRUE(hub->blocker->activeSelf());
  EXPECT_TRUE(Noticed("T769"));
  EXPECT_EQ(hub->txtStatus->text(), "T762");
  EXPECT_NEAR(hub->cdTime->fSec, 90, 1);
  EXPECT_TRUE(hub->PlcdTime->activeSelf());
  EXPECT_FALSE(hub->PlWait->activeSelf());
  secondsBefore = -10 * 60;
  Variable(1);
  EXPECT_FALSE(hub->blocker->activeSelf()) << "the state's change opens the way";
  Frames(60, 0.02f);
  EXPECT_EQ(hub->txtStatus->text(), "T763");
  EXPECT_NEAR(hub->cdTime->fSec, 1200, 1);
  secondsBefore = -31 * 60;
  Frames(60, 0.02f);
  EXPECT_FALSE(hub->PlcdTime->activeSelf());
  EXPECT_TRUE(hub->PlWait->activeSelf());
  EXPECT_NEAR(hub->waitCd->fSec, 120, 2);
}

// The hub refreshes its status on the frame where a whole second of frames has gathered, not
// on the frame before.
TEST_F(ViceLobbyTest, TheHubRefreshesItsStatusOnTheFrameASecondIsFull) {
  LoginWithReference();
  Variable(1);
  secondsBefore = -10 * 60;
  UIViceLobby* hub = EnterVice();
  ASSERT_TRUE(hub && hub->PlcdTime);
  ASSERT_TRUE(hub->PlcdTime->activeSelf());
  // Quarter-second frames until a refresh shows the wait: the hub's timer starts from 0 there.
  secondsBefore = -31 * 60;
  int frames = 0;
  while (hub->PlcdTime->activeSelf() && frames < 8) {
    Frames(1, 0.25f);
    ++frames;
  }
  ASSERT_LT(frames, 8) << "no refresh within two seconds";
  secondsBefore = -10 * 60;
  Frames(3, 0.25f);
  EXPECT_FALSE(hub->PlcdTime->activeSelf()) << "three quarters of a second";
  Frames(1, 0.25f);
  EXPECT_TRUE(hub->PlcdTime->activeSelf()) << "a whole second";
}

// Over 100 s past the end the hub sends the player back to the town 2 s later, once; at
// 100 s nothing happens yet, and after a reward display never.
TEST_F(ViceLobbyTest, TheLobbySendsThePlayerBackOnceMoreThan100sAfterTheEnd) {
  LoginWithReference();
  Variable(0);
  secondsBefore = -(30 * 60 + 100);
  UIViceLobby* hub = EnterVice();
  ASSERT_NE(hub, nullptr);
  const auto asks = [&] {
    int n = 0;
    for (const auto& f : Sync())
      if (f.name == "Msg.ChangeScene.Req") {
        Msg::ChangeScene::Req req;
        EXPECT_TRUE(req.ParseFromString(f.body));
        n += req.scene_id() == kTown;
      }
    return n;
  };
  Frames(150, 0.02f);
  EXPECT_EQ(asks(), 0) << "100 s after the end";
  EXPECT_FALSE(hub->haveEnd);
  secondsBefore = -(30 * 60 + 101);
  Frames(60, 0.02f);
  EXPECT_TRUE(hub->haveEnd);
  EXPECT_TRUE(Noticed("T765"));
  EXPECT_EQ(asks(), 0) << "not before 2 s";
  Frames(110, 0.02f);
  EXPECT_EQ(asks(), 1);
  Frames(300, 0.02f);
  EXPECT_EQ(asks(), 0) << "once";
}

// A battle entrance by the domination's times (30 minutes): refused before the start and
// after the end or without a timer row today, the match form while it runs.
TEST_F(ViceLobbyTest, BattleEntrancesFollowTheDominationsTimes) {
  LoginWithReference();
  UIViceLobby* hub = EnterVice();
  ASSERT_NE(hub, nullptr);
  engine::GameObject* go = eng->CreateGameObject("Portal");
  SceneZone* zone = go->AddComponent<SceneZone>();
  zone->m_Id = 5;
  zone->m_eEventType = eSceneZoneEventType::battle_entrance;
  const auto base = CounterConf::Instance().mCounterBase;
  const struct {
    const char* name;
    int32_t state, before;
    const char* text;  // nullptr: the match form
    int32_t minutes = 30;
  } cases[] = {
      {"10 s before the start", 0, 10, "T769"},
      {"exactly at the start, not yet started", 0, 0, "T769"},
      {"a second past the start without the state's change", 0, -1, "T770"},
      {"25 minutes in", 1, -25 * 60, nullptr},
      {"the end's own second", 1, -30 * 60, nullptr},
      {"a second past the end", 1, -30 * 60 - 1, "T770"},
      {"31 minutes after the start", 1, -31 * 60, "T770"},
      {"no timer row today", 1, -1000000, "T770"},
      {"31 minutes into a length past the int range in seconds", 1, -31 * 60, nullptr, INT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto rows = std::make_shared<Config::CounterBase>(*base);
    for (auto& r : *rows->mutable_item())
      if (r.idx() == 520216) r.set_val(c.minutes);
    CounterConf::Instance().mCounterBase = rows;
    Variable(c.state);
    secondsBefore = c.before;
    ClearNotices();
    Scene()->OnMainRoleTriggerZone(zone);
    Frames(2);
    EXPECT_EQ(me()->m_lastEnterTriggerId, 5);
    if (c.text) {
      EXPECT_TRUE(Noticed(c.text));
      EXPECT_FALSE(Shown(hub->mUIRulingBattle));
    } else {
      EXPECT_TRUE(Notices().empty());
      ASSERT_TRUE(Shown(hub->mUIRulingBattle));
      EXPECT_EQ(hub->stkForms.GetTopForm(), hub->mUIRulingBattle.Get());
      hub->HideForm(hub->mUIRulingBattle.Get());
      Frames(20);
    }
  }
}

// After a lost domination duel the bonus choice opens modal on arrival, the duel's mark is
// taken, and its answer asks for the chosen counter one higher; an unknown choice asks nothing.
TEST_F(ViceLobbyTest, TheBonusChoiceAfterALostDuelAsksForItsCounter) {
  LoginWithReference();
  Counter(10000402, 3);
  Battle_Duel::isRulingSuccess = 2;
  UIViceLobby* hub = EnterVice();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(Battle_Duel::isRulingSuccess, 0);
  ASSERT_TRUE(Shown(hub->mUIStrong));
  EXPECT_TRUE(hub->mUIStrong->IsModal);
  auto* strong = dynamic_cast<UIBattleStrong*>(hub->mUIStrong.Get());
  ASSERT_NE(strong, nullptr);
  ASSERT_TRUE(strong->cbResult);
  Sync();
  strong->cbResult(2);
  auto asks = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].type(), 10000402);
  EXPECT_EQ(asks[0].num(), 4);
  strong->cbResult(4);
  EXPECT_TRUE(RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req").empty());
  // The blessing shop opens from the hub's button, modal too.
  widgets::SendMessage(hub->gameObject(), "InvokeUIBlessing");
  ASSERT_TRUE(Shown(hub->mUIBlessing));
  EXPECT_EQ(hub->stkModalForms.GetTopForm(), hub->mUIBlessing.Get());
  EXPECT_FALSE(Shown(hub->mUIStrong)) << "the modal form below is hidden";
}

// A reward mail of the domination shows its group's items and item A (item B is empty) in a
// new reward display, which also keeps the lobby from sending the player back; a mail of
// another type shows nothing.
TEST_F(ViceLobbyTest, TheDominationsRewardMailShowsItsItems) {
  LoginWithReference();
  Config::ItemBase items;
  for (int32_t idx : {501001, 501002, 501003}) {
    auto* row = items.add_item();
    row->set_idx(idx);
    row->set_type(1);
    row->set_name("Coin " + std::to_string(idx));
  }
  Send("Msg.GetConfig.Res", itemtest::Delivery({{220, &items}}));
  Sync();
  UIViceLobby* hub = EnterVice();
  ASSERT_NE(hub, nullptr);
  const auto mail = [&](int64_t id, int32_t type) {
    Msg::GetMails::Res res;
    Def::Mail* m = res.add_mail();
    m->set_id(id);
    m->set_type(type);
    m->set_to_id(kHero);
    for (auto [idx, num] : {std::pair{501001, 2}, std::pair{501002, 3}}) {
      auto* e = m->mutable_detail()->add_item();
      e->set_idx(idx);
      e->set_num(num);
    }
    m->set_item_idx_a(501003);
    m->set_item_stack_a(4);
    Send("Msg.GetMails.Res", res);
    Sync();
  };
  mail(71, 10101);
  EXPECT_FALSE(hub->haveReward);
  EXPECT_FALSE(Logged("domination reward"));
  mail(72, 10010);
  EXPECT_TRUE(hub->haveReward);
  EXPECT_TRUE(Logged("domination reward: 501001 x2, 501002 x3, 501003 x4"));
  ASSERT_NE(hub->mUIWin.Get(), nullptr) << "the packaged reward display";
  secondsBefore = -(30 * 60 + 200);
  Frames(60, 0.02f);
  EXPECT_FALSE(hub->haveEnd) << "not over a reward";
}

// "LobbyModelNum" through the lobby's table {3, 5, 10, 15}: absent the middle entry; a value
// outside the table is read as its nearest end.
TEST_F(ViceLobbyTest, TheVisiblePlayerLimitIsReadWithinItsTable) {
  LoginWithReference();
  ASSERT_NE(EnterVice(), nullptr);
  ViceLobbyScene* scene = Scene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->MaxNonNPCPlayerNum(), 10) << "absent";
  for (auto [stored, limit] : {std::pair{0, 3}, {1, 5}, {2, 10}, {3, 15}, {-4, 3}, {9, 15}}) {
    eng->prefs().SetInt("LobbyModelNum", stored);
    scene->NotifyModelNumSettingChanged();
    EXPECT_EQ(scene->MaxNonNPCPlayerNum(), limit) << stored;
  }
  eng->prefs().DeleteKey("LobbyModelNum");
}

// A scene event's script comes with the server's table: it runs in the sandbox, where the
// game's tables are read-only views and its own globals end with the run.
// The lobby's frames step the machines it starts, as every mode's do.
TEST_F(ViceLobbyTest, AMachineStartedInTheLobbyRunsOnItsFrames) {
  using namespace machinetest;
  LoginWithReference();
  ASSERT_NE(EnterVice(), nullptr);
  ShipMachineBundle(h.DataDir(), {{"ViceTick", Doc({StartNode(1, {}, {WaitTime(0.1f), Assign("m", Cons(1))})}).dump()}});
  ViceLobby::Cur()->StartMachine("ViceTick");
  auto& run = ViceLobby::Cur()->mActionMachineRun->lstRun;
  ASSERT_EQ(run.size(), 1u);
  ASSERT_TRUE(run[0] && run[0]->mMachine);
  Frames(5, 0.05f);
  EXPECT_EQ(run[0]->mMachine->mVarTable.Get("m"), ActionNode::MachineValue(1));
  ActionNode::ConfANMgr::Instance().SetAssetList({});
}

TEST_F(ViceLobbyTest, SceneEventScriptsRunClosedOff) {
  LoginWithReference();
  ASSERT_NE(EnterVice(), nullptr);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("ViceProbe = {}"));
  Config::SceneEvent::Item row;
  row.set_action_type(51);
  row.set_script("ViceLeak = 1; ViceProbe.hit = 5");
  Scene()->SceneEventOut(row);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("ViceSeen = tostring(ViceLeak) .. '/' .. tostring(ViceProbe.hit)"));
  lua::LuaState* ls = ScriptMgr::Instance().env();
  ASSERT_NE(ls, nullptr);
  EXPECT_EQ(ls->GetGlobal("ViceSeen").ToString(), "nil/nil");
  ScriptMgr::Instance().ScriptDoString("ViceProbe = nil ViceSeen = nil");
}

// The packaged hub template, mutated: a broken one is refused or shows what it can, its
// buttons and frames do no harm and the lobby stays current.
TEST_F(ViceLobbyTest, MutatedHubTemplatesNeverBreakTheLobby) {
  LoginWithReference();
  UIViceLobby* hub = EnterVice();
  ASSERT_NE(hub, nullptr);
  const std::string json = Packaged("bundles/UIViceLobby/UIViceLobby.prefab");
  ASSERT_FALSE(json.empty());
  std::mt19937 rng(9361);
  int made = 0;
  for (int round = 0; round < 40; ++round) {
    auto t = engine::Template::FromJson(testsupport::Mutate(json, rng), nullptr);
    if (!t) continue;
    engine::GameObject* go = UICloneUtils::Instantiate(*eng, t, hub->transform());
    if (!go) continue;
    ++made;
    for (const char* m : {"OnBtnChat", "InvokeUIBlessing", "ShowDescPanel", "HideDescPanel"}) widgets::SendMessage(go, m);
    Frames(3, 0.4f);
    eng->DestroyImmediate(go);
  }
  EXPECT_GT(made, 0);
  ASSERT_NE(ViceLobby::Cur(), nullptr);
}

}  // namespace
}  // namespace clienttest
