// The item tables as data and the containers' rules, on the holders and containers
// themselves: interpolation, grouping, reward groups and steps, trigger lookups, table
// redelivery, listener lists that change while they are told, and stack rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "Cfg/ItemBattleTrigger.pb.h"
#include "Cfg/ItemExp.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "Cfg/ItemGroupEx.pb.h"
#include "ItemTestSupport.h"
#include "Cfg/CounterVIP.pb.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "item/EquipItem.h"
#include "item/EquipItemProMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemDef.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"

namespace {

using namespace itemtest;

// Builds a table whose rows share one group index and kind 0, from pairs of level and attack.
// Attributes other than attack stay at their zero defaults, which the dodge checks rely on.
std::shared_ptr<Config::ItemAttr> Attr(std::initializer_list<std::pair<int, int>> lvlAtk, int idx = 1) {
  auto t = std::make_shared<Config::ItemAttr>();
  for (auto [l, a] : lvlAtk) AttrRow(*t, idx, 0, l, a);
  return t;
}

// Between two rows the attack moves in proportion to the level, and the change is cut toward zero
// before it is added. Level 4 between (1, 100) and (10, 280) gives 100 + 180 * 3 / 9 = 160. A
// level below the first row or above the last gives null, unless the group has a single row.
TEST(ItemAttrTable, InterpolationByLevel) {
  auto& m = EquipItemProMgr::Instance();
  struct Case {
    std::shared_ptr<Config::ItemAttr> table;
    int lvl;
    std::optional<int> atk;
  };
  auto a = Attr({{1, 100}, {10, 280}, {20, 500}});
  auto b = Attr({{1, 100}, {11, 200}});
  // Falling values show which part is cut: from 100 to 0 over three levels, one level takes off
  // 33.3, cut to 33, so 67 is left. Cutting the result instead would give 66.
  auto falling = Attr({{1, 100}, {4, 0}});
  auto falling2 = Attr({{1, 200}, {4, 100}});
  // A lone row answers for any level asked, here 1 and 1000, and the result still reports level 5.
  auto single = Attr({{5, 70}});
  const Case cases[] = {
      {a, 1, 100},   {a, 4, 160},   {a, 10, 280},  {a, 15, 390},  {a, 0, std::nullopt}, {a, 21, std::nullopt},
      {b, 4, 130},   {b, 5, 140},   {b, 11, 200},  {b, 12, std::nullopt}, {falling, 2, 67}, {falling2, 2, 167},
      {single, 1, 70}, {single, 1000, 70},
  };
  for (const Case& c : cases) {
    // The holder is one shared instance, so each case installs its own table before it asks.
    m.SetEquipAttrConf(c.table);
    auto r = m.GetItemAttr(1, c.lvl);
    // Presence is compared first and ends the test on a mismatch, so the value is read just when
    // both sides have one.
    ASSERT_EQ(r != nullptr, c.atk.has_value()) << c.lvl;
    if (r) {
      EXPECT_EQ(r->atk(), *c.atk) << c.lvl;
      EXPECT_EQ(r->dodge(), 0);
      EXPECT_EQ(r->lvl(), c.table == single ? 5 : c.lvl);  // a copy keeps its own level
    }
  }
}

TEST(ItemAttrTable, WideValuesDoNotOverflow) {
  // Halfway through a span of 100000 levels the product is 2000000000 * 50000, far past 32 bits,
  // so the multiplication has to be done in a wider type to reach 1000000000.
  auto t = Attr({{2, 0}, {100002, 2000000000}});
  EquipItemProMgr::Instance().SetEquipAttrConf(t);
  EXPECT_EQ(EquipItemProMgr::Instance().GetItemAttr(1, 50002)->atk(), 1000000000);
  // The difference of the two ends is 4294967295; half of it, cut, is 2147483647, and added to the
  // lowest value that gives -1. Rounding to the nearest would give 0.
  EXPECT_EQ(EquipItemProMgr::AttrLerp(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0, 2, 1), -1);
  // Two equal levels leave no span to divide by, so the first value is returned as it is.
  EXPECT_EQ(EquipItemProMgr::AttrLerp(5, 9, 3, 3, 4), 5);
}

// Attribute rows from the tables at the ends of the 32-bit range: sums, differences, the
// negation of the lowest value and the star and compare lists stop at the limits.
TEST(ItemAttrTable, SumsAtTheEndsOfTheRangeStopAtTheLimits) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t a, b;
    int32_t sum, diff;
  };
  // Opposite ends cancel to -1 without being limited, while 0 minus the lowest value would be
  // 2147483648 and stops at one less. Turning a subtraction into adding the negated value would
  // fail on that row.
  const Case cases[] = {
      {kMax, kMax, kMax, 0}, {kMin, kMin, kMin, 0},     {0, kMin, kMin, kMax}, {kMax, kMin, -1, kMax},
      {kMin, kMax, -1, kMin}, {kMax, 1, kMax, kMax - 1}, {-5, 7, 2, -12},
  };
  for (const Case& c : cases) {
    Config::ItemAttr::Item a, b;
    a.set_hp(c.a);
    a.set_atk(c.a);
    a.set_damresist(c.a);
    b.set_hp(c.b);
    b.set_atk(c.b);
    b.set_damresist(c.b);
    const auto sum = PlayerItemUtils::ItemAttrAdd(&a, &b);
    const auto diff = PlayerItemUtils::ItemAttrSub(&a, &b);
    EXPECT_EQ(sum->hp(), c.sum) << c.a << "+" << c.b;
    EXPECT_EQ(sum->atk(), c.sum) << c.a << "+" << c.b;
    EXPECT_EQ(sum->damresist(), c.sum) << c.a << "+" << c.b;
    EXPECT_EQ(diff->hp(), c.diff) << c.a << "-" << c.b;
    EXPECT_EQ(diff->damresist(), c.diff) << c.a << "-" << c.b;
    const auto star = PlayerItemUtils::GetStarAndAttrValueList(&a, &b);
    // The reference comes first and the current attributes second, so the entry holds the current
    // value and current minus reference, the same sign as the difference above.
    const auto cmp = PlayerItemUtils::GetAttrListWCompare(&b, &a);
    auto has = [](const auto& list, const auto& want) { return std::find(list.begin(), list.end(), want) != list.end(); };
    // The star list has entries just for attributes the base row itself has, so a base of 0 yields
    // none to look for.
    if (c.a != 0) {
      EXPECT_TRUE(has(star, EquipItemAttrValue(1, c.sum))) << c.a << "+" << c.b;
    }
    // Equal values produce no compare entry.
    if (c.a != c.b) {
      EXPECT_TRUE(has(cmp, EquipItemAttrCompare(1, c.a, c.diff))) << c.a << "-" << c.b;
    }
  }
}

// Rows under one index are kept apart by kind and by star: the star row and the wing row of index
// 1 must not enter its level list, which therefore holds levels 1 and 5 alone.
TEST(ItemAttrTable, GroupsKindsAndStarRows) {
  auto t = std::make_shared<Config::ItemAttr>();
  AttrRow(*t, 1, 0, 1, 10);
  AttrRow(*t, 2, 0, 1, 99);
  AttrRow(*t, 1, 0, 5, 50);
  AttrRow(*t, 1, 0, 0, 7, 2);  // star row
  AttrRow(*t, 1, 3, 1, 30);    // wing
  AttrRow(*t, 1, 77, 1, 1);    // no kind
  // This is the level 1 row of index 1. Its dodge must not show up in the looked-up attributes,
  // even at exactly that level.
  t->mutable_item(0)->set_dodge(9);
  auto& m = EquipItemProMgr::Instance();
  m.SetEquipAttrConf(t);
  const auto* g = m.GetEqAttrGroup(1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->lstLvlAttr.size(), 2u);
  // Level 3 is half of the way from level 1 to 5: 10 + 40 * 2 / 4 = 30. Had the star row been
  // mixed in, the rows around it would differ.
  EXPECT_EQ(m.GetItemAttr(1, 3)->atk(), 30);
  EXPECT_EQ(m.GetItemAttr(1, 1)->dodge(), 0);
  EXPECT_EQ(m.GetItemAttrByStar(1, 2)->atk(), 7);
  // The wing kind has one row, so it answers for level 9 as well, by the single row rule.
  EXPECT_EQ(m.GetWingItemBaseAttr(1, 9)->atk(), 30);
  EXPECT_EQ(m.GetWingItemExtraAttr(1, 1), nullptr);
  EXPECT_EQ(m.GetItemAttrType(1, 3, 0)->atk(), 30);
  EXPECT_EQ(m.GetItemAttrType(1, 77, 0), nullptr);
  // A new table replaces the old groups entirely: index 1 is gone once a table with index 3 alone
  // is set.
  m.SetEquipAttrConf(Attr({{1, 1}}, 3));
  EXPECT_EQ(m.GetEqAttrGroup(1), nullptr);
}

TEST(ItemAttrTable, UpgradeAndSuitLookups) {
  auto up = std::make_shared<Config::ItemUpgrade>();
  for (int type : {0, 5}) {
    auto* r = up->add_item();
    // The value is 4294967303, which does not fit 32 bits; the lookups below find the row under 7.
    r->set_idx((int64_t(1) << 32) + 7);  // grouped by its low 32 bits
    r->set_lvl(3);
    r->set_type(type);
  }
  auto& m = EquipItemProMgr::Instance();
  m.SetUpgradeConf(up);
  // Two rows share index and level and differ in type. The lookup without a type gives the type 0
  // row, and the other must be asked for by its type.
  EXPECT_EQ(m.GetUpgradeConf(7, 3)->type(), 0);
  EXPECT_EQ(m.GetUpgradeConfWithType(7, 3, 5)->type(), 5);
  // A table without rows leaves the upgrade data marked as not complete.
  m.SetUpgradeConf(std::make_shared<Config::ItemUpgrade>());
  EXPECT_FALSE(m.upgrade_data_complete());

  // The descriptions are put together from language texts, so these must be set first: 458 frames
  // the number of pieces, 452 and 453 name attack and hp.
  GameLang::SetText(458, "[{0}]");
  GameLang::SetText(452, "atk");
  GameLang::SetText(453, "hp");
  auto set = std::make_shared<Config::ItemSet>();
  auto* t2 = set->add_item();
  t2->set_idx(1);
  t2->set_num(2);
  t2->set_atk(50);
  auto* t4 = set->add_item();
  t4->set_idx(1);
  t4->set_num(4);
  t4->set_atk(50);
  t4->set_hp(300);
  t4->set_attr_desc("!");
  m.SetSuitConf(set);
  // The four-piece row has the same attack of 50 as the two-piece row, so attack is left out and
  // just the added hp is told, followed by the row's own text. The two-piece row has no lower step
  // and shows its attack.
  EXPECT_EQ(m.GetSuitAttrDesc(t4), "[4]hp300!");
  EXPECT_EQ(m.GetSuitAttrDesc(t2), "[2]atk50");
  EXPECT_EQ(m.GetSuitAttrDesc(nullptr), "");
}

TEST(ItemBaseTables, RedeliveryReplacesRows) {
  auto& pro = ItemProMgr::Instance();
  auto t1 = std::make_shared<Config::ItemBase>();
  BaseRow(*t1, 1, "Same", 1, 11);
  BaseRow(*t1, 2, "Same", 2, 0);
  BaseRow(*t1, 3, "Old", 2, 0);
  pro.SetConf(t1);
  // Two rows share a name and the later one wins the lookup by name; both stay reachable by index,
  // as the count of type 2 shows.
  EXPECT_EQ(pro.Find("Same")->idx(), 2);
  EXPECT_EQ(pro.FindItemBaseIdx("nobody"), 0);
  EXPECT_EQ(pro.GetItemsOfType(2).size(), 2u);
  auto t2 = std::make_shared<Config::ItemBase>();
  BaseRow(*t2, 1, "New", 1, 11);
  // Setting a second table must clear the index and the name lookup alike, or "Old" would still
  // lead to a row that is no longer in the list.
  pro.SetConf(t2);
  EXPECT_EQ(pro.Find(3), nullptr);
  EXPECT_EQ(pro.Find("Old"), nullptr);
  EXPECT_EQ(pro.GetAllItemPro().size(), 1u);

  auto& exp = ItemExpMgr::Instance();
  auto e1 = std::make_shared<Config::ItemExp>();
  e1->add_item()->set_idx(5);
  e1->add_item()->set_idx(6);
  exp.SetConf(e1);
  auto e2 = std::make_shared<Config::ItemExp>();
  e2->add_item()->set_idx(6);
  // The experience table follows the same rule: index 5 is missing from the second delivery and
  // must no longer be found.
  exp.SetConf(e2);
  EXPECT_EQ(exp.Find(5), nullptr);
  EXPECT_NE(exp.Find(6), nullptr);
}

// A later row with a known index takes over the place of the earlier one in the list instead of
// being appended, so indexes 1, 2, 3 keep their order while showing A3, B2 and C. The lists by
// type must follow the final rows: A3 and B2 are of type 1, C is not.
TEST(ItemBaseTables, ARepeatedIndexKeepsItsFirstPlaceWithTheLaterRow) {
  auto t = std::make_shared<Config::ItemBase>();
  BaseRow(*t, 1, "A", 1, 11);
  BaseRow(*t, 2, "B", 1, 11);
  BaseRow(*t, 3, "C", 2, 0);
  BaseRow(*t, 1, "A2", 2, 0);
  BaseRow(*t, 2, "B2", 1, 12);
  BaseRow(*t, 1, "A3", 1, 13);
  auto& pro = ItemProMgr::Instance();
  pro.SetConf(t);
  std::vector<std::string> order;
  for (const auto& r : pro.GetAllItemPro()) order.push_back(r->name());
  EXPECT_EQ(order, (std::vector<std::string>{"A3", "B2", "C"}));
  EXPECT_EQ(pro.Find(1)->name(), "A3");
  EXPECT_EQ(pro.Find("A")->idx(), 1);  // each name keeps the row stored under it
  EXPECT_EQ(pro.GetItemsOfType(1).size(), 2u);
}

TEST(ItemBaseTables, BattleTriggerThresholds) {
  auto t = std::make_shared<Config::ItemBattleTrigger>();
  for (auto [lvl, star] : {std::pair{0, 0}, {10, 0}, {20, 0}, {0, 2}}) {
    auto* r = t->add_item();
    r->set_idx(8);
    r->set_lvl(lvl);
    r->set_star(star);
  }
  auto& m = ItemBattleTriggerConf::Instance();
  m.SetConf(t);
  // The groups must be rebuilt and not added to, otherwise the count would be 8.
  m.SetConf(t);  // delivered again: no duplicates
  EXPECT_EQ(m.mapGr.at(8).lstConf.size(), 4u);
  // The highest row at or below the level (or star).
  for (auto [lvl, row] : {std::pair{15, 10}, {5, 0}, {10, 10}, {9, 0}, {20, 20}, {19, 10}, {0, 0}, {99, 20}}) {
    const auto* r = m.GetConfByItemAndLevel(8, lvl);
    // An item with rows down to level 0 has an answer for any level from 0 on; above the last row
    // the last one stays in force, so 99 gives 20.
    ASSERT_NE(r, nullptr) << lvl;
    EXPECT_EQ(r->lvl(), row) << lvl;
  }
  for (auto [star, row] : {std::pair{3, 2}, {1, 0}, {2, 2}, {0, 0}}) {
    const auto* r = m.GetConfByItemAndStar(8, star);
    ASSERT_NE(r, nullptr) << star;
    EXPECT_EQ(r->star(), row) << star;
  }
  // Item 0 and an item without rows both give null instead of a default row.
  EXPECT_EQ(m.GetConfByItemAndLevel(0, 15), nullptr);
  EXPECT_EQ(m.GetConfByItemAndLevel(9, 15), nullptr);
}

// Installs a main role for as long as the object lives. The hook returns the address of the
// member, so a test can change the role afterwards and the next lookup sees it.
struct RoleHook {
  Def::Role role;
  explicit RoleHook(int cls) {
    role.set_cls(cls);
    // The callback holds this object's address, so the object must stay where it is: a copy would
    // leave the hook pointing at the first one.
    PlayerItemUtils::fnMainRoleInfo = [this]() -> const Def::Role* { return &role; };
  }
  ~RoleHook() { PlayerItemUtils::fnMainRoleInfo = nullptr; }
};

// A row with class 0 fits any role, other rows need the role's own class. Without a main role
// there is nothing to filter by, and the rows of all classes are given.
TEST(RewardGroups, ClassFilterWithAndWithoutMainRole) {
  auto t = std::make_shared<Config::ItemGroup>();
  for (int cls : {0, 1, 2}) {
    auto* r = t->add_item();
    r->set_group(5);
    r->set_cls(cls);
    r->set_rand_a(100 + cls);
  }
  auto* fixedLater = t->add_item();
  fixedLater->set_group(6);
  fixedLater->set_rand_a(1);
  fixedLater = t->add_item();
  fixedLater->set_group(6);
  // At rate 0 the fixed item 7 is ignored, so group 6 gives just the random item of its first row,
  // with a count of 1.
  fixedLater->set_rate(0);
  fixedLater->set_fix_a(7);
  fixedLater->set_num_min_a(3);
  for (int rate : {1, 2}) {  // the fixed items come from rate 1 on
    auto* r = t->add_item();
    r->set_group(6 + rate);
    r->set_rate(rate);
    r->set_fix_a(8);
    r->set_num_min_a(2);
  }
  auto& m = ItemGroupConfMgr::Instance();
  m.SetGroupConf(t);
  EXPECT_EQ(Pairs(m.GetItemsForGroup(7)), "(8,2)");
  EXPECT_EQ(Pairs(m.GetItemsForGroup(8)), "(8,2)");
  EXPECT_EQ(Pairs(m.GetItemsForGroup(5)), "(100,1) (101,1) (102,1)");
  EXPECT_EQ(m.GetAItemInGroup(5)->cls(), 0);
  EXPECT_EQ(Pairs(m.GetItemsForGroup(6)), "(1,1)");  // rate 0: no fixed items
  // No fixed item is answered with the pair (0, 0), not with the random item.
  EXPECT_EQ(m.GetAFixedItemInGroup(6), ItemIdxNumPair(0, 0));
  {
    // The block ends the hook's life early, so the lookup after it runs without a main role again.
    RoleHook hero(1);
    EXPECT_EQ(Pairs(m.GetItemsForGroup(5)), "(100,1) (101,1)");
    EXPECT_EQ(m.GetItemsInGroup(5).size(), 2u);
  }
  EXPECT_EQ(m.GetAGroupConf(99), nullptr);
}

// Item C of a group row counts as many as the role's VIP column of its counter gives, from 1 on.
TEST(RewardGroups, TheVIPItemComesFromAColumnOfOneOrMore) {
  auto vip = std::make_shared<Config::CounterVIP>();
  auto* v = vip->add_item();
  v->set_idx(7700);
  v->set_vip_1(1);
  v->set_vip_2(3);
  // The counter table sits in a shared instance; the previous one is put back at the end so that
  // later tests do not see this one.
  auto saved = CounterConf::Instance().mCounterVIP;
  CounterConf::Instance().mCounterVIP = vip;
  auto t = std::make_shared<Config::ItemGroup>();
  auto* r = t->add_item();
  r->set_group(9);
  r->set_fix_c(55);
  r->set_counter_c(7700);
  auto& m = ItemGroupConfMgr::Instance();
  m.SetGroupConf(t);
  RoleHook hero(0);
  for (auto [level, count] : {std::pair{0, 0}, {1, 1}, {2, 3}}) {
    // The hook hands out this same role, so the new VIP level counts at once. Level 0 has no
    // column and gives no item, level 2 reads its column and gives 3.
    hero.role.set_vip(level);
    EXPECT_EQ(Pairs(m.GetItemsForGroup(9)), count ? "(55," + std::to_string(count) + ")" : "") << level;
    EXPECT_EQ(m.GetAFixedItemInGroup(9), count ? ItemIdxNumPair(55, count) : ItemIdxNumPair(0, 0)) << level;
  }
  CounterConf::Instance().mCounterVIP = saved;
}

TEST(RewardGroups, StepsOfAnEvent) {
  auto& m = ItemGroupExConf::Instance();
  // Without a table the lookups answer with an empty optional, an empty list or null.
  m.SetGroupConf(nullptr);
  EXPECT_FALSE(m.GetGroupConfList(1, -1, -1).has_value());
  EXPECT_TRUE(m.GetItemsForEvent(1).empty());
  EXPECT_EQ(m.GetAGroupConf(1, 2, 3), nullptr);
  auto t = std::make_shared<Config::ItemGroupEx>();
  int item = 1;
  // Rows with equal arguments form one step: items 1 and 2 belong to step 10 and item 3 to step
  // 20.
  for (int b : {10, 10, 20}) {
    auto* r = t->add_item();
    r->set_evt(210113);
    r->set_arg_a(7);
    r->set_arg_b(b);
    r->set_item_idx(item++);
    r->set_item_num_min(1);
  }
  m.SetGroupConf(t);
  // The quest lookup wants the step strictly after the given one, so 10 leads to 20 and 20 leads
  // to nothing.
  auto next = m.GetNextConfGroupForQuest(210113, 7, 10);
  ASSERT_TRUE(next);
  ASSERT_EQ(next->size(), 1u);
  EXPECT_EQ((*next)[0]->arg_b(), 20);
  EXPECT_FALSE(m.GetNextConfGroupForQuest(210113, 7, 20));
  // The rank lookup takes the first step at or above the value: 20 finds itself, 3 finds the two
  // rows of step 10, and 25 is past the end and finds none.
  auto reached = m.GetConfGroupForRankReward(210113, 7, 20);
  ASSERT_TRUE(reached);
  EXPECT_EQ((*reached)[0]->arg_b(), 20);
  EXPECT_FALSE(m.GetNextConfGroupForQuest(210113, 7, 25));
  EXPECT_FALSE(m.GetConfGroupForRankReward(210113, 7, 25));
  EXPECT_EQ(m.GetConfGroupForRankReward(210113, 7, 3)->size(), 2u);
  // The doubled step 10 is listed once, and the last step 20 is not in the list.
  EXPECT_EQ(m.GetprogressList(210113, 7), (std::vector<int32_t>{10}));
  EXPECT_EQ(m.GetAGroupConf(210113, 7, 15)->arg_b(), 20);
  // The first row (but the last) that reaches the step, else the last row.
  for (auto [b, idx] : {std::pair{9, 1}, {10, 1}, {11, 3}, {20, 3}, {21, 3}})
    EXPECT_EQ(m.GetAGroupConf(210113, 7, b)->item_idx(), idx) << b;
  EXPECT_EQ(m.GetAGroupConf(210113, 8, 15), nullptr);  // no rows: nothing to index
  // Two rows match step 10 and the first one, with item 1, is taken.
  EXPECT_EQ(m.GetAItemForEvent2(210113, 7, 10)->idx, 1);
}

// A listener that removes itself while it is told.
struct Leaver : Recorder {
  ItemPackage* bag = nullptr;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override {
    Recorder::OnItemAdd(it, oper);
    // Leaves both the bag and the notifier, whichever of the two it was added to. The member for
    // the bag must be set before the first add is told.
    bag->RemoveListener(this);
    ItemOPNotifier::Instance().RemoveListener(this);
  }
  void OnGainItemList(const std::vector<ItemIdxNumPair>& d, int32_t oper) override {
    Recorder::OnGainItemList(d, oper);
    ItemOPNotifier::Instance().RemoveListener(this);
  }
};

// Gives each test a fresh bag and recorders and installs the item table first. The last number of
// a row is its maximum stack: 5, 1, 0 and 2 cover merging and separate pieces. Gold, of type 5, is
// a plain amount and is announced as a number.
class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto t = std::make_shared<Config::ItemBase>();
    BaseRow(*t, 1, "Potion", 3, 0, 5);
    BaseRow(*t, 2, "Sword", 3, 0, 1);
    BaseRow(*t, 3, "Scroll", 3, 0, 0);
    BaseRow(*t, 4, "Pair", 3, 0, 2);
    BaseRow(*t, 501001, "Gold", 5, 0);
    ItemProMgr::Instance().SetConf(t);
  }
  static ItemPtr Make(int64_t id, int idx, int stack) {
    Def::Item r;
    r.set_id(id);
    r.set_idx(idx);
    r.set_stack(stack);
    return Item::ParsePB(r);
  }
  ItemPackage bag;
  Recorder a, c;
};

TEST_F(ContainerTest, ListenerRemovingItselfDoesNotSkipTheNext) {
  Leaver b;
  b.bag = &bag;
  // The one that leaves stands in the middle: if the bag walked its live list by position, the
  // removal would move the last listener into the gap and it would be skipped. The casts give the
  // two listener types one common pointer type for the list.
  for (ItemPackage::Listener* l : {static_cast<ItemPackage::Listener*>(&a), static_cast<ItemPackage::Listener*>(&b),
                                   static_cast<ItemPackage::Listener*>(&c)})
    bag.AddListener(l);
  bag.AddListener(&a);  // a duplicate is ignored
  bag.AddUpdateItem(Make(1, 1, 2), true, 0);
  // A single entry also proves that the second registration was dropped. Taking the entries
  // empties the recorder, so later checks see new events alone.
  EXPECT_EQ(a.Take().size(), 1u);
  EXPECT_EQ(b.Take().size(), 1u);
  EXPECT_EQ(c.Take().size(), 1u);

  auto& n = ItemOPNotifier::Instance();
  Leaver d;
  d.bag = &bag;
  n.AddListener(&d);
  n.AddListener(&c);
  n.NotifyGainList({{1, 1}}, 7);
  EXPECT_EQ(c.Take(), std::vector<std::string>{"gain 7 [(1,1)]"});
  // The notifier outlives the test while the recorder does not, so it has to be taken off here.
  n.RemoveListener(&c);
}

TEST_F(ContainerTest, StackRules) {
  bag.AddListener(&a);
  // Not held, stack 0: neither stored nor announced.
  bag.AddUpdateItem(Make(9, 1, 0), true, 0);
  bag.AddUpdateItem(Make(8, 501001, 0), true, 0);
  EXPECT_EQ(bag.Count(), 0);
  EXPECT_TRUE(a.Take().empty());
  bag.AddUpdateItem(Make(1, 1, 4), true, 0);
  bag.AddUpdateItem(Make(2, 501001, 10), true, 5);
  // The same id again is an update of the held stack. The bag takes the given 6 although the row's
  // maximum is 5.
  bag.AddUpdateItem(Make(1, 1, 6), true, 0);
  // An amount that is held and falls to 0 is announced, unlike the 0 for gold that was not held
  // above.
  bag.AddUpdateItem(Make(2, 501001, 0), true, 5);
  EXPECT_EQ(a.Take(), (std::vector<std::string>{"add 1 0", "numeric 501001 0->10 5", "update 1:4->6 0",
                                                 "numeric 501001 10->0 5"}));
  EXPECT_EQ(bag.Count(), 1);

  ItemContainer gains;
  // Potions merge into one stack of 5, the two swords stay apart, and a stack of 0 is refused,
  // which makes three entries. The number for a sword is that of one piece, not the total of 2.
  gains.AppendItem(Make(0, 1, 2), false);
  gains.AppendItem(Make(0, 1, 3), false);
  gains.AppendItem(Make(0, 2, 1), false);
  gains.AppendItem(Make(0, 2, 1), false);
  EXPECT_FALSE(gains.AppendItem(Make(0, 2, 0), false));
  ASSERT_EQ(gains.Count(), 3);
  EXPECT_EQ(gains.GetItemNum(1), 5);
  EXPECT_EQ(gains.GetItemNum(2), 1);
  // Only a maximum stack of exactly 1 keeps the pieces apart; 0 and 2 merge like 5.
  ItemContainer merged;
  // Merging does not stop at the maximum: 2 + 2 gives one stack of 4 even for the item whose
  // maximum is 2.
  for (int idx : {3, 3, 4, 4}) merged.AppendItem(Make(0, idx, 2), false);
  EXPECT_EQ(merged.Count(), 2);
  EXPECT_EQ(merged.GetItemNum(3), 4);
  EXPECT_EQ(merged.GetItemNum(4), 4);
  // What counts here is the gain over the bag, which holds 6 potions from the steps above. It has
  // no swords, so both of them count in full.
  EXPECT_EQ(Pairs(*gains.GetItemIdxForPacage(gains)), "(2,1) (2,1)");  // 5 - 6 is dropped
  // A stack equal to the bag's is a gain of 0 and stays; one below it goes.
  ItemContainer even;
  even.AppendItem(Make(0, 1, 6), false);
  const auto zero = even.GetItemIdxForPacage(even);
  ASSERT_TRUE(zero.has_value());
  EXPECT_EQ(Pairs(*zero), "(1,0)");
  ItemContainer below;
  below.AppendItem(Make(0, 1, 5), false);
  // When nothing is left the answer is an empty optional, not an empty list.
  EXPECT_FALSE(below.GetItemIdxForPacage(below).has_value());
}

TEST(ItemRules, JewelryFieldsAndArithmetic) {
  EXPECT_EQ(PlayerItemUtils::JeweyFieldToRefineSubClass(27), 0);
  // Field and refine subclass lie 210 apart: 21 + 210 = 231 and 234 - 210 = 24. A field outside
  // the range gives 0.
  EXPECT_EQ(PlayerItemUtils::JeweyFieldToRefineSubClass(21), 231);
  EXPECT_EQ(PlayerItemUtils::RefineSubClassToJeweryField(234), 24);
  EXPECT_EQ(PlayerItemUtils::JeweyFieldName(20), "");

  Config::ItemAttr::Item hpAtk, onlyDodge, ref, cur;
  hpAtk.set_hp(100);
  hpAtk.set_atk(50);
  hpAtk.set_idx(3);
  hpAtk.set_lvl(4);
  hpAtk.set_type(2);
  onlyDodge.set_dodge(5);
  // Dodge is not among the listed attributes, so a row with nothing else gives an empty list and
  // the single value falls back to (0, 0).
  EXPECT_TRUE(PlayerItemUtils::GetAttrValueList(&onlyDodge).empty());
  EXPECT_EQ(PlayerItemUtils::GetAAttrValue(&onlyDodge), EquipItemAttrValue(0, 0));
  // The order is part of the result: attack, code 2, comes before hp, code 1.
  EXPECT_EQ(PlayerItemUtils::GetAttrValueList(&hpAtk),
            (std::vector<EquipItemAttrValue>{{2, 50}, {1, 100}}));
  ref.set_def(30);
  EXPECT_EQ(PlayerItemUtils::GetAttrListWCompare(&ref, &cur), (std::vector<EquipItemAttrCompare>{{3, 0, -30}}));
  EXPECT_TRUE(PlayerItemUtils::GetAttrListWCompare(&cur, &cur).empty());
  Config::ItemAttr::Item star;
  star.set_crir(9);
  star.set_atk(1);
  // The star's attack is added, 50 + 1, but its crir of 9 is left out because the base row has
  // none.
  EXPECT_EQ(PlayerItemUtils::GetStarAndAttrValueList(&hpAtk, &star),
            (std::vector<EquipItemAttrValue>{{2, 51}, {1, 100}}));
  auto sum = PlayerItemUtils::ItemAttrAdd(&hpAtk, &onlyDodge);
  // The sum takes index and level from the first operand, while type and dodge are not carried
  // over and stay 0.
  EXPECT_EQ(sum->idx(), 3);
  EXPECT_EQ(sum->lvl(), 4);
  EXPECT_EQ(sum->type(), 0);
  EXPECT_EQ(sum->dodge(), 0);
  EXPECT_FLOAT_EQ(PlayerItemUtils::CalcDamResist(10000), 0.5f);
  // The value of this attribute is in hundredths of a percent, so 1250 reads 12.50%.
  EXPECT_EQ(EquipItemAttrValue(9, 1250).FormatValue(), "12.50%");
  // Code 11 has no name, and then the whole text is empty instead of a format with a gap.
  EXPECT_EQ(EquipItemAttrValue(11, 5).FormatString("{0}: {1}"), "");
}

// The display bands of ranks and qualities, at each band's first and last value.
TEST(ItemDefDisplay, RankAndQualityBands) {
  struct Rank {
    int32_t rank, shown, plus;
  };
  // The bands are 1-2, 3-5, 6-9 and 10-14, and the plus is the place within the band, so rank 9 is
  // the fourth of band 3. Below rank 1 the plus is the rank itself.
  const Rank ranks[] = {{-1, 1, -1}, {0, 0, 0},  {1, 1, 1},  {2, 1, 2},  {3, 2, 1},
                        {5, 2, 3},   {6, 3, 1},  {9, 3, 4},  {10, 4, 1}, {14, 4, 5}};
  for (const Rank& r : ranks) {
    EXPECT_EQ(ItemDef::EquipItemRankToShowRank(r.rank), r.shown) << r.rank;
    EXPECT_EQ(ItemDef::EquipItemRankToPlus(r.rank), r.plus) << r.rank;
    EXPECT_EQ(ItemDef::EquipItemRankToColor(r.rank), ItemDef::RankToColor(r.shown)) << r.rank;
  }
  const engine::Color white{1, 1, 1, 1};
  const std::pair<int32_t, engine::Color> colors[] = {
      {1, white},        {2, {0, 1, 0, 1}}, {3, {0, 0.8117647f, 1, 1}}, {4, {1, 0, 1, 1}},
      {5, {1, 0.6f, 0, 1}}, {6, {1, 0, 0, 1}}, {7, {0.99607843f, 0.99607843f, 0, 1}}, {8, white}};
  for (const auto& [rank, color] : colors) EXPECT_EQ(ItemDef::RankToColor(rank), color) << rank;
  // The colour is written as red, green, blue, alpha: 0.8117647 * 255 is 207, or CF.
  EXPECT_EQ(ItemDef::RankToHecColor(3), "00CFFFFF");
  EXPECT_EQ(ItemDef::RankToHecColor(8), "FFFFFFFF");
  const std::pair<int32_t, engine::Color> quality[] = {
      {1, white}, {2, {1, 1, 0.7f, 1}}, {3, {1, 1, 0.4f, 1}}, {4, {1, 0.8f, 0.15f, 1}}, {5, {1, 0.6f, 0, 1}}, {6, white}};
  for (const auto& [q, color] : quality) EXPECT_EQ(ItemDef::QualityToColor(q), color) << q;

  for (int t = 507; t <= 511; ++t) GameLang::SetText(t, "q" + std::to_string(t));
  // The names are reset once the texts are in place, so that none from before is used, and again
  // after the check, so that these test names do not stay behind.
  ItemDef::ResetNames();
  const std::pair<int32_t, const char*> names[] = {{-1, ""}, {0, ""}, {1, "q507"}, {5, "q511"}, {6, ""}};
  for (auto [q, name] : names) EXPECT_EQ(ItemDef::QualityToString(q), name) << q;
  ItemDef::ResetNames();

  // The position is the attribute code and the value its text number. Codes 3 and 4 use 479 and
  // 478, against the running order, so the number cannot be computed from the code; 0 marks codes
  // without a name.
  const int texts[] = {0, 476, 477, 479, 478, 480, 481, 482, 483, 484, 485, 0};
  for (int t = 476; t <= 485; ++t) GameLang::SetText(t, "a" + std::to_string(t));
  for (int code = 0; code <= 11; ++code)
    EXPECT_EQ(ItemDef::ItemAttrTypeToString(code), texts[code] ? "a" + std::to_string(texts[code]) : "") << code;
  for (int t = 486; t <= 490; ++t) GameLang::SetText(t, "g" + std::to_string(t));
  GameLang::SetText(1155, "g1155");
  GameLang::SetText(1156, "g1156");
  // Subclasses 40 to 44 follow texts 486 to 490, while 45 and 47 have texts of their own and 46
  // between them is invalid.
  const std::pair<int32_t, const char*> gems[] = {{39, "INVALID_GEM_TYPE"}, {40, "g486"}, {44, "g490"}, {45, "g1155"},
                                                  {46, "INVALID_GEM_TYPE"}, {47, "g1156"}, {48, "INVALID_GEM_TYPE"}};
  for (auto [sub, name] : gems) EXPECT_EQ(ItemDef::GemTypeToString(sub), name) << sub;
  // The dictionary is shared by all tests, so the texts set here are removed again.
  for (int t : {476, 477, 478, 479, 480, 481, 482, 483, 484, 485, 486, 487, 488, 489, 490, 507, 508, 509, 510, 511, 1155, 1156})
    LanguageManager::codesTxtDic.erase(t);
}

}  // namespace

namespace {
// A body piece of a subclass and rank whose battle power is its attack.
std::shared_ptr<EquipItem> Piece(int64_t id, int subclass, int rank, int atk, int stack = 1) {
  auto row = std::make_shared<Config::ItemBase::Item>();
  row->set_type(1);
  row->set_subclass(subclass);
  row->set_rank(rank);
  Def::Item rec;
  rec.set_id(id);
  rec.set_stack(stack);
  auto it = std::make_shared<EquipItem>(rec, row);
  // The attributes are attached directly, so the piece needs no attribute table.
  it->attr = std::make_shared<Config::ItemAttr::Item>();
  it->attr->set_atk(atk);
  return it;
}
}  // namespace

// A higher rank wins whatever the power, a lower rank loses even with 999 against 50, and at equal
// rank the power must be strictly greater: 51 wins over 50, another 50 does not.
TEST(EquipRecommendation, AgainstTheWornPieceByRankThenPower) {
  RoleHook me(101);
  EquipmentList worn;
  // This hook and the next one refer to locals of the test, so they must be cleared before it
  // returns.
  PlayerItemUtils::fnMainRoleEquipList = [&]() -> EquipmentList* { return &worn; };
  int clsAsked = 0;
  // Using the attack as the power keeps the cases readable, and the class passed in is noted to
  // check that it is the main role's.
  PlayerItemUtils::hooks.fnGetCombatForItemAttr = [&](int32_t cls, const Config::ItemAttr::Item* a) {
    clsAsked = cls;
    return a ? a->atk() : 0;
  };
  struct Case {
    std::shared_ptr<Item> wornPiece;  // null: nothing of the subclass worn
    int rank, atk;
    bool better;
  };
  // It has the row of a subclass 12 piece and a stack of 1, so being no equipment object is the
  // one reason left for it not to count as a rival.
  auto plainWorn = std::make_shared<Item>(Def::Item{}, Piece(0, 12, 1, 0)->pro);  // not equipment
  plainWorn->src.set_stack(1);
  const Case cases[] = {
      {nullptr, 1, 1, true},            {plainWorn, 1, 1, true},        {Piece(9, 12, 3, 50), 4, 1, true},
      {Piece(9, 12, 3, 50), 2, 999, false}, {Piece(9, 12, 3, 50), 3, 51, true}, {Piece(9, 12, 3, 50), 3, 50, false},
      {Piece(9, 12, 3, 50, 0), 1, 1, true},  // an empty stack is not worn
      {Piece(9, 13, 5, 50), 1, 1, true},     // another subclass is no rival
  };
  for (const Case& c : cases) {
    worn.lstItem.clear();
    if (c.wornPiece) worn.lstItem.push_back(c.wornPiece);
    auto cand = Piece(1, 12, c.rank, c.atk);
    EXPECT_EQ(PlayerItemUtils::CheckEquipRecommanded(cand.get()), c.better) << c.rank << "/" << c.atk;
  }
  EXPECT_EQ(clsAsked, 101);
  EXPECT_FALSE(PlayerItemUtils::CheckEquipRecommanded(nullptr));

  // Any bag piece: pieces of subclass 0 are passed over; a better one anywhere answers.
  ItemPackage bag;
  worn.lstItem = {Piece(9, 12, 3, 50)};
  // The first item has no row at all and must be stepped over, the second has subclass 0 in spite
  // of its high rank, and the third loses at equal rank with 10 against 50.
  bag.lstItem = {std::make_shared<Item>(Def::Item{}, nullptr), Piece(2, 0, 9, 999), Piece(3, 12, 3, 10)};
  EXPECT_FALSE(PlayerItemUtils::CheckAnyEquipRecommanded());
  bag.lstItem.push_back(Piece(4, 12, 3, 60));
  EXPECT_TRUE(PlayerItemUtils::CheckAnyEquipRecommanded());

  PlayerItemUtils::fnMainRoleInfo = nullptr;  // without a main role nothing is recommended
  EXPECT_FALSE(PlayerItemUtils::CheckAnyEquipRecommanded());
  // Rank 9 would beat the worn rank 3, so the missing role alone decides here.
  EXPECT_FALSE(PlayerItemUtils::CheckEquipRecommanded(Piece(5, 12, 9, 1).get()));
  // The power can still be asked for without a main role; the class passed to the hook is then 0.
  EXPECT_EQ(PlayerItemUtils::EquipItemGetCombat(Piece(5, 12, 9, 7).get()), 7);
  EXPECT_EQ(clsAsked, 0);
  PlayerItemUtils::fnMainRoleEquipList = nullptr;
  PlayerItemUtils::hooks.fnGetCombatForItemAttr = nullptr;
}
