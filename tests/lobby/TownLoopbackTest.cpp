// Entering the town in the running client: the change-scene reply builds the town mode, the
// loading screen warms the town's NPC models in bands, the town loads, the main role stands
// at the arrival zone, asks for the others and broadcasts its walk; the others are spread
// over the grid, the camera place follows the role within its range and the display setting
// limits who is shown; tables delivered again reach only what is built next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "../actor/CharacterSessionSupport.h"
#include "../actor/CharacterTestSupport.h"
#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "../scene/MapModelSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "Cfg/RoleNPC.pb.h"
#include "Def/Common.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SyncPos.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "lobby/UILobby.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"
#include "actor/npc/NPCRoleConf.h"
#include "core/GameTime.h"
#include "login/GameServerMgr.h"
#include "login/PlatformInterface.h"
#include "platform/android/AndroidBridge.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/tables/RoleInfoMgr.h"
#include "scene/SceneConfMgr.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "item/Item.h"
#include "features/quest/GuideActionMgr.h"
#include "net/ServerEchoFlag.h"
#include "lobby/LoadLevel_PreloadResource.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyScene.h"
#include "mode/BattlePubEffectContainer.h"
#include "platform/engine/Template.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaState.h"
#include "scene/FakeLightMgr.h"
#include "scene/SceneSections.h"
#include "scene/GroundSlopeCalc.h"
#include "scene/SceneEventConf.h"
#include "scene/SceneNpcConf.h"
#include "scene/SceneZone.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;

constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="110"><SubAct TimeRange="0,1000" AnmClip="run" /></Anm>
</AnmType>)";

// The town's engine scene: ground, scene root, main camera, the camera place with its
// measuring camera looking down onto the ground.
constexpr const char* kTownScene = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
  {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
  {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]},
  {"name": "LobbyMainCamPos", "transform": {"position": [0, 6, -10]},
   "components": [{"type": "CamPlace"},
     {"type": "LobbyMainCamCtrl", "fields": {"m_CamForInit": {"ref": "Measure"}}}],
   "children": [{"name": "Measure", "transform": {"rotation": [30, 0, 0]}, "components": [{"type": "Camera"}]}]}
]})";

// The town's model: walkable x -20..20, z -3..3, the entrance at (2, 0, 0), a blocker zone
// (off until switched on) over x 8..12, z -2..2.
constexpr const char* kTownModel = R"({"name": "Town", "components": [{"type": "SceneStaticConf",
    "fields": {"fCamYMin": 1, "fCamYMax": 2, "fCamZMin": 3, "fCamZMax": 4}}],
  "children": [{"name": "logic", "children": [
    {"name": "sec", "transform": {"position": [0, 0, -3]}, "components": [{"type": "SceneSections",
      "fields": {"m_sections": [{"m_left": -20, "m_right": 20}], "m_fSizeZ": 6}}]},
    {"name": "Entrance", "transform": {"position": [2, 0, 0]}, "components": [
      {"type": "SceneZone", "fields": {"m_Id": 1}},
      {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}]},
    {"name": "Blockers", "children": [{"name": "Wall7", "transform": {"position": [10, 0, 0], "scale": [2, 5, 2]},
      "components": [{"type": "SceneZone", "fields": {"m_Id": 7}}]}]}]}]})";

class TownLoopbackTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kActs}, {"4", kActs}, {"5", kActs}});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
    for (int n = 1108; n <= 1114; ++n) GameLang::SetText(n, "T" + std::to_string(n));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    scenetest::ShipMapModel(h.DataDir(), "Town", kTownModel);
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_type(0);
    row->set_cate(93);
    row->set_model("Map/Town");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    LoadLevel::OnProgress = [this](int p) { shown.push_back({p, eng->time().frameCount}); };
  }
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    LoadLevel::OnProgress = nullptr;
    LoadLevel::sLevelName.clear();
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneInput::Instance().mCurJoystick = nullptr;
    ClientTest::TearDown();
  }

  // Logged in as a level-10 hero of the first class, whose acts stand and run.
  void LoginAsHero() {
    LoginOnly();
    DeliverClassAndHero(3);
  }

  // Logged in, in the built town with the main role placed; the requests meanwhile.
  std::vector<ClientFrame> EnterTown() {
    std::vector<ClientFrame> frames = ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] {
      auto* t = Lobby::Cur();
      return t && t->bMainRoleBuiltAlready;
    }));
    for (auto& f : Sync()) frames.push_back(f);
    return frames;
  }
  LobbyScene* Scene() { return Lobby::Cur() ? dynamic_cast<LobbyScene*>(Lobby::Cur()->GetScene()) : nullptr; }
  // The town's engine scene with a UI camera on the "GUI" layer.
  void ShipHubScene() {
    constexpr int kGuiLayer = 5;
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    h.WriteScene("Lobby", 6, R"({"objects": [
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "UICamera", "layer": 5, "components": [{"type": "widgets.Camera"}]}]})");
  }
  // That scene and the hub form's template; with a Lua companion of class `companion` unless it
  // is empty.
  void ShipHubTown(const std::string& companion) {
    ShipHubScene();
    const std::string lua = companion.empty() ? "" : R"(, "mLuaUILobby": {"ref": "Lua"})";
    const std::string child = companion.empty() ? "" : R"(,
      {"name": "Lua", "components": [{"type": "UILuaNode", "fields": {"sClassName": ")" + companion + R"("}}]})";
    h.WriteTemplateBundle("UILobby", {{"UILobby", R"({"name": "UILobby", "components": [
      {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
        "anmFade": {"ref": ""})" + lua + R"(}}, {"type": "widgets.Animator"}],
      "children": [{"name": "Forms"}, {"name": "Modal"})" + child + "]}"}});
  }
  int LinesWith(const std::string& part) const {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
  engine::Vector3 MyPos() { return me()->PlayerGO()->transform()->position(); }
  // A portal of the town: fight-entrance zone 7 centred on `at`, `width` along x, settled past
  // its start-up guard.
  void AddPortal(engine::Vector3 at, float width) {
    engine::GameObject* portal = eng->CreateGameObject("Portal");
    portal->transform()->SetPosition(at);
    auto* box = portal->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {width, 4, 4};
    auto* zone = portal->AddComponent<SceneZone>();
    zone->m_Id = 7;
    zone->m_eEventType = eSceneZoneEventType::battle_entrance;
    Frames(40);
  }

  static Def::Role Other(int64_t id, float x, float z) {
    Def::Role r;
    r.set_id(id);
    r.set_name("P" + std::to_string(id));
    r.mutable_pos()->set_x(x);
    r.mutable_pos()->set_z(z);
    return r;
  }

  struct Shown {
    int percent;
    int frame;
  };
  std::vector<Shown> shown;
};

TEST_F(TownLoopbackTest, TheTownLoadsThroughTheBandsAndPlacesTheRoleAtTheEntrance) {
  LoginAsHero();
  std::vector<ClientFrame> frames = EnterTown();
  EXPECT_EQ(ModeName(), "Lobby");
  EXPECT_EQ(eng->scenes().GetActiveScene().name, "Lobby");
  EXPECT_EQ(LoadLevel::Cur(), nullptr);
  auto names = Names(frames);
  EXPECT_NE(std::find(names.begin(), names.end(), "Msg.SyncRoles.Req"), names.end());

  std::vector<int> percents;
  for (const Shown& s : shown) percents.push_back(s.percent);
  EXPECT_EQ(percents, (std::vector<int>{0, 10, 30, 40, 60, 70, 100}));
  ASSERT_EQ(shown.size(), 7u);
  // One wait after the release and one at the end of each band: 60 and 70 share a frame.
  const int waits[] = {1, 1, 1, 1, 0, 1};
  for (size_t i = 0; i + 1 < shown.size(); ++i)
    EXPECT_EQ(shown[i + 1].frame - shown[i].frame, waits[i]) << "after " << shown[i].percent;

  const engine::Vector3 p = MyPos();
  EXPECT_LE(std::fabs(p.x - 2), 3.0f);
  EXPECT_LE(std::fabs(p.z - 0), 1.0f);
  EXPECT_TRUE(Logged("Town 991000 entered by Hero"));
}

TEST_F(TownLoopbackTest, TheTownPreloadListsEachNPCModelAndAnimationGroupOnce) {
  auto npcs = std::make_shared<Config::RoleNPC>();
  // A model that would leave the NPC folder is refused, not joined.
  for (auto [idx, model] : {std::pair{7, "1234"}, {8, "1239"}, {9, "guard"}, {10, "../1250"}}) {
    auto* r = npcs->add_item();
    r->set_idx(idx);
    r->set_model(model);
  }
  NPCRoleConf::Instance().mNPCTypes = npcs;
  auto rows = std::make_shared<Config::SceneNPC>();
  for (int npc : {7, 7, 8, 9, 10, 404}) {
    auto* r = rows->add_item();
    r->set_scene(kTown);
    r->set_npcidx(npc);
  }
  SceneNpcConf::Instance().SetConfig(rows);
  std::vector<std::string> roles;
  std::vector<int32_t> anims;
  LoadLevel::OnProgress = [&](int p) {
    if (p != 0) return;
    roles = LoadLevel_PreloadResource::Instance().lstNPCRole;
    anims = LoadLevel_PreloadResource::Instance().lstNPCAnm;
  };
  LoginAsHero();
  EnterTown();
  EXPECT_EQ(roles, (std::vector<std::string>{"NPC/1234", "NPC/1239", "NPC/guard"}));
  EXPECT_EQ(anims, (std::vector<int32_t>{123}));
  EXPECT_TRUE(Logged("NPC model name refused: ../1250"));
  EXPECT_TRUE(LoadLevel_PreloadResource::Instance().lstNPCRole.empty());
  EXPECT_TRUE(LoadLevel_PreloadResource::Instance().lstNPCAnm.empty());
  NPCRoleConf::Instance().mNPCTypes.reset();
  SceneNpcConf::Instance().SetConfig(nullptr);
}

// Long lists cost one frame per visible percent at most: 20 audio names raise the bar by one
// point per name after the first, three effects wait at 80 and 90.
TEST_F(TownLoopbackTest, LongPreloadListsWaitOnlyWhenTheBarGrows) {
  LoginAsHero();
  auto& pre = LoadLevel_PreloadResource::Instance();
  for (int i = 0; i < 20; ++i) pre.lstAudio.push_back("a" + std::to_string(i));
  pre.lstEffect = {"e1", "e2", "e3"};
  EnterTown();
  std::vector<int> percents;
  for (const Shown& s : shown) percents.push_back(s.percent);
  std::vector<int> want{0, 10};
  for (int p = 11; p <= 29; ++p) want.push_back(p);
  for (int p : {30, 40, 60, 70, 80, 90, 100}) want.push_back(p);
  EXPECT_EQ(percents, want);
  auto frameOf = [&](int p) {
    for (const Shown& s : shown)
      if (s.percent == p) return s.frame;
    return -1;
  };
  // 19 growing names wait once each, the band's end once more; two growing effects and the end.
  EXPECT_EQ(frameOf(30) - frameOf(10), 20);
  EXPECT_EQ(frameOf(11) - frameOf(10), 0) << "the first name does not wait";
  EXPECT_EQ(frameOf(100) - frameOf(70), 3);
  EXPECT_TRUE(pre.lstAudio.empty());
  EXPECT_TRUE(pre.lstEffect.empty());
}

// Lists whose steps fall on halves: 8 names over 10-30 step by 2.5, 4 effects over 70-100
// by 7.5, and a half rounds to the even percent.
TEST_F(TownLoopbackTest, BandStepsOnAHalfRoundToTheEvenPercent) {
  LoginAsHero();
  auto& pre = LoadLevel_PreloadResource::Instance();
  for (int i = 0; i < 8; ++i) pre.lstAudio.push_back("a" + std::to_string(i));
  pre.lstEffect = {"e1", "e2", "e3", "e4"};
  EnterTown();
  std::vector<int> percents;
  for (const Shown& s : shown) percents.push_back(s.percent);
  EXPECT_EQ(percents, (std::vector<int>{0, 10, 12, 15, 18, 20, 22, 25, 28, 30, 40, 60, 70, 78, 85, 92, 100}));
}

TEST_F(TownLoopbackTest, AWalkingRoleReportsItsPositionAtMostEveryInterval) {
  LoginAsHero();
  EnterTown();
  Frames(100);  // the arrival is reported once: the last report was the origin
  auto names = Names(Sync());
  EXPECT_EQ(std::count(names.begin(), names.end(), "Msg.SyncPos.Req"), 1);
  Frames(150);  // 3 s standing
  names = Names(Sync());
  EXPECT_EQ(std::count(names.begin(), names.end(), "Msg.SyncPos.Req"), 0) << "a standing role sends nothing";

  eng->input().SetAxis("Horizontal", 1);
  std::vector<std::pair<double, engine::Vector3>> sent;
  for (int i = 0; i < 300; ++i) {  // 6 s walking
    Frames(1);
    // A short poll: a report that arrives a poll late is seen a frame late.
    while (auto f = server.NextFrame(std::chrono::milliseconds(2)))
      if (f->name == "Msg.SyncPos.Req") {
        Msg::SyncPos::Req req;
        ASSERT_TRUE(req.ParseFromString(f->body));
        sent.push_back({eng->time().time, {req.pos().x(), req.pos().y(), req.pos().z()}});
      }
  }
  eng->input().SetAxis("Horizontal", 0);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_LE(sent.size(), 4u);
  for (size_t i = 1; i < sent.size(); ++i) {
    EXPECT_GT(sent[i].first - sent[i - 1].first, 1.5 - 0.021);
    const float dx = sent[i].second.x - sent[i - 1].second.x, dz = sent[i].second.z - sent[i - 1].second.z;
    EXPECT_GT(dx * dx + dz * dz, 0.01f);
  }
}

// The check comes only once the time since the last one exceeds the interval: at 0.25 s
// frames the sixth frame reaches 1.5 s and checks nothing, the seventh checks.
TEST_F(TownLoopbackTest, ThePositionCheckWaitsUntilTheIntervalIsExceeded) {
  LoginAsHero();
  EnterTown();
  Frames(100);
  MainRole* me = PlayerManager::Cur()->m_MainRole;
  ASSERT_NE(me, nullptr);
  engine::GameObject* go = me->mPlayerGO.Get();
  ASSERT_NE(go, nullptr);
  Lobby::Cur()->fMainRoleLastSyncTime = 0;
  for (int frame = 1; frame <= 7; ++frame) {
    const engine::Vector3 p = go->transform()->position() + engine::Vector3(1, 0, 0);
    go->transform()->SetPosition(p);
    Frames(1, 0.25f);
    EXPECT_EQ(me->m_lastSendSyncPos.x == go->transform()->position().x, frame == 7) << "frame " << frame;
  }
}

// The light grid is built with the town and left as built while its model and stage stay; a
// wider stage rebuilds it on the next frame.
TEST_F(TownLoopbackTest, TheLightGridIsBuiltWithTheTownAndRebuiltOnlyWhenTheStageChanges) {
  LoginAsHero();
  EnterTown();
  ASSERT_NE(Scene(), nullptr);
  FakeLightMgr& grid = *Scene()->mFakeLightMgr;
  ASSERT_TRUE(grid.HasGrid());
  EXPECT_EQ(grid.SizeX(), 80);  // x -20..20
  EXPECT_EQ(grid.SizeZ(), 12);  // 6 deep
  grid.arLightNodeMap[0].clBright.r = 7;  // a mark that only a rebuild clears
  Frames(20);
  EXPECT_EQ(grid.Node(0, 0).clBright.r, 7) << "frames with nothing changed rebuild nothing";
  ASSERT_TRUE(Scene()->mSections);
  Scene()->mSections->m_sections[0].m_right = 30;
  Frames(1);
  EXPECT_EQ(grid.SizeX(), 100);
  EXPECT_EQ(grid.Node(0, 0).clBright.r, 0);
}

TEST_F(TownLoopbackTest, OthersOnOneSpotAreSpreadOverNeighbourCells) {
  LoginAsHero();
  EnterTown();
  Msg::SyncRoles::Res res;
  for (int64_t id = 100; id < 104; ++id) *res.add_role() = Other(id, 4, 0);
  Send("Msg.SyncRoles.Res", res);
  Sync();
  ASSERT_TRUE(PumpUntil([&] {
    for (int64_t id = 100; id < 104; ++id) {
      Player* pl = client().mPlayerManager->GetPlayer(id);
      if (!pl || !pl->PlayerGO()) return false;
    }
    return true;
  }));
  // Cells of 1.5 from (-20, -3): (4, 0) is a cell centre; then right, left, next row.
  const engine::Vector2 want[] = {{4, 0}, {5.5f, 0}, {2.5f, 0}, {4, 1.5f}};
  const float jitter[] = {0, 0.2f, 0.2f, 0.2f};
  for (int i = 0; i < 4; ++i) {
    const engine::Vector3 p = client().mPlayerManager->GetPlayer(100 + i)->PlayerGO()->transform()->position();
    EXPECT_LE(std::fabs(p.x - want[i].x), jitter[i] + 1e-4f) << i;
    EXPECT_LE(std::fabs(p.z - want[i].y), jitter[i] + 1e-4f) << i;
  }
  EXPECT_TRUE(Logged("P101 is in town 991000"));
}

// A point half way between cells belongs to the even one: -16.25 is cell 2.5 from -20, so
// cell 2, and the second player there stands in cell 3 to its right.
TEST_F(TownLoopbackTest, APointHalfWayBetweenCellsBelongsToTheEvenOne) {
  LoginAsHero();
  EnterTown();
  Msg::SyncRoles::Res res;
  for (int64_t id = 100; id < 102; ++id) *res.add_role() = Other(id, -16.25f, 0);
  Send("Msg.SyncRoles.Res", res);
  Sync();
  ASSERT_TRUE(PumpUntil([&] {
    for (int64_t id = 100; id < 102; ++id) {
      Player* pl = client().mPlayerManager->GetPlayer(id);
      if (!pl || !pl->PlayerGO()) return false;
    }
    return true;
  }));
  const engine::Vector3 first = client().mPlayerManager->GetPlayer(100)->PlayerGO()->transform()->position();
  const engine::Vector3 second = client().mPlayerManager->GetPlayer(101)->PlayerGO()->transform()->position();
  EXPECT_FLOAT_EQ(first.x, -16.25f);
  EXPECT_LE(std::fabs(second.x - (-15.5f)), 0.2f + 1e-4f) << second.x;
}

TEST_F(TownLoopbackTest, TheCameraPlaceFollowsTheRoleWithinItsRange) {
  LoginAsHero();
  EnterTown();
  LobbyScene* scene = Scene();
  ASSERT_NE(scene, nullptr);
  LobbyMainCamCtrl* cam = scene->mCamCtrl.Get();
  ASSERT_NE(cam, nullptr);
  ASSERT_GT(cam->m_fCamXHalfSize, 0.0f);
  EXPECT_FLOAT_EQ(cam->m_fLookAtMinX, -20 + cam->m_fCamXHalfSize - 0.4f);
  EXPECT_FLOAT_EQ(cam->m_fLookAtMaxX, 20 - cam->m_fCamXHalfSize + 0.4f);
  EXPECT_FLOAT_EQ(cam->m_fCamYRangeMin, 1);
  EXPECT_FLOAT_EQ(cam->m_fCamZRangeMax, 4);
  struct Case {
    float roleX, camX;
  };
  const Case cases[] = {{0, 0}, {19, cam->m_fLookAtMaxX}, {-19, cam->m_fLookAtMinX}, {1.5f, 1.5f}};
  for (const Case& c : cases) {
    me()->PlayerGO()->transform()->SetPosition({c.roleX, 0, 0});
    Frames(1);
    const engine::Vector3 at = cam->transform()->position();
    EXPECT_FLOAT_EQ(at.x, c.camX) << c.roleX;
    // Flat ground: the near values plus the place's own height and depth.
    EXPECT_FLOAT_EQ(at.y, 1 + 6) << c.roleX;
    EXPECT_FLOAT_EQ(at.z, 3 - 10) << c.roleX;
  }
}

TEST_F(TownLoopbackTest, TheDisplaySettingLimitsTheShownPlayers) {
  struct Case {
    bool set;
    int stored;
    int32_t limit;
  };
  const Case cases[] = {{false, 0, 999}, {true, 1, 10}, {true, 2, 30}, {true, 3, 999},
                        {true, 0, 3},    {true, 7, 999}, {true, -5, 3}};
  LoginAsHero();
  EnterTown();
  LobbyScene* scene = Scene();
  ASSERT_NE(scene, nullptr);
  for (const Case& c : cases) {
    if (c.set) eng->prefs().SetInt("LobbyModelNum", c.stored);
    else eng->prefs().DeleteKey("LobbyModelNum");
    scene->NotifyModelNumSettingChanged();
    EXPECT_EQ(scene->MaxNonNPCPlayerNum(), c.limit) << c.stored;
  }
  eng->prefs().SetInt("LobbyModelNum", 0);
  scene->NotifyModelNumSettingChanged();
  Msg::SyncRoles::Res res;
  for (int64_t id = 200; id < 206; ++id) *res.add_role() = Other(id, float(id - 200) * 3 - 9, 0);
  Send("Msg.SyncRoles.Res", res);
  Sync();
  EXPECT_EQ(client().mPlayerManager->GetAllPlayerExceptMainRole().size(), 2u) << "the main role counts";
  eng->prefs().DeleteKey("LobbyModelNum");
}

// The town's scene events: the entry's start event fires the rows listening to it; their
// scripts run closed off, so a row reaching for the process does nothing.
TEST_F(TownLoopbackTest, TownSceneEventScriptsRunClosedOff) {
  auto rows = std::make_shared<Config::SceneEvent>();
  const char* scripts[] = {"townev.Set('mark', 1)", "os.exit(3); townev.Set('mark', 2)", "townev.Set('other', 3)"};
  for (int i = 0; i < 3; ++i) {
    auto* r = rows->add_item();
    r->set_idx(70 + i);
    r->set_scene(kTown);
    r->set_event_type(11);
    r->set_script(scripts[i]);
  }
  SceneEventConf::Instance().SetConfig(rows);
  LoginAsHero();
  ScriptMgr::Instance().ScriptDoString("townev = {} function townev.Set(k, v) townev[k] = v end");
  EnterTown();
  Frames(3);
  lua::LuaValue mark, other;
  ScriptMgr::Instance().ScriptDoString("return townev.mark", &mark);
  ScriptMgr::Instance().ScriptDoString("return townev.other", &other);
  EXPECT_EQ(mark.ToString(), "1");
  EXPECT_EQ(other.ToString(), "3");
  SceneEventConf::Instance().SetConfig(nullptr);
}

// The town's tables delivered again twice while it runs, with changed rows: the class rows
// (another act group each time), the scene rows and the town's scene-event rows. The built
// characters and the scene keep the rows they hold; each character's next build takes the
// class row of the last delivery.
TEST_F(TownLoopbackTest, TablesDeliveredAgainReachOnlyTheNextBuildOfEachCharacter) {
  auto events = [](const char* script) {
    Config::SceneEvent t;
    auto* r = t.add_item();
    r->set_idx(80);
    r->set_scene(kTown);
    r->set_event_type(11);
    r->set_script(script);
    return t;
  };
  SceneEventConf::Instance().SetConfig(std::make_shared<Config::SceneEvent>(events("townev.first = 1")));
  LoginAsHero();
  ScriptMgr::Instance().ScriptDoString("townev = {}");
  EnterTown();
  Msg::SyncRoles::Res res;
  for (int64_t id = 100; id < 103; ++id) {
    Def::Role r = Other(id, float(id - 100) * 2, 0);
    r.set_cls(101);
    *res.add_role() = r;
  }
  Send("Msg.SyncRoles.Res", res);
  Sync();
  std::vector<Player*> all = {me()};
  ASSERT_TRUE(PumpUntil([&] {
    for (int64_t id = 100; id < 103; ++id) {
      Player* pl = client().mPlayerManager->GetPlayer(id);
      if (!pl || !pl->PlayerComponent()) return false;
    }
    return true;
  }));
  for (int64_t id = 100; id < 103; ++id) all.push_back(client().mPlayerManager->GetPlayer(id));
  for (Player* pl : all) ASSERT_EQ(pl->PlayerComponent()->mStateMgr->nActType, 3);

  for (int round = 1; round <= 2; ++round) {
    const Config::RoleBase classes = chartest::ClassTable(3 + round);
    Config::SceneBase scenes(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *scenes.mutable_item())
      if (row.idx() == kTown) row.set_name("Town " + std::to_string(round));
    const Config::SceneEvent ev = events("townev.later = 1");
    Msg::GetConfig::Res d = itemtest::Delivery({{410, &classes}, {500, &scenes}, {502, &ev}});
    for (auto& rec : *d.mutable_data()) rec.set_md5(rec.md5() + ".r" + std::to_string(round));
    Send("Msg.GetConfig.Res", d);
    Frames(2);
  }
  Sync();
  ASSERT_EQ(RoleInfoMgr::Instance().FindRoleBaseInfo(101)->act_id(), 5) << "both deliveries taken";
  const auto& held = Scene()->mSceneEventProc.mSceneEventCache;
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->events.at(0)->script(), "townev.first = 1") << "the scene keeps the rows of its start";
  for (Player* pl : all) {
    SCOPED_TRACE(pl->i64ID());
    EXPECT_EQ(pl->mRoleBaseInfo->act_id(), 3) << "the row it holds";
    EXPECT_EQ(pl->PlayerComponent()->mStateMgr->nActType, 3);
    pl->SetDirty();
  }
  ASSERT_TRUE(PumpUntil([&] {
    return std::all_of(all.begin(), all.end(), [](Player* pl) { return !pl->bDirty && pl->PlayerComponent(); });
  }));
  for (Player* pl : all) {
    SCOPED_TRACE(pl->i64ID());
    EXPECT_EQ(pl->PlayerComponent()->mStateMgr->nActType, 5) << "the next build takes the last row";
  }
  Frames(5);
  EXPECT_EQ(ModeName(), "Lobby");
  SceneEventConf::Instance().SetConfig(nullptr);
}

// Position and role lists from the server, mutated under a fixed seed: the client keeps its
// main role and its town, and every shown player stands on the grid's side of the town.
TEST_F(TownLoopbackTest, MutatedRoleAndPositionListsNeverBreakTheTown) {
  LoginAsHero();
  EnterTown();
  Msg::SyncRoles::Res roles;
  for (int64_t id = 300; id < 306; ++id) *roles.add_role() = Other(id, float(id - 300), 1);
  Msg::SyncPos::Res pos;
  pos.set_role_id(301);
  pos.set_sid(kTown);
  pos.mutable_pos()->set_x(3);
  const std::pair<const char*, std::string> valid[] = {{"Msg.SyncRoles.Res", roles.SerializeAsString()},
                                                       {"Msg.SyncPos.Res", pos.SerializeAsString()}};
  std::mt19937 rng(0x70C4);
  for (const auto& [name, body] : valid)
    for (int i = 0; i < 60; ++i) {
      server.SendRaw(name, testsupport::Mutate(body, rng), server.Keyed());
      Frames(2);
      ASSERT_NE(me(), nullptr);
      ASSERT_NE(Lobby::Cur(), nullptr);
    }
  Sync();
  Frames(10);
  EXPECT_EQ(ModeName(), "Lobby");
}


// The town holds its characters inside the walkable bounds, the margin setting in from the
// sides, and an active blocker pushes them out through its nearer faces.
TEST_F(TownLoopbackTest, TheBoundsHoldTheRoleAndAnActiveBlockerPushesItOut) {
  LoginAsHero();
  EnterTown();
  struct Case {
    const char* name;
    float margin;
    bool blocker;
    engine::Vector3 at, want;
  };
  const std::vector<Case> cases = {
      {"beyond the right side", 0.5f, false, {100, 0, 0}, {19.5f, 0, 0}},
      {"beyond the left side, wider margin", 3, false, {-100, 0, 1}, {-17, 0, 1}},
      {"beyond the back", 0.5f, false, {0, 0, 9}, {0, 0, 3}},
      {"inside the blocker, nearer its left face", 0.5f, true, {9, 0, 0.5f}, {8, 0, 0.5f}},
      {"inside the blocker, nearer its front face", 0.5f, true, {10.2f, 0, -1.5f}, {10.2f, 0, -2}},
      {"in the blocker's place while it is off", 0.5f, false, {9, 0, 0.5f}, {9, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientSettings::fMoveBoundsMargin = c.margin;
    Scene()->SetBlockerZone(7, c.blocker);
    me()->PlayerGO()->transform()->SetPosition(c.at);
    Frames(2);
    const engine::Vector3 p = MyPos();
    EXPECT_NEAR(p.x, c.want.x, 1e-3f);
    EXPECT_NEAR(p.z, c.want.z, 1e-3f);
    Scene()->SetBlockerZone(7, false);
  }
  ClientSettings::fMoveBoundsMargin = 0.5f;
}

// One-shot effects spawned into the town are destroyed once their own timer has hidden them.
TEST_F(TownLoopbackTest, FinishedPublicEffectsAreDestroyedByTheTown) {
  LoginAsHero();
  EnterTown();
  BattlePubEffectContainer* c = Lobby::Cur()->mPubEffContainer.Get();
  ASSERT_NE(c, nullptr);
  engine::GameObject* done = eng->CreateGameObject("spark");
  engine::GameObject* live = eng->CreateGameObject("glow");
  engine::Handle<engine::GameObject> hDone(done), hLive(live);
  c->RefPubEffect(done);
  c->RefPubEffect(live);
  done->SetActive(false);
  Frames(2);
  EXPECT_EQ(hDone.Get(), nullptr);
  EXPECT_EQ(hLive.Get(), live);
  EXPECT_EQ(c->lstEffects.size(), 1u);
}

// A town scene-event row whose NPC is a scene object spawns that object into the town.
TEST_F(TownLoopbackTest, SceneObjectRowsOfATownEventAreSpawned) {
  auto npcs = std::make_shared<Config::RoleNPC>();
  auto* obj = npcs->add_item();
  obj->set_idx(9);
  obj->set_type("obj");
  obj->set_model("Crate");
  NPCRoleConf::Instance().mNPCTypes = npcs;
  auto spawns = std::make_shared<Config::SceneNPC>();
  auto* row = spawns->add_item();
  row->set_scene(kTown);
  row->set_serial(3);
  row->set_npcidx(9);
  row->set_cellx(-4);
  SceneNpcConf::Instance().SetConfig(spawns);
  auto events = std::make_shared<Config::SceneEvent>();
  auto* ev = events->add_item();
  ev->set_idx(80);
  ev->set_scene(kTown);
  ev->set_event_type(11);
  ev->set_action_type(21);
  ev->set_action_arg(3);
  SceneEventConf::Instance().SetConfig(events);
  std::string err;
  auto t = engine::Template::FromJson(R"({"name": "Crate", "components": [{"type": "SceneObj"}]})", &err);
  ASSERT_TRUE(t) << err;
  eng->resources().RegisterTemplate("Prefab/SceneObj/Crate", t);
  LoginAsHero();
  EnterTown();
  Frames(3);
  ASSERT_NE(Scene(), nullptr);
  EXPECT_EQ(Scene()->lstSceneObj.size(), 1u);
  EXPECT_FALSE(Logged("town scene object not spawned"));
  SceneEventConf::Instance().SetConfig(nullptr);
  SceneNpcConf::Instance().SetConfig(nullptr);
  NPCRoleConf::Instance().mNPCTypes.reset();
}

// The first town entry of a login offers the check-in while today's is not done, then always
// the notice board, through the hub's Lua companion; a later entry offers neither.
TEST_F(TownLoopbackTest, TheFirstEntryOffersTheCheckInUntilDoneAndTheNoticeBoard) {
  ShipHubTown("HubRec");
  struct Case {
    const char* name;
    int32_t checkedIn;  // counter 14001
    bool first;
    std::string calls;
  };
  const std::vector<Case> cases = {
      {"not checked in", 0, true, "OnBtnCheckIn;InvokeUIGameNotice;"},
      {"checked in", 1, true, "InvokeUIGameNotice;"},
      {"a later entry", 0, false, ""},
  };
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  auto* second = table->add_item();
  second->set_idx(kTown + 1);
  second->set_type(0);
  second->set_cate(93);
  second->set_model("Map/Town");
  SceneConfMgr::Instance().mSceneBaseConf = table;
  LoginAsHero();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "HubRec = {log = ''} HubRec.__index = HubRec"
      " function HubRec.new(node) return setmetatable({mt = HubRec}, HubRec) end"
      " function HubRec:OnBtnCheckIn() HubRec.log = HubRec.log .. 'OnBtnCheckIn;' end"
      " function HubRec:InvokeUIGameNotice() HubRec.log = HubRec.log .. 'InvokeUIGameNotice;' end"));
  int64_t dsid = 5000;  // a new scene instance each time
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptMgr::Instance().ScriptDoString("HubRec.log = ''");
    me()->UpdateCounterValue(Def::COUNTER_DONE_CHECKIN_SOLO, c.checkedIn, false);
    Lobby::bFirstEnterLobby = c.first;
    // Each case enters the other of two towns on one map.
    const int32_t town = Lobby::Cur() && Lobby::Cur()->SceneIdx() == kTown ? kTown + 1 : kTown;
    ChangeScene(town, ++dsid);
    ASSERT_TRUE(PumpUntil([&] { return Lobby::Cur() && Lobby::Cur()->SceneIdx() == town && Lobby::Cur()->bMainRoleBuiltAlready; }));
    ASSERT_NE(Lobby::UI(), nullptr);
    Frames(2);
    lua::LuaValue log;
    ScriptMgr::Instance().ScriptDoString("return HubRec.log", &log);
    EXPECT_EQ(log.ToString(), c.calls);
  }
}

// The entry sets the hub up (its scene title is placed) before a pending guide resumes, and
// the scripts hear the entry after both.
TEST_F(TownLoopbackTest, TheHubIsSetUpBeforeAPendingGuideResumesAtTheEntry) {
  ShipHubTown("");
  std::string err;
  auto title = engine::Template::FromJson(
      R"({"name": "Title", "components": [{"type": "UILuaNode", "fields": {"sClassName": "TitleRec"}}]})", &err);
  ASSERT_TRUE(title) << err;
  eng->resources().RegisterTemplate("Prefab/GUI/UISceneTitle", title);
  LoginAsHero();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "entry = ''"
      " TitleRec = {new = function(node) entry = entry .. 'title;' return {mt = TitleRec} end}"
      " OPGuide = {InvokeGetItem = function(item, scene) entry = entry .. 'guide;' end}"
      " LobbyEvent = {EnterLobby = function() entry = entry .. 'enter;' end}"));
  GuideActionMgr& guide = GuideActionMgr::Instance();
  guide.mCurItem = std::make_shared<Item>(Def::Item(), nullptr);
  guide.mFavorSceneIdx = kTown;
  guide.SetChangeSceneFlag(true);
  EnterTown();
  ASSERT_NE(Lobby::UI(), nullptr);
  lua::LuaValue entry;
  ScriptMgr::Instance().ScriptDoString("return entry", &entry);
  EXPECT_EQ(entry.ToString(), "title;guide;enter;");
  guide.mCurItem.reset();
  guide.mFavorSceneIdx = 0;
}

// The town runs its Lua logics: started by name with text parameters, told the scene events
// they listen to (through the scene's event machine too), stopped by name; a logic whose
// constructor makes nothing is dropped.
TEST_F(TownLoopbackTest, TheTownsLogicsHearTheirSceneEventsUntilStopped) {
  LoginAsHero();
  EnterTown();
  ScriptMgr& sm = ScriptMgr::Instance();
  ASSERT_TRUE(sm.ScriptDoString(
      "TL = {hit = function(self, ev, p) townlog = ev * 100 + p end}"
      " TL.new = function(node, fps) return {mt = TL} end"
      " NoLogic = {new = function() return nil end}"));
  Lobby* town = Lobby::Cur();
  ASSERT_NE(town->mSceneLogicRun, nullptr);
  town->StartLogic("TL", "a=1");
  town->StartLogic("NoLogic", "");
  ASSERT_EQ(town->mSceneLogicRun->lstRun.size(), 1u);
  town->mSceneLogicRun->lstRun[0]->ListenSceneEvent(5, 6, "hit");
  auto townlog = [&] {
    lua::LuaValue v;
    sm.ScriptDoString("return townlog", &v);
    return v.ToInt64(-1);
  };
  town->OnSceneEventTriggered(5, 7);
  EXPECT_EQ(townlog(), -1) << "another argument";
  Msg::SetEvent::Req in;
  in.set_evt(5);
  in.set_arg_a(6);
  town->GetScene()->mSceneEventProc.MsgInput(in);
  Frames(1);
  EXPECT_EQ(townlog(), 506);
  town->StopLogic("TL");
  EXPECT_TRUE(town->mSceneLogicRun->lstRun.empty());
}

// Positions from the server that are no place (no number, or beyond any scene) are refused
// with a warning: a known player keeps walking where it walked, a new one stands at the
// origin as a role sent without a position, and the town goes on.
TEST_F(TownLoopbackTest, PositionsThatAreNoPlaceAreRefusedAndTheTownGoesOn) {
  LoginAsHero();
  EnterTown();
  Msg::SyncRoles::Res first;
  *first.add_role() = Other(400, 3, 0);
  Send("Msg.SyncRoles.Res", first);
  Sync();
  ASSERT_TRUE(PumpUntil([&] {
    Player* pl = client().mPlayerManager->GetPlayer(400);
    return pl && pl->PlayerGO() && pl->PlayerComponent() && pl->PlayerComponent()->mInput;
  }));
  Player* walker = client().mPlayerManager->GetPlayer(400);
  auto walkTo = [&](float x, float y, float z) {
    Msg::SyncPos::Res pos;
    pos.set_role_id(400);
    pos.set_sid(kTown);
    pos.mutable_pos()->set_x(x);
    pos.mutable_pos()->set_y(y);
    pos.mutable_pos()->set_z(z);
    Send("Msg.SyncPos.Res", pos);
    Sync();
  };
  auto dest = [&] {
    auto* mv = dynamic_cast<PlayerInputHelper_Move*>(walker->PlayerComponent()->mInput->mHelper.get());
    return mv ? engine::Vector2{mv->fDestX, mv->fDestZ} : engine::Vector2{-999, -999};
  };
  walkTo(-4, 0, 0);
  ASSERT_FLOAT_EQ(dest().x, -4) << "a real place starts the walk";

  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  const float hostile[] = {nan, inf, -inf, 1e38f, -1e38f, 2147483647.0f, -2147483648.0f};
  int64_t id = 500;
  for (float v : hostile) {
    const int moved = LinesWith("role 400 moved to no place");
    walkTo(v, 0, 0);
    walkTo(0, v, 0);
    walkTo(0, 0, v);
    EXPECT_EQ(LinesWith("role 400 moved to no place"), moved + 3) << v;
    EXPECT_FLOAT_EQ(dest().x, -4) << v;
    EXPECT_FLOAT_EQ(dest().y, 0) << v;

    Msg::SyncRoles::Res roles;
    *roles.add_role() = Other(++id, v, 1);
    *roles.add_role() = Other(400, 2, v);  // known: its place stays
    Send("Msg.SyncRoles.Res", roles);
    Sync();
    EXPECT_TRUE(Logged("role " + std::to_string(id) + " sent at no place")) << v;
    ASSERT_TRUE(PumpUntil([&] {
      Player* pl = client().mPlayerManager->GetPlayer(id);
      return pl && pl->PlayerGO();
    })) << v;
    Player* pl = client().mPlayerManager->GetPlayer(id);
    EXPECT_FALSE(pl->mRoleInfo.has_pos()) << v;
    const engine::Vector3 at = pl->PlayerGO()->transform()->position();
    EXPECT_LE(std::fabs(at.x), 3.0f) << v << ": at the origin, or a cell beside it";
    EXPECT_LE(std::fabs(at.z), 3.0f) << v;
    EXPECT_FLOAT_EQ(walker->vInitPos.x, 3) << v;
  }
  Frames(20);
  for (Player* pl : client().mPlayerManager->GetAllPlayerExceptMainRole()) {
    const engine::Vector3 p = pl->PlayerGO()->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << pl->i64ID();
  }
  EXPECT_EQ(ModeName(), "Lobby");
  ASSERT_NE(me(), nullptr);
}

// A thousand players sent onto one spot: the placement tries the neighbour cells and then
// keeps the spot, the roster stops at the town's limit without a word, and the client's
// frames keep coming with their heartbeats.
TEST_F(TownLoopbackTest, AThousandPlayersOnOneSpotStopAtTheLimitAndTheFramesGoOn) {
  LoginAsHero();
  EnterTown();
  LobbyScene* scene = Scene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->MaxNonNPCPlayerNum(), 999);
  Msg::SyncRoles::Res res;
  for (int64_t id = 1000; id < 2000; ++id) *res.add_role() = Other(id, 4, 0);
  Send("Msg.SyncRoles.Res", res);
  const int from = eng->time().frameCount;
  int heartbeats = 0;
  for (int i = 0; i < 250; ++i) {  // 5 s of the town, a heartbeat every 3 s
    Frames(1);
    while (auto f = server.NextFrame(std::chrono::milliseconds(0)))
      if (f->name == "Msg.Echo.Req") {
        Msg::Echo::Req req;
        req.ParseFromString(f->body);
        heartbeats += req.code() == ServerEchoFlag::HEART_BEAT;
      }
  }
  EXPECT_EQ(eng->time().frameCount - from, 250);
  EXPECT_GE(heartbeats, 1);
  const auto others = client().mPlayerManager->GetAllPlayerExceptMainRole();
  EXPECT_EQ(others.size(), 998u) << "the main role counts";
  int onSpot = 0, built = 0;
  for (Player* pl : others) {
    if (!pl->PlayerGO()) continue;
    ++built;
    const engine::Vector3 p = pl->PlayerGO()->transform()->position();
    onSpot += std::fabs(p.x - 4) < 1e-4f && std::fabs(p.z) < 1e-4f;
  }
  EXPECT_EQ(built, 998);
  EXPECT_GE(onSpot, 998 - 28) << "past the 28 free neighbours every one keeps the spot";
  for (int64_t id : {1998, 1999}) {
    EXPECT_EQ(client().mPlayerManager->GetPlayer(id), nullptr) << id;
    EXPECT_FALSE(Logged("P" + std::to_string(id))) << "a refused spawn says nothing";
  }
  EXPECT_EQ(ModeName(), "Lobby");
}

// A portal of the town: a fight-entrance zone 3 units right of the role, entered by walking.
TEST_F(TownLoopbackTest, WalkingIntoAPortalReachesTheTownScene) {
  LoginAsHero();
  EnterTown();
  const engine::Vector3 at = MyPos();
  AddPortal({at.x + 3, at.y, at.z}, 1);
  ASSERT_EQ(me()->m_lastEnterTriggerId, -1);
  eng->input().SetAxis("Horizontal", 1);
  EXPECT_TRUE(PumpUntil([&] { return me()->m_lastEnterTriggerId == 7; })) << "at x " << MyPos().x;
  eng->input().SetAxis("Horizontal", 0);
}

// A worn wing or costume (the server's counter) builds the role again where it stands; standing
// in a portal that way is no walk into it, and walking out and back in still is.
TEST_F(TownLoopbackTest, TheRoleBuiltAgainInsideAPortalHasNotWalkedIntoIt) {
  LoginAsHero();
  EnterTown();
  const engine::Vector3 at = MyPos();
  AddPortal(at, 2);
  ASSERT_EQ(me()->m_lastEnterTriggerId, -1);
  const struct {
    const char* name;
    int32_t type, num;
  } cases[] = {{"a wing worn", Def::COUNTER_ITEM_WING, 810101}, {"a costume worn", Def::COUNTER_ITEM_DRESS, 410121}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    me()->m_lastEnterTriggerId = -1;
    const engine::Handle<engine::GameObject> before = me()->PlayerGO();
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(me()->i64ID());
    res.mutable_counter()->set_type(c.type);
    res.mutable_counter()->set_num(c.num);
    Send("Msg.SetCounter.Res", res);
    ASSERT_TRUE(PumpUntil([&] { return !before && me()->PlayerGO(); })) << "built again";
    Frames(10);
    EXPECT_EQ(me()->m_lastEnterTriggerId, -1) << "at x " << MyPos().x;
  }
  eng->input().SetAxis("Horizontal", 1);
  EXPECT_TRUE(PumpUntil([&] { return MyPos().x > at.x + 3; })) << "walked out";
  eng->input().SetAxis("Horizontal", -1);
  EXPECT_TRUE(PumpUntil([&] { return me()->m_lastEnterTriggerId == 7; })) << "at x " << MyPos().x;
  eng->input().SetAxis("Horizontal", 0);
}

// A full-screen form hides the town's scene; when it shows again the role's act starts over.
TEST_F(TownLoopbackTest, TheSceneShownAgainRestartsTheRolesAct) {
  LoginAsHero();
  EnterTown();
  Frames(20);
  PlayerMain* comp = me()->PlayerComponent();
  ASSERT_TRUE(comp && comp->mStateMgr && comp->mStateMgr->curState && comp->mStateMgr->curState->mTimeLine);
  PlayerActTimeLine& tl = *comp->mStateMgr->curState->mTimeLine;
  ASSERT_GT(tl.fCurFrame, 0.0f);
  Scene()->SetSceneActive(false);
  Scene()->SetSceneActive(true);
  EXPECT_EQ(tl.nSubActIndex, 0);
  EXPECT_EQ(tl.fCurFrame, 0.0f);
  EXPECT_EQ(tl.fLastFrame, 0.0f);
}

// Walking a lot of players into one corner: the right edge column's right neighbour is the
// same cell, so the search goes on to the left one; before the scene is measured every
// question returns its input.
struct GridScene : GameScene {
  using GameScene::GameScene;
  engine::Bounds GetMovableBounds() override {
    engine::Bounds b;
    b.SetMinMax({-20, -10, -3}, {20, 10, 3});
    return b;
  }
};

TEST(LobbyScenePlayerPosMgrTest, TakenCellsHandOutTheNearestFreeNeighbour) {
  Config::SceneBase::Item row;
  GridScene scene(row, nullptr);
  LobbyScenePlayerPosMgr grid;
  EXPECT_FLOAT_EQ(grid.GetAPosForStand({3.3f, 1}).x, 3.3f) << "before InitScene";
  grid.InitScene(&scene);
  EXPECT_EQ(grid.nMaxCellX, 26);
  EXPECT_EQ(grid.nMaxCellZ, 3);
  struct Case {
    engine::Vector2 taken;  // a cell already held
    engine::Vector2 ask;
    engine::Vector2 want;
  };
  const Case cases[] = {
      {{4, 0}, {4, 0}, {5.5f, 0}},         // the cell to the right
      {{19, 0}, {19, 0}, {17.5f, 0}},      // right edge: on to the left cell
      {{-20, -3}, {-20, -3}, {-18.5f, -3}},
      {{-20, -3}, {-90, -50}, {-18.5f, -3}},  // far outside: the corner cell
      {{4, 0}, {6, 2}, {6, 2}},            // a free cell keeps the point
  };
  for (const Case& c : cases) {
    grid.mapPP.clear();
    grid.SetPlayerPos(1, c.taken);
    const engine::Vector2 q = grid.GetAPosForStand(c.ask);
    EXPECT_FLOAT_EQ(q.x, c.want.x) << c.taken.x << "," << c.taken.y;  // no engine: no jitter
    EXPECT_FLOAT_EQ(q.y, c.want.y) << c.taken.x << "," << c.taken.y;
  }
  grid.mapPP.clear();
  grid.SetPlayerPos(1, {4, 0});
  grid.SetPlayerPos(1, {7, 0});
  EXPECT_EQ(grid.mapPP.size(), 1u) << "one cell per role";
  grid.SetPlayerPos(2, {7, 0});
  EXPECT_EQ(grid.mapPP.size(), 1u) << "the newer role takes the cell";
  grid.RemovePlayer(2);
  EXPECT_TRUE(grid.mapPP.empty());
  const float nan = std::nanf("");
  grid.SetPlayerPos(3, {nan, 1e30f});  // server positions that are no place
  EXPECT_EQ(grid.mapPP.size(), 1u);
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// The channel SDK hears the town entry with the gate chosen, the role's creation time and the
// server clock, and a purchase with the main role's facts: each read through the client.
TEST_F(TownLoopbackTest, TheChannelSDKHearsTheGateTheRoleAndTheServerClock) {
  LoginAsHero();
  ASSERT_TRUE(GameServerMgr::Instance().mCurGate.has_value());
  GameServerMgr::Instance().mCurGate->name = "Gate A";
  me()->mRoleInfo.set_createtime(1700000123);
  me()->mRoleInfo.set_vip(4);
  PlatformInterface::InitPlatformObject();  // made once per process; this engine is a new one
  struct ClockGuard {
    ~ClockGuard() { GameTime::nLastSyncServerTime = 0; }
  } clockGuard;
  GameTime::SyncTime(1800000000);
  android::Activity::Current().ClearCalls();
  EnterTown();
  const android::MethodCall* entry = nullptr;
  for (const auto& c : android::Activity::Current().Calls())
    if (c.name == "SetRoleData" && c.args.size() == 12 && std::get<std::string>(c.args[7]) == "enterServer") entry = &c;
  ASSERT_NE(entry, nullptr) << "the town entry reports the role";
  auto arg = [&](const android::MethodCall& c, size_t i) { return std::get<std::string>(c.args[i]); };
  EXPECT_EQ(arg(*entry, 3), "Gate A");
  EXPECT_EQ(arg(*entry, 10), "1700000123");
  EXPECT_NEAR(std::stoll(arg(*entry, 11)), GameTime::CurServerTime(), 1.0);

  PlatformInterface::DoConsume("gems", 6, 1, "info", "url");
  const auto& pay = android::Activity::Current().Calls().back();
  ASSERT_EQ(pay.name, "Pay");
  ASSERT_EQ(pay.args.size(), 11u);
  EXPECT_EQ(std::get<std::string>(pay.args[6]), "Gate A");
  EXPECT_EQ(std::get<std::string>(pay.args[7]), std::to_string(kHero));
  EXPECT_EQ(std::get<std::string>(pay.args[8]), me()->mRoleInfo.name());
  EXPECT_EQ(std::get<std::string>(pay.args[9]), std::to_string(me()->mRoleInfo.lvl()));
  EXPECT_EQ(std::get<std::string>(pay.args[10]), "4");
}

// The role stands on the scene's ground slope wherever it walks.
TEST_F(TownLoopbackTest, TheRoleStandsOnTheGroundSlope) {
  LoginAsHero();
  EnterTown();
  GroundSlopeCalc& slope = GroundSlopeCalc::Instance();
  const GroundSlopeCalc was = slope;
  slope.Init({0, 0, -10}, {0, 2, 10});
  Frames(10);
  const engine::Vector3 at = MyPos();
  EXPECT_GT(slope.CalcGroundHeight(at.x, at.z), 0.01f) << "a spot the slope raises";
  EXPECT_NEAR(at.y, slope.CalcGroundHeight(at.x, at.z), 1e-4f);
  slope = was;
}

// A tap on the hub's background over another player reaches the town at the touch's screen
// point, which opens the player card; a click sent by code carries no touch and reaches nothing.
TEST_F(TownLoopbackTest, ATapOnTheHubBackgroundOverAPlayerOpensThePlayerCard) {
  ShipHubScene();
  h.WriteTemplateBundle("UILobby", {{"UILobby", R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"}}}],
    "children": [{"name": "LobbyBG", "components": [{"type": "widgets.Widget", "fields": {"width": 1280, "height": 720}},
      {"type": "widgets.BoxCollider", "fields": {"size": [1280, 720, 1]}}, {"type": "UILobbyBG"}]},
      {"name": "Forms"}, {"name": "Modal"}]})"}});
  h.WriteTemplateBundle("UIPlayerInfo", {{"UIPlayerInfo", R"({"name": "UIPlayerInfo", "components": [{"type": "UIForm"}]})"}});
  LoginAsHero();
  EnterTown();
  Msg::SyncRoles::Res res;
  *res.add_role() = Other(300, 4, 0);
  Send("Msg.SyncRoles.Res", res);
  Sync();
  Player* pl = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    pl = client().mPlayerManager->GetPlayer(300);
    return pl && pl->PlayerGO();
  }));
  Frames(5);
  // The character's tap box on the characters' layer, as a character template would carry it.
  pl->PlayerGO()->SetLayer(eng->physics().NameToLayer("Player"));
  auto* box = pl->PlayerGO()->AddComponent<engine::BoxCollider>();
  box->center = {0, 1, 0};
  box->size = {1, 2, 1};
  engine::GameObject* cam = eng->FindWithTag("MainCamera");
  ASSERT_TRUE(cam && cam->GetComponent<engine::Camera>());
  // The camera stands back from the player and aside, looking along +z: the player is off the
  // screen's centre, so only the touch's own point finds it.
  cam->transform()->SetPosition(pl->PlayerGO()->transform()->position() + engine::Vector3{3, 1, -10});
  const engine::Vector3 at =
      cam->GetComponent<engine::Camera>()->WorldToScreenPoint(pl->PlayerGO()->transform()->position() + engine::Vector3{0, 1, 0});
  auto cardShown = [&] {
    for (UIForm* f : eng->FindObjectsOfType<UIForm>())
      if (f->gameObject()->name() == "UIPlayerInfo" && f->eStatus() == UIForm::show) return true;
    return false;
  };
  engine::GameObject* bg = Lobby::UI()->transform()->Find("LobbyBG")->gameObject();
  widgets::Press(bg, true);
  widgets::Click(bg);
  Frames(3);
  EXPECT_FALSE(cardShown());
  ASSERT_LT(at.x, 600);
  eng->input().InjectTouch(0, {at.x, at.y}, engine::TouchPhase::Began);
  Frames(1);
  eng->input().InjectTouch(0, {at.x, at.y}, engine::TouchPhase::Ended);
  Frames(5);
  EXPECT_TRUE(cardShown());
}

}  // namespace
}  // namespace clienttest
