// Loading a trigger table of 5,000 rows (1,000 carriers, five thresholds each), looking up
// every carrier's level row and building its trigger nodes, beside parsing the same table
// message alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Cfg/ItemBattleTrigger.pb.h"
#include "combat/PlayerTriggerMgr.h"
#include "item/ItemProMgr.h"
#include "../support/FrameBudget.h"

namespace {

// Serialises a generated trigger table once per benchmark, then parses it in every pass. The
// subject goes on to hand the message to the shared configuration object, look up each carrier and
// build its trigger nodes, while the anchor stops after the parse, so the gap between them is the
// cost of those later steps.
constexpr int kCarriers = 1000;

// Rows come grouped by carrier with levels ascending, and each fills two trigger slots, so one row
// describes two triggers.
std::string TableBytes() {
  Config::ItemBattleTrigger t;
  for (int idx = 1; idx <= kCarriers; ++idx)
    for (int lvl : {1, 5, 10, 20, 40}) {
      auto* r = t.add_item();
      r->set_idx(idx);
      r->set_lvl(lvl);
      r->set_type_1(11);
      r->set_cond_1(idx);
      r->set_proc_1("OnHit");
      r->set_fps_1("a=1;b=2;tag=x");
      r->set_ustate_1("5,1.5,2,0.5");
      r->set_type_2(4);
      r->set_op_2(1);
      r->set_fps_2("a=105;equipwing=3001");
    }
  return t.SerializeAsString();
}

void LoadSubject(benchmark::State& st) {
  const std::string bytes = TableBytes();
  for (auto _ : st) {
    auto t = std::make_shared<Config::ItemBattleTrigger>();
    t->ParseFromString(bytes);
    ItemBattleTriggerConf& conf = ItemBattleTriggerConf::Instance();
    conf.SetConf(t);
    std::vector<PlayerTriggerNode> nodes;
    // Level 12 lies between the thresholds 10 and 20, so no row matches it exactly and the lookup
    // has to choose by range.
    for (int idx = 1; idx <= kCarriers; ++idx)
      if (const auto* row = conf.GetConfByItemAndLevel(idx, 12)) PlayerTriggerMgr::_BuildNodes(nullptr, *row, nodes);
    benchmark::DoNotOptimize(nodes.data());
  }
}
BENCHMARK(LoadSubject)->Name("target/trigger_table_load/subject");

void LoadAnchor(benchmark::State& st) {
  const std::string bytes = TableBytes();
  for (auto _ : st) {
    auto t = std::make_shared<Config::ItemBattleTrigger>();
    t->ParseFromString(bytes);
    benchmark::DoNotOptimize(t.get());
  }
}
BENCHMARK(LoadAnchor)->Name("target/trigger_table_load/anchor");
BENCHMARK(LoadSubject)->Name("target/trigger_table_frame/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame25ms)->Name("target/trigger_table_frame/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
