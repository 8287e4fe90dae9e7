// A Lua call by dotted path with two arguments through the host, beside a bare C-API call
// of a global function doing the same sum in the same environment.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "script/ScriptMgr.h"
#include "script/ScriptUtils.h"

namespace {

constexpr const char* kSources =
    "FormEvent = { Logic = {} }\n"
    "function FormEvent.Logic.Add(a, b) return a + b end\n"
    "function Add(a, b) return a + b end";

void Subject(benchmark::State& state) {
  ScriptMgr& mgr = ScriptMgr::Instance();
  mgr.ScriptDoString(kSources);
  lua::LuaValue ret;
  int64_t i = 0;
  for (auto _ : state) {
    mgr.ScriptStaticCall("FormEvent.Logic.Add", ScriptUtils::GetParams2(lua::LuaValue(++i), lua::LuaValue("2")), ret);
    benchmark::DoNotOptimize(ret);
  }
  if (ret.ToInt64() != i + 2) state.SkipWithError("wrong sum");
  state.SetItemsProcessed(state.iterations());
  mgr.Update();
}
BENCHMARK(Subject)->Name("target/lua_dotted_call/subject");

void Anchor(benchmark::State& state) {
  ScriptMgr& mgr = ScriptMgr::Instance();
  mgr.ScriptDoString(kSources);
  lua_State* L = mgr.env()->L();
  lua_Integer i = 0, ret = 0;
  for (auto _ : state) {
    lua_getglobal(L, "Add");
    lua_pushinteger(L, ++i);
    lua_pushstring(L, "2");
    if (lua_pcall(L, 2, 1, 0) == LUA_OK) ret = lua_tointeger(L, -1);
    lua_pop(L, 1);
    benchmark::DoNotOptimize(ret);
  }
  if (ret != i + 2) state.SkipWithError("wrong sum");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Anchor)->Name("target/lua_dotted_call/anchor");

}  // namespace
