// The shop catalogue in the running client: a delivered mall table becomes the main shop and
// is announced; the level window (with the refresh level), the filters, the arena order and
// the price texts; the scripts' reach; rows kept across a redelivery; damaged tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemMall.pb.h"
#include "Msg/GetVariables.pb.h"
#include "features/economy/ShopMgr.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

struct MallRow {
  int32_t mall, group, cate, pos, idx, price_a, price_b, limit, lo, hi;
};

Config::ItemMall MallTable(const std::vector<MallRow>& rows) {
  Config::ItemMall t;
  for (const MallRow& m : rows) {
    auto* r = t.add_item();
    r->set_mall(m.mall);
    r->set_group(m.group);
    r->set_cate(m.cate);
    r->set_pos(m.pos);
    r->set_idx(m.idx);
    r->set_price_a(m.price_a);
    r->set_price_b(m.price_b);
    r->set_limit(m.limit);
    r->set_limit_lvl_low(m.lo);
    r->set_limit_lvl_up(m.hi);
  }
  return t;
}

std::vector<int32_t> Positions(const std::shared_ptr<ShopItemList>& l) {
  std::vector<int32_t> out;
  for (const auto& it : l->lstShopItem) out.push_back(it->src->pos());
  return out;
}

struct Heard : ShopMgr::Listener {
  void OnShopUpdate(int32_t id) override { ids.push_back(id); }
  std::vector<int32_t> ids;
};

Def::Counter Counter(int32_t type, int32_t num, int32_t stamp) {
  Def::Counter c;
  c.set_type(type);
  c.set_num(num);
  c.set_stamp(stamp);
  return c;
}

class ShopLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    for (int n : {939, 940, 941}) GameLang::SetText(n, n == 941 ? "free" : "T" + std::to_string(n) + ":{0}");
    Config::ItemBase base;
    itemtest::BaseRow(base, 301, "Sword", 3, 0);
    itemtest::BaseRow(base, 302, "Bow", 3, 0);
    base.mutable_item(0)->set_cls(1);
    base.mutable_item(1)->set_cls(2);
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString()));
    ShopMgr::Instance().AddListener(&heard);
  }
  void TearDown() override {
    ShopMgr::Instance().RemoveListener(&heard);
    ShopMgr::Instance().mMainShop.reset();
    ShopMgr::Instance()._shopUpdateflag = true;
    ClientTest::TearDown();
  }
  // The hero at `lvl` with its counters.
  void Hero(int32_t lvl, const std::vector<Def::Counter>& counters = {}) {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_lvl(lvl);
    for (const Def::Counter& c : counters) *cur.mutable_role()->add_counter() = c;
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
  }
  static bool Take(const Config::ItemMall& t) { return ServerConfigMgr::SetConfigFromBuffer(223, t.SerializeAsString()); }
  static std::shared_ptr<ShopItemList> Shop() { return ShopMgr::Instance().Get(); }
  Heard heard;
};

// The table as the login delivers it becomes the main shop, joined with the item rows and
// announced with id 0 (to the scripts too); an empty table is a main shop too; a listener added twice hears twice.
TEST_F(ShopLoopbackTest, DeliveredMallTableBecomesTheAnnouncedMainShop) {
  Hero(1);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "heardShop = {} OPNotifier = OPNotifier or {} function OPNotifier.OnShopUpdate(id) heardShop[#heardShop + 1] = id end"));
  ScriptMgr::Instance()._ForgetFunctions();
  EXPECT_FALSE(ShopMgr::Instance().data_complete());
  const Config::ItemMall t = MallTable({{111, 1, 0, 31, 301, 5, 0, 0, 0, 0}, {111, 1, 0, 32, 999, 0, 7, 0, 0, 0}});
  Send("Msg.GetConfig.Res", itemtest::Delivery({{223, &t}}));
  Sync();
  ASSERT_TRUE(ShopMgr::Instance().data_complete());
  EXPECT_EQ(heard.ids, std::vector<int32_t>{0});
  ASSERT_EQ(Shop()->Count(), 2);
  EXPECT_EQ(Shop()->id, 0);
  ASSERT_NE(Shop()->GetByIndex(0)->pro, nullptr);
  EXPECT_EQ(Shop()->GetByIndex(0)->pro->name(), "Sword");
  EXPECT_EQ(Shop()->GetByIndex(1)->pro, nullptr) << "item 999 is not in the item table";
  lua::LuaValue heardByScript;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return #heardShop * 10 + heardShop[1]", &heardByScript));
  EXPECT_EQ(heardByScript.ToInt64(), 10) << "the scripts hear the new list once, with id 0";

  ShopMgr::Instance().AddListener(&heard);
  ASSERT_TRUE(Take(Config::ItemMall()));
  EXPECT_EQ(Shop()->Count(), 0);
  EXPECT_EQ(heard.ids, (std::vector<int32_t>{0, 0, 0}));
  ShopMgr::Instance().RemoveListener(&heard);
}

// The level window at level L: both bounds 0 is open; a lower bound alone is open upwards; an
// upper bound alone down to level 0; both bounds inclusive.
TEST_F(ShopLoopbackTest, LevelWindowKeepsRowsWithinTheirBounds) {
  struct Case {
    int32_t lo, hi, lvl;
    bool in;
  };
  const Case cases[] = {{0, 0, 1, true},    {0, 0, 99, true},   {20, 0, 19, false}, {20, 0, 20, true},
                        {20, 0, 90, true},  {0, 30, 30, true},  {0, 30, 31, false}, {0, 40, 1, true},
                        {10, 20, 25, false}, {10, 20, 9, false}, {10, 20, 10, true}, {10, 20, 20, true}};
  for (const Case& c : cases) {
    Config::ItemMall::Item row;
    row.set_limit_lvl_low(c.lo);
    row.set_limit_lvl_up(c.hi);
    EXPECT_EQ(ShopItemList::IsLvlBetweenLimit(row, c.lvl), c.in) << c.lo << ".." << c.hi << " at " << c.lvl;
  }
  // The hero's level decides the list by group: without a role nothing is within its limits.
  ASSERT_TRUE(Take(MallTable({{1, 2, 0, 1, 301, 1, 0, 0, 0, 0}, {1, 2, 0, 2, 301, 1, 0, 0, 30, 0}})));
  EXPECT_TRUE(Shop()->GetByGroup(2, 1)->lstShopItem.empty());
  EXPECT_FALSE(ShopItemList::IsLvlBetweenLimit(*Shop()->GetByIndex(0)));
  Hero(29);
  EXPECT_EQ(Positions(Shop()->GetByGroup(2, 1)), std::vector<int32_t>{1});
  EXPECT_EQ(Positions(Shop()->GetByGroupWithOutLevelLimit(2, 1)), (std::vector<int32_t>{1, 2}));
}

// The level recorded at the last mall refresh counts while it is newer than the groups'
// refresh (variable 804001) and the role's refresh counter; after a newer group refresh the
// current level counts.
TEST_F(ShopLoopbackTest, RefreshLevelIsTheRecordedOneUntilTheGroupsRefreshLater) {
  Hero(37, {Counter(14101, 1, 150), Counter(30120001, 35, 200)});
  Msg::GetVariables::Res vars;
  auto* v = vars.add_var();
  v->set_idx(804001);
  v->set_stamp(100);
  Send("Msg.GetVariables.Res", vars);
  Sync();
  EXPECT_EQ(ShopItemList::GetRefreshLevel(), 35);
  ASSERT_TRUE(Take(MallTable({{1, 1, 0, 1, 301, 1, 0, 0, 36, 0}})));
  EXPECT_TRUE(Shop()->GetByGroup(1, 1)->lstShopItem.empty()) << "tested with the recorded 35";
  ShopMgr::Instance()._shopUpdateflag = false;
  v->set_stamp(300);
  Send("Msg.GetVariables.Res", vars);
  Sync();
  EXPECT_EQ(ShopItemList::GetRefreshLevel(), 37);
  EXPECT_EQ(Positions(Shop()->GetByGroup(1, 1)), std::vector<int32_t>{1});
  EXPECT_TRUE(ShopMgr::Instance()._shopUpdateflag) << "the mall variable raises the red-dot flag";
}

// The arena shop: rows under their purchase limit (counter 30131100 + pos) first, then the
// rest, each part in table order; a limit of 0 is never under it.
TEST_F(ShopLoopbackTest, ArenaListPutsRowsUnderTheirLimitFirst) {
  Hero(10, {Counter(30131101, 2, 1), Counter(30131102, 1, 1)});
  ASSERT_TRUE(Take(MallTable({{5, 1, 0, 1, 301, 1, 0, 2, 0, 0},
                              {5, 1, 0, 2, 301, 1, 0, 3, 0, 0},
                              {5, 1, 0, 3, 301, 1, 0, 0, 0, 0},
                              {5, 1, 0, 4, 301, 1, 0, 1, 0, 0},
                              {5, 2, 0, 5, 301, 1, 0, 9, 0, 0},
                              {5, 1, 0, 6, 301, 1, 0, 9, 50, 0}})));
  EXPECT_EQ(Positions(Shop()->GetArenaByGroup(1, 5)), (std::vector<int32_t>{2, 4, 1, 3}));
  EXPECT_EQ(Shop()->Count(), 6) << "the source list is unchanged";
}

// The row lookup, the class filter (rows without an item row left out) and the category
// filters (category 0 matching any in the filter, not in the exact list).
TEST_F(ShopLoopbackTest, LookupsAndFiltersKeepTableOrder) {
  Hero(10);
  ASSERT_TRUE(Take(MallTable({{111, 1, 3, 1, 301, 1, 0, 0, 0, 0},
                              {111, 1, 0, 2, 302, 1, 0, 0, 0, 0},
                              {111, 1, 4, 3, 301, 1, 0, 0, 0, 0},
                              {115, 1, 3, 4, 999, 1, 0, 0, 0, 0},
                              {111, 2, 3, 5, 302, 1, 0, 0, 0, 0}})));
  struct Case {
    const char* what;
    std::shared_ptr<ShopItemList> got;
    std::vector<int32_t> pos;
  };
  const Case cases[] = {
      {"class 1", Shop()->FilterByClass(1), {1, 3}},
      {"class 2", Shop()->FilterByClass(2), {2, 5}},
      {"category 3 or 0", Shop()->FilterCate(3), {1, 2, 4, 5}},
      {"exact category 3", Shop()->GetByGroupAndCate(1, 111, 3), {1}},
      {"exact category 0", Shop()->GetByGroupAndCate(1, 111, 0), {2}},
      {"group 1 of 111", Shop()->GetByGroup(1, 111), {1, 2, 3}},
      {"missing item stays", Shop()->GetByGroup(1, 115), {4}},
  };
  for (const Case& c : cases) EXPECT_EQ(Positions(c.got), c.pos) << c.what;
  ASSERT_NE(Shop()->GetByItemIdx(111, 301), nullptr);
  EXPECT_EQ(Shop()->GetByItemIdx(111, 301)->src->pos(), 1) << "the earlier of two rows";
  EXPECT_EQ(Shop()->GetByItemIdx(115, 301), nullptr);
  EXPECT_EQ(Shop()->GetByItemIdx(111, 999), nullptr);
}

// Price texts: 939 with the first price, else 940 with the second, else 941; the scripts get
// the same text, an empty one for no row, and set and read the red-dot flag.
TEST_F(ShopLoopbackTest, PriceTextsAndScriptReach) {
  ASSERT_TRUE(Take(MallTable({{1, 1, 0, 1, 301, 50, 9, 0, 0, 0},
                              {1, 1, 0, 2, 301, 0, 8, 0, 0, 0},
                              {1, 1, 0, 3, 301, 0, 0, 0, 0, 0},
                              {1, 1, 0, 4, 301, -1, 1, 0, 0, 0},
                              {1, 1, 0, 5, 301, 1, 9, 0, 0, 0}})));
  const std::vector<std::string> want = {"T939:50", "T940:8", "free", "T940:1", "T939:1"};
  for (int i = 0; i < int(want.size()); ++i) {
    EXPECT_EQ(ShopMgr::ShopItemPriceString(*Shop()->GetByIndex(i)), want[size_t(i)]) << i;
    lua::LuaValue got;
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "return ScriptInterface.Shop.ShopPriceString(ShopMgr.Instance.mMainShop:GetByIndex(" + std::to_string(i) + "))",
        &got));
    EXPECT_EQ(got.ToString(), want[size_t(i)]) << i;
  }
  lua::LuaValue got;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return ScriptInterface.Shop.ShopPriceString(nil)", &got));
  EXPECT_EQ(got.ToString(), "");
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "local l = ShopMgr.Instance.mMainShop:FilterCate(0) return l.Count * 1000 + l.lstShopItem[1].src.pos * 10 + "
      "(l:GetByIndex(9) == nil and 1 or 0)",
      &got));
  EXPECT_EQ(got.ToInt64(), 5011);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "ScriptInterface.Shop.setFalseFlag() return ScriptInterface.Shop.GetShopUpdateflag()", &got));
  EXPECT_FALSE(got.ToBool());
  EXPECT_FALSE(ShopMgr::Instance()._shopUpdateflag);
}

// A row kept by a screen stays whole when the table is delivered again; lists made before
// keep the old rows, the main shop the new ones.
TEST_F(ShopLoopbackTest, KeptRowsSurviveARedelivery) {
  ASSERT_TRUE(Take(MallTable({{1, 1, 0, 1, 301, 5, 0, 0, 0, 0}})));
  ShopItemList::Item kept = Shop()->GetByIndex(0);
  auto keptList = Shop()->FilterCate(0);
  ASSERT_TRUE(Take(MallTable({{1, 1, 0, 7, 302, 9, 0, 0, 0, 0}})));
  EXPECT_EQ(kept->src->pos(), 1);
  EXPECT_EQ(kept->src->price_a(), 5);
  EXPECT_EQ(kept->pro->name(), "Sword");
  EXPECT_EQ(Positions(keptList), std::vector<int32_t>{1});
  EXPECT_EQ(Shop()->GetByIndex(0)->src->pos(), 7);
}

// Damaged mall tables are taken whole or refused; the main shop answers its queries either way.
TEST_F(ShopLoopbackTest, DamagedMallTablesAreTakenWholeOrRefused) {
  Hero(20, {Counter(30131101, 1, 1)});
  std::vector<MallRow> rows;
  for (int i = 0; i < 12; ++i) rows.push_back({111 + i % 2, 1 + i % 3, i % 4, i, i % 3 == 0 ? 999 : 301 + i % 2, i % 5, i % 3, i % 4, i % 7 * 5, i % 5 * 10});
  testsupport::MutateDeliveries(
      {{223, MallTable(rows).SerializeAsString()}}, 223,
      [](int type, const std::string& b) { return ServerConfigMgr::SetConfigFromBuffer(type, b); },
      [](int) -> const void* { return ShopMgr::Instance().mMainShop.get(); },
      [] {
        auto shop = ShopMgr::Instance().Get();
        ASSERT_NE(shop, nullptr);
        for (const auto& it : shop->lstShopItem) {
          ASSERT_NE(it->src, nullptr);
          (void)ShopMgr::ShopItemPriceString(*it);
        }
        for (int32_t mall : {111, 112})
          for (int32_t g : {1, 2, 3}) {
            (void)shop->GetArenaByGroup(g, mall);
            (void)shop->GetByItemIdx(mall, 301);
          }
        (void)shop->FilterByClass(1);
        (void)shop->FilterCate(2);
      },
      200);
}

}  // namespace
}  // namespace clienttest
