// The item model's hot paths on tables and bags of a live game's size: applying the three
// largest item tables as they arrive (inflate or LZF, parse, regroup), each beside one 25 ms
// frame; bag lookups by id and the gain count of an answer on a bag of 600 items; the full
// scans of the item rows; and the interpolated attribute lookup, each beside the same work
// done on plain arrays.
#include <benchmark/benchmark.h>
#include <lzf.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../support/FrameBudget.h"
#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "data/ServerConfigMgr.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/Debug.h"

namespace {

constexpr int kItemRows = 12000;   // item base rows
constexpr int kAttrGroups = 3000;  // attribute groups of 20 levels and 5 stars each
constexpr int kAttrLevels = 20;
constexpr int kGroupRows = 20000;  // reward group rows
constexpr int kBagItems = 600;
constexpr int kGainItems = 40;

std::string Zlib(const std::string& s) {
  uLongf n = compressBound(s.size());
  std::string out(n, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(s.data()), s.size(), 6);
  out.resize(n);
  return out;
}

std::string Lzf(const std::string& s) {
  std::string out(s.size() * 2 + 64, '\0');
  out.resize(lzf_compress(s.data(), unsigned(s.size()), out.data(), unsigned(out.size())));
  return out;
}

// Item index of row i: spread over the ranges a live table uses.
int32_t ItemIdx(int i) { return 100000 + i * 7; }

const Config::ItemBase& BaseTable() {
  static const Config::ItemBase t = [] {
    Config::ItemBase b;
    std::mt19937 rng(17);
    const int32_t subclasses[] = {1, 11, 12, 13, 14, 15, 21, 22, 35, 37, 40, 41, 46, 81, 130, 131, 210, 231};
    for (int i = 0; i < kItemRows; ++i) {
      auto* r = b.add_item();
      r->set_idx(ItemIdx(i));
      r->set_name("Item name " + std::to_string(i));
      r->set_icon("Icons/item_" + std::to_string(i % 900));
      r->set_model("mdl_" + std::to_string(i % 300));
      r->set_type(1 + int(rng() % 6));
      r->set_subclass(subclasses[rng() % std::size(subclasses)]);
      r->set_cls(i % 3 == 0 ? 0 : 100 + int(rng() % 4) + 1);
      r->set_set_id(i % 5 == 0 ? 1 + i / 50 : 0);
      r->set_brief("A piece of the item table with its brief text;and the second part of it " + std::to_string(i));
      r->set_level(1 + int(rng() % 80));
      r->set_max_stack(i % 4 == 0 ? 1 : 999);
      r->set_buy_price(100 + int(rng() % 10000));
      r->set_sell_price(10 + int(rng() % 1000));
      r->set_up_idx(1 + i % 400);
      r->set_attr_idx(1 + i % kAttrGroups);
      r->set_rank(1 + int(rng() % 6));
    }
    return b;
  }();
  return t;
}

const Config::ItemAttr& AttrTable() {
  static const Config::ItemAttr t = [] {
    Config::ItemAttr a;
    for (int g = 1; g <= kAttrGroups; ++g) {
      for (int l = 1; l <= kAttrLevels; ++l) {
        auto* r = a.add_item();
        r->set_idx(g);
        r->set_lvl(l * 5);
        r->set_hp(1000 + g + l * 250);
        r->set_atk(100 + l * 37);
        r->set_def(50 + l * 21);
        r->set_crir(l * 3);
        r->set_criv(l * 9);
        r->set_des(l);
        r->set_damaddr(l * 11);
        r->set_damresist(l * 7);
      }
      for (int s = 1; s <= 5; ++s) {
        auto* r = a.add_item();
        r->set_idx(g);
        r->set_star(s);
        r->set_atk(s * 40);
        r->set_dodge(s);
      }
    }
    return a;
  }();
  return t;
}

const Config::ItemGroup& GroupTable() {
  static const Config::ItemGroup t = [] {
    Config::ItemGroup gr;
    std::mt19937 rng(23);
    for (int i = 0; i < kGroupRows; ++i) {
      auto* r = gr.add_item();
      r->set_idx(i + 1);
      r->set_group(1 + i / 4);
      r->set_cls(i % 4 == 0 ? 0 : 100 + i % 4);
      r->set_rate(int(rng() % 2));
      r->set_fix_a(ItemIdx(int(rng() % kItemRows)));
      r->set_num_min_a(1 + int(rng() % 5));
      r->set_num_max_a(5 + int(rng() % 5));
      r->set_rand_a(ItemIdx(int(rng() % kItemRows)));
      r->set_rand_a_r(int(rng() % 10000));
      r->set_rand_b(ItemIdx(int(rng() % kItemRows)));
      r->set_rand_b_r(int(rng() % 10000));
      r->set_spec_idx(i % 7 == 0 ? ItemIdx(i % kItemRows) : 0);
    }
    return gr;
  }();
  return t;
}

struct Payloads {
  std::string raw, zlib, lzf;
  explicit Payloads(const google::protobuf::Message& m) : raw(m.SerializeAsString()), zlib(Zlib(raw)), lzf(Lzf(raw)) {}
};

const Payloads& Of(int type) {
  static const Payloads base(BaseTable()), attr(AttrTable()), group(GroupTable());
  return type == 220 ? base : type == 222 ? attr : group;
}

void Setup() {
  static const bool once = [] {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    RegisterItemConfHolders();
    return true;
  }();
  (void)once;
}

// One delivered table taken as the client takes it: decoded, parsed and handed to its holder.
void Apply(benchmark::State& st, int type, int serialize_type) {
  Setup();
  const Payloads& p = Of(type);
  const std::string& payload = serialize_type == 0 ? p.zlib : p.lzf;
  for (auto _ : st) {
    std::string buf = ServerConfigMgr::DecodePayload(payload, serialize_type);
    if (!ServerConfigMgr::SetConfigFromBuffer(type, buf)) st.SkipWithError("table refused");
  }
  st.counters["raw_KB"] = double(p.raw.size()) / 1024;
  st.counters["sent_KB"] = double(payload.size()) / 1024;
}

// A damaged table that names every index twice, the second row replacing the first.
void BM_ApplyItemBase_EachIndexTwice(benchmark::State& st) {
  Setup();
  static const std::string raw = [] {
    Config::ItemBase twice = BaseTable();
    for (int i = 0; i < kItemRows; ++i) *twice.add_item() = BaseTable().item(i);
    return twice.SerializeAsString();
  }();
  for (auto _ : st)
    if (!ServerConfigMgr::SetConfigFromBuffer(220, raw)) st.SkipWithError("table refused");
}
BENCHMARK(BM_ApplyItemBase_EachIndexTwice)->Unit(benchmark::kMillisecond);


void BM_ApplyItemBase_Zlib(benchmark::State& st) { Apply(st, 220, 0); }
void BM_ApplyItemBase_LZF(benchmark::State& st) { Apply(st, 220, 1); }
void BM_ApplyItemAttr_Zlib(benchmark::State& st) { Apply(st, 222, 0); }
void BM_ApplyItemAttr_LZF(benchmark::State& st) { Apply(st, 222, 1); }
void BM_ApplyItemGroup_Zlib(benchmark::State& st) { Apply(st, 226, 0); }
void BM_ApplyItemGroup_LZF(benchmark::State& st) { Apply(st, 226, 1); }
BENCHMARK(BM_ApplyItemBase_LZF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyItemAttr_LZF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyItemGroup_LZF)->Unit(benchmark::kMillisecond);
// zlib is the slower of the two forms: it is the one held to the frame.
BENCHMARK(BM_ApplyItemBase_Zlib)->Name("target/item_base_apply/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame25ms)->Name("target/item_base_apply/anchor")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyItemAttr_Zlib)->Name("target/item_attr_apply/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame25ms)->Name("target/item_attr_apply/anchor")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyItemGroup_Zlib)->Name("target/item_group_apply/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame25ms)->Name("target/item_group_apply/anchor")->Unit(benchmark::kMillisecond);

// ---- bags ----

// The item rows and a bag of kBagItems items: stackable potions and single pieces.
struct Bag {
  ItemPackage bag;
  ItemContainer gains;
  std::vector<int64_t> ids;
  Bag() {
    Setup();
    ServerConfigMgr::SetConfigFromBuffer(220, Of(220).raw);
    for (int i = 0; i < kBagItems; ++i) {
      Def::Item r;
      r.set_id(1000 + i);
      r.set_idx(ItemIdx(i * 13 % kItemRows));
      r.set_stack(1 + i % 50);
      bag.AddUpdateItem(Item::ParsePB(r), false, 0);
      ids.push_back(r.id());
    }
    // An answer's records: some held indexes with more, some with fewer, some new ones.
    for (int i = 0; i < kGainItems; ++i) {
      Def::Item r;
      r.set_id(50000 + i);
      r.set_idx(ItemIdx((i % 2 ? i * 13 : i * 17 + 5) % kItemRows));
      r.set_stack(1 + i % 60);
      gains.AppendItem(Item::ParsePB(r), false);
    }
  }
};

Bag& TheBag() {
  static Bag b;
  return b;
}

// Every id of the bag looked up once.
void BM_FindByID(benchmark::State& st) {
  Bag& b = TheBag();
  for (auto _ : st)
    for (int64_t id : b.ids) benchmark::DoNotOptimize(b.bag.FindByID(id));
  st.SetItemsProcessed(st.iterations() * int64_t(b.ids.size()));
}
// The bound: the same lookups over a plain array of the ids.
void BM_FindInPlainIds(benchmark::State& st) {
  Bag& b = TheBag();
  std::vector<int64_t> plain = b.ids;
  for (auto _ : st)
    for (int64_t id : b.ids) benchmark::DoNotOptimize(std::find(plain.begin(), plain.end(), id));
  st.SetItemsProcessed(st.iterations() * int64_t(b.ids.size()));
}
BENCHMARK(BM_FindByID)->Name("target/bag_find_by_id/subject");
BENCHMARK(BM_FindInPlainIds)->Name("target/bag_find_by_id/anchor");

// The gain count of an answer of kGainItems records against the bag.
void BM_GetItemIdxForPacage(benchmark::State& st) {
  Bag& b = TheBag();
  for (auto _ : st) benchmark::DoNotOptimize(b.bag.GetItemIdxForPacage(b.gains));
}
// The bound: the same count over plain (index, stack) pairs, the first pair of an index in
// the bag found by a linear scan as the container does.
void BM_GainCountPlain(benchmark::State& st) {
  Bag& b = TheBag();
  std::vector<std::pair<int32_t, int32_t>> bag, gains;
  for (const ItemPtr& i : b.bag.lstItem) bag.emplace_back(i->src.idx(), i->src.stack());
  for (const ItemPtr& i : b.gains.lstItem) gains.emplace_back(i->src.idx(), i->src.stack());
  for (auto _ : st) {
    std::vector<ItemIdxNumPair> out;
    for (auto [idx, n] : gains) {
      auto f = std::find_if(bag.begin(), bag.end(), [idx = idx](const auto& p) { return p.first == idx; });
      const int64_t d = int64_t(n) - (f == bag.end() ? 0 : f->second);
      if (d >= 0) out.emplace_back(idx, int32_t(d));
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_GetItemIdxForPacage)->Name("target/bag_gain_count/subject");
BENCHMARK(BM_GainCountPlain)->Name("target/bag_gain_count/anchor");

// ---- item rows ----

// The four full scans of the item rows, one call each.
void BM_GetItemsOfScans(benchmark::State& st) {
  Setup();
  ServerConfigMgr::SetConfigFromBuffer(220, Of(220).raw);
  const ItemProMgr& m = ItemProMgr::Instance();
  for (auto _ : st) {
    benchmark::DoNotOptimize(m.GetItemsOfType(1));
    benchmark::DoNotOptimize(m.GetItemsOfTypeAndSubClass(1, 11));
    benchmark::DoNotOptimize(m.GetItemsOfTypeAndRoleCls(1, 101));
    benchmark::DoNotOptimize(m.GetItemsOfSubClassAndRoleCls(11, 101));
  }
  st.counters["rows"] = double(m.GetAllItemPro().size());
}
// The bound: the same four filters over plain row pointers of the parsed table.
void BM_ScansOverPlainRows(benchmark::State& st) {
  const Config::ItemBase& t = BaseTable();
  std::vector<const Config::ItemBase::Item*> rows;
  for (const auto& r : t.item()) rows.push_back(&r);
  auto filter = [&](auto pred) {
    std::vector<const Config::ItemBase::Item*> out;
    for (const auto* r : rows)
      if (pred(*r)) out.push_back(r);
    return out;
  };
  for (auto _ : st) {
    benchmark::DoNotOptimize(filter([](const auto& r) { return r.type() == 1; }));
    benchmark::DoNotOptimize(filter([](const auto& r) { return r.type() == 1 && r.subclass() == 11; }));
    benchmark::DoNotOptimize(filter([](const auto& r) { return r.type() == 1 && r.cls() == 101; }));
    benchmark::DoNotOptimize(filter([](const auto& r) { return r.subclass() == 11 && r.cls() == 101; }));
  }
}
BENCHMARK(BM_GetItemsOfScans)->Name("target/item_rows_scan/subject")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScansOverPlainRows)->Name("target/item_rows_scan/anchor")->Unit(benchmark::kMicrosecond);

// ---- attribute interpolation ----

// Lookups between and on configured levels, spread over the groups.
void BM_AttrInterpolation(benchmark::State& st) {
  Setup();
  ServerConfigMgr::SetConfigFromBuffer(222, Of(222).raw);
  const EquipItemProMgr& m = EquipItemProMgr::Instance();
  int g = 0, lvl = 5;
  for (auto _ : st) {
    benchmark::DoNotOptimize(m.GetItemAttr(1 + g, lvl));
    g = (g + 7) % kAttrGroups;
    lvl = lvl + 3 > kAttrLevels * 5 ? 5 : lvl + 3;
  }
}
// The bound: what every lookup does at the least, on the same groups in the same order:
// find the group and copy one of its rows.
void BM_AttrFindAndClone(benchmark::State& st) {
  std::map<int32_t, const Config::ItemAttr::Item*> first;
  for (const auto& r : AttrTable().item()) first.try_emplace(r.idx(), &r);
  int g = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(PlayerItemUtils::ItemAttrClone(first.find(1 + g)->second));
    g = (g + 7) % kAttrGroups;
  }
}
BENCHMARK(BM_AttrInterpolation)->Name("target/item_attr_lerp/subject");
BENCHMARK(BM_AttrFindAndClone)->Name("target/item_attr_lerp/anchor");

}  // namespace
