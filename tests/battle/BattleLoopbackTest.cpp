// A fight in the running client: the scene-change answer loads the loading scene, then the
// fight's engine scene with a scene model of three sections; the battle builds its scene,
// places the main role, starts, and steps its frames. A Lua battle object records what the
// battle tells it, scene-event rows carry out their actions, the camera rig follows the main
// role inside the view of the movable bounds, and leaving the newcomer scene asks for the
// first town.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "FightTestSupport.h"
#include "../actor/CharacterTestSupport.h"
#include "../app/ClientFixture.h"
#include "../scene/MapModelSupport.h"
#include "Msg/SetEvent.pb.h"
#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "battle/BattleScene.h"
#include "scene/FakeLightMgr.h"
#include "scene/SceneSections.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Transform.h"
#include "scene/BattleMainCamCtrl.h"
#include "scene/SceneEventConf.h"

namespace clienttest {
namespace {

constexpr int32_t kFight = 122;        // a PVE scene of the fixture's table
constexpr int32_t kNewbie = 100100;    // the newcomer scene
constexpr int64_t kDsid = 0x7B0000C0DE5EEDLL;
constexpr int kGuiLayer = 5;

class BattleLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterTemplate(h.DataDir());
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("PVE", 6, std::string(R"({"objects": [
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]},
      {"name": "GUICamera", "components": [{"type": "Camera", "fields": {"cullingMask": )") +
                              std::to_string(1 << kGuiLayer) + R"(}}]},
      {"name": "BattleMainCamPos", "transform": {"position": [0, 5, -10], "rotation": [30, 0, 0]},
       "components": [{"type": "Camera"}, {"type": "CamPlace"},
                      {"type": "BattleMainCamCtrl", "fields": {"m_CamForInit": {"ref": ""}}}]}]})");
    // The scene model: three sections of 20 along x, 4 deep, the entrance at x 3.
    scenetest::ShipMapModel(h.DataDir(), "Fight", R"({"name": "Fight",
      "components": [{"type": "SceneStaticConf", "fields": {"fCamYMin": 4, "fCamYMax": 6, "fCamZMin": -12, "fCamZMax": -8}}],
      "children": [{"name": "logic", "components": [{"type": "SceneSections",
          "fields": {"m_sections": [{"m_left": 0, "m_right": 20}, {"m_left": 20, "m_right": 40},
                         {"m_left": 40, "m_right": 60}], "m_fSizeZ": 4}}],
        "children": [{"name": "Entrance", "transform": {"position": [3, 0, 1]}, "components": [{"type": "SceneZone"}]}]}]})");
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kFight) row.set_model("Map/Fight");
    auto* nb = table->add_item();
    nb->set_idx(kNewbie);
    nb->set_type(1);
    nb->set_cate(10);
    nb->set_model("Map/Fight");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
      calls = {}
      LuaBattle = {}
      function LuaBattle.new() return {mt = LuaBattle} end
      function LuaBattle:OnSceneBuild() calls[#calls + 1] = "OnSceneBuild" end
      function LuaBattle:OnMainRoleBuild() calls[#calls + 1] = "OnMainRoleBuild" end
      function LuaBattle:OnOtherPlayerBuild(pl) calls[#calls + 1] = "OnOtherPlayerBuild" end
      function LuaBattle:ReturnToLobby(t) calls[#calls + 1] = "ReturnToLobby " .. t end
      marks = {}
      -- Row scripts see the game read-only: they mark through the game's own function.
      function Mark(k, v) marks[k] = v or (marks[k] or 0) + 1 end
    )"));
  }
  void TearDown() override {
    Battle::fnFrameTrace = nullptr;
    SceneEventConf::Instance().SetConfig(nullptr);
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }


  // Scene-event rows of the fight scene.
  static void Rows(const std::vector<fighttest::SceneEventRow>& rows, int32_t scene = kFight) {
    fighttest::SetSceneEventRows(rows, scene);
  }

  // Logged in, the answer for the fight sent, frames stepped until the fight has started;
  // the scenes that became active on the way are recorded.
  Battle* EnterFight(int32_t scene = kFight, int64_t dsid = kDsid) {
    LoginAsHero();
    if (!me()) return nullptr;
    ChangeScene(scene, dsid);
    Battle* b = Battle::Cur();
    if (!b) return nullptr;
    auto* bs = dynamic_cast<BattleScene*>(b->GetScene());
    if (!bs) return nullptr;
    for (int i = 0; i < 200 && !(bs->buildComplete && b->mState == Battle::State::run); ++i) {
      Frames(1);
      const std::string active = eng->scenes().GetActiveScene().name;
      if (activeScenes.empty() || activeScenes.back() != active) activeScenes.push_back(active);
    }
    return bs->buildComplete ? b : nullptr;
  }
  BattleScene* Scene() { return dynamic_cast<BattleScene*>(Battle::Cur()->GetScene()); }

  static std::string Calls() {
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("return table.concat(calls, ',')", &v));
    return v.ToString();
  }
  static int64_t Mark(const char* key) {
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(std::string("return marks.") + key + " or 0", &v));
    return v.ToInt64();
  }

  std::vector<std::string> activeScenes;
};

TEST_F(BattleLoopbackTest, AFightAnswerLoadsTheLoadingSceneThenTheFightAndStartsIt) {
  // The inputs the scene holds when its first frame after the build begins.
  std::vector<std::pair<int32_t, int32_t>> inputs;
  bool captured = false;
  Battle::fnFrameTrace = [&](const char* step) {
    Battle* b = Battle::Cur();
    if (captured || std::string(step) != "Scene.Update" || !b || !b->GetScene()->buildComplete) return;
    captured = true;
    for (const auto& in : b->GetScene()->mSceneEventProc.qInputs) inputs.emplace_back(in.evt(), in.arg_a());
  };
  Battle* b = EnterFight();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ModeName(), "Battle_PVE");
  ASSERT_GE(activeScenes.size(), 2u);
  EXPECT_EQ(activeScenes[activeScenes.size() - 2], "LoadLevel");
  EXPECT_EQ(activeScenes.back(), "PVE");
  EXPECT_EQ(Calls(), "OnMainRoleBuild,OnSceneBuild");
  EXPECT_TRUE(captured);
  EXPECT_EQ(inputs, (std::vector<std::pair<int32_t, int32_t>>{{64, 0}, {65, 0}, {12, 0}, {11, 0}}));
  EXPECT_EQ(b->mRandCache.nSeed, static_cast<int32_t>(static_cast<uint32_t>(kDsid & 0xFFFFFFFF)));
  b->mRandCache.value();
  b->mRandCache.value();
  b->BattleStart();
  EXPECT_EQ(b->mRandCache.nCurIndex, 0) << "the start rewinds the table";
  EXPECT_FALSE(b->mHoldBattleLogic);
  EXPECT_TRUE(Logged("UIBattle.Init")) << "the HUD goes under the camera of the GUI layer";
  // The main role stands on the entrance and section 0 bounds the fight.
  const engine::Vector3 p = me()->PlayerComponent()->GetPos();
  EXPECT_FLOAT_EQ(p.x, 3);
  EXPECT_FLOAT_EQ(p.z, 1);
  EXPECT_EQ(Scene()->mCurMaxSceneSection, 0);
  EXPECT_FLOAT_EQ(Scene()->GetMovableBounds().min().x, 0);
  EXPECT_FLOAT_EQ(Scene()->GetMovableBounds().max().x, 20);
}

// The light grid is built with the fight and left as built while its model and stage stay; a
// longer stage rebuilds it on the next frame.
TEST_F(BattleLoopbackTest, TheLightGridIsBuiltWithTheFightAndRebuiltOnlyWhenTheStageChanges) {
  ASSERT_NE(EnterFight(), nullptr);
  FakeLightMgr& grid = *Scene()->mFakeLightMgr;
  ASSERT_TRUE(grid.HasGrid());
  EXPECT_EQ(grid.SizeX(), 120);  // x 0..60
  EXPECT_EQ(grid.SizeZ(), 8);    // 4 deep
  grid.arLightNodeMap[0].clShadow.g = 0.5f;  // a mark that only a rebuild clears
  Frames(20);
  EXPECT_EQ(grid.Node(0, 0).clShadow.g, 0.5f) << "frames with nothing changed rebuild nothing";
  ASSERT_TRUE(Scene()->mSections);
  Scene()->mSections->m_sections.push_back({60, 80});
  Frames(1);
  EXPECT_EQ(grid.SizeX(), 160);
  EXPECT_EQ(grid.Node(0, 0).clShadow.g, 1.0f);
}

TEST_F(BattleLoopbackTest, OneFrameStepsTheSceneThenOneLogicAndOneVisualFrameThenTheAfterFrame) {
  Battle* b = EnterFight();
  ASSERT_NE(b, nullptr);
  std::vector<std::string> trace;
  Battle::fnFrameTrace = [&](const char* step) { trace.emplace_back(step); };
  Frames(1);
  const std::vector<std::string> expected = {
      "Scene.Update",     "Sync.BeginFrame",  "Logic.Clock",      "Logic.Players",    "Logic.NPCs",
      "Logic.Shoot",      "Logic.Collider",   "Logic.ForceField", "Logic.SceneLogic", "Logic.Machine",
      "Logic.CountDown",  "Visual.HitEffect", "Visual.DeadNPCs",  "Visual.PubEffect", "Visual.Players",
      "Late.SyncEndFrame", "Late.Spawners",   "Late.Scene",       "Late.InfoBoards"};
  EXPECT_EQ(trace, expected);
}

// The developer keys of a fight reload the four configurations and say so on the HUD.
TEST_F(BattleLoopbackTest, TheDeveloperKeysReloadTheFourConfigurations) {
  ASSERT_NE(EnterFight(), nullptr);
  ClearNotices();
  for (engine::KeyCode k : {engine::KeyCode::F1, engine::KeyCode::F2, engine::KeyCode::F3, engine::KeyCode::F4}) {
    eng->input().PressKey(k);
    Frames(1);
    eng->input().ReleaseKey(k);
  }
  Frames(1);
  std::vector<std::string> shown;
  for (const auto& n : Notices()) shown.push_back(n.sMsg);
  EXPECT_EQ(shown, (std::vector<std::string>{"Reload AI", "Reload Act", "Reload Shoot", "Reload HitPro"}));
}

TEST_F(BattleLoopbackTest, HoldStopAndPauseFreezeTheClockWhileTheAfterFrameGoesOn) {
  Battle* b = EnterFight();
  ASSERT_NE(b, nullptr);
  struct Case {
    const char* name;
    bool hold, stop, pause;
    bool logicRuns;
  };
  const Case cases[] = {
      {"held", true, false, false, true},
      {"stopped", false, true, false, true},
      {"paused", false, false, true, false},
      {"running", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b->SetHoldLogicForPlayers(c.hold);
    b->bStopBattleTime = c.stop;
    b->SetPauseAll(c.pause);
    EXPECT_EQ(b->GetBattleTimeScale(), (c.hold || c.stop || c.pause) ? 0.0f : 1.0f);
    std::vector<std::string> trace;
    Battle::fnFrameTrace = [&](const char* step) { trace.emplace_back(step); };
    const float before = b->mBattleTimeEllaps;
    Frames(3);
    Battle::fnFrameTrace = nullptr;
    if (c.hold || c.stop || c.pause) EXPECT_EQ(b->mBattleTimeEllaps, before);
    else EXPECT_NEAR(b->mBattleTimeEllaps, before + 0.06f, 1e-4);
    const auto count = [&](const char* step) { return std::count(trace.begin(), trace.end(), std::string(step)); };
    EXPECT_EQ(count("Logic.Players"), c.logicRuns ? 3 : 0);
    EXPECT_EQ(count("Late.InfoBoards"), 3) << "the after-frame runs every frame";
  }
}

TEST_F(BattleLoopbackTest, ACountDownSetAtTenSecondsFiresOnceOnTheFirstFrameAfterFifteen) {
  Rows({{777, 0, 0, 0, "Mark('timeout')"}});
  Battle* b = EnterFight();
  ASSERT_NE(b, nullptr);
  b->mBattleTimeEllaps = 10.0f;
  b->SetCountDownKillEvent(5000, 3, 776, 777, "five seconds");
  b->SetCountDownKillEvent(9000, 1, 1, 2, "refused");
  EXPECT_FLOAT_EQ(b->mEventAndContidion.fCountDownDuration, 5.0f) << "a running goal stays";
  EXPECT_EQ(b->mEventAndContidion.sEndnDesc, "five seconds");
  float lastClock = b->mBattleTimeEllaps;
  for (int i = 0; i < 400 && b->mEventAndContidion.bIsCountingDownAndKill; ++i) {
    lastClock = b->mBattleTimeEllaps;
    Frames(1);
  }
  ASSERT_FALSE(b->mEventAndContidion.bIsCountingDownAndKill);
  EXPECT_LE(lastClock, 15.0f);
  EXPECT_GT(b->mBattleTimeEllaps, 15.0f);
  Frames(5);
  EXPECT_EQ(Mark("timeout"), 1);
  b->mState = Battle::State::end;
  b->SetKillGroupCountEvent(2, 3, "after the end");
  EXPECT_FALSE(b->mEventAndContidion.bIsCountingKillGroup) << "no goal after the end";
}

// Quarter-second logic frames land the clock exactly on the count-down's end: the goal fails
// only in the frame after, once the clock is past it.
TEST_F(BattleLoopbackTest, ACountDownFailsOnlyOnceTheClockIsPastItsEnd) {
  Rows({{777, 0, 0, 0, "Mark('timeout')"}});
  Battle* b = EnterFight();
  ASSERT_NE(b, nullptr);
  b->mBattleTimeEllaps = 10.0f;
  b->SetCountDownKillEvent(5000, 3, 776, 777, "");
  ASSERT_FLOAT_EQ(b->mEventAndContidion.fCountDownStartTime + b->mEventAndContidion.fCountDownDuration, 15.0f);
  for (int i = 0; i < 20; ++i) b->_DoUpdateLogicFrame(0.25f);
  ASSERT_EQ(b->mBattleTimeEllaps, 15.0f);
  EXPECT_TRUE(b->mEventAndContidion.bIsCountingDownAndKill) << "on its end the goal still runs";
  b->_DoUpdateLogicFrame(0.25f);
  EXPECT_FALSE(b->mEventAndContidion.bIsCountingDownAndKill);
  Frames(5);
  EXPECT_EQ(Mark("timeout"), 1);
}

// Section 1 opens: the left edge stays on section 0's left side until the camera's left
// edge passes it, follows it forward only, lands on section 1's left side + 0.01 for one
// update and then snaps onto it.
TEST_F(BattleLoopbackTest, AfterSectionOneOpensTheLeftEdgeFollowsTheCameraForwardOnly) {
  Battle* b = EnterFight();
  ASSERT_NE(b, nullptr);
  BattleScene* s = Scene();
  ASSERT_NE(s->mCamCtrl, nullptr);
  const float half = s->mCamCtrl->CamXHalfSize();
  ASSERT_GT(half, 1.0f);
  PlayerMain* pl = me()->PlayerComponent();
  b->SetPauseAll(true);  // the role stays where the test puts it
  s->SetOpenSection(1);
  EXPECT_EQ(s->mCurMaxSceneSection, 1);
  struct Step {
    float roleX;
    float minX;
    BattleScene::eCameraPushState state;
  };
  const Step steps[] = {
      {half - 3, 0, BattleScene::eCameraPushState::push},
      {half + 5, 5, BattleScene::eCameraPushState::push},
      {half + 2, 5, BattleScene::eCameraPushState::push},   // never backwards
      {half + 19, 19, BattleScene::eCameraPushState::push},
      {half + 25, 20.01f, BattleScene::eCameraPushState::stay},
      {half + 25, 20, BattleScene::eCameraPushState::stay},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.roleX);
    pl->SetPos(st.roleX, 0, 1);
    s->_UpdateMoveBounds();
    EXPECT_NEAR(s->GetMovableBounds().min().x, st.minX, 1e-4);
    EXPECT_FLOAT_EQ(s->GetMovableBounds().max().x, 40);
    EXPECT_EQ(s->ePushState, st.state);
  }
  EXPECT_EQ(s->GetSectionIndexByPos({20, 0, 0}), 0) << "a shared edge belongs to the lower section";
  EXPECT_EQ(s->GetSectionIndexByPos({61, 0, 0}), -1);
  s->SetOpenSection(7);
  EXPECT_EQ(s->mCurMaxSceneSection, 1) << "a section out of range is ignored";
}

TEST_F(BattleLoopbackTest, ATeleportToASectionPutsTheRoleAMarginInsideIt) {
  Battle* b = EnterFight();
  ASSERT_NE(b, nullptr);
  b->SetPauseAll(true);
  BattleScene* s = Scene();
  PlayerMain* pl = me()->PlayerComponent();
  struct Case {
    int32_t section;
    float startX, x;
  };
  for (const Case& c : {Case{2, 3, 40.5f}, Case{0, 50, 19.5f}, Case{1, 30, 30}}) {
    SCOPED_TRACE(c.section);
    pl->SetPos(c.startX, 0, 9);
    s->TeleportSection(c.section);
    EXPECT_FLOAT_EQ(s->GetMovableBounds().min().x, 20.0f * float(c.section)) << "exactly the section";
    EXPECT_FLOAT_EQ(s->GetMovableBounds().max().x, 20.0f * float(c.section) + 20);
    EXPECT_FLOAT_EQ(pl->GetPos().x, c.x);
    EXPECT_FLOAT_EQ(pl->GetPos().z, 4) << "depth clamped into the section";
  }
}

// The rig's half width comes from the bottom viewport rays on the ground; its x follows the
// role inside [min + half - 0.4, max - half + 0.4]; height and depth come from the ranges.
TEST_F(BattleLoopbackTest, TheCameraRigFollowsTheRoleInsideTheViewOfTheMovableBounds) {
  Battle* b = EnterFight();
  ASSERT_NE(b, nullptr);
  BattleScene* s = Scene();
  BattleMainCamCtrl* cam = s->mCamCtrl.Get();
  ASSERT_NE(cam, nullptr);
  engine::Camera* c = cam->m_CamForInit.Get();
  ASSERT_NE(c, nullptr);
  // The reference: bottom corners of the view cast onto y = 0 from the rig's start pose.
  const float t = std::tan(c->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  auto onGround = [&](float sx) {
    const engine::Vector3 d = cam->transform()->rotation() * engine::Vector3{sx * t * c->aspect(), -t, 1};
    return cam->vOriPos + d * (-cam->vOriPos.y / d.y);
  };
  const float half = (onGround(1).x - onGround(-1).x) * 0.5f;
  EXPECT_NEAR(cam->CamXHalfSize(), half, 1e-3);
  b->SetPauseAll(true);
  PlayerMain* pl = me()->PlayerComponent();
  const float lo = 0 + half - 0.4f, hi = std::max(20 - half + 0.4f, lo);
  for (float x : {-5.0f, 3.0f, 10.0f, 19.0f, 30.0f}) {
    SCOPED_TRACE(x);
    pl->SetPos(x, 0, 1);
    Frames(1);  // the after-frame places the rig
    EXPECT_NEAR(cam->transform()->position().x, std::clamp(x, lo, hi), 1e-4);
    EXPECT_NEAR(cam->transform()->position().y, 4 + 5, 1e-4) << "flat ground: the near range plus the reference";
    EXPECT_NEAR(cam->transform()->position().z, -12 + -10, 1e-4);
  }
}

TEST_F(BattleLoopbackTest, SceneEventRowsCarryOutTheirActionsAndTheirScriptsRunClosedOff) {
  Rows({{300, 10000, 51, 7, ""},
        {301, 0, 51, 8, ""},
        {302, 0, 102, 5, ""},
        {303, 0, 0, 0, "os.exit(3); Mark('escaped')"},
        {303, 0, 0, 0, "Mark('after')"}});
  Battle* b = EnterFight();
  ASSERT_NE(b, nullptr);
  // What is queued for the scene's next update (the processor feeds every action back at
  // once; only the random branch queues it once more).
  std::vector<std::pair<int32_t, int32_t>> queued;
  Battle::fnFrameTrace = [&](const char* step) {
    if (std::string(step) != "Scene.Update") return;
    for (const auto& in : Battle::Cur()->GetScene()->mSceneEventProc.qInputs) queued.emplace_back(in.evt(), in.arg_a());
  };
  for (int ev : {300, 301, 303}) b->InvokeSceneEvent(ev, ev == 300 ? 10000 : 0);
  Frames(3);
  Battle::fnFrameTrace = nullptr;
  const auto has = [&](int32_t e, int32_t a) { return std::count(queued.begin(), queued.end(), std::pair{e, a}); };
  EXPECT_EQ(has(51, 7), 1) << "a draw below 10000 always queues the branch";
  EXPECT_EQ(has(51, 8), 0) << "no draw is below 0";
  EXPECT_EQ(Mark("escaped"), 0);
  EXPECT_EQ(Mark("after"), 1) << "a refused chunk does not stop the next row";
  Sync();
  b->InvokeSceneEvent(302, 0);
  Frames(2);
  std::vector<ClientFrame> sent = Sync();
  ASSERT_EQ(Names(sent), std::vector<std::string>{"Msg.SetEvent.Req"});
  Msg::SetEvent::Req req;
  ASSERT_TRUE(req.ParseFromString(sent[0].body));
  EXPECT_EQ(req.evt(), 102);
  EXPECT_EQ(req.arg_a(), 5);
}

TEST_F(BattleLoopbackTest, ALevelEndAfterTheFightEndedSendsNothing) {
  Rows({{302, 0, 102, 5, ""}});
  Battle* b = EnterFight();
  ASSERT_NE(b, nullptr);
  b->mState = Battle::State::end;
  Sync();
  b->InvokeSceneEvent(302, 0);
  Frames(2);
  EXPECT_TRUE(Sync().empty());
}

TEST_F(BattleLoopbackTest, LeavingTheNewcomerSceneAsksForTheFirstTown) {
  Battle* b = EnterFight(kNewbie);
  ASSERT_NE(b, nullptr);
  Sync();
  b->ReturnToLobby(1);
  std::vector<ClientFrame> sent = Sync();
  ASSERT_EQ(Names(sent), std::vector<std::string>{"Msg.ChangeScene.Req"});
  Msg::ChangeScene::Req req;
  ASSERT_TRUE(req.ParseFromString(sent[0].body));
  EXPECT_EQ(req.scene_id(), 991000);
  EXPECT_EQ(Calls(), "OnMainRoleBuild,OnSceneBuild,ReturnToLobby 1");
}

}  // namespace
}  // namespace clienttest
