// The jewelry, gem and artifact dots the town hub polls, on a bag of 2,000 items (jewelry
// pieces, gems, runes, artifacts, stones): whether any jewelry can be worn or washed, whether
// any gem-bearing piece has a socket to open, fill or better, and the artifact dot's chain.
// Beside one pass over the bag's (index, stack) pairs.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Cfg/ArtifactBase.pb.h"
#include "Cfg/GemEmbed.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "data/ServerConfigMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/Debug.h"
#include "../support/ItemBench.h"

namespace {

constexpr int kJewels = 600, kGems = 60, kArtifacts = 12, kRunes = 30;

// The five kinds start 10,000 apart, far more than any count here, so their indexes never overlap.
int32_t JewelIdx(int i) { return 710000 + i; }
int32_t GemIdx(int i) { return 720000 + i; }
int32_t ArtIdx(int i) { return 730000 + i; }
int32_t RuneIdx(int i) { return 740000 + i; }
// Wraps at 20, so any bag position can be passed and still names one of the 20 stones in the
// table.
int32_t StoneIdx(int i) { return 750000 + i % 20; }

void Tables() {
  // The static's initialiser runs once, however often Tables is called.
  static const bool once = [] {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    // The holders are registered before the first table is handed over.
    RegisterItemConfHolders();
    Config::ItemBase base;
    auto add = [&base](int32_t idx, int type, int scl, int rank, int stack) {
      auto* r = base.add_item();
      r->set_idx(idx);
      r->set_type(type);
      r->set_subclass(scl);
      r->set_rank(rank);
      r->set_level(1 + rank);
      r->set_max_stack(stack);
    };
    // Subclasses cycle through 21 to 26 and ranks through 1 to 5. Both cycles start together only
    // every 30 pieces, so every subclass occurs at every rank.
    for (int i = 0; i < kJewels; ++i) add(JewelIdx(i), 1, 21 + i % 6, 1 + i % 5, 1);
    // Six gems share a rank, one for each subclass from 40 to 45: gem 13 has subclass 41 and rank
    // 3.
    for (int i = 0; i < kGems; ++i) add(GemIdx(i), 1, 40 + i % 6, 1 + i / 6, 99);
    for (int i = 0; i < kArtifacts; ++i) add(ArtIdx(i), 1, 31, 1, 1);
    for (int i = 0; i < kRunes; ++i) add(RuneIdx(i), 1, 32, 1, 1);
    for (int i = 0; i < 20; ++i) add(StoneIdx(i), 2, 200, 1, 999);
    ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString());
    // Sockets above 3 must be opened; runes of slots 1, 3 and 5 at every level.
    Config::GemEmbed sockets;
    for (int32_t f : ItemDef::arGemEquipFields)
      for (int s = 1; s <= ItemDef::nEquipGemsNumber; ++s) {
        const int32_t field = 1000 + f * 10 + s;
        auto* r = sockets.add_item();
        // The type falls in 40 to 45, the same range as the gems' subclasses.
        r->set_field(field), r->set_type(40 + field % 6), r->set_lvl(30), r->set_cost(s > 3 ? 1 : 0);
      }
    ServerConfigMgr::SetConfigFromBuffer(111, sockets.SerializeAsString());
    Config::ArtifactBase levels;
    for (int a = 0; a < kArtifacts; ++a)
      for (int lvl = 0; lvl <= 2; ++lvl) {
        auto* r = levels.add_item();
        r->set_idx(ArtIdx(a)), r->set_lvl(lvl);
        // Artifact a names three runes in a row: artifact 2 takes runes 6, 7 and 8 for slots 1, 3
        // and 5, the same at each of its levels.
        r->set_runes_idx_1(RuneIdx(a * 3)), r->set_runes_idx_3(RuneIdx(a * 3 + 1)), r->set_runes_idx_5(RuneIdx(a * 3 + 2));
      }
    ServerConfigMgr::SetConfigFromBuffer(905, levels.SerializeAsString());
    return true;
  }();
  (void)once;
}

// The main role: level 60, worn jewelry, a gem in every second socket, eight artifacts with
// some runes set, and the bag.
struct Role {
  // The lambdas set in Hook hold the address of this object, so it must stay in place for as long
  // as they may be called.
  ItemPackage bag;
  EquipmentList worn;
  Def::Role info;
  std::vector<PlayerItemUtils::SkillPtr> skills;
  std::vector<std::pair<int32_t, int32_t>> plain;

  Role() {
    // The tables come first, so that the item rows are loaded before any item is made from them.
    Tables();
    info.set_lvl(60);
    int64_t id = 1;
    // Adding 12, a multiple of 6, leaves the subclass cycle unchanged, so each piece's subclass
    // equals its field: field 21 wears piece 12 of subclass 21, and field 26 wears piece 17 of
    // subclass 26.
    for (int f = 21; f <= 26; ++f) worn.AddUpdateItem(Make(id++, JewelIdx(f - 21 + 6 * 2), f, 1), false);
    for (int32_t f : ItemDef::arGemEquipFields)
      for (int s = 1; s <= ItemDef::nEquipGemsNumber; s += 2)
        worn.AddUpdateItem(Make(id++, GemIdx((f + s) % kGems), PlayerItemUtils::GetGemEqipFiled(f, s), 1), false);
    for (int a = 0; a < 8; ++a) {
      // Each artifact has a block of ten fields: artifact 2 is at 2020, with its runes at 2021 and
      // 2024.
      worn.AddUpdateItem(Make(id++, ArtIdx(a), 2000 + 10 * a, 1), false);
      for (int k = 1; k <= 6; k += 3) worn.AddUpdateItem(Make(id++, RuneIdx(a * 3 + k % 3), 2000 + 10 * a + k, 1), false);
    }
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
      // One draw in ten parts: 0 to 5 gives jewelry, 6 and 7 a gem, 8 a rune and 9 a stone, so
      // about 60, 20, 10 and 10 percent of the bag. The fixed seed repeats the same bag on every
      // run.
      const int kind = int(rng() % 10);
      const int32_t idx = kind < 6   ? JewelIdx(int(rng() % kJewels))
                          : kind < 8 ? GemIdx(int(rng() % kGems))
                          : kind < 9 ? RuneIdx(int(rng() % kRunes))
                                     : StoneIdx(i);
      // Ids start at 100000, well clear of the worn items' ids, which count up from 1.
      bag.AddUpdateItem(Make(100000 + i, idx, 0, 1, kind == 9 ? 50 : 1), false, 0);
    }
    // Copied once the bag is full, so the anchor walks the same entries in the same order.
    for (const ItemPtr& i : bag.lstItem) plain.emplace_back(i->src.idx(), i->src.stack());
    Hook();
  }
  static ItemPtr Make(int64_t id, int32_t idx, int32_t field, int32_t lvl, int32_t stack = 1) {
    return benchsupport::MakeItem(id, idx, field, lvl, stack);
  }
  void Hook() {
    PlayerItemUtils::fnMainRoleInfo = [this]() -> const Def::Role* { return &info; };
    PlayerItemUtils::fnMainRoleEquipList = [this]() { return &worn; };
    auto& h = PlayerItemUtils::hooks;
    h.fnMainRoleSkills = [this]() { return &skills; };
    // Even counter types answer 1 and odd ones answer nothing, so callers meet both a present and
    // an absent counter.
    h.fnMainRoleCounter = [](int32_t type) -> std::optional<int32_t> {
      return type % 2 == 0 ? std::optional<int32_t>(1) : std::nullopt;
    };
  }
};

// Built on first use and never copied or moved, which keeps the addresses held by the hooks valid
// for both benchmarks.
Role& TheRole() {
  static Role r;
  return r;
}

void BM_CollectDots(benchmark::State& st) {
  Role& r = TheRole();
  for (auto _ : st) {
    int lit = PlayerItemUtils::HaveJewerlyCanEquipOrWash();
    // The sum asks every field, even after one has already answered yes.
    for (int32_t f : ItemDef::arGemEquipFields) lit += PlayerItemUtils::EquipGemCanOper(f);
    // This chain stops at the first yes and adds at most 1. How many of the six checks are timed
    // therefore depends on the role's data, and changing the worn items or the bag can shift the
    // figure.
    lit += PlayerItemUtils::CanEquipArtifactSkill() || PlayerItemUtils::CanUnlockArtifact() ||
           PlayerItemUtils::CanAllArtifactLevelUp() || PlayerItemUtils::HaveAndCanEquipRunesFromAllArtifact() ||
           PlayerItemUtils::HaveAndCanCombineRunesFromAllArtifact() || PlayerItemUtils::CheckAllArtifactCanPromote();
    benchmark::DoNotOptimize(lit);
  }
  st.counters["bag"] = double(r.bag.Count());
}
void BM_BagPass(benchmark::State& st) {
  Role& r = TheRole();
  for (auto _ : st) {
    int64_t sum = 0;
    // Both numbers of each pair go into the sum, so neither read can be dropped.
    for (auto [idx, n] : r.plain) sum += idx ^ n;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CollectDots)->Name("target/collect_dots_2000/subject");
BENCHMARK(BM_BagPass)->Name("target/collect_dots_2000/anchor");

}  // namespace
