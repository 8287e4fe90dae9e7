// The gacha, activity, check-in and escort robbery holders, fed through the table dispatcher
// as a delivery would: lookups by key and position, the check-in regrouping, the robbery
// share, rows held across a redelivery, the wire forms of the rows, and mutated payloads.
#include <gtest/gtest.h>

#include <google/protobuf/stubs/logging.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "data/ActivityConf.h"
#include "data/CheckInConf.h"
#include "data/GachaConf.h"
#include "data/ServerConfigMgr.h"
#include "data/TransportConf.h"
#include "support/Mutate.h"

namespace {

// The holders are process-wide singletons, so a table left by one test would be seen by the next.
// Emptying all four lets a test begin with the answers given before any delivery.
class ActivityTablesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ActivityConf::Instance().mActivityBase.reset();
    CheckInConf::Instance().SetConf(nullptr);
    GachaConf::Instance().mConf.reset();
    TransportConf::Instance().mRobRewConf.reset();
  }
  // Takes the whole path of a payload, so parsing and type routing are tested along with the
  // holder. A message without rows serializes to an empty string, which the dispatcher accepts as
  // an empty table.
  static bool Deliver(int32_t type, const google::protobuf::Message& t) {
    return ServerConfigMgr::SetConfigFromBuffer(type, t.SerializeAsString());
  }
  // (group, day, type, id) rows in table order.
  static Config::CheckinReward CheckIns(std::initializer_list<std::tuple<int, int, int, int>> rows) {
    Config::CheckinReward t;
    for (auto [group, day, type, id] : rows) {
      auto* r = t.add_item();
      r->set_group(group);
      r->set_times(day);
      r->set_type(type);
      r->set_id(id);
    }
    return t;
  }
  static std::vector<int> Ids(const std::vector<CheckInConf::RowPtr>& rows) {
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r->id());
    return out;
  }
};

TEST_F(ActivityTablesTest, CheckInRowsGroupInTableOrderEvenWhenAGroupComesBack) {
  CheckInConf& ci = CheckInConf::Instance();
  EXPECT_FALSE(ci.data_complete());
  EXPECT_EQ(ci.GetMaxDayForGroup(1), 0);
  // Group 1 is interrupted by group 2 and then resumes. Its rows come out in table order, not day
  // order: 14 belongs to day 2 but follows 13 of day 3.
  ASSERT_TRUE(Deliver(120, CheckIns({{1, 1, 0, 11}, {1, 2, 0, 12}, {2, 1, 0, 21}, {1, 3, 0, 13}, {1, 2, 1, 14}})));
  EXPECT_TRUE(ci.data_complete());
  EXPECT_EQ(Ids(ci.GetListInGroup(1)), (std::vector<int>{11, 12, 13, 14}));
  EXPECT_EQ(Ids(ci.GetListInGroup(2)), (std::vector<int>{21}));
  EXPECT_TRUE(ci.GetListInGroup(9).empty());
  EXPECT_EQ(ci.mapGroup.at(2).nGroup, 2);

  struct Case {
    int group, day, type, id;  // id 0: none
  } cases[] = {{1, 2, 0, 12}, {1, 2, 1, 14}, {1, 3, 0, 13}, {1, 3, 1, 0}, {2, 1, 0, 21}, {2, 2, 0, 0}, {3, 1, 0, 0}};
  for (const Case& c : cases) {
    // All three keys must match: group 1 has day 3 for type 0 alone, so 1/3/1 finds nothing.
    auto row = ci.GetConf(c.group, c.day, c.type);
    EXPECT_EQ(row ? row->id() : 0, c.id) << c.group << "/" << c.day << "/" << c.type;
  }
  // The largest day, not the number of rows: group 1 has four rows but ends at day 3, because day
  // 2 appears under two types.
  for (auto [group, days] : {std::pair{1, 3}, {2, 1}, {3, 0}}) EXPECT_EQ(ci.GetMaxDayForGroup(group), days) << group;
}

TEST_F(ActivityTablesTest, TheFirstOfTwoEqualCheckInLinesWinsAndAHeldRowOutlivesARedelivery) {
  CheckInConf& ci = CheckInConf::Instance();
  ASSERT_TRUE(Deliver(120, CheckIns({{1, 1, 0, 1}, {1, 1, 0, 2}})));
  // Kept across the next delivery, so the pointer must keep its row alive once the groups it came
  // from are gone.
  auto held = ci.GetConf(1, 1, 0);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->id(), 1);
  ASSERT_TRUE(Deliver(120, CheckIns({{5, 7, 0, 50}})));
  EXPECT_TRUE(ci.GetListInGroup(1).empty()) << "the groups are rebuilt, not added to";
  EXPECT_EQ(ci.GetMaxDayForGroup(5), 7);
  EXPECT_EQ(held->id(), 1);
  EXPECT_EQ(held->group(), 1);
}

TEST_F(ActivityTablesTest, ActivitiesByPositionAndByKey) {
  ActivityConf& ac = ActivityConf::Instance();
  EXPECT_EQ(ac.GetActivityBaseCount(), 0);
  EXPECT_EQ(ac.GetActivityBaseByIdx(0), nullptr);
  EXPECT_EQ(ac.FindActivityBase(7), nullptr);
  Config::ActivityBase t;
  for (auto [idx, name] : {std::pair{7, "Harvest"}, {3, "Arena week"}, {7, "Second harvest"}}) {
    auto* r = t.add_item();
    r->set_idx(idx);
    r->set_name(name);
  }
  ASSERT_TRUE(Deliver(110, t));
  EXPECT_TRUE(ac.data_complete());
  EXPECT_EQ(ac.GetActivityBaseCount(), 3);
  for (auto [pos, name] : {std::pair{0, "Harvest"}, {2, "Second harvest"}, {-1, ""}, {3, ""}}) {
    auto row = ac.GetActivityBaseByIdx(pos);
    EXPECT_EQ(row ? row->name() : "", name) << pos;
  }
  // Key 7 is at positions 0 and 2. The lookup by key gives the first, while the second stays
  // reachable by position.
  EXPECT_EQ(ac.FindActivityBase(7)->name(), "Harvest");
  EXPECT_EQ(ac.FindActivityBase(4), nullptr);
  auto held = ac.FindActivityBase(3);
  ASSERT_TRUE(Deliver(110, Config::ActivityBase()));
  EXPECT_EQ(ac.GetActivityBaseCount(), 0);
  EXPECT_EQ(held->name(), "Arena week");
}

TEST_F(ActivityTablesTest, GachaKindsByTypeTheFirstRowWinning) {
  GachaConf& gc = GachaConf::Instance();
  EXPECT_FALSE(gc.data_complete());
  EXPECT_EQ(gc.GetGachaConfByType(1), nullptr);
  Config::GachaBase t;
  for (auto [type, cost] : {std::pair{1, 100}, {2, 280}, {1, 999}}) {
    auto* r = t.add_item();
    r->set_type(type);
    r->set_cost_single(cost);
  }
  ASSERT_TRUE(Deliver(205, t));
  EXPECT_EQ(gc.GetGachaConfByType(1)->cost_single(), 100);
  EXPECT_EQ(gc.GetGachaConfByType(2)->cost_single(), 280);
  EXPECT_EQ(gc.GetGachaConfByType(3), nullptr);
}

// Rows written with all but their key at the default are the key alone; the high field
// numbers take two-byte tags; an empty activity row is still a row of the table.
TEST_F(ActivityTablesTest, RowWireForms) {
  Config::GachaBase g;
  g.add_item()->set_type(2);
  // 0x08 is field 1 as a varint (1 << 3 | 0), and 0x02 is its value.
  EXPECT_EQ(g.item(0).SerializeAsString(), std::string("\x08\x02", 2));
  Config::GachaBase::Item r;
  r.set_cost_idx(1);
  // cost_idx is field 20: its tag, 20 << 3 = 160, needs more than seven bits and is split into
  // 0xA0 0x01.
  EXPECT_EQ(r.SerializeAsString(), std::string("\xA0\x01\x01", 3));
  // Without this the cost_idx bytes would still precede those of limit_ten, field 35, whose tag
  // 280 is written as 0x98 0x02.
  r.Clear();
  r.set_limit_ten(1);
  EXPECT_EQ(r.SerializeAsString(), std::string("\x98\x02\x01", 3));

  Config::ActivityBase a;
  a.add_item();
  // 0x0A is field 1 with a length (1 << 3 | 2), then length 0. The explicit size is needed because
  // a plain literal would end at the zero byte.
  EXPECT_EQ(a.SerializeAsString(), std::string("\x0A\x00", 2));
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(110, std::string("\x0A\x00", 2)));
  EXPECT_EQ(ActivityConf::Instance().GetActivityBaseCount(), 1);
}

TEST_F(ActivityTablesTest, RobberyRatioByLevelDifference) {
  TransportConf& tc = TransportConf::Instance();
  EXPECT_EQ(tc.GetValueByDeltaLvl(0, 5), 0) << "no table";
  ASSERT_TRUE(Deliver(912, Config::EscortRobReward()));
  EXPECT_EQ(tc.GetValueByDeltaLvl(0, 5), 0) << "no rows";
  Config::EscortRobReward t;
  // After the first row, the answer comes from the first level not below the difference: 0 takes
  // level 0, 5 takes level 10. Past the highest level, as with 30, the last row answers.
  for (auto [level, ratio] : {std::pair{-10, 5000}, {0, 3000}, {10, 1000}}) {
    auto* r = t.add_item();
    r->set_level(level);
    r->set_ratio(ratio);
  }
  ASSERT_TRUE(Deliver(912, t));
  // The first row is passed over: it serves only a table of one row.
  for (auto [delta, ratio] : {std::pair{-20, 3000}, {0, 3000}, {5, 1000}, {10, 1000}, {30, 1000}})
    EXPECT_EQ(tc.GetValueByDeltaLvl(99, delta), ratio) << delta;
  // Removes two rows from index 1 on and leaves the -10 row, which then answers for differences
  // below, at and above its level.
  t.mutable_item()->DeleteSubrange(1, 2);
  ASSERT_TRUE(Deliver(912, t));
  for (int delta : {-50, -10, 40}) EXPECT_EQ(tc.GetValueByDeltaLvl(0, delta), 5000) << delta;
}

TEST_F(ActivityTablesTest, RobberyShareIsFlooredTwice) {
  // The count is floor(floor(ratio * award / 10000) * n / 10000). In the fifth case a single floor
  // would give 1 * 1 * 100000000 / 100000000 = 1, but the inner floor makes it 0. In the last two
  // the inner result is about 4.6e14, and multiplying by n passes 64 bits, so the count is held at
  // the int32 limit of its sign.
  struct Case {
    int32_t ratio, award, n;
    int64_t count;
  } cases[] = {
      {3000, 0, 5, 1},             // award 0 reads as the whole: 15000 / 10000
      {3000, 0, 3, 0},             // 9000: left out
      {3000, 5000, 10, 1},         // 1500 * 10 = 15000
      {3333, 3333, 10000, 1110},   // floor(11108889 / 10000) = 1110, then * 10000 / 10000
      {1, 1, 100000000, 0},        // the inner floor is 0 already
      {10000, 10000, 2000000000, 2000000000},  // no overflow in the products
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},  // beyond 64 bits: held at the largest count
      {INT32_MAX, INT32_MAX, -INT32_MAX, INT32_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TransportConf::RobbedCount(c.ratio, c.award, c.n), c.count) << c.ratio << " " << c.award << " " << c.n;
}

// Payloads from the server mutated under a fixed seed: never a crash; a refused one leaves the
// holder's table as it was, and what is held always answers consistently.
TEST_F(ActivityTablesTest, MutatedPayloadsNeverBreakTheHolders) {
  // Mutated payloads can fail to parse, and protobuf would log each failure; the silencer holds
  // until the end of this scope.
  google::protobuf::LogSilencer silence;
  Config::ActivityBase act;
  for (int i = 1; i <= 3; ++i) {
    auto* r = act.add_item();
    r->set_idx(i);
    r->set_name("Event " + std::to_string(i));
    r->set_extparam("{\"k\":" + std::to_string(i) + "}");
  }
  Config::GachaBase gacha;
  for (int i = 1; i <= 3; ++i) {
    auto* r = gacha.add_item();
    r->set_type(i);
    r->set_cost_idx(501002);
    r->set_limit_ten(-i);
  }
  Config::EscortRobReward rob;
  for (int i = 0; i < 3; ++i) {
    auto* r = rob.add_item();
    r->set_level(-10 + 10 * i);
    r->set_ratio(5000 - 2000 * i);
  }
  const Config::CheckinReward checkin = CheckIns({{1, 1, 0, 1}, {2, 1, 0, 2}, {1, 2, 0, 3}, {1, 3, 1, 4}});
  // Gives an address that identifies what a holder has now, so an unchanged address after a
  // refused payload shows the table was not replaced. Check-in, type 120, takes the default branch
  // and is identified by the first row of its first group, or null without groups.
  auto holderOf = [](int type) -> const void* {
    switch (type) {
      case 110: return ActivityConf::Instance().mActivityBase.get();
      case 205: return GachaConf::Instance().mConf.get();
      case 912: return TransportConf::Instance().mRobRewConf.get();
      default: {
        const auto& groups = CheckInConf::Instance().mapGroup;
        return groups.empty() ? nullptr : groups.begin()->second.lstConf.front().get();
      }
    }
  };
  // The ASSERT macros return from the enclosing void function, so a failure here leaves this
  // lambda, not the test.
  auto check = [] {
    const ActivityConf& ac = ActivityConf::Instance();
    for (int i = 0; i < ac.GetActivityBaseCount(); ++i) ASSERT_NE(ac.GetActivityBaseByIdx(i), nullptr);
    ASSERT_EQ(ac.GetActivityBaseByIdx(ac.GetActivityBaseCount()), nullptr);
    for (const auto& [group, g] : CheckInConf::Instance().mapGroup) {
      ASSERT_EQ(g.nGroup, group);
      // holderOf calls front() on the first group, so a group must not exist without a row.
      ASSERT_FALSE(g.lstConf.empty());
      // Mutated rows may carry negative days; starting at 0 means a group with no positive day has
      // to answer 0.
      int32_t days = 0;
      for (const auto& r : g.lstConf) {
        ASSERT_EQ(r->group(), group);
        days = std::max(days, r->times());
      }
      ASSERT_EQ(CheckInConf::Instance().GetMaxDayForGroup(group), days);
    }
    (void)TransportConf::Instance().GetValueByDeltaLvl(0, 3);
    (void)GachaConf::Instance().GetGachaConfByType(2);
  };
  testsupport::MutateDeliveries(
      {{110, act.SerializeAsString()}, {120, checkin.SerializeAsString()}, {205, gacha.SerializeAsString()},
       {912, rob.SerializeAsString()}},
      20261228u, [](int type, const std::string& body) { return ServerConfigMgr::SetConfigFromBuffer(type, body); },
      holderOf, check);
}

}  // namespace
