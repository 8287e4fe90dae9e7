// A Lua call by dotted path with two arguments, through the host (cached path lookup).
#include <benchmark/benchmark.h>

#include "script/ScriptMgr.h"
#include "script/ScriptUtils.h"

namespace {

void BM_ScriptStaticCallTwoArguments(benchmark::State& state) {
  ScriptMgr& mgr = ScriptMgr::Instance();
  mgr.ScriptDoString("FormEvent = { Logic = {} }\nfunction FormEvent.Logic.Add(a, b) return a + b end");
  lua::LuaValue ret;
  int64_t i = 0;
  for (auto _ : state) {
    mgr.ScriptStaticCall("FormEvent.Logic.Add", ScriptUtils::GetParams2(lua::LuaValue(++i), lua::LuaValue("2")), ret);
    benchmark::DoNotOptimize(ret);
  }
  state.SetItemsProcessed(state.iterations());
  mgr.Update();
}
BENCHMARK(BM_ScriptStaticCallTwoArguments);

}  // namespace
