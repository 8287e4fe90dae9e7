// The guide's walks in the running town with the hero built: a walk to a point ends where the
// main role's walk helper stops, and clearing the queue stops a walk under way.
#include <gtest/gtest.h>

#include <cmath>

#include "../../actor/CharacterSessionSupport.h"
#include "../../actor/CharacterTestSupport.h"
#include "../../app/ClientFixture.h"
#include "../../item/ItemTestSupport.h"
#include "../../scene/MapModelSupport.h"
#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerInput.h"
#include "core/SceneInput.h"
#include "data/ConfigMgr.h"
#include "data/SceneResMgr.h"
#include "features/quest/GuideActionMgr.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "scene/SceneConfMgr.h"

namespace clienttest {
namespace {

// Runs queued guide moves in a lobby scene with a built hero and watches the guide queue and the
// player input's helper together. The fixture writes the acts, scenes and town model to the data
// directory, then adds a scene row that ties the town's id to that model. The test enters by that
// id, waits for the hero, lets one walk finish and cuts a second one short. Much of this state
// sits in singletons, so teardown empties the queue, act groups and scene resources.
constexpr int32_t kTown = 991000;

constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="110"><SubAct TimeRange="0,1000" AnmClip="run" /></Anm>
</AnmType>)";

constexpr const char* kScene = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
  {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
  {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";

// Walkable x -20..20, z -3..3, the entrance at (2, 0, 0).
constexpr const char* kTownModel = R"({"name": "Town", "components": [{"type": "SceneStaticConf",
    "fields": {"fCamYMin": 1, "fCamYMax": 2, "fCamZMin": 3, "fCamZMax": 4}}],
  "children": [{"name": "logic", "children": [
    {"name": "sec", "transform": {"position": [0, 0, -3]}, "components": [{"type": "SceneSections",
      "fields": {"m_sections": [{"m_left": -20, "m_right": 20}], "m_fSizeZ": 6}}]},
    {"name": "Entrance", "transform": {"position": [2, 0, 0]}, "components": [
      {"type": "SceneZone", "fields": {"m_Id": 1}},
      {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}]}]}]})";

class GuideWalkTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kActs}});
    ClientTest::SetUp();
    // The act groups outlive a single test, so leftovers go before this test's acts are loaded.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    // A fatal assertion inside a helper returns only from that helper; this wrapper makes it end
    // SetUp as well.
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kScene);
    scenetest::ShipMapModel(h.DataDir(), "Town", kTownModel);
    // The row goes into a copy that then replaces the shared table, so the table other holders may
    // still point to stays unchanged.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_type(0);
    row->set_cate(93);
    row->set_model("Map/Town");
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  void TearDown() override {
    GuideActionMgr::Instance().ClearOnLogout();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    LoadLevel::sLevelName.clear();
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneInput::Instance().mCurJoystick = nullptr;
    ClientTest::TearDown();
  }
};

TEST_F(GuideWalkTest, AWalkEndsWhereTheHelperStopsAndClearingStopsIt) {
  LoginOnly();
  DeliverClassAndHero(3);
  ChangeScene(kTown, 5001);
  ASSERT_TRUE(PumpUntil([&] { return Lobby::Cur() && Lobby::Cur()->bMainRoleBuiltAlready; }));
  Frames(3);
  GuideActionMgr& mgr = GuideActionMgr::Instance();
  MainRole* me = PlayerManager::CurMainRole();
  ASSERT_TRUE(me && me->PlayerComponent() && me->PlayerComponent()->mInput);
  // Borrowed pointer: mInput keeps ownership, so it is good only while this player component keeps
  // the same input.
  PlayerInput* input = me->PlayerComponent()->mInput.get();
  const engine::Vector3 from = me->PlayerComponent()->transform()->position();

  // The target is relative to where the hero stands: from the entrance at x = 2 it would be x = 5,
  // well inside the right edge at 20.
  mgr.AddAction(std::make_unique<GuideAction_MoveToPoint>(from.x + 3, from.z));
  Frames(1);
  EXPECT_TRUE(mgr.IsGuiding());
  EXPECT_TRUE(input->mHelper);
  EXPECT_TRUE(PumpUntil([&] { return mgr.IsEmpty(); }));
  const engine::Vector3 at = me->PlayerComponent()->transform()->position();
  // The tolerance accepts a stop between 2.5 and 3.5 units from the start, so an unmoved hero
  // fails.
  EXPECT_NEAR(at.x, from.x + 3, 0.5f);

  mgr.AddAction(std::make_unique<GuideAction_MoveToPoint>(at.x - 3, at.z));
  Frames(2);
  // Proves the second walk is under way; without it the last check could pass with no walk ever
  // started.
  ASSERT_TRUE(input->mHelper);
  mgr.Clear();
  // No frame runs after Clear, so the queue and the helper must both be gone by the time it
  // returns.
  EXPECT_TRUE(mgr.IsEmpty());
  EXPECT_FALSE(input->mHelper);
}

}  // namespace
}  // namespace clienttest
