// The unattended run's town against the dev servers with the packaged data: the town builds
// its hub under the GUI camera with the joystick as the current stick; the townsfolk of the
// scene's NPC rows stand where their rows put them; the town's machine greets the role and
// turns the elder to it; the road's bag, item-change and attribute pushes are applied; the
// walker's finger on the stick takes the role into the cave portal, whose zone opens the
// level choice, from which the level is asked for; back from the fight the role stands at
// the portal.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "UnattendedRun.h"
#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/attachments/RideConfMgr.h"
#include "core/Joystick5.h"
#include "core/SceneInput.h"
#include "battle/AbyssBoxConfMgr.h"
#include "combat/UstateConfig.h"
#include "combat/ai/AIParamMgr.h"
#include "data/AnyConfMgr.h"
#include "data/ServerConfigMgr.h"
#include "item/ArtifactConf.h"
#include "item/DungeonConf.h"
#include "item/EquipItemProMgr.h"
#include "item/GemItemProMgr.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "support/DevServersRun.h"
#include "ui/UIForm.h"

namespace {

using devservers::DevServers;

class UnattendedTownTest : public UnattendedRunFixture {
 protected:
  UnattendedTownTest() : UnattendedRunFixture("unattended-town") {}
  static MainRole* Me() {
    PlayerManager* pm = PlayerManager::Cur();
    return pm ? pm->m_MainRole : nullptr;
  }
};

// What the test saw of the first town visit, frame by frame.
struct TownSeen {
  bool hubUnderGui = false, stickCurrent = false, stickPressed = false, greeting = false;
  bool choiceShown = false;
  int32_t triggerAtChoice = 0;
  float xAtStart = 0, xAtChoice = 0;
  bool started = false;
  std::set<std::string> npcs;
  int elderFace = -1;
  engine::Vector3 elderAt, smithAt;
};

TEST_F(UnattendedTownTest, TheHubStickAndTownsfolkRunAndThePortalLeadsToTheLevel) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  o.bPVELevel = true;
  Boot(o);
  TownSeen seen;
  const std::string greeting = "Welcome to Loopback Town! The cave portal lies east.";
  auto look = [&] {
    Lobby* town = Lobby::Cur();
    MainRole* me = Me();
    if (!town || !town->bMainRoleBuiltAlready || !me || !me->PlayerComponent() || seen.choiceShown) return;
    PlayerMain* self = me->PlayerComponent();
    if (!seen.started) {
      seen.started = true;
      seen.xAtStart = self->GetPos().x;
    }
    if (UILobby* hub = Lobby::UI()) {
      widgets::Camera* cam = hub->gameObject()->GetComponentInParent<widgets::Camera>();
      seen.hubUnderGui = cam && cam->gameObject()->layer() == engine::Engine::Current()->physics().NameToLayer("GUI");
      Joystick5* js = SceneInput::Instance().mCurJoystick;
      seen.stickCurrent = js && hub->mJS5 && js->gameObject() == hub->mJS5.Get();
      seen.stickPressed = seen.stickPressed || (js && js->bIsPressed && js->vCurPos.x > 0.5f);
      if (UIForm* choice = hub->mUISelBattle.Get(); choice && choice->gameObject()->activeInHierarchy()) {
        seen.choiceShown = true;
        seen.triggerAtChoice = me->m_lastEnterTriggerId;
        seen.xAtChoice = self->GetPos().x;
      }
    }
    for (widgets::Label* l : h.eng->FindObjectsOfType<widgets::Label>()) seen.greeting |= l->text() == greeting;
    if (town->mNPCSpawner)
      for (Player* pl : town->mNPCSpawner->GetAllNPCs()) {
        auto* npc = dynamic_cast<NPC*>(pl);
        if (!npc || !npc->PlayerComponent() || !npc->mSceneNPCConf) continue;
        seen.npcs.insert(npc->mRoleInfo.name());
        if (npc->mSceneNPCConf->serial() == DevServers::kElderSerial) {
          seen.elderFace = npc->PlayerComponent()->GetFace();
          seen.elderAt = npc->PlayerComponent()->GetPos();
        } else {
          seen.smithAt = npc->PlayerComponent()->GetPos();
        }
      }
  };
  ASSERT_TRUE(h.StepUntil(
      [&] {
        look();
        return LineOf("AutoFight: back in the town") >= 0;
      },
      90, 0.025f));
  // The hub and the town's touch path: the stick the finger drove moved the role east.
  EXPECT_TRUE(seen.hubUnderGui);
  EXPECT_TRUE(seen.stickCurrent);
  EXPECT_TRUE(seen.stickPressed);
  // The townsfolk stand where their rows put them; the town's machine greeted the role and
  // turned the elder (placed facing left) to the right.
  EXPECT_EQ(seen.npcs, (std::set<std::string>{"Elder Rowan", "Smith Hale"}));
  EXPECT_NEAR(seen.elderAt.x, -4, 0.01f);
  EXPECT_NEAR(seen.elderAt.z, 1.5f, 0.01f);
  EXPECT_NEAR(seen.smithAt.x, 6, 0.01f);
  EXPECT_EQ(seen.elderFace, ePlayerFaceDir::right);
  EXPECT_TRUE(seen.greeting);
  // The portal's zone reported the entry (the arrival zone after the fight is its id), its
  // level choice opened with the role at the portal, and the level was asked for from there.
  EXPECT_TRUE(seen.choiceShown);
  EXPECT_EQ(seen.triggerAtChoice, 2);
  EXPECT_LT(seen.xAtStart, 8.0f);
  EXPECT_NEAR(seen.xAtChoice, 10, 1.5f);
  const std::vector<std::string> steps = {"AutoWalk: walking to the battle entrance of scene 102001",
                                          "AutoWalk: reached the battle entrance",
                                          "AutoFight: the battle entrance opened the level choice",
                                          "AutoFight: asking for level 102001", "AutoFight: back in the town"};
  int last = -1;
  for (const std::string& s : steps) {
    const int at = LineOf(s);
    EXPECT_GT(at, last) << s;
    last = at;
  }
  EXPECT_EQ(servers->SceneRequests(),
            (std::vector<int32_t>{DevServers::kLevelScene, DevServers::kTownScene}));
  // Back from the fight the role arrives at the portal it left by.
  ASSERT_NE(Me(), nullptr);
  ASSERT_NE(Me()->PlayerComponent(), nullptr);
  EXPECT_NEAR(Me()->PlayerComponent()->GetPos().x, 10, 3.01f);
  // The road's pushes: five draughts in the bag, one drunk; the server's combat power and
  // the class share of the attributes, the totals kept.
  const ItemPackage* bag = Client::Cur()->mPackage.get();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->GetItemNum(DevServers::kDraught), DevServers::kDraughtsGiven - 1);
  EXPECT_EQ(Me()->mRoleInfo.combat(), DevServers::kTownCombat);
  ASSERT_EQ(Me()->mRoleInfo.attr_solo_size(), 1);
  EXPECT_EQ(Me()->mRoleInfo.attr_solo(0).atk(), 120);
  EXPECT_EQ(Me()->mRoleInfo.attr().hp(), 1000);
  for (const auto& l : h.console.lines) {
    EXPECT_NE(l.type, engine::LogType::Error) << l.text;
    // The fight notes every scene object it loads while it runs; the level's crate is one.
    if (l.text == "[8:Loading res in PVE:Crate]") continue;
    EXPECT_NE(l.type, engine::LogType::Warning) << l.text;
  }
}

// The run's road as `make run` takes it: every collection table the dev servers send reaches
// its holder (the card tables the scripts ask for end in the generic one), the atlas packages
// are built with a row for each card, and the packaged model and gem texts are read.
TEST_F(UnattendedTownTest, TheCollectionTablesReachTheirHoldersAndThePackagedTextsAreRead) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  o.bPVELevel = true;
  Boot(o);
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("Town 991000 entered") >= 0; }, 60, 0.025f));
  for (int32_t type : {910, 217, 233, 111, 235, 905, 218, 906, 907, 908, 200, 201, 202, 203, 204})
    EXPECT_TRUE(ServerConfigMgr::mapMD5.contains(type)) << type;
  for (int32_t type : {200, 201, 202, 203, 204}) EXPECT_NE(AnyConfMgr::Instance().GetConf(type), nullptr) << type;
  const DungeonConf& atlas = DungeonConf::Instance();
  ASSERT_NE(atlas.GetAtlasItems4PackageByAtlasIdx(1), nullptr);
  EXPECT_EQ(atlas.GetAtlasItems4PackageByAtlasIdx(1)->size(), 3u);
  EXPECT_EQ(atlas.GetAtlasItems4PackageByAtlasIdx(2)->size(), 1u);
  EXPECT_EQ(atlas.GetAtlasNameByIdx(1), "Cave Dwellers");
  EquipItemProMgr& equip = EquipItemProMgr::Instance();
  ASSERT_NE(equip.GetWeaponModelConfByLevel(101, 7), nullptr);
  EXPECT_EQ(equip.GetWeaponModelConfByLevel(101, 7)->model_surfix, "_a");
  ASSERT_NE(equip.GetWingModelConfByLevel(15), nullptr);
  EXPECT_EQ(equip.GetWingModelConfByLevel(15)->model_surfix, "_b");
  ASSERT_NE(equip.GetRideStarEff(4), nullptr);
  EXPECT_EQ(equip.GetRideStarEff(4)->model_surfix, "_b");
  EXPECT_FLOAT_EQ(equip.GetWeaponRecycleRateByLevel(5), 0.25f);
  EXPECT_NE(equip.GetRandAttr(1, 1, 1), nullptr);
  EXPECT_NE(equip.GetWeaponEf(101001, 7), nullptr);
  ASSERT_NE(GemItemProMgr::Instance().GetGemTypeDesc(40), nullptr);
  EXPECT_EQ(GemItemProMgr::Instance().GetGemTypeDesc(40)->name, "Ruby");
  EXPECT_NE(GemItemProMgr::Instance().GetGemEmbedMountRule(1011), nullptr);
  EXPECT_NE(ArtifactConf::Instance().GetArtifactBaseByIdx(310001, 2), nullptr);
  EXPECT_NE(ItemFuseConfigMgr::Instance().GetConfigByDestItemIdx(310001), nullptr);
  EXPECT_TRUE(AbyssBoxConfMgr::Instance().data_complete());
  EXPECT_EQ(AbyssBoxConfMgr::Instance().GetBoxLevel(), 1) << "a level-1 role";
  // The arena's packaged data: a PVP brain for fighters of both classes, and a damage balance
  // that scales damage (without it the balancing of the arena and the duel changes nothing).
  for (const char* brain : {"PVP101", "PVP102"}) EXPECT_NE(AIParamMgr::Instance().Find(brain), nullptr) << brain;
  const UstateConfigPtr balance = UstateConfigMgr::Instance().Find(103);
  ASSERT_NE(balance, nullptr);
  ASSERT_EQ(balance->arLogic.size(), 1u);
  EXPECT_EQ(balance->arLogic[0].sType, "DRatio");
  EXPECT_FLOAT_EQ(balance->arLogic[0].fValueConst, 1);
  // The packaged mounts: the moon stag raises its rider and gallops under a running one.
  RideConfMgr::Instance().ReloadConf();
  const auto stag = RideConfMgr::Instance().GetRideConf(850001);
  ASSERT_NE(stag, nullptr);
  EXPECT_FLOAT_EQ(stag->fNewHeight, 2.4f);
  ASSERT_NE(stag->GetStateConfByPlayerState(11), nullptr);
  EXPECT_EQ(stag->GetStateConfByPlayerState(11)->anm.sAnm, "gallop");
  for (const char* bad : {"Cannot find atlas item base info", "WeaponLevel.txt", "WingLevel.txt", "RideLevel.txt", "Undefined #"})
    EXPECT_LT(LineOf(bad), 0) << bad;
}

}  // namespace
