// Scene events, scene machines and scene changes in the running client: a fired row's script
// runs closed off in the client's Lua state, the scene's machine starts under its action-node
// root with the mode as "self" and hears scene events, and a change request reaches the
// loopback server as the exact frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ClientFixture.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "platform/engine/AssetBundle.h"
#include "scene/GameSceneModel.h"
#include "scene/SceneEventConf.h"
#include "scene/SceneActionMachineRun.h"
#include "scene/SceneLogicRun.h"
#include "scene/SceneManager.h"
#include "MachineTestSupport.h"

namespace clienttest {
namespace {

using namespace machinetest;

// These tests take scene events through the running client, from the rows and messages that raise
// them to the scripts, machines and Lua logics that answer. A row is matched by the scene's event
// processor and handed to the scene, which runs its script, while machines and logics get events
// from their own run lists. Much of the state sits in singletons that outlive a test: the machine
// store, the event rows, the map index and the Lua state. The fixture empties the machine store
// before the client goes down, and a test that fills the others clears them itself where it
// matters.
class SceneEventClientTest : public ClientTest {
 protected:
  void TearDown() override {
    ActionNode::ConfANMgr::Instance().SetAssetList({});
    ClientTest::TearDown();
  }
  void Ship(const std::map<std::string, std::string>& docs) {
    machinetest::ShipMachineBundle(h.DataDir(), docs);
  }
  // Only the index is set and the other fields keep their defaults. The index is what names a
  // scene's machine, as in "Battle321".
  static Config::SceneBase::Item Row(int32_t idx) {
    Config::SceneBase::Item r;
    r.set_idx(idx);
    return r;
  }
};

// A scene that loads the engine scene "EvTown" and records the rows that fire.
struct EvScene : GameScene {
  using GameScene::GameScene;
  // Must be the name the test registers with the engine, or the build finds no scene to load.
  std::string GetEngineSceneName() override { return "EvTown"; }
  void SceneEventOut(const Config::SceneEvent::Item& r) override {
    // Noted before the base class acts on the row, so the record does not depend on how its script
    // fares.
    fired.push_back(r.idx());
    GameScene::SceneEventOut(r);
  }
  std::vector<int32_t> fired;
};
// Puts an EvScene where the mode keeps its scene. The mode owns the scene, and the scene points
// back to the mode as owner and as listener, so both links have to be set here before the build
// begins.
struct EvMode : GameMode {
  using GameMode::GameMode;
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override {
    mGameScene = std::make_unique<EvScene>(row, reply);
    mGameScene->mOwner = this;
    mGameScene->RegisterListener(this);
  }
};

TEST_F(SceneEventClientTest, ABuiltSceneListsItsRowsOnceHoweverOftenItBuilds) {
  // Writes a scene file and registers it under its name and index. Both scenes must exist before
  // GameModeInit, which sets the loading off.
  auto write = [&](const std::string& name, int idx, const std::string& text) {
    std::filesystem::create_directories(h.DataDir() / "scenes");
    std::ofstream(h.DataDir() / "scenes" / (name + ".json"), std::ios::binary) << text;
    eng->scenes().RegisterScene(name, idx, "scenes/" + name + ".json");
  };
  write("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
  write("EvTown", 6, R"({"objects": [{"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]}]})");
  engine::AssetBundleWriter w;
  // Each index line holds asset path, bundle and template name, separated by tabs. Both models
  // share the bundle "map_ev", so the scene can change its model without a second bundle.
  std::string index = "##time=2026-12-01\n";
  for (const char* m : {"A", "B"}) {
    w.Add(m, engine::AssetKind::Template,
          std::string(R"({"name": ")") + m + R"(", "components": [{"type": "SceneStaticConf"}], "children": [{"name": "logic"}]})");
    index += std::string("Map/") + m + "\tmap_ev\t" + m + "\n";
  }
  const auto dir = h.DataDir() / "Resources" / "Bundles" / "android";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "map_ev.bytes", std::ios::binary) << w.Finish();
  engine::AssetBundleWriter base;
  base.Add("MapPackageDesc", engine::AssetKind::Text, index);
  SceneResMgr::Instance().LoadBaseBundle(engine::AssetBundle::LoadFromMemory(base.Finish(), nullptr));

  auto rows = std::make_shared<Config::SceneEvent>();
  // Two rows with the same scene, event and argument: one message must fire both, and a row listed
  // twice would show up as an extra firing.
  for (int i = 0; i < 2; ++i) {
    Config::SceneEvent::Item* r = rows->add_item();
    r->set_idx(40 + i);
    r->set_scene(778);
    r->set_event_type(23);
    r->set_event_arg(7);
  }
  SceneEventConf::Instance().SetConfig(rows);

  Config::SceneBase::Item row;
  row.set_idx(778);
  row.set_model("Map/A");
  auto owned = GameMode::Create<EvMode>(&row, nullptr);
  // Taken before the move below, which leaves owned empty. The client then owns the mode, and this
  // pointer is only borrowed.
  EvMode* mode = owned.get();
  client().SetCurGameMode(std::move(owned));
  mode->GameModeInit();
  auto* scene = static_cast<EvScene*>(mode->GetScene());
  ASSERT_TRUE(PumpUntil([&] { return scene->buildComplete; }));
  EXPECT_EQ(scene->mSceneEventProc.lstEvRun.size(), 2u);
  EXPECT_EQ(scene->mSceneEventProc.mOutput, scene);
  // Same scene index with another model, so the scene builds again while its event rows stay the
  // same.
  Config::SceneBase::Item other = row;
  other.set_model("Map/B");
  scene->SetSceneInfo(other);
  // buildComplete may still be true from the first build, so the condition also asks for model B
  // by name.
  ASSERT_TRUE(PumpUntil([&] { return scene->buildComplete && scene->mModelRoot &&
                                     scene->mModelRoot->gameObject()->name() == "SceneModel:B"; }));
  EXPECT_EQ(scene->mSceneEventProc.lstEvRun.size(), 2u) << "a rebuild lists no row twice";
  Msg::SetEvent::Req in;
  in.set_evt(23);
  in.set_arg_a(7);
  // The message goes in first and the update after it, and the fired rows are read only once both
  // are done. Rows listed twice would give 40, 41, 40, 41 or the like.
  scene->mSceneEventProc.MsgInput(in);
  scene->mSceneEventProc.OnUpdate(0.02f);
  EXPECT_EQ(scene->fired, (std::vector<int32_t>{40, 41})) << "each row fires once";
  // Clears the shared rows, map index and level name, so the next test does not start with this
  // scene's data.
  SceneEventConf::Instance().SetConfig(nullptr);
  SceneResMgr::Instance().mapRes.clear();
  SceneResMgr::Instance().arMapBase.reset();
  LoadLevel::sLevelName.clear();
}

TEST_F(SceneEventClientTest, ARowScriptRunsClosedOffAndAFailingOneDoesNothing) {
  GameScene scene(Row(321), nullptr);
  lua::LuaState* ls = ScriptMgr::Instance().env();
  ASSERT_NE(ls, nullptr);
  struct Case {
    const char* script;
    bool marks;
  };
  // A script may call a function the game offers, and that function may change the game's table,
  // but the script may not write to the table itself. The other cases try os and io, loop for
  // ever, or do not parse. The loop has to be cut off, or the test would hang.
  const Case cases[] = {
      {"sceneev.Mark(5)", true},
      {"sceneev.mark = 6", false},
      {"os.exit(3); sceneev.Mark(6)", false},
      {"io.open('x', 'w'); sceneev.Mark(6)", false},
      {"while true do end", false},
      {"this is not lua", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Rebuilt for each case in the client's own state, so mark is 0 again and one script cannot
    // influence the next.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("sceneev = {mark = 0} function sceneev.Mark(v) sceneev.mark = v end"));
    Config::SceneEvent::Item row;
    row.set_script(c.script);
    const size_t before = console.lines.size();
    scene.SceneEventOut(row);
    lua::LuaValue v;
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return sceneev.mark", &v));
    // A script that fails leaves the 0. A 6 would mean it got past the statement that should have
    // stopped it.
    EXPECT_EQ(v.ToInt64(), c.marks ? 5 : 0);
    if (!c.marks) {
      EXPECT_GT(console.lines.size(), before) << "the failure is logged";
    }
  }
}

TEST_F(SceneEventClientTest, TheSceneMachineStartsWithTheModeAsSelfAndHearsSceneEvents) {
  // The store key is the prefix given to StartSceneMachine followed by the scene's index: "Battle"
  // and 321. The second node listens to the number 23, a scene event, and not to a named one.
  Ship({{"Battle321", Doc({StartNode(1, {}, {Assign("started", Cons(1))}), EventNode(2, 23, {}, {Count("heard")})})
                          .dump()}});
  GameMode mode;
  GameScene scene(Row(321), nullptr);
  // Machines are hung under this object, so it must be set before StartSceneMachine.
  scene.goActionNodeRoot = eng->CreateGameObject("ActionNodes");
  SceneActionMachineRun run;
  run.Init(&mode);
  run.StartSceneMachine("Battle", &scene);
  ASSERT_EQ(run.lstRun.size(), 1u);
  auto& comp = run.lstRun[0];
  EXPECT_EQ(comp->gameObject()->name(), "Battle321");
  EXPECT_EQ(comp->transform()->parent(), scene.goActionNodeRoot->transform());
  ActionNode::ActionMachine& m = *comp->mMachine;
  // Kept in a local so that the value stays alive while self is read.
  const ActionNode::MachineValue selfValue = m.mVarTable.Get("self");
  const ActionNode::MachineObject* self = selfValue.As<ActionNode::MachineObject>();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->ptr, &mode);
  EXPECT_EQ(self->kind, "Battle");
  run.DoUpdate(0.1f);
  EXPECT_EQ(m.mVarTable.Get("started").ToInt(), 1);
  // The event only starts the thread of node 2, and the update after it does the counting.
  run.OnSceneEventTriggered(23, 7);
  run.DoUpdate(0.1f);
  EXPECT_EQ(m.mVarTable.Get("heard").ToInt(), 1);

  GameScene other(Row(322), nullptr);
  // No document is called "Battle322", so nothing is added, and the machine already running stays.
  run.StartSceneMachine("Battle", &other);
  EXPECT_EQ(run.lstRun.size(), 1u) << "a scene without its machine runs none";
  run.ReleaseAll();
  EXPECT_TRUE(run.lstRun.empty());
  // The list is empty at once, but the children of the root are counted only after a frame has
  // passed, to let the engine finish removing the objects.
  Frames(1);
  EXPECT_EQ(scene.goActionNodeRoot->transform()->childCount(), 0);
}

TEST_F(SceneEventClientTest, LuaLogicsStartByNameAndOnlyTheirFirstMatchingSubscriptionIsCalled) {
  // The script counts what reaches it in the global table hits. TestLogic subscribes two methods
  // to the same event and parameter, and NoLogic.new returns nil, which stands for a logic that
  // declines to start.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    hits = {die = 0, again = 0, args = "", fps = 0, news = 0}
    TestLogic = {}
    function TestLogic.new(node, fps)
      hits.news = hits.news + 1
      node:ListenSceneEvent(23, 7, "OnDie")
      node:ListenSceneEvent(23, 7, "OnDieAgain")
      return {mt = TestLogic, node = node}
    end
    function TestLogic:OnDie(ev, param) hits.die = hits.die + 1; hits.args = ev .. "," .. param end
    function TestLogic:OnDieAgain() hits.again = hits.again + 1 end
    function TestLogic:Poke(fps) hits.fps = hits.fps + 1 end
    NoLogic = {}
    function NoLogic.new(node, fps) return nil end
  )"));
  // Counters come back through Lua's tostring, so they are compared as text, such as "1".
  auto hit = [](const char* k) {
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(std::string("return tostring(hits.") + k + ")", &v));
    return v.ToString();
  };
  GameMode mode;
  SceneLogicRun run;
  run.Init(&mode);
  run.StartLogic("TestLogic", FunctionParamSet("a=1"));
  run.StartLogic("NoLogic", FunctionParamSet());
  // No Lua table of this name exists, so this start fails for a different reason than NoLogic,
  // with the same outcome.
  run.StartLogic("Missing", FunctionParamSet());
  ASSERT_EQ(run.lstRun.size(), 1u) << "logics without an object are dropped";
  EXPECT_EQ(run.lstRun[0]->sName, "TestLogic");
  EXPECT_EQ(hit("news"), "1");

  struct Case {
    int32_t ev, param;
    const char* die;
  };
  // Event and parameter must both match: (23, 0) and (22, 7) each miss in one of them. The counter
  // is never reset, so the expected values are running totals.
  for (const Case& c : {Case{23, 0, "0"}, Case{22, 7, "0"}, Case{23, 7, "1"}}) {
    run.OnSceneEventTriggered(c.ev, c.param);
    EXPECT_EQ(hit("die"), c.die) << c.ev << "," << c.param;
  }
  EXPECT_EQ(hit("again"), "0") << "only the first matching subscription";
  EXPECT_EQ(hit("args"), "23,7");
  run.LogicEvent("TestLogic", "Poke", FunctionParamSet());
  // No logic called "Other" is running, so only the call before this one counts.
  run.LogicEvent("Other", "Poke", FunctionParamSet());
  EXPECT_EQ(hit("fps"), "1");

  // A name may run more than once, which gives StopLogic two entries to remove.
  run.StartLogic("TestLogic", FunctionParamSet());
  ASSERT_EQ(run.lstRun.size(), 2u);
  run.StopLogic("TestLogic");
  EXPECT_TRUE(run.lstRun.empty()) << "every logic of the name stops";
  run.OnSceneEventTriggered(23, 7);
  // Still 1 from the earlier match, so a stopped logic no longer hears events.
  EXPECT_EQ(hit("die"), "1");
}

TEST_F(SceneEventClientTest, AChangeRequestWithALineReachesTheServerAsTheExactFrame) {
  ConnectToGate();
  // In the frame, 100100 is a varint with the low seven bits first: 0x84 0x8e 0x06 is 4 + 14 * 128
  // + 6 * 16384 = 100100. The line number 2 fits in one byte.
  SceneManager::Instance().ReqChangeSceneAndLine(100100, 2);
  EXPECT_EQ(SceneManager::Instance().m_changeDestSceneId, 100100);
  bool found = false;
  for (const ClientFrame& f : Sync()) {
    // Other messages may be among the frames, so they are passed over, and found makes sure the
    // loop did not simply see no request at all.
    if (f.name != "Msg.ChangeScene.Req") continue;
    found = true;
    // scene_id 100100 in field 2, line 2 in field 3; peer at 0 is not written.
    EXPECT_EQ(f.body, std::string("\x10\x84\x8e\x06\x18\x02", 6));
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace clienttest
