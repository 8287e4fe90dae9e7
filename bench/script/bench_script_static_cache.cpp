// A call by dotted path through the host with the path resolved once and kept, beside the
// same call with the kept paths forgotten before every call (each call walks the path again).
#include <benchmark/benchmark.h>

#include "script/ScriptMgr.h"
#include "script/ScriptUtils.h"

namespace {

constexpr const char* kSources =
    "FormEvent = { Logic = {} }\n"
    "function FormEvent.Logic.Add(a, b) return a + b end";

template <bool kForget>
void Call(benchmark::State& state) {
  ScriptMgr& mgr = ScriptMgr::Instance();
  mgr.ScriptDoString(kSources);
  lua::LuaValue ret;
  int64_t i = 0;
  for (auto _ : state) {
    if constexpr (kForget) mgr._ForgetFunctions();
    mgr.ScriptStaticCall("FormEvent.Logic.Add", ScriptUtils::GetParams2(lua::LuaValue(++i), lua::LuaValue(2)), ret);
    benchmark::DoNotOptimize(ret);
  }
  if (ret.ToInt64() != i + 2) state.SkipWithError("wrong sum");
  state.SetItemsProcessed(state.iterations());
  mgr.Update();
}

BENCHMARK(Call<false>)->Name("target/script_static_call_cached/subject");
BENCHMARK(Call<true>)->Name("target/script_static_call_cached/anchor");

}  // namespace
