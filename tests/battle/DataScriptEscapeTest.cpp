// Lua that comes with data, against every way it enters the running client in a fight: a
// scene-event row's script, a scene row's star script (cond_script), a machine document's
// ScriptDoString text and ScriptCall path, a GM answer, a "//" chat line and a template's
// button. Each escape fails or is cut, is logged once, leaves the game's script, its message
// handlers and a fighter's script AI as they were, and the fight goes on. The town's ways in
// (dialog nodes, guide actions) are tried in tests/features/quest/DataScriptTownEscapeTest.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "../combat/ai/AIFightSupport.h"
#include "../scene/MachineTestSupport.h"
#include "DataScriptEscapes.h"
#include "Msg/GameMaster.pb.h"
#include "Msg/HeartBeat.pb.h"
#include "battle/Battle_PVE.h"
#include "combat/ai/PlayerScriptAI.h"
#include "features/social/ChatMgr.h"
#include "mode/GameMode.h"
#include "net/NetworkManager.h"
#include "platform/widgets/Message.h"
#include "scene/ConfANMgr.h"
#include "script/GameMasterProc.h"
#include "support/Watchdog.h"
#include "ui/UIButtonLua.h"

namespace clienttest {
namespace {

using namespace machinetest;
using escapes::Escape;
using escapes::kEscapes;
using escapes::Lua;

constexpr int32_t kRowEvent = 9100, kMachineEvent = 9300;

class DataScriptEscapeTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    ClientSettings::mFlags.Set("EnableGMScript", std::string("1"));
  }
  void TearDown() override {
    ClientSettings::mFlags.Set("EnableGMScript", std::string("0"));
    ActionNode::ConfANMgr::Instance().SetAssetList({});
    SceneEventConf::Instance().SetConfig(nullptr);
    std::filesystem::remove("escaped-by-os");
    std::filesystem::remove("escaped-by-io");
    AIFightTest::TearDown();
  }
  void Ship(const std::map<std::string, std::string>& docs) { machinetest::ShipMachineBundle(h.DataDir(), docs); }
  // The fight's machine: one node per escape, on its own scene event, runs the text and
  // calls the path, then goes on.
  static std::string FightMachine() {
    std::vector<Json> nodes;
    for (size_t i = 0; i < std::size(kEscapes); ++i) {
      const std::string n = std::to_string(i);
      nodes.push_back(EventNode(int(10 + i), kMachineEvent + int(i), {},
                                {Assign("text" + n, Op("ScriptDoString", {Cons(kEscapes[i].chunk)})),
                                 Assign("call" + n, Op("ScriptCall1", {Cons(kEscapes[i].path), Cons(1)})),
                                 Assign("after" + n, Cons(1))}));
    }
    nodes.push_back(EventNode(90, kMachineEvent + 90, {}, {Assign("fine", Op("ScriptCall1", {Cons("Probe.Count"), Cons(1)}))}));
    return Doc(nodes).dump();
  }
  int Lines(const std::string& part) const { return escapes::Lines(console, part); }
  static ActionNode::ActionMachine* Machine() {
    GameMode* mode = GameMode::Cur();
    if (!mode || mode->mActionMachineRun->lstRun.empty() || !mode->mActionMachineRun->lstRun[0]) return nullptr;
    return mode->mActionMachineRun->lstRun[0]->mMachine.get();
  }
  Config::SceneBase::Item* SceneRow(int32_t idx) {
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    for (auto& row : *table->mutable_item())
      if (row.idx() == idx) return &row;
    return nullptr;
  }
};

TEST_F(DataScriptEscapeTest, EveryEscapeFailsOrIsCutThroughEveryWayInAndTheFightGoesOn) {
  const testsupport::Watchdog watchdog(std::chrono::seconds(120), "the escapes in the fight");
  std::vector<fighttest::SceneEventRow> rows;
  for (size_t i = 0; i < std::size(kEscapes); ++i) rows.push_back({kRowEvent + int(i), 0, 0, 0, kEscapes[i].chunk});
  rows.push_back({kRowEvent + 90, 0, 0, 0, "Probe.Count()"});
  fighttest::SetSceneEventRows(rows, kWide);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(escapes::kGameScript));
  Ship({{"Battle" + std::to_string(kWide), FightMachine()}});
  EnterFight(kWide);
  Battle_PVE* pve = Battle_PVE::Cur();
  ASSERT_NE(pve, nullptr);
  ActionNode::ActionMachine* machine = Machine();
  ASSERT_NE(machine, nullptr);
  // The game's logic and a fighter with the game's script AI.
  GameMode::Cur()->StartLogic("ProbeLogic", "");
  ASSERT_TRUE(Lua("Probe.run ~= nil").ToBool());
  PlayerMain* fighter = Fighter(2, 6);
  ASSERT_NE(fighter, nullptr);
  fighter->StartAI("s/ProbeAI");
  ASSERT_TRUE(dynamic_cast<PlayerScriptAI*>(fighter->mAI));
  Frames(3);
  ASSERT_TRUE(Lua("ProbeAIObject ~= nil").ToBool());
  ScriptMgr& sm = ScriptMgr::Instance();
  const lua::LuaValue count = sm.GetByPath("Probe.Count"), call = sm.GetByPath("ProbeLogic.Call"),
                      idle = sm.GetByPath("ProbeAI.Idle");
  ASSERT_TRUE(count.IsFunction() && call.IsFunction() && idle.IsFunction());

  auto gameUnchanged = [&](const std::string& what) {
    EXPECT_TRUE(Lua(escapes::kGameUnchanged).ToBool()) << what;
    EXPECT_TRUE(sm.GetByPath("Probe.Count") == count) << what << ": the bound function is the original";
    EXPECT_TRUE(sm.GetByPath("ProbeLogic.Call") == call) << what;
    EXPECT_TRUE(sm.GetByPath("ProbeAI.Idle") == idle) << what << ": the AI's class is the game's";
    EXPECT_TRUE(Lua("ProbeAIObject.mt == ProbeAI and rawget(ProbeAIObject, 'Idle') == nil").ToBool()) << what;
    EXPECT_EQ(NetworkManager::Cur()->eventHandler().mapLuaH.count("Msg.HeartBeat.Res"), 0u) << what;
    EXPECT_FALSE(std::filesystem::exists("escaped-by-os")) << what;
    EXPECT_FALSE(std::filesystem::exists("escaped-by-io")) << what;
    EXPECT_EQ(Battle::Cur(), pve) << what;
    EXPECT_EQ(pve->mState, Battle::State::run) << what;
  };

  // Each way in: the text of an escape into the client, and the line its failure leaves.
  struct Way {
    const char* name;
    const char* failed;
    std::function<void(size_t)> run;
    bool builtOnly = false;  // a way of builds with the game-master tools
  };
  const Way ways[] = {
      {"scene-event row", "Sandboxed chunk sceneevent failed",
       [&](size_t i) {
         pve->InvokeSceneEvent(kRowEvent + int(i), 0);
         Frames(2);
       }},
      {"star script", "Sandboxed chunk cond_script failed",
       [&](size_t i) {
         SceneRow(kWide)->set_cond_script(kEscapes[i].chunk);
         EXPECT_EQ(pve->_CalcBattleRemark(), 0);
       }},
      {"machine text", "Sandboxed chunk machine failed",
       [&](size_t i) {
         pve->InvokeSceneEvent(kMachineEvent + int(i), 0);
         Frames(2);
         ASSERT_EQ(Machine(), machine);
         const std::string n = std::to_string(i);
         EXPECT_EQ(machine->mVarTable.Get("after" + n).ToInt(), 1) << "the machine goes on";
         EXPECT_TRUE(machine->mVarTable.Get("text" + n).IsNone());
       }},
      {"GM answer", "Sandboxed chunk gm failed",
       [&](size_t i) {
         Msg::GameMaster::Res res;
         res.set_cmd(kEscapes[i].chunk);
         res.set_role(701);
         Send("Msg.GameMaster.Res", res);
         Sync();
       },
       true},
      {"chat line", "Sandboxed chunk chatline failed",
       [&](size_t i) { ChatMgr::Instance().SendChat(std::string("//") + kEscapes[i].chunk, 1); }, true},
      {"template button", "Sandboxed chunk button failed",
       [&](size_t i) {
         engine::GameObject* go = eng->CreateGameObject("Escape");
         go->AddComponent<UIButtonLuaExecute>()->sExecute = kEscapes[i].chunk;
         widgets::Click(go);
         eng->Destroy(go);
       }},
  };

  for (size_t i = 0; i < std::size(kEscapes); ++i) {
    const Escape& e = kEscapes[i];
    SCOPED_TRACE(e.name);
    for (const Way& w : ways) {
      if (w.builtOnly && !GameMasterProc::GMToolsBuilt()) continue;
      SCOPED_TRACE(w.name);
      escapes::ExpectEnded(console, e, w.failed, [&] { w.run(i); }, [&](int n) { Frames(n); });
      gameUnchanged(std::string(w.name) + ": " + e.name);
    }
    // The machine's call of the path: none, logged once, and the node goes on.
    const int calls = Lines("Sandboxed call machine failed");
    pve->InvokeSceneEvent(kMachineEvent + int(i), 0);
    Frames(2);
    EXPECT_TRUE(machine->mVarTable.Get("call" + std::to_string(i)).IsNone());
    EXPECT_EQ(Lines("Sandboxed call machine failed"), calls + 1) << "machine call: logged once";
    gameUnchanged(std::string("machine call: ") + e.name);
  }

  // Data still reaches the game's API the allowed way, and the fight, its AI and its logic run on.
  const int64_t idled = Lua("ProbeIdle").ToInt64();
  SceneRow(kWide)->set_cond_script("return Probe.value - 5");
  EXPECT_EQ(pve->_CalcBattleRemark(), 2);
  pve->InvokeSceneEvent(kRowEvent + 90, 0);
  pve->InvokeSceneEvent(kMachineEvent + 90, 0);
  Frames(20);
  EXPECT_EQ(Lua("Probe.counted").ToInt64(), 2);
  EXPECT_GE(machine->mVarTable.Get("fine").ToInt(), 1);
  EXPECT_GT(Lua("ProbeIdle").ToInt64(), idled) << "the AI idles with the game's own Idle";
  EXPECT_EQ(pve->mState, Battle::State::run);
}

// Names that scripts and rows give the client (handlers, titles, AI and logic classes, a UI
// node's class) resolve in the game's own script tables only: one that leads elsewhere is refused
// and logged, and what they name runs under a data run's limits.
TEST_F(DataScriptEscapeTest, NamesGivenByScriptsAndRowsResolveInTheGamesTablesOnlyAndRunUnderLimits) {
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(escapes::kGameScript));
  EnterFight(kWide);
  ScriptMgr& sm = ScriptMgr::Instance();
  auto& handlers = NetworkManager::Cur()->eventHandler().mapLuaH;
  for (const char* path : {"debug.debug", "string.rep", "_G.Probe.Count", "ScriptInterface.NetworkScriptInterface.SendPack",
                           "Probe.value", "coroutine.wrap"}) {
    SCOPED_TRACE(path);
    const int refused = Lines("is not a function of the game; refused");
    EXPECT_FALSE(sm.ScriptDoString(std::string("Probe.Handle('Msg.HeartBeat.Res', '") + path + "')"));
    EXPECT_EQ(Lines("is not a function of the game; refused"), refused + 1);
    EXPECT_EQ(handlers.count("Msg.HeartBeat.Res"), 0u);
  }
  // A handler of the game's own that loops is cut at each message; the client goes on.
  ASSERT_TRUE(sm.ScriptDoString("Probe.Handle('Msg.HeartBeat.Res', 'Probe.Spin')"));
  ASSERT_EQ(handlers.count("Msg.HeartBeat.Res"), 1u);
  for (int n = 1; n <= 2; ++n) {
    const int cut = Lines("Sandboxed call handler failed: instruction limit reached");
    Send("Msg.HeartBeat.Res", Msg::HeartBeat::Res{});
    Sync();
    EXPECT_EQ(Lines("Sandboxed call handler failed: instruction limit reached"), cut + 1) << n;
  }
  ASSERT_TRUE(sm.ScriptDoString("Probe.Handle('Msg.HeartBeat.Res', '')"));
  // A title function by name.
  lua::LuaValue title;
  const int titles = Lines("Sandboxed call title failed");
  ASSERT_TRUE(sm.ScriptDoString("return ScriptInterface.MainRoleScriptInterface.GetDuildDungeonTitle('string.rep', 3)", &title));
  EXPECT_EQ(title.ToString(), "");
  EXPECT_EQ(Lines("Sandboxed call title failed"), titles + 1);
  ASSERT_TRUE(sm.ScriptDoString("function Probe.Name(n) return 'hall ' .. n end"));
  ASSERT_TRUE(sm.ScriptDoString("return ScriptInterface.MainRoleScriptInterface.GetDuildDungeonTitle('Probe.Name', 3)", &title));
  EXPECT_EQ(title.ToString(), "hall 3");
  // Classes named by an AI row and by a logic: the standard library is no class, and a
  // constructor that loops is cut.
  ASSERT_TRUE(sm.ScriptDoString("SpinAI = {} function SpinAI.new() while true do end end"));
  for (const char* cls : {"string", "debug", "_G", "SpinAI"}) {
    SCOPED_TRACE(cls);
    const int failed = Lines("Sandboxed call constructor failed");
    PlayerMain* f = Fighter(2, 4);
    ASSERT_NE(f, nullptr);
    f->StartAI(std::string("s/") + cls);
    Frames(2);
    auto* ai = dynamic_cast<PlayerScriptAI*>(f->mAI);
    EXPECT_TRUE(!ai || !ai->mScriptObj || !ai->mScriptObj->GetTable().IsValid());
    EXPECT_EQ(Lines("Sandboxed call constructor failed"), failed + 1);
    GameMode::Cur()->StartLogic(cls, "");
    EXPECT_EQ(Lines("Sandboxed call constructor failed"), failed + 2);
  }
  EXPECT_EQ(Battle::Cur()->mState, Battle::State::run);
}

// The game's own environment in the running client: its scripts keep time, not the system,
// nor a tool that reaches behind the binding.
TEST_F(DataScriptEscapeTest, TheGamesOwnScriptsHaveNoReachIntoTheSystemNorTheDebugTools) {
  EXPECT_TRUE(Lua("os.execute == nil and os.exit == nil and os.remove == nil and os.rename == nil and "
                  "os.getenv == nil and os.tmpname == nil and io == nil and package.loadlib == nil and "
                  "#package.searchers == 1 and debug == nil and package.loaded.debug == nil and string.dump == nil and "
                  "not pcall(collectgarbage, 'stop')")
                  .ToBool());
  EXPECT_TRUE(Lua("type(os.time()) == 'number' and type(os.clock()) == 'number' and type(os.date()) == 'string'").ToBool());
}

}  // namespace
}  // namespace clienttest
