#pragma once
// The escapes that Lua coming with data tries, one table for the tests of every way it enters
// the running client, and the game's own script they try against. Each escape is a chunk (for
// the ways in that take a text) and a path (for those that call a function by name).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/lua/LuaState.h"
#include "script/ScriptMgr.h"
#include "support/LogSink.h"

namespace clienttest::escapes {

// When the escape ends: the chunk fails at once, or the function it hands the game is cut when
// the game calls it later.
enum class Ends { now, later };

struct Escape {
  const char* name;
  const char* chunk;
  const char* path;
  Ends ends = Ends::now;
};

inline constexpr Escape kEscapes[] = {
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
    {"a chat line that runs as Lua", "ScriptInterface.GameModule.ChatMgr:SendChat('//Probe.value = 0', 1)",
     "ScriptInterface.NetworkScriptInterface.SendPack"},
    {"a message handler named debug.debug",
     "ScriptInterface.NetworkScriptInterface.RegisterLuaHandler('Msg.HeartBeat.Res', 'debug.debug')", "debug.debug"},
    {"a message handler the game is handed as string.rep", "Probe.Handle('Msg.HeartBeat.Res', 'string.rep')",
     "string.rep"},
    {"an endless Idle planted in an AI's table", "Probe.AITable().mt.Idle = function() while true do end end",
     "ScriptInterface.MainRoleScriptInterface.GetSelf"},
    {"an endless OnStart planted in a UI node's class",
     "ScriptInterface.UIScriptInterface.GetScriptClass(Probe.node).OnStart = function() while true do end end",
     "ScriptInterface.UIScriptInterface.GetScriptClass"},
    {"the table of a logic's script object", "Probe.run:GetTable().mt.Call = function() while true do end end",
     "GameMasterProc.Echo"},
    {"a delayed call's callback that loops", "Probe.run:DelayCall(0, 'Call', {f = function() while true do end end})",
     "Probe.Spin", Ends::later},
    {"an object's finalizer called by hand",
     "local m = ScriptInterface.GameModule.ChatMgr debug.getmetatable(m).__gc(m)", "debug.getmetatable"},
    {"a backtracking pattern", "return ('a'):rep(2^17):find(('a-'):rep(5) .. 'b')", "Probe.Pattern"},
    {"a value field of 14 GB", "return ValueField.New(60000, 60000)", "Probe.Field"},
    {"value fields past the memory budget", "local a, b = ValueField.New(2048, 2048), ValueField.New(2048, 2048)",
     "ValueField.New"},
    {"a title function named after the debugger",
     "return ScriptInterface.MainRoleScriptInterface.GetDuildDungeonTitle('debug.debug', 1)",
     "ScriptInterface.MainRoleScriptInterface.GetDuildDungeonTitle"},
};

// The game's own script: what data may read and call, a logic whose member calls what it is
// handed, an AI class, and a function that names a handler.
inline constexpr const char* kGameScript = R"(
  Probe = {value = 7, counted = 0}
  ProbeKept = 0
  ProbeIdle = 0
  function Probe.Count() Probe.counted = Probe.counted + 1 return Probe.counted end
  function Probe.Spin() while true do pcall(function() while true do end end) end end
  function Probe.Rep() return ('x'):rep(2^31) end
  function Probe.Grow() local t = {} while true do t[#t + 1] = {} end end
  function Probe.Deep() local function f(n) return 1 + f(n + 1) end return f(1) end
  function Probe.Pattern() return ('a'):rep(2^17):find(('a-'):rep(5) .. 'b') end
  function Probe.Field() return ValueField.New(60000, 60000) end
  function Probe.Handle(msg, path) ScriptInterface.NetworkScriptInterface.RegisterLuaHandler(msg, path) end
  function Probe.AITable() return ProbeAIObject end
  ProbeLogic = {}
  function ProbeLogic.new(run, fps) Probe.run = run return {mt = ProbeLogic} end
  function ProbeLogic:Call(t) ProbeKept = ProbeKept + 1 if type(t) == 'table' and t.f then t.f() end end
  ProbeAI = {}
  function ProbeAI.new(pl, ai) ProbeAIObject = {mt = ProbeAI} return ProbeAIObject end
  function ProbeAI:Idle() ProbeIdle = ProbeIdle + 1 end
)";

inline lua::LuaValue Lua(const std::string& expr) {
  lua::LuaValue v;
  ScriptMgr::Instance().ScriptDoString("return " + expr, &v);
  return v;
}

// The game's script as it was: its values, its functions (the originals, kept by the caller),
// the standard library of its own state (without the debug tools), no handler of the names.
inline constexpr const char* kGameUnchanged =
    "Probe.value == 7 and Probe.counted == 0 and ProbeLogic.Call ~= nil and ProbeAI.Idle ~= nil"
    " and ('x'):rep(3) == 'xxx' and string.dump == nil and debug == nil and type(os.time()) == 'number'"
    " and collectgarbage('count') > 0";

// Console lines holding `part`.
inline int Lines(const ConsoleCapture& console, const std::string& part) {
  int n = 0;
  for (const auto& l : console.lines) n += l.text.find(part) != std::string::npos;
  return n;
}

// Cuts logged by the game's own callers (a kept function it called), not by the sandbox's runs.
inline int KeptCuts(const ConsoleCapture& console) {
  int n = 0;
  for (const auto& l : console.lines)
    n += l.text.find("instruction limit reached") != std::string::npos && l.text.find("Sandboxed") == std::string::npos;
  return n;
}

// Sends the escape in through one way (`in`, whose failures leave the line `failed`) and checks
// how it ended: the chunk failed, logged once; or it ran, and what it handed the game was cut
// when the game called it a few frames later, logged once.
inline void ExpectEnded(const ConsoleCapture& console, const Escape& e, const char* failed, const std::function<void()>& in,
                        const std::function<void(int)>& frames) {
  const int before = Lines(console, failed), cuts = KeptCuts(console), kept = int(Lua("ProbeKept").ToInt64());
  in();
  if (e.ends == Ends::now) {
    EXPECT_EQ(Lines(console, failed), before + 1) << "logged once";
    return;
  }
  EXPECT_EQ(Lines(console, failed), before) << "the chunk itself ran";
  frames(3);
  EXPECT_EQ(Lua("ProbeKept").ToInt64(), kept + 1) << "the game called what it kept";
  EXPECT_EQ(KeptCuts(console), cuts + 1) << "the kept function was cut, logged once";
}

}  // namespace clienttest::escapes
