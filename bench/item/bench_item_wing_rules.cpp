// The wing form's spare copies (`findUnUseWing`) over a wing catalogue of 60 rows in an item
// table of 2,000 rows and a bag of 2,000 items, 300 of them wings (several copies a kind, one
// kind worn), beside one pass over the bag's (index, stack) pairs.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Cfg/ItemBase.pb.h"
#include "data/ServerConfigMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "item/WingUtils.h"
#include "platform/engine/Debug.h"
#include "../support/ItemBench.h"
#include "../support/SizedFixture.h"

namespace {

constexpr int kWings = 60, kOthers = 1940, kBagWings = 300;

int32_t WingIdx(int i) { return 810000 + i; }
int32_t OtherIdx(int i) { return 760000 + i; }
// Row r of the item table: every 33rd row is the next wing, the others plain items.
bool WingRow(int r) { return r % 33 == 0 && r / 33 < kWings; }

struct WingRole {
  int n;
  ItemPackage bag;
  EquipmentList worn;
  Def::Role info;
  std::vector<std::pair<int32_t, int32_t>> plain;

  explicit WingRole(int n_) : n(n_) {
    static const bool once = [] {
      engine::Debug::SetSink([](engine::LogType, std::string_view) {});
      RegisterItemConfHolders();
      Config::ItemBase base;
      for (int i = 0, others = 0; i < kOthers + kWings; ++i) {
        auto* r = base.add_item();
        const bool wing = WingRow(i);
        r->set_idx(wing ? WingIdx(i / 33) : OtherIdx(others++));
        r->set_type(wing ? 1 : 2);
        r->set_subclass(wing ? 81 : 200);
        r->set_max_stack(wing ? 1 : 999);
      }
      ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString());
      return true;
    }();
    (void)once;
    std::mt19937 rng(81);
    worn.AddUpdateItem(benchsupport::MakeItem(1, WingIdx(7), 81, 3), false);
    for (int i = 0; i < n; ++i) {
      const bool wing = i < kBagWings;
      const int32_t idx = wing ? WingIdx(int(rng() % kWings)) : OtherIdx(int(rng() % kOthers));
      bag.AddUpdateItem(benchsupport::MakeItem(100 + i, idx, 0, 1 + int(rng() % 9), wing ? 1 : 5), false, 0);
    }
    for (const ItemPtr& i : bag.lstItem) plain.emplace_back(i->src.idx(), i->src.stack());
    PlayerItemUtils::fnMainRoleInfo = [this]() -> const Def::Role* { return &info; };
    PlayerItemUtils::fnMainRoleEquipList = [this]() { return &worn; };
  }
  ~WingRole() {
    PlayerItemUtils::fnMainRoleInfo = nullptr;
    PlayerItemUtils::fnMainRoleEquipList = nullptr;
  }
};

WingRole& RoleOf(int n) { return benchsupport::FixtureOfSize<WingRole>(n); }

void BM_FindUnUseWing(benchmark::State& st) {
  WingRole& r = RoleOf(2000);
  for (auto _ : st) benchmark::DoNotOptimize(WingUtils::findUnUseWing());
  st.counters["spares"] = double(WingUtils::findUnUseWing().size());
  st.counters["bag"] = double(r.bag.Count());
}
void BM_BagPass(benchmark::State& st) {
  WingRole& r = RoleOf(2000);
  for (auto _ : st) {
    int64_t sum = 0;
    for (auto [idx, num] : r.plain) sum += idx ^ num;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FindUnUseWing)->Name("target/wing_spares_2000/subject");
BENCHMARK(BM_BagPass)->Name("target/wing_spares_2000/anchor");

}  // namespace
