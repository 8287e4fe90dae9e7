// Loading an "AIParam" text of 300 rows into the store (cells into fields, ustate cells, the
// map by id) beside splitting the same text into its cells alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "actor/ConfTextRows.h"
#include "combat/ai/AIParamMgr.h"
#include "data/ConfigMgr.h"

namespace {

constexpr int kRows = 300;

std::string AIParamText(int rows) {
  std::string s = "id\tbrain\n#\t\n";
  for (int r = 0; r < rows; ++r) {
    s += "m" + std::to_string(r) + "\tmelee\t3,1\t6,2\t2,0.5\t0.3\t1.5\t0.1\t1,0.4\t0.8\t0.2\t0.7\t0.3\t0.15\t0.9\t0.35";
    s += "\t0.5\t0.3\t0.6\t12\t0.3\t1,2\t0.4\t0.9\t1101";
    for (int a = 0; a < 3; ++a) s += "\t2\t0.5,1.5\t0.3\t0.8\t2" + std::to_string(a) + "1";
    s += "\t0.45\t0.5,1\t0.55\t231\t0.65\t241\t0.75\t251\t9,2,3,4\t3\t7.5\t261\t11,4,2\t151\t0.2\n";
  }
  return s;
}

void Load(benchmark::State& state) {
  const std::string text = AIParamText(kRows);
  ConfigMgr::Instance().SetConfigText("AIParam", text);
  AIParamMgr& mgr = AIParamMgr::Instance();
  for (auto _ : state) {
    mgr.ForceReload();
    benchmark::DoNotOptimize(mgr.mapAIParam.size());
  }
  if (mgr.mapAIParam.size() != kRows) state.SkipWithError("not every row was read");
}
BENCHMARK(Load)->Name("target/aiparam_load/subject");

void SplitOnly(benchmark::State& state) {
  const std::string text = AIParamText(kRows);
  for (auto _ : state) {
    size_t cells = 0;
    ConfTextRows::ForEachRow(text, 42, [&](const std::vector<std::string_view>& cols) { cells += cols.size(); });
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(SplitOnly)->Name("target/aiparam_load/anchor");

}  // namespace
