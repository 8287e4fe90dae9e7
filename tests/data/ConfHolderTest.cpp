/*
 * Checks the lookups of the counter, text and any-message holders: which row wins, which levels
 * are in range and which fallback comes back. The fixture puts hand-made counter tables straight
 * into CounterConf, so those lookups are tested without parsing. Other tests clear that state
 * first, or send serialized tables through ServerConfigMgr to see them reach the holders. The
 * holders are shared singletons, so each test depends on the state its set-up leaves.
 */
#include <climits>

#include "ConfTestSupport.h"

namespace {

using namespace conftest;

// Fills the four counter tables with rows chosen for their edges: duplicate keys, rows with all
// levels zero, a key beyond 32 bits and times out of order.
class HolderTest : public ConfTest {
 protected:
  void SetUp() override {
    ConfTest::SetUp();
    auto& cc = CounterConf::Instance();
    cc.mCounterVIP = std::make_shared<Config::CounterVIP>();
    // 100: 0 up to vip_3, 10 from vip_4, 99 at vip_30. 200: all zero. 300: vip_0 set.
    auto* a = cc.mCounterVIP->add_item();
    a->set_idx(100);
    a->set_vip_4(10);
    a->set_vip_5(10);
    a->set_vip_29(10);
    a->set_vip_30(99);
    cc.mCounterVIP->add_item()->set_idx(200);
    auto* c = cc.mCounterVIP->add_item();
    c->set_idx(300);
    c->set_vip_0(7);
    // The low 32 bits of this key are all zero, so a lookup that cut it short would match key 0.
    // The "vip key above int32" case asks for key 0 and must get the default.
    cc.mCounterVIP->add_item()->set_idx(int64_t{1} << 33);  // outside the 32-bit keys
    auto* dup = cc.mCounterVIP->add_item();                  // a later row of 100 never wins
    dup->set_idx(100);
    // If this row won, the limit for 100 would be level 0 instead of 4.
    dup->set_vip_0(1);

    cc.mCounterGuild = std::make_shared<Config::CounterGuild>();
    auto* g = cc.mCounterGuild->add_item();
    g->set_idx(12010);
    // The first level with a value, so it is the limit for 12010. Levels 15 to 30 share lvl_15,
    // and 31 falls back to the default.
    g->set_lvl_2(5);
    g->set_lvl_14(14);
    g->set_lvl_15(15);
    cc.mCounterGuild->add_item()->set_idx(12011);

    cc.mCounterBase = std::make_shared<Config::CounterBase>();
    for (auto [i, v] : {std::pair{501503, 60}, {2501, 0}, {501503, 61}}) {
      auto* r = cc.mCounterBase->add_item();
      r->set_idx(i);
      r->set_val(v);
    }

    cc.mCounterInc = std::make_shared<Config::CounterInc>();
    // The times run 1, 3, 2 and then 3 again, with a row of another counter between them. This
    // shows that the maximum does not rely on sorting and that rows are filtered by counter.
    for (auto [counter, times, cost] : {std::tuple{15000, 1, 10}, {15000, 3, 30}, {15000, 2, 20}, {2501, 0, 5}, {15000, 3, 31}}) {
      auto* r = cc.mCounterInc->add_item();
      r->set_counter(counter);
      r->set_times(times);
      r->set_cost_num(cost);
    }
  }
};

TEST_F(HolderTest, CounterValuesByLevel) {
  const CounterConf& cc = CounterConf::Instance();
  struct Case {
    const char* what;
    int got;
    int want;
  };
  // The third argument, 5, is the fallback. It comes back for a missing row or a level out of
  // range, but not for a stored 0: level 3 of row 100 gives 0.
  for (const Case& c : {
           Case{"vip 30 column", cc.GetVipConfValue(100, 30, 5), 99},
           Case{"vip 31 default", cc.GetVipConfValue(100, 31, 5), 5},
           Case{"vip -1 default", cc.GetVipConfValue(100, -1, 5), 5},
           Case{"vip stored 0", cc.GetVipConfValue(100, 3, 5), 0},
           Case{"vip 29", cc.GetVipConfValue(100, 29, 5), 10},
           Case{"vip no row", cc.GetVipConfValue(101, 4, 5), 5},
           Case{"vip key above int32", cc.GetVipConfValue(0, 0, 5), 5},
           Case{"limit vip from vip_4", cc.GetLimitVIP(100), 4},
           Case{"limit vip all zero", cc.GetLimitVIP(200), 0},
           Case{"limit vip at 0", cc.GetLimitVIP(300), 0},
           Case{"limit vip no row", cc.GetLimitVIP(101), 0},
           Case{"guild 20 reads lvl_15", cc.GetGuildConfValue(12010, 20, 5), 15},
           Case{"guild 30 reads lvl_15", cc.GetGuildConfValue(12010, 30, 5), 15},
           Case{"guild 31 default", cc.GetGuildConfValue(12010, 31, 5), 5},
           Case{"guild 14", cc.GetGuildConfValue(12010, 14, 5), 14},
           Case{"guild -1 default", cc.GetGuildConfValue(12010, -1, 5), 5},
           Case{"guild no row", cc.GetGuildConfValue(1, 1, 5), 5},
           Case{"limit guild", cc.GetLimitGuildLevel(12010), 2},
           Case{"limit guild all zero", cc.GetLimitGuildLevel(12011), 0},
           Case{"base value first row", cc.GetCounterValue(501503, -1), 60},
           Case{"base value stored 0", cc.GetCounterValue(2501, -1), 0},
           Case{"base value no row", cc.GetCounterValue(7, -1), -1},
           Case{"max times", cc.GetMaxTimeInCounterIncConf(15000), 3},
           Case{"max times no rows", cc.GetMaxTimeInCounterIncConf(1), 0},
       }) {
    EXPECT_EQ(c.got, c.want) << c.what;
  }
  ASSERT_NE(cc.GetCounterIncConf(15000, 3), nullptr);
  // Two rows share counter 15000 and times 3; the earlier one costs 30, the later 31.
  EXPECT_EQ(cc.GetCounterIncConf(15000, 3)->cost_num(), 30);
  // Times 0 exists for counter 2501 alone, so both keys have to match.
  EXPECT_EQ(cc.GetCounterIncConf(15000, 0), nullptr);
  auto list = cc.GetCounterIncConfList(15000);
  // The list keeps table order and the duplicate: times 1, 3, 2, 3.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].times(), 1);
  EXPECT_EQ(list[2].times(), 2);
  // The lookup gives the address of the row inside the table, not a copy, so the pointer is good
  // only while that table lives.
  EXPECT_EQ(cc.GetVipCounterConf(100), &cc.mCounterVIP->item(0));
  EXPECT_EQ(cc.GetCounterGuildConf(12011), &cc.mCounterGuild->item(1));
  EXPECT_TRUE(cc.data_complete());
}

TEST_F(HolderTest, LookupsWithoutTablesGiveTheirFallbacks) {
  // Drops the tables that SetUp has just filled.
  ResetState();
  const CounterConf& cc = CounterConf::Instance();
  EXPECT_FALSE(cc.data_complete());
  EXPECT_EQ(cc.GetCounterConf(501503), nullptr);
  EXPECT_EQ(cc.GetCounterValue(501503, 9), 9);
  EXPECT_EQ(cc.GetVipConfValue(100, 1, 9), 9);
  EXPECT_EQ(cc.GetGuildConfValue(100, 1, 9), 9);
  EXPECT_EQ(cc.GetLimitVIP(100), 0);
  EXPECT_EQ(cc.GetCounterIncConf(15000, 1), nullptr);
  EXPECT_TRUE(cc.GetCounterIncConfList(15000).empty());
  EXPECT_EQ(ResCodeConf::Instance().GetMsg(1), "");
  EXPECT_FALSE(ResCodeConf::Instance().data_complete());
  EXPECT_EQ(LocalMessageConf::Instance().GetMesById(1), nullptr);
  EXPECT_FALSE(LocalMessageConf::Instance().data_complete());
}

TEST_F(HolderTest, CounterTablesArriveThroughTheDispatch) {
  ResetState();
  Config::CounterVIP vip;
  auto* r = vip.add_item();
  r->set_idx(15000);
  r->set_vip_30(3);
  std::string bytes = vip.SerializeAsString();
  // Field 49 as a varint has the tag 49 << 3 = 392, written in seven-bit groups as 0x88 0x03; the
  // last 0x03 is the value.
  EXPECT_NE(bytes.find(std::string("\x88\x03\x03", 3)), std::string::npos);  // vip_30 is number 49
  // The holder is complete once all four tables have come, even those without rows, so it stays
  // incomplete after each of these three.
  for (auto [type, table] : {std::pair{902, bytes}, {901, std::string()}, {903, std::string()}}) {
    EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(type, table));
    EXPECT_FALSE(CounterConf::Instance().data_complete());
  }
  EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(904, ""));
  EXPECT_TRUE(CounterConf::Instance().data_complete());
  // The VIP table came first and must survive the three later deliveries.
  EXPECT_EQ(CounterConf::Instance().GetVipConfValue(15000, 30, 0), 3);
}

TEST_F(HolderTest, TextTables) {
  Config::ResCode rc;
  // The first code has an empty text, so GetMsg answers for it just as for an unknown code. The
  // second code comes twice to show that the first row wins.
  for (auto [code, info] : {std::pair{10500001, ""}, {10500002, "first"}, {10500002, "second"}}) {
    auto* r = rc.add_item();
    r->set_code(code);
    r->set_info(info);
    r->set_enum_("RC_X");
  }
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(999, rc.SerializeAsString()));
  EXPECT_EQ(ResCodeConf::Instance().GetMsg(10500002), "first");
  EXPECT_EQ(ResCodeConf::Instance().GetMsg(10500001), "");
  EXPECT_EQ(ResCodeConf::Instance().GetMsg(3), "");
  EXPECT_TRUE(ResCodeConf::Instance().data_complete());

  Config::LocaleMessage lm;
  auto* m = lm.add_item();
  m->set_idx(4);
  m->set_msg("{0} won");
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(250, lm.SerializeAsString()));
  ASSERT_NE(LocalMessageConf::Instance().GetMesById(4), nullptr);
  EXPECT_EQ(LocalMessageConf::Instance().GetMesById(4)->msg(), "{0} won");
  EXPECT_EQ(LocalMessageConf::Instance().GetMesById(5), nullptr);

  // A second delivery replaces the first whole.
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(250, ""));
  // The empty payload is a valid table without rows, so message 4 is gone and not merged in.
  EXPECT_EQ(LocalMessageConf::Instance().GetMesById(4), nullptr);
}

TEST_F(HolderTest, AnyConfKeepsOneEntryPerNumber) {
  auto& any = AnyConfMgr::Instance();
  auto first = std::make_shared<Msg::AnyMsg::Res>();
  auto second = std::make_shared<Msg::AnyMsg::Res>();
  any.SetConf(first, 909);
  any.SetConf(std::make_shared<Msg::AnyMsg::Res>(), 104);
  any.SetConf(second, 909);
  ASSERT_EQ(any.lstConfs.size(), 2u);
  // The second 909 removes the old entry and goes to the end: 909, 104 becomes 104, 909.
  EXPECT_EQ(any.lstConfs[0].nConfID, 104);
  // Compared by address, since the two messages are equal in content.
  EXPECT_EQ(any.GetConf(909), second.get());
  EXPECT_EQ(any.GetConf(1), nullptr);
  EXPECT_TRUE(ConsoleHas("Recv Any Conf:909"));
}

}  // namespace
