// What the gem form does with the bag on every show: the bag's gem stacks, each one's fit
// status for the chosen piece (UpdateGemItemStatus over its five slots) and the form's sort,
// on a bag of 2,000 items of which about 600 are gem stacks. Beside one pass over the bag's
// (index, stack) pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Cfg/GemEmbed.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "data/ServerConfigMgr.h"
#include "features/equip/UIGem.h"
#include "item/EquipmentList.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemDef.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/Debug.h"
#include "../../support/ItemBench.h"

namespace {

// Times listing, grading and sorting a bag's gems against a bare sum over the same bag. A single
// GemRole, built on the first call of TheGemRole, loads the item and socket tables, fills a worn
// list and a bag, and points the PlayerItemUtils hooks at its own members. The subject passes
// UpdateGemItemStatus just the gem and a number, so the role and its equipment come from those
// hooks. The anchor reads only the flat copy made at the end of the bag fill.
constexpr int kGemKinds = 60;
int32_t GemIdx(int i) { return 720000 + i; }
int32_t StoneIdx(int i) { return 750000 + i % 20; }

struct GemRole {
  ItemPackage bag;
  EquipmentList worn;
  Def::Role info;
  std::vector<std::pair<int32_t, int32_t>> plain;

  GemRole() {
    // An empty sink drops the log output, so printing takes no time inside the measured loops.
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    RegisterItemConfHolders();
    Config::ItemBase base;
    auto add = [&base](int32_t idx, int type, int scl, int rank, int stack) {
      auto* r = base.add_item();
      r->set_idx(idx), r->set_type(type), r->set_subclass(scl), r->set_rank(rank), r->set_max_stack(stack);
    };
    // Six subclasses in ten ranks: i = 59 gives subclass 40 + 5 = 45 and rank 1 + 9 = 10.
    for (int i = 0; i < kGemKinds; ++i) add(GemIdx(i), 1, 40 + i % 6, 1 + i / 6, 99);
    for (int i = 0; i < 20; ++i) add(StoneIdx(i), 2, 200, 1, 999);
    ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString());
    // Every slot has a rule; slots above 3 must be opened.
    Config::GemEmbed sockets;
    for (int32_t f : ItemDef::arGemEquipFields)
      for (int s = 1; s <= ItemDef::nEquipGemsNumber; ++s) {
        const int32_t field = 1000 + f * 10 + s;
        auto* r = sockets.add_item();
        // The type cycles through 40 to 45, the same range as the gems' subclasses: field 1014 (f
        // = 1, s = 4) gives 1014 % 6 = 0, so type 40, with cost 1 because s is above 3.
        r->set_field(field), r->set_type(40 + field % 6), r->set_lvl(30), r->set_cost(s > 3 ? 1 : 0);
      }
    ServerConfigMgr::SetConfigFromBuffer(111, sockets.SerializeAsString());
    info.set_lvl(60);
    int64_t id = 1;
    // Only odd slots get a gem, so both filled and empty slots occur. Ids count up from 1, well
    // below the bag's, which start at 100000.
    for (int32_t f : ItemDef::arGemEquipFields)
      for (int s = 1; s <= ItemDef::nEquipGemsNumber; s += 2)
        worn.AddUpdateItem(benchsupport::MakeItem(id++, GemIdx((f + s) % kGemKinds), PlayerItemUtils::GetGemEqipFiled(f, s), 1, 1),
                           false);
    // The fixed seed gives the same bag on every run.
    std::mt19937 rng(11);
    for (int i = 0; i < 2000; ++i) {
      const bool gem = rng() % 10 < 3;
      const int32_t idx = gem ? GemIdx(int(rng() % kGemKinds)) : StoneIdx(i);
      bag.AddUpdateItem(benchsupport::MakeItem(100000 + i, idx, 0, 1, gem ? 1 + int(rng() % 9) : 50), false, 0);
    }
    for (const ItemPtr& i : bag.lstItem) plain.emplace_back(i->src.idx(), i->src.stack());
    // The hooks hold pointers into this object, so it must outlive their last use; that is why it
    // lives in a function static.
    PlayerItemUtils::fnMainRoleInfo = [this]() -> const Def::Role* { return &info; };
    PlayerItemUtils::fnMainRoleEquipList = [this]() { return &worn; };
    PlayerItemUtils::hooks.fnMainRoleCounter = [](int32_t type) -> std::optional<int32_t> {
      return type % 2 == 0 ? std::optional<int32_t>(1) : std::nullopt;
    };
  }
};

GemRole& TheGemRole() {
  static GemRole r;
  return r;
}

void BM_GemShow(benchmark::State& st) {
  GemRole& r = TheGemRole();
  int shown = 0;
  for (auto _ : st) {
    // The vector is filled anew each round, so the sort starts from the order the bag returns and
    // not from its own last result.
    std::vector<ItemPtr> gems = r.bag.GetGemListForPackage();
    for (const ItemPtr& g : gems) PlayerItemUtils::UpdateGemItemStatus(dynamic_cast<GemItem*>(g.get()), 0);
    std::stable_sort(gems.begin(), gems.end(), UIGem::_CompareRank);
    shown = static_cast<int>(gems.size());
    benchmark::DoNotOptimize(gems.data());
  }
  st.counters["gems"] = shown;
}
void BM_GemBagPass(benchmark::State& st) {
  GemRole& r = TheGemRole();
  for (auto _ : st) {
    int64_t sum = 0;
    for (auto [idx, n] : r.plain) sum += idx ^ n;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_GemShow)->Name("target/gem_show_2000/subject");
BENCHMARK(BM_GemBagPass)->Name("target/gem_show_2000/anchor");

}  // namespace
