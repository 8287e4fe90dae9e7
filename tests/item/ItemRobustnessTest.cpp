// Damaged input from the server: every item table and every item answer, mutated under a
// fixed seed, is parsed and applied; nothing crashes, a table that does not parse leaves its
// holder as it was, and the bag keeps unique ids and no empty stacks. The texts of the skill
// rows and the weapon's random attributes are read whatever they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <tuple>

#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/ItemBattleTrigger.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemDress.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Cfg/ItemGroupEx.pb.h"
#include "Cfg/ItemRandAttr.pb.h"
#include "Cfg/ItemWeaponEf.pb.h"
#include "Cfg/WeaponFuse.pb.h"
#include "ItemTestSupport.h"
#include "core/def/RecordParser.h"
#include "data/ServerConfigMgr.h"
#include "item/EquipDressProMgr.h"
#include "item/EquipItemProMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "item/WeaponItem.h"
#include "support/Mutate.h"

namespace {

using namespace itemtest;

using testsupport::Mutate;

// Builds well-formed tables and server records in code, serializes them, damages the bytes with
// Mutate and hands the result to the same parse, query and apply calls the item code offers.
// BaseTable supplies the five item rows that most of these tests resolve indices against; its helm
// and ring name group 6, the group the upgrade rows below use. The table holders are shared by the
// whole process, so the tests load the tables they depend on before they query or build items.
// Tests that need a main role lend their own locals through the PlayerItemUtils hooks and clear
// those hooks at the end.
Config::ItemBase BaseTable() {
  Config::ItemBase t;
  BaseRow(t, 1, "Potion", 3, 0, 99);
  BaseRow(t, 2, "Helm", 1, 11, 1, 5, 6);
  BaseRow(t, 3, "Badge", 1, 37, 1);
  BaseRow(t, 4, "Ring", 1, 21, 1, 0, 6);
  BaseRow(t, 501001, "Gold", 5, 0);
  return t;
}

// The answers are dropped on purpose: a mutated table may have lost or changed any row, so no
// particular result can be expected, and the calls only have to return.
TEST(ItemRobustness, MutatedTablesAreParsedOrRefused) {
  RegisterItemConfHolders();
  Config::ItemAttr attr;
  // The third argument alternates, so l = 1, 4, 7, 10 gives 0, 5, 0, 5 and both kinds of row stay
  // interleaved in group 5.
  for (int l = 1; l < 30; l += 3) AttrRow(attr, 5, l % 2 ? 0 : 5, l, l * 11);
  Config::ItemBattleTrigger trig;
  for (int i = 0; i < 6; ++i) {
    auto* r = trig.add_item();
    r->set_idx(2);
    r->set_lvl(i * 5);
    r->set_proc_1("f");
  }
  Config::ItemGroupEx ex;
  for (int i = 0; i < 6; ++i) {
    auto* r = ex.add_item();
    r->set_evt(1);
    r->set_arg_a(i % 2);
    r->set_arg_b(i * 3);
    r->set_item_idx(i);
  }
  const std::pair<int, std::string> tables[] = {
      {220, BaseTable().SerializeAsString()}, {222, attr.SerializeAsString()}, {232, trig.SerializeAsString()},
      {916, ex.SerializeAsString()},
  };
  std::mt19937 rng(15);
  // The valid table is not put back after its round. While 222 is mutated, table 220 still holds
  // the last mutation that parsed, so the temporary items further down are created from damaged
  // base rows too.
  for (const auto& [type, valid] : tables) {
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(type, valid));
    for (int i = 0; i < 400; ++i) {
      // Every mutation starts from the valid bytes, so damage does not pile up from one round to
      // the next.
      const std::string bad = Mutate(valid, rng);
      if (!ServerConfigMgr::SetConfigFromBuffer(type, bad)) continue;
      // Whatever parsed is queried without harm.
      for (int lvl = -1; lvl < 40; lvl += 7) {
        // The levels asked are -1, 6, 13, 20, 27 and 34: below the first row, between rows, and
        // past the last trigger row at 25.
        EquipItemProMgr::Instance().GetItemAttr(5, lvl);
        EquipItemProMgr::Instance().GetItemOtherAttr(5, lvl);
        ItemBattleTriggerConf::Instance().GetConfByItemAndLevel(2, lvl);
        // With lvl 6 this asks (1, 0, 6), which is the valid row i = 2. With lvl -1 the remainder
        // is -1 as well, a value no valid row carries.
        ItemGroupExConf::Instance().GetAGroupConf(1, lvl % 2, lvl);
        ItemGroupExConf::Instance().GetConfGroupForRankReward(1, 0, lvl);
        ItemGroupExConf::Instance().GetprogressList(1, 1);
      }
      for (int idx : {1, 2, 3, 4, 501001}) Item::CreateTempItem(idx, 1);
    }
  }
}

// The random-attribute, weapon-effect and fuse tables, mutated: whatever parses answers every
// lookup, each group holding only rows of its own key.
TEST(ItemRobustness, MutatedGrowthTablesAnswerTheirLookups) {
  RegisterItemConfHolders();
  Config::ItemRandAttr rand;
  Config::ItemWeaponEf ef;
  Config::WeaponFuse fuse;
  for (int i = 0; i < 8; ++i) {
    // A row's key is field, level and idx. Field cycles by two and idx by three, so the eight rows
    // fill all six pairs and two groups get two rows: i = 0 and 6 share (11, 40, 0), i = 1 and 7
    // share (12, 40, 1).
    auto* r = rand.add_item();
    r->set_id(i);
    r->set_field(11 + i % 2);
    r->set_lvl(40);
    r->set_idx(i % 3);
    r->set_type(i % 2);
    r->set_attr(5);
    r->set_rank(i);
    auto* e = ef.add_item();
    // Item 900001 gets levels 0, 6, 12 and 18, item 900002 gets 3, 9, 15 and 21.
    e->set_idx(900001 + i % 2);
    e->set_lvl(i * 3);
    e->set_efdesc("d");
    auto* f = fuse.add_item();
    f->set_lvl(i);
    f->set_rate(i * 1000);
  }
  const std::pair<int, std::string> tables[] = {
      {217, rand.SerializeAsString()}, {233, ef.SerializeAsString()}, {910, fuse.SerializeAsString()}};
  EquipItemProMgr& m = EquipItemProMgr::Instance();
  std::mt19937 rng(217);
  for (const auto& [type, valid] : tables) {
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(type, valid));
    for (int i = 0; i < 400; ++i) {
      if (!ServerConfigMgr::SetConfigFromBuffer(type, Mutate(valid, rng))) continue;
      // Field -1 and rank 4096 occur in no valid row, so they ask for absent groups. The loop's
      // rank is matched against the row's idx, not against its own rank column.
      for (int field : {11, 12, -1})
        for (int rank : {0, 1, 2, 4096})
          if (const auto* g = m.GetRandAttr(field, 40, rank)) {
            for (const auto* row : g->lstRandAttr) {
              ASSERT_EQ(std::tuple(row->field(), row->lvl(), row->idx()), std::tuple(field, 40, rank));
            }
            EquipItemProMgr::FilterRandAttrByTypeAttrRank(g, 1, 5, rank);
          }
      for (int lvl = -1; lvl < 30; lvl += 4) {
        // The row found may not lie above the level asked: at level 7 the valid table can give
        // only the rows at 0 or 6. At -1 only a row damaged to a negative level would qualify.
        if (const auto* row = m.GetWeaponEf(900001, lvl)) {
          EXPECT_EQ(row->idx(), 900001);
          EXPECT_LE(row->lvl(), lvl);
        }
        m.GetWeaponItem(900002);
        // Levels run to 27 while the valid rows end at 7, so a level without a row must still give
        // a finite number.
        const float rate = m.GetWeaponRecycleRateByLevel(lvl);
        EXPECT_TRUE(std::isfinite(rate));
      }
    }
  }
}

TEST(ItemRobustness, MutatedAnswersKeepTheContainersSound) {
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(220, BaseTable().SerializeAsString()));
  ItemPackage bag;
  EquipmentList worn;
  Def::Role role;
  PlayerItemUtils::fnMainRoleInfo = [&]() -> const Def::Role* { return &role; };
  PlayerItemUtils::fnMainRoleEquipList = [&]() -> EquipmentList* { return &worn; };
  Msg::OperItems::Res oper;
  oper.set_oper(200201);
  for (int i = 0; i < 6; ++i) {
    // The ids repeat: id 0 comes first as item 1 with stack 0 and then as 501001 with stack 1, id
    // 1 comes twice as item 2 with stacks 1 and 2. Row i = 2 alone has a field, so the valid
    // answer already mixes removal, update and worn routing.
    auto* r = oper.add_item();
    r->set_id(i % 4);
    r->set_idx(i % 5 == 4 ? 501001 : 1 + i % 4);
    r->set_stack(i % 3);
    r->set_field(i == 2 ? 11 : 0);
  }
  Msg::GetItems::Res get;
  get.mutable_item()->CopyFrom(oper.item());
  const std::string validOper = oper.SerializeAsString(), validGet = get.SerializeAsString();
  std::mt19937 rng(16);
  // The containers are not emptied between rounds, so an answer meets whatever the earlier ones
  // left, and the rules are checked after every round rather than once at the end.
  for (int i = 0; i < 600; ++i) {
    Msg::OperItems::Res o;
    if (RecordParser::ParseFrom(o, Mutate(validOper, rng))) PlayerItemUtils::ApplyOperItems(o);
    Msg::GetItems::Res g;
    if (RecordParser::ParseFrom(g, Mutate(validGet, rng))) PlayerItemUtils::ApplyGetItems(g);
    std::set<int64_t> ids;
    for (const ItemPtr& it : bag.lstItem) {
      EXPECT_TRUE(ids.insert(it->src.id()).second);
      EXPECT_GT(it->src.stack(), 0);
      // Field 0 means the bag and any other field the worn list. Together with the lookup below
      // this proves that an id moved by an answer has left its old container.
      EXPECT_EQ(it->src.field(), 0);
      EXPECT_NE(it->pro, nullptr);
    }
    for (const ItemPtr& it : worn.lstItem) {
      EXPECT_NE(it->src.field(), 0);
      EXPECT_EQ(bag.FindByID(it->src.id()), nullptr);
    }
  }
  // The hooks capture role and worn by reference; left set, they would point at destroyed locals
  // once this test returns.
  PlayerItemUtils::fnMainRoleInfo = nullptr;
  PlayerItemUtils::fnMainRoleEquipList = nullptr;
}

TEST(ItemRobustness, MutatedSkillTextsAndWeaponRecordsAreRead) {
  std::mt19937 rng(17);
  // An empty text counts as one piece, so "" gives 1 and "2,3" gives 2. With the valid texts below
  // the skill therefore has three chains.
  auto pieces = [](const std::string& t, char sep) { return size_t(std::count(t.begin(), t.end(), sep)) + 1; };
  for (int i = 0; i < 500; ++i) {
    auto attr = std::make_shared<Config::AbilityAttr::Item>();
    attr->set_ustatehit(Mutate("101,2,0.5,1;102,3,1,0.5", rng));
    auto detail = std::make_shared<Config::AbilityDetail::Item>();
    detail->set_mute_groups(Mutate("2,3", rng));
    detail->set_mute_groups2(Mutate("4", rng));
    SkillItem sk(Def::Item{}, nullptr);
    sk.skattr = attr;
    sk.skdetail = detail;
    sk.RefreshMuteSkillChainList();
    // One chain per piece of each group text, whatever the pieces read.
    EXPECT_EQ(sk.arMute.size(), pieces(detail->mute_groups(), ',') + pieces(detail->mute_groups2(), ','));
    // An entry reads when it has four parts or more; past the last entry there is none.
    std::vector<std::string> entries(1);
    for (char ch : attr->ustatehit()) {
      if (ch == ';') entries.emplace_back();
      else entries.back().push_back(ch);
    }
    // The loop runs one index past the last entry. In the valid text 0 and 1 read and 2 does not;
    // if the first entry loses a comma it has three parts, so 0 stops reading while 1 still does.
    for (size_t e = 0; e <= entries.size(); ++e) {
      const bool reads = e < entries.size() && !entries[e].empty() && pieces(entries[e], ',') >= 4;
      EXPECT_EQ(sk.GetHitUstate(int32_t(e)).has_value(), reads) << attr->ustatehit();
    }
  }

  Config::ItemBase base;
  BaseRow(base, 7, "Blade", 1, 1, 1, 3);
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString()));
  Config::ItemAttr rows;
  AttrRow(rows, 3, 1, 1, 2500);
  AttrRow(rows, 3, 2, 1, 40);
  AttrRow(rows, 3, 2, 9, 400);
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(222, rows.SerializeAsString()));
  Def::Item weapon;
  weapon.set_id(1);
  weapon.set_idx(7);
  weapon.set_stack(1);
  auto* rnd = weapon.mutable_rnd_attr();
  rnd->mutable_base_attr()->set_val(1000);
  rnd->mutable_base_attr()->set_lvl(1);
  rnd->mutable_other_attr()->set_lvl(2);
  // The levels lie on, between and beyond the 1 and 9 of the two rows above, so exact, in-between
  // and past-the-end lookups are all covered.
  for (int l : {1, 5, 12}) {
    auto* e = rnd->add_item();
    e->set_type(2);
    e->set_lvl(l);
  }
  const std::string valid = weapon.SerializeAsString();
  for (int i = 0; i < 500; ++i) {
    Def::Item r;
    if (!RecordParser::ParseFrom(r, Mutate(valid, rng))) continue;
    auto w = std::dynamic_pointer_cast<WeaponItem>(Item::ParsePB(r));
    if (!w) continue;
    const WeaponItem::WeaponAttr wa = w->GetWeaponAttr();
    // An entry whose type or level matches no row must still produce its element, so the size
    // follows the record alone: three for the undamaged weapon.
    EXPECT_EQ(int(wa.lstExAttr.size()), r.rnd_attr().item_size());
    EXPECT_NE(w->GetItemAttr(), nullptr);
  }
}

}  // namespace

// The upgrade, combine, costume and skill growth tables, mutated: whatever parses is asked
// by the upgrade, combine and skill rules, whose answers stay within what the rows can give
// (no arithmetic on the server's values overflows under the sanitizers).
TEST(ItemRobustness, MutatedUpgradeCombineAndSkillTablesKeepTheRulesBounded) {
  RegisterItemConfHolders();
  // The base rows have to be loaded before ParsePB below, because the records carry only an index
  // and the helm must come out as an EquipItem.
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(220, BaseTable().SerializeAsString()));
  Config::ItemUpgrade up;
  for (int l = 1; l <= 8; ++l) {
    auto* r = up.add_item();
    r->set_idx(6);
    r->set_lvl(l);
    r->set_role_lvl(l);
    r->set_promoted(l == 5);
    r->set_cost_a(1);
    // Row l costs 2 * l potions. The helm starts at level 2 and the bag holds nine, enough for row
    // 2's four but not for row 3's six on top.
    r->set_num_a(l * 2);
    r->set_cost_b(501001);
    r->set_num_b(100);
  }
  Config::ItemCombine combine;
  // All four rows make item 2, with gold from 0 to 3000 against the 1500 in the bag, so the valid
  // table has both payable and unpayable rules.
  for (int i = 0; i < 4; ++i) {
    auto* r = combine.add_item();
    r->set_idx(2);
    r->set_cost_a(1);
    r->set_num_a(3 + i);
    r->set_cost_d(4);
    r->set_num_d(1);
    r->set_gold(i * 1000);
  }
  Config::ItemDress dress;
  for (int i = 0; i < 4; ++i) dress.add_item()->set_idx(1 + i);
  Config::AbilityUpgrade upg;
  auto* u = upg.add_item();
  u->set_idx(1);
  u->set_role_lvl(3);
  u->set_init_lvl(10);
  u->set_inc_lvl(5);
  u->set_cost_id(7);
  Config::AbilityCost cost;
  auto* c = cost.add_item();
  c->set_idx(7);
  c->set_lvl(2);
  c->set_item_num(3);

  ItemPackage bag;
  EquipmentList worn;
  Def::Role role;
  // Level 40 exceeds every role level in the valid tables, so the level blocks a step only after a
  // mutation raises it.
  role.set_lvl(40);
  PlayerItemUtils::fnMainRoleInfo = [&]() -> const Def::Role* { return &role; };
  PlayerItemUtils::fnMainRoleEquipList = [&]() -> EquipmentList* { return &worn; };
  // The skill tables as the wiring hands them: parsed copies that share their rows.
  auto skillUpg = std::make_shared<Config::AbilityUpgrade>(upg);
  auto skillCost = std::make_shared<Config::AbilityCost>(cost);
  auto& h = PlayerItemUtils::hooks;
  // The returned pointer shares ownership of the whole table while pointing at one row. The table
  // is captured by reference, so later parses into it show up here without setting the hook again.
  h.fnGetAbilityUpgrade = [&](int32_t idx) -> PlayerItemUtils::UpgradeRow {
    for (const auto& r : skillUpg->item())
      if (r.idx() == idx) return {skillUpg, &r};
    return nullptr;
  };
  h.fnGetAbilityUpgradeCost = [&](int32_t id, int32_t lvl) -> PlayerItemUtils::CostRow {
    for (const auto& r : skillCost->item())
      if (r.idx() == id && r.lvl() == lvl) return {skillCost, &r};
    return nullptr;
  };
  for (const Def::Item& r : {[] {
         Def::Item i;
         i.set_id(10);
         i.set_idx(2);
         i.set_field(11);
         i.set_lvl(2);
         i.set_stack(1);
         return i;
       }()})
    worn.AddUpdateItem(Item::ParsePB(r), false);
  for (auto [id, idx, n] : {std::tuple{20, 1, 9}, {21, 501001, 1500}, {22, 4, 1}}) {
    Def::Item r;
    r.set_id(id);
    r.set_idx(idx);
    r.set_stack(n);
    bag.AddUpdateItem(Item::ParsePB(r), false, 0);
  }
  auto helm = std::dynamic_pointer_cast<EquipItem>(worn.FindByID(10));
  ASSERT_NE(helm, nullptr);

  std::mt19937 rng(227);
  const std::pair<int, std::string> tables[] = {{227, up.SerializeAsString()},
                                               {221, combine.SerializeAsString()},
                                               {229, dress.SerializeAsString()},
                                               {106, upg.SerializeAsString()},
                                               {107, cost.SerializeAsString()}};
  for (const auto& [type, valid] : tables) {
    for (int i = 0; i < 400; ++i) {
      const std::string bad = Mutate(valid, rng);
      if (type == 106 || type == 107) {
        // Skill tables belong to the skill holder: parsed as it parses them.
        if (type == 106 && !RecordParser::ParseFrom(*skillUpg, bad)) continue;
        if (type == 107 && !RecordParser::ParseFrom(*skillCost, bad)) continue;
      } else if (!ServerConfigMgr::SetConfigFromBuffer(type, bad)) {
        continue;
      }
      std::string reason;
      const auto* group = EquipItemProMgr::Instance().GetUpgradeConfList(6);
      const int32_t steps = PlayerItemUtils::GetCanStrengthTimes(helm.get(), reason);
      EXPECT_GE(steps, 0);
      // The group's top row has no step after it, so eight rows allow at most seven steps. The max
      // keeps an empty group at 0 instead of -1, and a missing group allows none.
      EXPECT_LE(steps, group ? std::max<int32_t>(0, int32_t(group->size()) - 1) : 0);
      PlayerItemUtils::EquipCanStrengthen(helm.get());
      PlayerItemUtils::EquipCanPromote(helm.get(), false);
      if (const auto* row = EquipItemProMgr::Instance().GetUpgradeConfByItem(*helm))
        PlayerItemUtils::EquipItemGetUprankLevel(helm.get(), row);
      if (const auto* rule = ItemCombineConfMgr::Instance().GetConfByDestItem(2)) {
        // No valid row costs item -1, so a refusal that names nothing shows up as a failure below.
        int32_t missing = -1;
        if (!PlayerItemUtils::CheckCombineRule(rule, missing)) {
          EXPECT_TRUE(missing == rule->cost_a() || missing == rule->cost_b() || missing == rule->cost_c() ||
                      missing == rule->cost_d() || missing == 501001)
              << missing;
        }
      }
      // A costume row whose index was damaged into one without an item row must be left out of the
      // class list.
      for (const auto& row : EquipDressProMgr::Instance().GetListByClass(0))
        EXPECT_NE(ItemProMgr::Instance().Find(row->idx()), nullptr);
      // Only level 2 has a valid cost row. At 1 << 30 the table's five role levels per step make
      // 5368709120, beyond 32 bits, so the level arithmetic has to cope with it.
      for (int lvl : {-1, 0, 2, 1 << 30}) {
        const SkillUpgradeStatus st = PlayerItemUtils::SkillGetUpgradeStatus(1, lvl);
        if (st.upconf) {
          EXPECT_EQ(st.upconf->idx(), 1);
        }
      }
    }
    // The valid table again, for the next table's round.
    if (type == 106) RecordParser::ParseFrom(*skillUpg, valid);
    else if (type == 107) RecordParser::ParseFrom(*skillCost, valid);
    else ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(type, valid));
  }
  // h refers to the shared hooks, so this clears the lambdas that captured the local skill tables.
  h = {};
  PlayerItemUtils::fnMainRoleInfo = nullptr;
  PlayerItemUtils::fnMainRoleEquipList = nullptr;
}
