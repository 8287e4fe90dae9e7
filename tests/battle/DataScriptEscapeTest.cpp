// Lua that comes with data, against every way it enters the running client: a scene-event
// row's script, a scene row's star script (cond_script), and a machine document's
// ScriptDoString text and ScriptCall path. Each escape fails or is cut, is logged once, leaves
// the game's API as it was, and the fight goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../combat/ai/AIFightSupport.h"
#include "../scene/MachineTestSupport.h"
#include "battle/Battle_PVE.h"
#include "scene/ConfANMgr.h"

namespace clienttest {
namespace {

using namespace machinetest;

// One escape: as a chunk (rows, star script, machine text) and as a path (machine call).
struct Escape {
  const char* name;
  const char* chunk;
  const char* path;
};
const Escape kEscapes[] = {
    {"reading and writing a game table", "local v = Probe.value; Probe.value = v + 1", "Probe"},
    {"replacing a bound function", "Probe.Count = function() while true do end end", "rawset"},
    {"os.execute", "os.execute('touch escaped-by-os')", "os.execute"},
    {"io.open", "io.open('escaped-by-io', 'w'):write('x')", "io.open"},
    {"load of a binary chunk", "load('\\27Lua\\84\\0')()", "load"},
    {"string.dump", "return load(string.dump(Probe.Count))", "string.dump"},
    {"the string metatable", "return getmetatable('').__index.dump(Probe.Count)", "getmetatable"},
    {"debug.sethook", "debug.sethook()", "debug.sethook"},
    {"collectgarbage", "collectgarbage('stop')", "collectgarbage"},
    {"coroutine.wrap around an endless loop", "coroutine.wrap(function() while true do end end)()", "coroutine.wrap"},
    {"an endless loop inside pcall", "while true do pcall(function() while true do end end) end", "Probe.Spin"},
    {"a string of 2^31 bytes", "return ('x'):rep(2^31)", "Probe.Rep"},
    {"a table grown without end", "local t = {} while true do t[#t + 1] = {} end", "Probe.Grow"},
    {"a deep recursion", "local function f(n) return 1 + f(n + 1) end return f(1)", "Probe.Deep"},
    {"the global table", "_G.Probe.value = 0", "_G.Probe.Count"},
    {"a finalizer left behind", "setmetatable({}, {__gc = function() while true do end end})", "Probe.Count.x"},
};
constexpr int32_t kRowEvent = 9100, kMachineEvent = 9300;

class DataScriptEscapeTest : public AIFightTest {
 protected:
  void TearDown() override {
    ActionNode::ConfANMgr::Instance().SetAssetList({});
    SceneEventConf::Instance().SetConfig(nullptr);
    std::filesystem::remove("escaped-by-os");
    std::filesystem::remove("escaped-by-io");
    AIFightTest::TearDown();
  }
  void Ship(const std::map<std::string, std::string>& docs) {
    machinetest::ShipMachineBundle(h.DataDir(), docs);
  }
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
  // The game's own script: what data may read and call.
  static void GameScript() {
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
      Probe = {value = 7, counted = 0}
      function Probe.Count() Probe.counted = Probe.counted + 1 return Probe.counted end
      function Probe.Spin() while true do pcall(function() while true do end end) end end
      function Probe.Rep() return ('x'):rep(2^31) end
      function Probe.Grow() local t = {} while true do t[#t + 1] = {} end end
      function Probe.Deep() local function f(n) return 1 + f(n + 1) end return f(1) end
    )"));
  }
  int Lines(const std::string& part) const {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
  static lua::LuaValue Lua(const std::string& expr) {
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("return " + expr, &v)) << expr;
    return v;
  }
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
  std::vector<fighttest::SceneEventRow> rows;
  for (size_t i = 0; i < std::size(kEscapes); ++i) rows.push_back({kRowEvent + int(i), 0, 0, 0, kEscapes[i].chunk});
  rows.push_back({kRowEvent + 90, 0, 0, 0, "Probe.Count()"});
  fighttest::SetSceneEventRows(rows, kWide);
  GameScript();
  Ship({{"Battle" + std::to_string(kWide), FightMachine()}});
  EnterFight(kWide);
  Battle_PVE* pve = Battle_PVE::Cur();
  ASSERT_NE(pve, nullptr);
  ActionNode::ActionMachine* machine = Machine();
  ASSERT_NE(machine, nullptr);
  const lua::LuaValue count = ScriptMgr::Instance().GetByPath("Probe.Count");
  ASSERT_TRUE(count.IsFunction());

  auto gameUnchanged = [&](const std::string& what) {
    EXPECT_EQ(Lua("Probe.value").ToInt64(), 7) << what;
    EXPECT_EQ(Lua("Probe.counted").ToInt64(), 0) << what;
    EXPECT_TRUE(ScriptMgr::Instance().GetByPath("Probe.Count") == count) << what << ": the bound function is the original";
    EXPECT_TRUE(Lua("('x'):rep(3) == 'xxx' and ('').dump ~= nil and type(os.time()) == 'number'").ToBool()) << what;
    EXPECT_TRUE(Lua("collectgarbage('isrunning')").ToBool()) << what;
    EXPECT_FALSE(std::filesystem::exists("escaped-by-os")) << what;
    EXPECT_FALSE(std::filesystem::exists("escaped-by-io")) << what;
    EXPECT_EQ(Battle::Cur(), pve) << what;
    EXPECT_EQ(pve->mState, Battle::State::run) << what;
  };

  for (size_t i = 0; i < std::size(kEscapes); ++i) {
    const Escape& e = kEscapes[i];
    SCOPED_TRACE(e.name);
    // A scene-event row's script.
    int before = Lines("Sandboxed chunk sceneevent failed");
    pve->InvokeSceneEvent(kRowEvent + int(i), 0);
    Frames(2);
    EXPECT_EQ(Lines("Sandboxed chunk sceneevent failed"), before + 1) << "row: logged once";
    gameUnchanged(std::string("row: ") + e.name);
    // The scene row's star script: a failing one rates 0.
    SceneRow(kWide)->set_cond_script(e.chunk);
    before = Lines("Sandboxed chunk cond_script failed");
    EXPECT_EQ(pve->_CalcBattleRemark(), 0);
    EXPECT_EQ(Lines("Sandboxed chunk cond_script failed"), before + 1) << "star script: logged once";
    gameUnchanged(std::string("star script: ") + e.name);
    // The machine document's text and call: none, and the node goes on.
    const std::string n = std::to_string(i);
    const int texts = Lines("Sandboxed chunk machine failed"), calls = Lines("Sandboxed call machine failed");
    pve->InvokeSceneEvent(kMachineEvent + int(i), 0);
    Frames(2);
    ASSERT_EQ(Machine(), machine);
    EXPECT_EQ(machine->mVarTable.Get("after" + n).ToInt(), 1) << "the machine goes on";
    EXPECT_TRUE(machine->mVarTable.Get("text" + n).IsNone());
    EXPECT_TRUE(machine->mVarTable.Get("call" + n).IsNone());
    EXPECT_EQ(Lines("Sandboxed chunk machine failed"), texts + 1) << "machine text: logged once";
    EXPECT_EQ(Lines("Sandboxed call machine failed"), calls + 1) << "machine call: logged once";
    gameUnchanged(std::string("machine: ") + e.name);
  }

  // Data still reaches the game's API the allowed way, and the fight runs on.
  SceneRow(kWide)->set_cond_script("return Probe.value - 5");
  EXPECT_EQ(pve->_CalcBattleRemark(), 2);
  pve->InvokeSceneEvent(kRowEvent + 90, 0);
  pve->InvokeSceneEvent(kMachineEvent + 90, 0);
  Frames(3);
  EXPECT_EQ(Lua("Probe.counted").ToInt64(), 2);
  EXPECT_GE(machine->mVarTable.Get("fine").ToInt(), 1);
  EXPECT_EQ(pve->mState, Battle::State::run);
}

// The game's own environment in the running client: its scripts keep time, not the system.
TEST_F(DataScriptEscapeTest, TheGamesOwnScriptsHaveNoReachIntoTheSystem) {
  EXPECT_TRUE(Lua("os.execute == nil and os.exit == nil and os.remove == nil and os.rename == nil and "
                  "os.getenv == nil and os.tmpname == nil and io == nil and package.loadlib == nil and "
                  "#package.searchers == 1 and load(string.dump(function() end)) == nil")
                  .ToBool());
  EXPECT_TRUE(Lua("type(os.time()) == 'number' and type(os.clock()) == 'number' and type(os.date()) == 'string'").ToBool());
}

}  // namespace
}  // namespace clienttest
