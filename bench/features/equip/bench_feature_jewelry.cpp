// The jewelry form's wearable list per show on bags of 2,000 and 5,000 jewelry items: the bag's
// pieces with their states refreshed and sorted as the tab shows them; beside a 20 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

#include "../../support/FrameBudget.h"
#include "../../support/ItemBench.h"
#include "../../support/MainRoleBench.h"
#include "../../support/SizedFixture.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "app/CoreComponents.h"
#include "data/ServerConfigMgr.h"
#include "features/equip/UIEquipJewelry.h"
#include "item/EquipmentList.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

// Times the jewelry tab's sorted list on two bag sizes and sets each beside a fixed 20 ms frame.
// JewelryTables loads the item and upgrade tables, JewelryBench adds worn pieces and a seeded
// random bag to the main role, and ListAndSort runs the form's own list function over it. That
// function takes no bag argument, so the fixture of the wanted size has to be in place before the
// timed loop starts.
constexpr int kKinds = 600;

int32_t JewIdx(int i) { return 120000 + i; }

// The static initializer runs the body once per process, however many fixture sizes ask for the
// tables.
void JewelryTables() {
  static const bool once = [] {
    RegisterItemConfHolders();
    Config::ItemBase base;
    for (int i = 0; i < kKinds; ++i) {
      auto* r = base.add_item();
      r->set_idx(JewIdx(i));
      // Pieces of the six kinds, every tenth kind a refine material.
      const bool refine = i % 10 == 9;
      // Row 9 is a refine material with type 2, subclass 231 + 3 = 234 and stack 99; row 10 is a
      // piece with type 1, subclass 21 + 4 = 25 and stack 1.
      r->set_type(refine ? 2 : 1);
      r->set_subclass(refine ? 231 + i % 6 : 21 + i % 6);
      r->set_max_stack(refine ? 99 : 1);
      r->set_rank(1 + i % 5);
      r->set_level(1 + i % 40);
      r->set_up_idx(1);
    }
    ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString());
    Config::ItemUpgrade up;
    // One upgrade row for each level from 1 to 40 that an item row can have, under the idx 1 that
    // they all name in up_idx.
    for (int l = 1; l <= 40; ++l) {
      auto* r = up.add_item();
      r->set_idx(1);
      r->set_lvl(l);
      r->set_role_lvl(1);
    }
    ServerConfigMgr::SetConfigFromBuffer(227, up.SerializeAsString());
    return true;
  }();
  (void)once;
}

struct JewelryBench : benchsupport::MainRoleBench {
  int n;

  explicit JewelryBench(int n_) : MainRoleBench(JewelryTables), n(n_) {
    // Kinds 0 to 5 have subclasses 21 to 26, so each worn piece sits in the field numbered like
    // its subclass.
    for (int f = 21; f <= 26; ++f) me->mEquipList->AddUpdateItem(benchsupport::MakeItem(f, JewIdx(f - 21), f, 1), false);
    std::mt19937 rng(49);
    // Kinds are drawn evenly, so about a tenth of the bag is refine material. Ids start at 1000,
    // clear of the worn 21 to 26.
    for (int i = 0; i < n; ++i) bag->AddUpdateItem(benchsupport::MakeItem(1000 + i, JewIdx(int(rng() % kKinds)), 0, 1), false, 0);
  }
};

JewelryBench& BenchOf(int n) { return benchsupport::FixtureOfSize<JewelryBench>(n); }

void ListAndSort(benchmark::State& st, int n) {
  JewelryBench& b = BenchOf(n);
  size_t shown = 0;
  for (auto _ : st) {
    auto list = UIEquipJewelry::SortedJewelryList();
    shown = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  // An empty list would give a very fast but meaningless time, so it is reported as an error.
  if (shown == 0) st.SkipWithError("the bag listed no jewelry");
  st.counters["bag"] = double(b.bag->Count());
}


void BM_JewelryList2000(benchmark::State& st) { ListAndSort(st, 2000); }
void BM_JewelryList5000(benchmark::State& st) { ListAndSort(st, 5000); }
BENCHMARK(BM_JewelryList2000)->Name("target/jewelry_list_2000/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame20ms)->Name("target/jewelry_list_2000/anchor")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JewelryList5000)->Name("target/jewelry_list_5000/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame20ms)->Name("target/jewelry_list_5000/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
