// The weapon form's bag list per refresh on bags of 2,000 and 5,000 items, about half of them
// weapons and add-ons: the three groups in rank order and every cell's wear or inherit tag
// against the worn weapon and add-ons; beside a 20 ms frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "../../support/FrameBudget.h"
#include "../../support/ItemBench.h"
#include "../../support/MainRoleBench.h"
#include "../../support/SizedFixture.h"
#include "Cfg/ItemBase.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "app/CoreComponents.h"
#include "data/ServerConfigMgr.h"
#include "features/equip/UIEquipWeapon.h"
#include "item/EquipmentList.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kKinds = 300;
int32_t KindIdx(int i) { return 130000 + i; }
// Kinds cycle through weapons, fight souls, defences and materials.
int32_t SubclassOf(int i) { return i % 4 == 0 ? 1 : i % 4 == 1 ? 35 : i % 4 == 2 ? 36 : 200; }

void WeaponTables() {
  static const bool once = [] {
    RegisterItemConfHolders();
    Config::ItemBase base;
    for (int i = 0; i < kKinds; ++i) {
      auto* r = base.add_item();
      r->set_idx(KindIdx(i));
      r->set_type(SubclassOf(i) == 200 ? 2 : 1);
      r->set_subclass(SubclassOf(i));
      r->set_max_stack(SubclassOf(i) == 200 ? 99 : 1);
      r->set_rank(1 + i % 6);
      r->set_level(1 + i % 60);
    }
    ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString());
    return true;
  }();
  (void)once;
}

struct WeaponBench : benchsupport::MainRoleBench {
  int n;

  explicit WeaponBench(int n_) : MainRoleBench(WeaponTables), n(n_) {
    // A mid-rank weapon and fight soul worn; the defence field empty.
    me->mEquipList->AddUpdateItem(benchsupport::MakeItem(1, KindIdx(8), 1, 1), false);
    me->mEquipList->AddUpdateItem(benchsupport::MakeItem(2, KindIdx(9), 35, 1), false);
    std::mt19937 rng(39);
    for (int i = 0; i < n; ++i) bag->AddUpdateItem(benchsupport::MakeItem(1000 + i, KindIdx(int(rng() % kKinds)), 0, 1), false, 0);
  }
};

void Refresh(benchmark::State& st, int n) {
  WeaponBench& b = benchsupport::FixtureOfSize<WeaponBench>(n);
  size_t shown = 0, tagged = 0;
  for (auto _ : st) {
    const std::vector<ItemPtr> list = UIEquipWeapon::SortedPackItems();
    tagged = 0;
    for (const ItemPtr& it : list) tagged += !UIEquipWeapon::RecommendTag(*it).empty();
    shown = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  if (shown == 0) st.SkipWithError("the bag listed no weapon");
  st.counters["listed"] = double(shown);
  st.counters["tagged"] = double(tagged);
  st.counters["bag"] = double(b.bag->Count());
}

void BM_WeaponRefresh2000(benchmark::State& st) { Refresh(st, 2000); }
void BM_WeaponRefresh5000(benchmark::State& st) { Refresh(st, 5000); }
BENCHMARK(BM_WeaponRefresh2000)->Name("target/weapon_refresh_2000/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame20ms)->Name("target/weapon_refresh_2000/anchor")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeaponRefresh5000)->Name("target/weapon_refresh_5000/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame20ms)->Name("target/weapon_refresh_5000/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
