// The item rules the town hub polls for its notification dots, on bags of 500 and 2,000
// items: the equipment dot (strengthen or promote, quality and star rises of each worn body
// piece, the fight badge's strengthen), the better-piece check over the bag, and the skill
// dot (a chain skill for a free slot, skills ready to learn, to rise a star, to rise a level).
// Each is beside one pass over the bag's (index, stack) pairs; the bag's lookups by id and by
// index on the large bag are beside the same lookups over plain arrays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "Cfg/AbilityChip.pb.h"
#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "data/ServerConfigMgr.h"
#include "item/EquipItemProMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "platform/engine/Debug.h"
#include "../support/ItemBench.h"
#include "../support/SizedFixture.h"

namespace {

constexpr int kKinds = 3000;  // item rows: equipment of five body subclasses, stones, skills
constexpr int kUpGroups = 50, kUpLevels = 40;
constexpr int kSkills = 60;

int32_t Idx(int i) { return 700000 + i; }
int32_t StoneIdx(int i) { return 800000 + i % 20; }
int32_t SkillIdx(int i) { return 900000 + i; }

void Tables() {
  static const bool once = [] {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    RegisterItemConfHolders();
    Config::ItemBase base;
    for (int i = 0; i < kKinds; ++i) {
      auto* r = base.add_item();
      r->set_idx(Idx(i));
      r->set_type(1);
      r->set_subclass(11 + i % 5);
      r->set_rank(1 + i % 6);
      r->set_max_stack(1);
      r->set_up_idx(1 + i % kUpGroups);
    }
    for (int i = 0; i < 20; ++i) {
      auto* r = base.add_item();
      r->set_idx(StoneIdx(i));
      r->set_type(2);
      r->set_subclass(200);
      r->set_max_stack(999);
    }
    for (int i = 0; i < kSkills; ++i) {
      auto* r = base.add_item();
      r->set_idx(SkillIdx(i));
      r->set_type(6);
      r->set_subclass(131 + i % 3);
    }
    ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString());
    Config::ItemUpgrade up;
    for (int g = 1; g <= kUpGroups; ++g)
      for (int l = 1; l <= kUpLevels; ++l) {
        auto* r = up.add_item();
        r->set_idx(g);
        r->set_lvl(l);
        r->set_role_lvl(l);
        r->set_promoted(l % 10 == 0);
        r->set_cost_a(StoneIdx(g));
        r->set_num_a(l);
        r->set_cost_b(StoneIdx(g + 1));
        r->set_num_b(1);
        r->set_cost_c(StoneIdx(g + 2));
        r->set_num_c(2);
      }
    for (int32_t group : {110000, 240000})
      for (int l = 0; l <= 10; ++l) {
        auto* r = up.add_item();
        r->set_idx(group);
        r->set_lvl(l);
        r->set_cost_a(StoneIdx(l));
        r->set_num_a(5);
      }
    ServerConfigMgr::SetConfigFromBuffer(227, up.SerializeAsString());
    return true;
  }();
  (void)once;
}

// The main role as the hub sees it: a level, five worn body pieces and a badge, a skill list
// with chains half full, and a bag of n items (pieces, then stones).
struct Role {
  ItemPackage bag;
  EquipmentList worn;
  Def::Role info;
  std::vector<PlayerItemUtils::SkillPtr> skills;
  std::shared_ptr<Config::AbilityUpgrade> upg = std::make_shared<Config::AbilityUpgrade>();
  std::shared_ptr<Config::AbilityCost> cost = std::make_shared<Config::AbilityCost>();
  std::shared_ptr<Config::AbilityChip> chip = std::make_shared<Config::AbilityChip>();
  std::vector<std::pair<int32_t, int32_t>> plain;

  int n;
  explicit Role(int n_) : n(n_) {
    Tables();
    info.set_lvl(35);
    std::mt19937 rng(5);
    for (int f = 11; f <= 15; ++f) worn.AddUpdateItem(Make(f, Idx(f - 11 + 5 * 7), f, 3 + f), false);
    for (int i = 0; i < n; ++i) {
      const bool stone = i % 10 == 0;
      bag.AddUpdateItem(Make(1000 + i, stone ? StoneIdx(i / 10) : Idx(int(rng() % kKinds)), 0, int(rng() % 30),
                             stone ? 200 : 1),
                        false, 0);
    }
    for (const ItemPtr& i : bag.lstItem) plain.emplace_back(i->src.idx(), i->src.stack());
    for (int i = 0; i < kSkills; ++i) {
      auto* u = upg->add_item();
      u->set_idx(SkillIdx(i));
      u->set_role_lvl(i);
      u->set_init_lvl(1);
      u->set_inc_lvl(2);
      u->set_cost_id(1 + i % 3);
      if (i % 2 == 0) {
        Def::Item r;
        r.set_id(50000 + i);
        r.set_idx(SkillIdx(i));
        r.set_lvl(1 + i % 10);
        r.set_field(i < 6 ? 6311 + i % 5 : 0);
        skills.push_back(std::static_pointer_cast<SkillItem>(Item::ParsePB(r)));
      }
    }
    for (int c = 1; c <= 3; ++c)
      for (int l = 0; l <= 20; ++l) {
        auto* r = cost->add_item();
        r->set_idx(c);
        r->set_lvl(l);
        r->set_item_id(StoneIdx(l));
        r->set_item_num(l * 3);
      }
    for (int s = 0; s < 5; ++s) {
      auto* r = chip->add_item();
      r->set_star(s);
      r->set_cost_num(10 * (s + 1));
    }
    Hook();
  }
  static ItemPtr Make(int64_t id, int32_t idx, int32_t field, int32_t lvl, int32_t stack = 1) {
    return benchsupport::MakeItem(id, idx, field, lvl, stack);
  }
  // The hooks the process wiring sets, over this role.
  void Hook() {
    PlayerItemUtils::fnMainRoleInfo = [this]() -> const Def::Role* { return &info; };
    PlayerItemUtils::fnMainRoleEquipList = [this]() { return &worn; };
    auto& h = PlayerItemUtils::hooks;
    h.fnMainRoleSkills = [this]() { return &skills; };
    h.fnIsFunctionOpen = [](int32_t) { return true; };
    h.fnGetFunctionLimitLevel = [](int32_t) { return 20; };
    h.fnGetCombatForItemAttr = [](int32_t, const Config::ItemAttr::Item*) { return 100; };
    h.fnAbilityUpgTable = [this] { return upg; };
    h.fnGetAbilityUpgrade = [this](int32_t idx) -> PlayerItemUtils::UpgradeRow {
      for (const auto& r : upg->item())
        if (r.idx() == idx) return {upg, &r};
      return nullptr;
    };
    h.fnGetAbilityUpgradeCost = [this](int32_t id, int32_t lvl) -> PlayerItemUtils::CostRow {
      for (const auto& r : cost->item())
        if (r.idx() == id && r.lvl() == lvl) return {cost, &r};
      return nullptr;
    };
    h.fnGetUpStarConf = [this](int32_t star) -> PlayerItemUtils::ChipRow {
      for (const auto& r : chip->item())
        if (r.star() == star) return {chip, &r};
      return nullptr;
    };
  }
};

// One role at a time: the rules read the newest bag.
Role& RoleOf(int n) { return benchsupport::FixtureOfSize<Role>(n); }

// Every dot of the hub once.
void HubDots(benchmark::State& st, int n) {
  Role& r = RoleOf(n);
  for (auto _ : st) {
    int lit = 0;
    for (const ItemPtr& it : r.worn.lstItem) {
      const auto* eq = dynamic_cast<const EquipItem*>(it.get());
      lit += PlayerItemUtils::EquipCanPromote(eq, true) || PlayerItemUtils::EquipCanStrengthen(eq);
      lit += PlayerItemUtils::EquipCanUpQuality(eq);
      lit += PlayerItemUtils::EquipCanUpStar(eq);
    }
    lit += PlayerItemUtils::EquipCanStrengthen(dynamic_cast<const EquipItem*>(r.worn.GetEquipByField(37).get()));
    lit += PlayerItemUtils::CheckAnyEquipRecommanded();
    lit += PlayerItemUtils::HasComboSkillToEquip() != nullptr;
    lit += int(PlayerItemUtils::GetSkillIdxReadyToActivate().size());
    lit += int(PlayerItemUtils::GetSkillsReadyToUpstar().size());
    for (const auto& sk : r.skills)
      if (sk->pro && sk->pro->subclass() >= 131 && sk->pro->subclass() <= 133 && sk->src.field() != 0)
        lit += PlayerItemUtils::SkillCanLvlUp(sk.get());
    benchmark::DoNotOptimize(lit);
  }
  st.counters["bag"] = double(r.bag.Count());
}
// The bound: one pass over the bag's plain (index, stack) pairs.
void BagPass(benchmark::State& st, int n) {
  Role& r = RoleOf(n);
  for (auto _ : st) {
    int64_t sum = 0;
    for (auto [idx, n] : r.plain) sum += idx ^ n;
    benchmark::DoNotOptimize(sum);
  }
}
void BM_HubDots500(benchmark::State& st) { HubDots(st, 500); }
void BM_BagPass500(benchmark::State& st) { BagPass(st, 500); }
void BM_HubDots2000(benchmark::State& st) { HubDots(st, 2000); }
void BM_BagPass2000(benchmark::State& st) { BagPass(st, 2000); }
BENCHMARK(BM_HubDots500)->Name("target/rule_dots_500/subject");
BENCHMARK(BM_BagPass500)->Name("target/rule_dots_500/anchor");
BENCHMARK(BM_HubDots2000)->Name("target/rule_dots_2000/subject");
BENCHMARK(BM_BagPass2000)->Name("target/rule_dots_2000/anchor");

// Every item of the large bag looked up by id, then by index.
void BM_FindByID(benchmark::State& st) {
  Role& r = RoleOf(2000);
  for (auto _ : st)
    for (const ItemPtr& i : r.bag.lstItem) benchmark::DoNotOptimize(r.bag.FindByID(i->src.id()));
}
void BM_FindIdPlain(benchmark::State& st) {
  Role& r = RoleOf(2000);
  std::vector<int64_t> ids;
  for (const ItemPtr& i : r.bag.lstItem) ids.push_back(i->src.id());
  for (auto _ : st)
    for (int64_t id : ids) benchmark::DoNotOptimize(std::find(ids.begin(), ids.end(), id));
}
void BM_FindByIndex(benchmark::State& st) {
  Role& r = RoleOf(2000);
  for (auto _ : st)
    for (const auto& p : r.plain) benchmark::DoNotOptimize(r.bag.FindByIndex(p.first));
}
void BM_FindIndexPlain(benchmark::State& st) {
  Role& r = RoleOf(2000);
  for (auto _ : st)
    for (const auto& p : r.plain)
      benchmark::DoNotOptimize(
          std::find_if(r.plain.begin(), r.plain.end(), [idx = p.first](const auto& q) { return q.first == idx; }));
}
BENCHMARK(BM_FindByID)->Name("target/bag_find_by_id_2000/subject");
BENCHMARK(BM_FindIdPlain)->Name("target/bag_find_by_id_2000/anchor");
BENCHMARK(BM_FindByIndex)->Name("target/bag_find_by_index_2000/subject");
BENCHMARK(BM_FindIndexPlain)->Name("target/bag_find_by_index_2000/anchor");

}  // namespace
