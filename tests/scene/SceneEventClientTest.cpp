// Scene events, scene machines and scene changes in the running client: a fired row's script
// runs closed off in the client's Lua state, the scene's machine starts under its action-node
// root with the mode as "self" and hears scene events, and a change request reaches the
// loopback server as the exact frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ClientFixture.h"
#include "scene/SceneActionMachineRun.h"
#include "scene/SceneLogicRun.h"
#include "scene/SceneManager.h"
#include "MachineTestSupport.h"

namespace clienttest {
namespace {

using namespace machinetest;

class SceneEventClientTest : public ClientTest {
 protected:
  void TearDown() override {
    ActionNode::ConfANMgr::Instance().SetAssetList({});
    ClientTest::TearDown();
  }
  void Ship(const std::map<std::string, std::string>& docs) {
    engine::AssetBundleWriter w;
    for (const auto& [name, text] : docs) w.Add(name, engine::AssetKind::Text, text);
    std::string bytes = *EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish());
    std::filesystem::path p = h.DataDir() / "Resources" / "Bundles" / "android" / "conan.bytes";
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    auto asb = BundleUtils::BundleFromFile("conan.bytes", true);
    ASSERT_TRUE(asb);
    ActionNode::ConfANMgr::Instance().LoadAssetList(asb.get());
  }
  static Config::SceneBase::Item Row(int32_t idx) {
    Config::SceneBase::Item r;
    r.set_idx(idx);
    return r;
  }
};

TEST_F(SceneEventClientTest, ARowScriptRunsClosedOffAndAFailingOneDoesNothing) {
  GameScene scene(Row(321), nullptr);
  lua::LuaState* ls = ScriptMgr::Instance().env();
  ASSERT_NE(ls, nullptr);
  struct Case {
    const char* script;
    bool marks;
  };
  const Case cases[] = {
      {"sceneev.mark = 5", true},
      {"os.exit(3); sceneev.mark = 6", false},
      {"io.open('x', 'w'); sceneev.mark = 6", false},
      {"while true do end", false},
      {"this is not lua", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("sceneev = {mark = 0}"));
    Config::SceneEvent::Item row;
    row.set_script(c.script);
    const size_t before = console.lines.size();
    scene.SceneEventOut(row);
    lua::LuaValue v;
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return sceneev.mark", &v));
    EXPECT_EQ(v.ToInt64(), c.marks ? 5 : 0);
    if (!c.marks) {
      EXPECT_GT(console.lines.size(), before) << "the failure is logged";
    }
  }
}

TEST_F(SceneEventClientTest, TheSceneMachineStartsWithTheModeAsSelfAndHearsSceneEvents) {
  Ship({{"Battle321", Doc({StartNode(1, {}, {Assign("started", Cons(1))}), EventNode(2, 23, {}, {Count("heard")})})
                          .dump()}});
  GameMode mode;
  GameScene scene(Row(321), nullptr);
  scene.goActionNodeRoot = eng->CreateGameObject("ActionNodes");
  SceneActionMachineRun run;
  run.Init(&mode);
  run.StartSceneMachine("Battle", &scene);
  ASSERT_EQ(run.lstRun.size(), 1u);
  auto& comp = run.lstRun[0];
  EXPECT_EQ(comp->gameObject()->name(), "Battle321");
  EXPECT_EQ(comp->transform()->parent(), scene.goActionNodeRoot->transform());
  ActionNode::ActionMachine& m = *comp->mMachine;
  const ActionNode::MachineObject* self = m.mVarTable.Get("self").As<ActionNode::MachineObject>();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->ptr, &mode);
  EXPECT_EQ(self->kind, "Battle");
  run.DoUpdate(0.1f);
  EXPECT_EQ(m.mVarTable.Get("started").ToInt(), 1);
  run.OnSceneEventTriggered(23, 7);
  run.DoUpdate(0.1f);
  EXPECT_EQ(m.mVarTable.Get("heard").ToInt(), 1);

  GameScene other(Row(322), nullptr);
  run.StartSceneMachine("Battle", &other);
  EXPECT_EQ(run.lstRun.size(), 1u) << "a scene without its machine runs none";
  run.ReleaseAll();
  EXPECT_TRUE(run.lstRun.empty());
  Frames(1);
  EXPECT_EQ(scene.goActionNodeRoot->transform()->childCount(), 0);
}

TEST_F(SceneEventClientTest, LuaLogicsStartByNameAndOnlyTheirFirstMatchingSubscriptionIsCalled) {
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
  run.StartLogic("Missing", FunctionParamSet());
  ASSERT_EQ(run.lstRun.size(), 1u) << "logics without an object are dropped";
  EXPECT_EQ(run.lstRun[0]->sName, "TestLogic");
  EXPECT_EQ(hit("news"), "1");

  struct Case {
    int32_t ev, param;
    const char* die;
  };
  for (const Case& c : {Case{23, 0, "0"}, Case{22, 7, "0"}, Case{23, 7, "1"}}) {
    run.OnSceneEventTriggered(c.ev, c.param);
    EXPECT_EQ(hit("die"), c.die) << c.ev << "," << c.param;
  }
  EXPECT_EQ(hit("again"), "0") << "only the first matching subscription";
  EXPECT_EQ(hit("args"), "23,7");
  run.LogicEvent("TestLogic", "Poke", FunctionParamSet());
  run.LogicEvent("Other", "Poke", FunctionParamSet());
  EXPECT_EQ(hit("fps"), "1");

  run.StartLogic("TestLogic", FunctionParamSet());
  ASSERT_EQ(run.lstRun.size(), 2u);
  run.StopLogic("TestLogic");
  EXPECT_TRUE(run.lstRun.empty()) << "every logic of the name stops";
  run.OnSceneEventTriggered(23, 7);
  EXPECT_EQ(hit("die"), "1");
}

TEST_F(SceneEventClientTest, AChangeRequestWithALineReachesTheServerAsTheExactFrame) {
  ConnectToGate();
  SceneManager::Instance().ReqChangeSceneAndLine(100100, 2);
  EXPECT_EQ(SceneManager::Instance().m_changeDestSceneId, 100100);
  bool found = false;
  for (const ClientFrame& f : Sync()) {
    if (f.name != "Msg.ChangeScene.Req") continue;
    found = true;
    // scene_id 100100 in field 2, line 2 in field 3; peer at 0 is not written.
    EXPECT_EQ(f.body, std::string("\x10\x84\x8e\x06\x18\x02", 6));
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace clienttest
