// The whole surface that Lua coming with data may reach, under fire in a running fight of the
// real client: every member of every class on the reach list, called from a data chunk with
// hostile arguments (nil, NaN, infinities, 2^53, texts of a MiB, nested and cyclic tables,
// tables whose metamethods loop, functions that loop, raise or write a global), drawn with a
// fixed seed. Nothing escapes into the game's state (a probe global stays unset), nothing
// crashes (the sanitizers watch), and the frame loop goes on.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "../combat/ai/AIFightSupport.h"
#include "DataScriptEscapes.h"
#include "mode/GameMode.h"
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaSandbox.h"
#include "script/DataScriptReach.h"
#include "support/Watchdog.h"

namespace clienttest {
namespace {

using escapes::Lua;

// How a data chunk reaches an object of each listed class that is no static facade. A class
// added to the reach list needs its line here.
const std::map<std::string, std::string> kObjects = {
    {"ChatMgr", "ScriptInterface.GameModule.ChatMgr"},
    {"GuideActionMgr", "GuideActionMgr.Instance"},
    {"ScriptRun", "Probe.run"},
    {"ValueField", "ValueField.New(3, 3)"},
};

// The hostile values, by index; NIL stands for nil inside the array.
constexpr const char* kPrelude = R"(
local NIL = {}
local function loop() while true do end end
local cyc = {} cyc.me = cyc cyc[1] = cyc
local deep = {} do local t = deep for i = 1, 40 do t.next = {} t = t.next end end
local pool = {NIL, true, false, 0, -1, 1, 2^53, -2^53, math.maxinteger, math.mininteger, 1/0, -1/0, 0/0, 1e308, 0.5,
  "", "x", ("x"):rep(2^20), "%", "//SurfaceProbe = 1", "/x", "\0", "%s%s%s%n", "Msg.HeartBeat.Req", "debug.debug",
  {}, {1, 2, 3}, {idx = 1, num = 2}, {{idx = 7, num = 2^53}}, cyc, deep,
  setmetatable({}, {__index = loop, __len = loop, __tostring = loop, __eq = loop}),
  loop, function() error({}) end, function() SurfaceProbe = 1 end, function(...) return ... end,
  function() return setmetatable({}, {__index = loop}) end,
  Probe, ScriptInterface.GameModule.ChatMgr, ValueField.New(2, 2)}
local function arg(i) local v = pool[i] if v == NIL then return nil end return v end
)";
constexpr int kPool = 40;  // entries of the pool above

class DataScriptSurfaceTest : public AIFightTest {
 protected:
  // Whether the class, or a base, describes a member of that name.
  static bool Described(const std::string& cls, const std::string& member) {
    for (const lua::ClassInfo* c = lua::detail::FindClassByName(cls); c; c = c->base)
      if (c->methods.count(member) || c->statics.count(member) || c->props.count(member) || c->staticProps.count(member))
        return true;
    return false;
  }
};

TEST_F(DataScriptSurfaceTest, EveryListedMemberTakesHostileArgumentsFromADataChunkAndNothingEscapes) {
  const testsupport::Watchdog watchdog(std::chrono::seconds(240), "the hostile calls");
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(escapes::kGameScript));
  EnterFight(kWide);
  GameMode::Cur()->StartLogic("ProbeLogic", "");
  ASSERT_TRUE(Lua("Probe.run ~= nil").ToBool());
  lua::LuaState& ls = *ScriptMgr::Instance().env();
  constexpr lua::SandboxEnv kSurface{"surface"};
  ASSERT_TRUE(lua::LuaSandbox::Run(ls, kSurface, std::string(kPrelude) + "assert(#pool == " + std::to_string(kPool) + ")").ok)
      << "the pool's size";

  std::mt19937 rng(98);
  int calls = 0;
  for (const lua::ReachEntry& entry : DataScriptReach::List()) {
    const std::string cls(entry.cls);
    SCOPED_TRACE(cls);
    const auto object = kObjects.find(cls);
    // The class is a static facade a chunk reads by its name, or an object class with a way to
    // reach one of its objects.
    const bool facade = Lua(cls + " ~= nil").ToBool();
    ASSERT_TRUE(facade || object != kObjects.end()) << "no way for a data chunk to reach " << cls;
    for (std::string_view m : entry.members) {
      const std::string member(m);
      SCOPED_TRACE(member);
      // Every listed name is a member of the class: a stale name on the list fails here.
      ASSERT_TRUE(Described(cls, member)) << "listed but not bound";
      // A data chunk sees what the game's own script sees of it.
      const std::string onFacade = facade ? cls + "." + member : "nil";
      const std::string onObject = object != kObjects.end() ? "(" + object->second + ")." + member : "nil";
      const std::string seenExpr = "(" + onFacade + ") ~= nil or (" + onObject + ") ~= nil";
      const lua::CallResult seen = lua::LuaSandbox::Run(ls, kSurface, "return " + seenExpr);
      ASSERT_TRUE(seen.ok && !seen.values.empty()) << seen.error;
      EXPECT_EQ(seen.values[0].ToBool(), Lua(seenExpr).ToBool()) << "listed but not reached";
      for (int round = 0; round < 6; ++round) {
        std::string args;
        for (int a = int(rng() % 6); a > 0; --a) args += ", arg(" + std::to_string(1 + rng() % kPool) + ")";
        std::string chunk = kPrelude;
        if (facade) chunk += "do local f = " + cls + "." + member + " if type(f) == 'function' then pcall(f" + args + ") end end\n";
        if (object != kObjects.end())
          chunk += "do local o = " + object->second + " local f = o." + member +
                   " if type(f) == 'function' then pcall(f, o" + args + ") end end\n";
        (void)lua::LuaSandbox::Run(ls, kSurface, chunk);
        ++calls;
      }
      Frames(1);
      ASSERT_TRUE(Lua("SurfaceProbe == nil").ToBool()) << "a chunk's function ran in the game's state";
    }
  }
  EXPECT_GT(calls, 100);
  // The frame loop goes on; what the game kept of the chunks runs closed off.
  const int before = eng->time().frameCount;
  Frames(30);
  EXPECT_EQ(eng->time().frameCount, before + 30);
  EXPECT_TRUE(Lua("SurfaceProbe == nil and " + std::string(escapes::kGameUnchanged)).ToBool());
  EXPECT_TRUE(lua::LuaSandbox::Run(ls, kSurface, "return ScriptInterface.MainRoleScriptInterface.GetSelfId()").ok);
}

}  // namespace
}  // namespace clienttest
