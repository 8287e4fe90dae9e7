// The system-timer table delivered to the running client and the activity schedule read
// from it at the server clock in zone 8: count-downs, the two weekday numberings, windows
// that run past midnight, the configured lengths and the world-boss variables, and damaged
// tables that must never break a query.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/SysCDKey.pb.h"
#include "Cfg/SysTimer.pb.h"
#include "Def/Common.pb.h"
#include "Msg/GetVariables.pb.h"
#include "core/GameTime.h"
#include "data/AnyConfMgr.h"
#include "data/CounterConf.h"
#include "data/ServerConfigMgr.h"
#include "data/ServerVariableMgr.h"
#include "features/quest/SysTimerConf.h"
#include "lobby/UILobby.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

// The answer when no start applies. It has to differ from the ordinary results, since 0 means the
// start is now and a negative number that it has passed today.
constexpr int32_t kNone = SysTimerConf::kNoStart;

// Server seconds of a wall-clock time in zone 8.
int32_t At(int y, int mo, int d, int h, int mi, int s = 0) {
  // GetDateTime counts the wall-clock time as if it were zone 0, so eight hours come off: 20:00 in
  // zone 8 is server second 12:00.
  return static_cast<int32_t>(GameTime::GetDateTime(y, mo, d, h, mi, s).nSeconds - 8 * 3600);
}
// 2026-12-28 is a Monday; 2027-01-03 a Sunday.
int32_t Mon(int h, int mi, int s = 0) { return At(2026, 12, 28, h, mi, s); }
int32_t Tue(int h, int mi, int s = 0) { return At(2026, 12, 29, h, mi, s); }
int32_t Sun(int h, int mi, int s = 0) { return At(2027, 1, 3, h, mi, s); }

// Each test delivers its tables over the link, sets the server clock with Clock and queries the
// schedule through S(). The tables, variables and clock belong to the process, not to the fixture.
class SysTimerScheduleTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ClientSettings::nTimeZone = 8;
    LoginAsHero();
    // The holders are reached through Instance() and outlive a test, so tables left by an earlier
    // test or by the login are dropped before the first query.
    SysTimerConf::Instance().mSysTimer.reset();
    CounterConf::Instance().mCounterBase.reset();
    ForgetWorldBossVariables();
  }
  void TearDown() override {
    SysTimerConf::Instance().mSysTimer.reset();
    CounterConf::Instance().mCounterBase.reset();
    ForgetWorldBossVariables();
    GameTime::SyncTime(0);
    ClientTest::TearDown();
  }
  static void ForgetWorldBossVariables() {
    for (int32_t idx : {Def::VARIABLE_WORLD_BOSS_ENDTIME, Def::VARIABLE_WORLD_BOSS_HP})
      ServerVariableMgr::Instance().mapVars.erase(idx);
  }

  // The counter is static and runs on across tests, so no two deliveries carry the same md5 even
  // when a table is sent again unchanged. The first is "st.1".
  void Deliver(int type, const google::protobuf::Message& table) {
    static int version = 0;
    Msg::GetConfig::Res res;
    *res.add_data() = itemtest::Record(type, table, version % 2);
    res.mutable_data(0)->set_md5("st." + std::to_string(++version));
    Send("Msg.GetConfig.Res", res);
    Sync();
  }
  static void Row(Config::SysTimer& t, int32_t idx, int32_t wday, int32_t hour, int32_t min, int32_t life = 0) {
    auto* r = t.add_item();
    r->set_idx(idx);
    r->set_wday(wday);
    r->set_hour(hour);
    r->set_min(min);
    r->set_life(life);
  }
  void Timers(const Config::SysTimer& t) {
    Deliver(600, t);
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on with whatever
    // table is held.
    ASSERT_TRUE(SysTimerConf::Instance().data_complete());
  }
  // Guild-war fight and settlement lengths in seconds, and the pre-war lead.
  void Counters(int32_t fight, int32_t settle, int32_t lead = 86400, int32_t raidMinutes = 0) {
    // The first three values are in seconds, the raid length in minutes. The default lead of 86400
    // is one full day.
    Config::CounterBase c;
    for (auto [idx, val] : {std::pair{Def::CONST_PVP_GUILD_DURATION, fight}, {Def::COUNTER_GUILD_WAR_ACCOUNT_TIME, settle},
                            {Def::COUNTER_GUILD_WAR_PREV_TIME, lead}, {Def::CONST_PVE_BOSS_RAID_DURATION, raidMinutes}}) {
      auto* r = c.add_item();
      r->set_idx(idx);
      r->set_val(val);
    }
    Deliver(901, c);
  }
  static const SysTimerConf& S() { return SysTimerConf::Instance(); }
  static void Clock(int32_t t) { GameTime::SyncTime(t); }
};

TEST_F(SysTimerScheduleTest, BeforeTheTableEveryQueryAnswersNothing) {
  Clock(Mon(20, 0));
  EXPECT_FALSE(S().data_complete());
  EXPECT_EQ(S().GetSysTimerBaseCount(), 0);
  EXPECT_EQ(S().GetSysTimerByIdx(0), nullptr);
  EXPECT_EQ(S().FindSysTimerBase(130105), nullptr);
  // Without a table there are two ways to say nothing: the queries for a start or an end give
  // kNone, while the Calc count-downs further down give 0.
  for (int32_t v : {S().GetTimeBeforeWorldBossStart(), S().GetTimeBeforeDomanationStart(),
                    S().GetDetailTimeBeforeDomanationStart(), S().GetTimeBeforeBreakThroughStart(),
                    S().GetDetailTimeBeforeBreakThroughStart(), S().GetTimeBeforeBreakThroughEnd()})
    EXPECT_EQ(v, kNone);
  EXPECT_FALSE(S().GetStatusRushChanlenage());
  EXPECT_FALSE(S().IsDragonOpenTime());
  EXPECT_FALSE(S().IsGuildWarOpen());
  EXPECT_EQ(S().CalcCountDownOfHeroHall(), 0);
  EXPECT_EQ(S().CalcCountDownPreADay(), 0);
  EXPECT_EQ(S().CalcGuildWarCountDown(false), 0);
  EXPECT_EQ(S().CalcGuildWarCountDown(true), 0);
}

TEST_F(SysTimerScheduleTest, RowsByIdTakeTheFirstAndByPositionStayInsideTheTable) {
  Config::SysTimer t;
  Row(t, 130105, -1, 20, 0);
  Row(t, 130105, -1, 9, 0);  // a second row of the id loses to the first
  Row(t, 777, -1, 1, 2);
  Timers(t);
  EXPECT_EQ(S().GetSysTimerBaseCount(), 3);
  EXPECT_EQ(S().FindSysTimerBase(130105)->hour(), 20);
  EXPECT_EQ(S().FindSysTimerBase(778), nullptr);
  // With three rows the positions 0 to 2 exist, so -1 and 3 are the nearest misses on either side.
  for (int32_t pos : {-1, 3, 1000}) EXPECT_EQ(S().GetSysTimerByIdx(pos), nullptr) << pos;
  EXPECT_EQ(S().GetSysTimerByIdx(2)->idx(), 777);

  Config::SysTimer next;  // a new delivery replaces the table whole
  Row(next, 1, -1, 0, 0);
  Timers(next);
  EXPECT_EQ(S().GetSysTimerBaseCount(), 1);
  EXPECT_EQ(S().FindSysTimerBase(130105), nullptr);
}

// Gift-code kinds are server data: their table ends in the catch-all holder and leaves the
// timers alone.
TEST_F(SysTimerScheduleTest, TheGiftCodeTableIsNotHeldAndLeavesTheTimers) {
  Config::SysTimer t;
  Row(t, 130105, -1, 20, 0);
  Timers(t);
  EXPECT_EQ(ServerConfigMgr::FindHolder(Def::CFG_SYS_CDKEY), nullptr);
  Config::SysCDKey keys;
  keys.add_item()->set_type(3);
  Deliver(Def::CFG_SYS_CDKEY, keys);
  EXPECT_NE(AnyConfMgr::Instance().GetConf(Def::CFG_SYS_CDKEY), nullptr);
  EXPECT_EQ(S().GetSysTimerBaseCount(), 1);
}

TEST_F(SysTimerScheduleTest, CountDownToAStartInZoneEight) {
  Config::SysTimer t;
  Row(t, 130105, 3, 20, 0);  // the world boss ignores the weekday
  Timers(t);
  struct Case {
    int32_t now;
    int32_t expect;
  };
  // The count stays on today's start and goes negative once it has passed: 23:59:59 gives -14399,
  // not the time to tomorrow's start. Midnight gives 20 * 3600 = 72000.
  for (const Case& c : {Case{Mon(19, 58, 30), 90}, Case{Mon(20, 1, 0), -60}, Case{Mon(20, 0, 0), 0},
                        Case{Mon(0, 0, 0), 72000}, Case{Mon(23, 59, 59), -14399}}) {
    Clock(c.now);
    EXPECT_EQ(S().GetTimeBeforeWorldBossStart(), c.expect) << GameTime::TimeToString(c.now);
  }
  ClientSettings::nTimeZone = 0;  // the same server second is 12:01 in zone 0
  Clock(Mon(20, 1, 0));
  // From 12:01 to 20:00 in zone 0 is 7 h 59 min, which is 28740 seconds.
  EXPECT_EQ(S().GetTimeBeforeWorldBossStart(), 8 * 3600 - 60);
  ClientSettings::nTimeZone = 8;
}

// Domination rows number the days 1 to 7 with Sunday as 7. Guild-war rows number them 0 to 6 with
// Sunday as 0, and take -1 as every day. The same number can therefore mean a day in one family
// and nothing in the other.
TEST_F(SysTimerScheduleTest, MondayBasedAndSundayBasedWeekdays) {
  struct Case {
    const char* what;
    int32_t wday;
    int32_t now;
    bool applies;
  };
  const std::vector<Case> cases = {
      {"domination Sunday is 7", 7, Sun(19, 0), true},     {"domination 0 is no day", 0, Sun(19, 0), false},
      {"domination -1 is no day", -1, Mon(19, 0), false},  {"domination Monday is 1", 1, Mon(19, 0), true},
      {"guild war Sunday is 0", 0, Sun(19, 0), true},      {"guild war 7 is no day", 7, Sun(19, 0), false},
      {"guild war -1 every day", -1, Tue(19, 0), true},    {"guild war Monday is 1", 1, Mon(19, 0), true},
      {"guild war Monday not Tuesday", 1, Tue(19, 0), false},
  };
  Counters(1800, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config::SysTimer t;
    // The label's prefix chooses the row id and the queries, so rewording a label can change what
    // its case tests.
    const bool guild = std::string(c.what).rfind("guild", 0) == 0;
    Row(t, guild ? SysTimerConf::kGuildWarStart : SysTimerConf::kDomanationFirst, c.wday, 20, 0);
    Timers(t);
    Clock(c.now);
    if (guild) {
      EXPECT_EQ(S().CalcCountDownPreADay(), c.applies ? 3600 : 0);
      // One minute after the 20:00 start, well inside the fight of 1800 seconds.
      Clock(c.now + 3600 + 60);
      EXPECT_EQ(S().IsGuildWarOpen(), c.applies);
    } else {
      EXPECT_EQ(S().GetTimeBeforeDomanationStart(), c.applies ? 3600 : kNone);
    }
  }
}

// The plain queries look only at today: they go negative after the start and give kNone on a day
// without a row. The detail queries skip a start that has passed and search on through the week,
// wrapping from Sunday to Monday.
TEST_F(SysTimerScheduleTest, DominationAndBreakThroughLookPastToday) {
  Config::SysTimer t;
  Row(t, 130106, 1, 12, 0);
  Row(t, 130107, 1, 20, 0);  // the later in table order decides today
  Row(t, 130108, 3, 10, 0);
  Row(t, 130110, 2, 20, 0);  // break-through: Tuesday, then Thursday
  Row(t, 130111, 4, 20, 0);
  Row(t, 130113, 1, 0, 0);   // rush challenge: outside both families
  Timers(t);
  struct Case {
    const char* what;
    int32_t now;
    int32_t dom, domDetail, brk, brkDetail;
  };
  // On Monday at 21:00 the 20:00 start is an hour gone, so the plain answer is -3600. The detail
  // answer goes to Wednesday 10:00, 37 hours away, which is two days less 11 hours.
  const std::vector<Case> cases = {
      {"Monday 13:00", Mon(13, 0), 25200, 25200, kNone, 86400 + 25200},
      {"Monday 21:00", Mon(21, 0), -3600, 2 * 86400 - 11 * 3600, kNone, 86400 - 3600},
      {"Tuesday 21:00", Tue(21, 0), kNone, 86400 - 11 * 3600, -3600, 2 * 86400 - 3600},
      {"Sunday 19:00", Sun(19, 0), kNone, 86400 - 7 * 3600, kNone, 2 * 86400 + 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clock(c.now);
    EXPECT_EQ(S().GetTimeBeforeDomanationStart(), c.dom);
    EXPECT_EQ(S().GetDetailTimeBeforeDomanationStart(), c.domDetail);
    EXPECT_EQ(S().GetTimeBeforeBreakThroughStart(), c.brk);
    EXPECT_EQ(S().GetDetailTimeBeforeBreakThroughStart(), c.brkDetail);
  }

  // The hub's domination entry reads the same schedule through the process wiring.
  Clock(Mon(19, 0));
  ASSERT_TRUE(UILobby::fnSecondsBeforeDomanation);
  // Row 130107 at 20:00 decides here too; row 130106 at 12:00 would give -25200.
  EXPECT_EQ(UILobby::fnSecondsBeforeDomanation(), 3600);

  Config::SysTimer one;  // the only row is today's and has passed: a week ahead
  Row(one, 130110, 2, 20, 0);
  Timers(one);
  Clock(Tue(21, 0));
  EXPECT_EQ(S().GetDetailTimeBeforeBreakThroughStart(), 7 * 86400 - 3600);
}

// The end is the start plus the raid length of 60 minutes and is itself excluded. Tuesday's 23:30
// start ends on Wednesday at 00:30, so at 00:10 the query has to find yesterday's row, with 1200
// seconds left.
TEST_F(SysTimerScheduleTest, BreakThroughEndCountsTheConfiguredMinutesAlsoPastMidnight) {
  Config::SysTimer t;
  Row(t, 130110, 1, 20, 0);
  Row(t, 130111, 2, 23, 30);
  Timers(t);
  Counters(0, 300, 86400, 60);
  struct Case {
    int32_t now;
    int32_t left;
  };
  for (const Case& c : {Case{Mon(19, 59), kNone}, Case{Mon(20, 0), 3600}, Case{Mon(20, 59, 59), 1},
                        Case{Mon(21, 0), kNone}, Case{Tue(23, 40), 3000},
                        Case{At(2026, 12, 30, 0, 10), 1200}, Case{At(2026, 12, 30, 0, 30), kNone}}) {
    Clock(c.now);
    EXPECT_EQ(S().GetTimeBeforeBreakThroughEnd(), c.left) << GameTime::TimeToString(c.now);
  }
}

// With false the count-down runs to the end of the fight, with true to the end of the settlement
// that follows it. Before the start the first already includes the fight: 19:00 to 20:30 is 5400.
// The settlement count is 0 until the fight is over.
TEST_F(SysTimerScheduleTest, GuildWarPhasesAndAWarThatRunsPastMidnight) {
  struct Case {
    const char* what;
    int32_t wday, hour, min, fight, settle;
    int32_t now;
    bool open;
    int32_t fightLeft, settleLeft;
  };
  // After midnight two wars matter, yesterday's and today's. At 00:20 the 23:50 war has just ended
  // and its settlement has 300 seconds left, while the fight count already runs to the end of
  // tonight's war, 86400 away. After a 20:00 war it stays 0, as no later start falls on that day.
  const std::vector<Case> cases = {
      {"before the start", -1, 20, 0, 1800, 300, Mon(19, 0), false, 5400, 0},
      {"at the start", -1, 20, 0, 1800, 300, Mon(20, 0), true, 1800, 0},
      {"last fight second", -1, 20, 0, 1800, 300, Mon(20, 29, 59), true, 1, 0},
      {"settlement", -1, 20, 0, 1800, 300, Mon(20, 30), false, 0, 300},
      {"over", -1, 20, 0, 1800, 300, Mon(20, 35), false, 0, 0},
      {"settlement only: start", -1, 20, 0, 0, 300, Mon(20, 0), false, 0, 300},
      {"settlement only: +299", -1, 20, 0, 0, 300, Mon(20, 4, 59), false, 0, 1},
      {"settlement only: +300", -1, 20, 0, 0, 300, Mon(20, 5), false, 0, 0},
      {"23:50 for 10 min closes at 00:00", -1, 23, 50, 600, 300, Tue(0, 0), false, 86400, 300},
      {"23:50 for 10 min at 23:59:59", -1, 23, 50, 600, 300, Mon(23, 59, 59), true, 1, 0},
      {"23:50 for 30 min runs past 00:00", -1, 23, 50, 1800, 300, Tue(0, 0), true, 1200, 0},
      {"23:50 for 30 min ends at 00:20", -1, 23, 50, 1800, 300, Tue(0, 20), false, 86400, 300},
      {"23:50 for 30 min settled at 00:25", -1, 23, 50, 1800, 300, Tue(0, 25), false, 86100, 0},
      {"Sunday's war runs into Monday", 0, 23, 50, 1800, 300, At(2027, 1, 4, 0, 10), true, 600, 0},
      {"Saturday's war does not run into Monday", 6, 23, 50, 1800, 300, Mon(0, 10), false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config::SysTimer t;
    Row(t, SysTimerConf::kGuildWarStart, c.wday, c.hour, c.min);
    Timers(t);
    Counters(c.fight, c.settle);
    Clock(c.now);
    EXPECT_EQ(S().IsGuildWarOpen(), c.open);
    EXPECT_EQ(S().CalcGuildWarCountDown(false), c.fightLeft);
    EXPECT_EQ(S().CalcGuildWarCountDown(true), c.settleLeft);
  }
}

// The count-down shows only when the next start is no further off than the lead, and never during
// the fight. At 23:30 a start at 00:10 is 2400 seconds away: a lead of 3600 shows it, a lead of
// 1800 gives 0.
TEST_F(SysTimerScheduleTest, PreWarCountDownWithinTheLeadAlsoAcrossMidnight) {
  struct Case {
    const char* what;
    int32_t hour, min, lead;
    int32_t now;
    int32_t expect;
  };
  const std::vector<Case> cases = {
      {"an hour ahead", 20, 0, 86400, Mon(19, 0), 3600},
      {"outside the lead", 20, 0, 1800, Mon(19, 0), 0},
      {"during the fight", 20, 0, 86400, Mon(20, 10), 0},
      {"after the war: tomorrow's", 20, 0, 86400, Mon(21, 0), 23 * 3600},
      {"tomorrow 00:10 seen at 23:30", 0, 10, 3600, Mon(23, 30), 2400},
      {"tomorrow 00:10 beyond the lead", 0, 10, 1800, Mon(23, 30), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config::SysTimer t;
    Row(t, SysTimerConf::kGuildWarStart, -1, c.hour, c.min);
    Timers(t);
    Counters(1800, 300, c.lead);
    Clock(c.now);
    EXPECT_EQ(S().CalcCountDownPreADay(), c.expect);
  }
}

// The rush window leaves out both its start minute and its last one: 12:00 with a life of 30 is
// open from 12:01 until before 12:30. The dragon window opens on its start and counts whole hours
// of life, so 90 minutes from 20:00 close at 21:00 and 120 minutes from 23:00 at 01:00.
TEST_F(SysTimerScheduleTest, RushChallengeAndDragonWindows) {
  struct Case {
    const char* what;
    int32_t idx, wday, hour, min, life;
    int32_t now;
    bool open;
    int32_t heroHall;  // only read for the dragon
  };
  const std::vector<Case> cases = {
      {"rush at the start minute", 130113, 0, 12, 0, 30, Mon(12, 0, 30), false, 0},
      {"rush a minute later", 130113, 0, 12, 0, 30, Mon(12, 1), true, 0},
      {"rush last minute excluded", 130113, 0, 12, 0, 30, Mon(12, 30), false, 0},
      {"rush past midnight", 130113, 0, 23, 30, 60, Tue(0, 10), true, 0},
      {"rush past midnight ends", 130113, 0, 23, 30, 60, Tue(0, 30), false, 0},
      {"dragon 20:00", 500003, -1, 20, 0, 90, Mon(20, 0), true, 0},
      {"dragon 20:59", 500003, -1, 20, 0, 90, Mon(20, 59, 59), true, 0},
      {"dragon 21:00 waits for tomorrow", 500003, -1, 20, 0, 90, Mon(21, 0), false, 23 * 3600},
      {"dragon 19:00", 500003, -1, 20, 0, 90, Mon(19, 0), false, 3600},
      {"dragon weekday row has no count-down", 500003, 1, 20, 0, 90, Mon(19, 0), false, 0},
      {"dragon past midnight", 500003, -1, 23, 0, 120, Tue(0, 30), true, 0},
      {"dragon past midnight ends", 500003, -1, 23, 0, 120, Tue(1, 0), false, 22 * 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config::SysTimer t;
    Row(t, c.idx, c.wday, c.hour, c.min, c.life);
    Timers(t);
    Clock(c.now);
    if (c.idx == SysTimerConf::kRushChallenge) {
      EXPECT_EQ(S().GetStatusRushChanlenage(), c.open);
    } else {
      EXPECT_EQ(S().IsDragonOpenTime(), c.open);
      EXPECT_EQ(S().CalcCountDownOfHeroHall(), c.heroHall);
    }
  }
}

// The status is 1 only while the end lies ahead of the clock and HP remains. An end of 0 or
// exactly now gives 0. HP of 0 gives -1 even with an hour to go, the same as when both variables
// are missing.
TEST_F(SysTimerScheduleTest, WorldBossStatusFromTheServerVariables) {
  Clock(Mon(12, 0));
  EXPECT_EQ(S().GetStatusWorldBoss(), -1) << "end missing, HP missing";
  struct Case {
    int32_t end;
    int64_t hp;
    int32_t expect;
  };
  for (const Case& c : {Case{0, 5, 0}, Case{Mon(12, 0), 5, 0}, Case{Mon(13, 0), 5, 1}, Case{Mon(13, 0), 0, -1}}) {
    Msg::GetVariables::Res res;
    auto* end = res.add_var();
    end->set_idx(Def::VARIABLE_WORLD_BOSS_ENDTIME);
    end->set_val_i(c.end);
    auto* hp = res.add_var();
    hp->set_idx(Def::VARIABLE_WORLD_BOSS_HP);
    hp->set_val_i64(c.hp);
    Send("Msg.GetVariables.Res", res);
    Sync();
    // The second case ends exactly at noon, so the clock is set again right before the query.
    Clock(Mon(12, 0));
    EXPECT_EQ(S().GetStatusWorldBoss(), c.expect) << c.end << " " << c.hp;
  }
}

// Damaged timer tables (huge hours, negative lengths, cut rows) must be taken or refused
// whole, and no query may misbehave on what was taken.
TEST_F(SysTimerScheduleTest, DamagedTablesNeverBreakAQuery) {
  Config::SysTimer t;
  Row(t, 130105, -1, 20, 0);
  Row(t, 130106, 1, 12, 0);
  Row(t, 130110, 2, 23, 30, 45);
  Row(t, 130113, -1, 23, 30, 60);
  Row(t, 130125, -1, 23, 50);
  Row(t, 500003, -1, 23, 0, 120);
  // 2147483647 hours times 3600 is far past 32 bits, so this row takes the time arithmetic to its
  // limits even before it is damaged.
  Row(t, 130107, 7, 2147483647, -2147483647, -2147483647);
  Counters(1800, 300);
  // Ten minutes past midnight, when the windows of rows 130113 and 500003 from the evening before
  // are still running, so the queries have to look back a day.
  Clock(Tue(0, 10));
  // An exception while the table is being taken counts as a refusal, the same as a false result.
  auto apply = [](int type, const std::string& body) {
    try {
      return ServerConfigMgr::SetConfigFromBuffer(type, body);
    } catch (...) {
      return false;
    }
  };
  auto holder = [](int) -> const void* { return SysTimerConf::Instance().mSysTimer.get(); };
  auto check = [] {
    const SysTimerConf& s = SysTimerConf::Instance();
    // Runs from one position before the table to one past its end.
    for (int32_t i = -1; i <= s.GetSysTimerBaseCount(); ++i) (void)s.GetSysTimerByIdx(i);
    (void)s.GetTimeBeforeWorldBossStart();
    (void)s.GetDetailTimeBeforeDomanationStart();
    (void)s.GetDetailTimeBeforeBreakThroughStart();
    (void)s.GetTimeBeforeBreakThroughEnd();
    (void)s.GetStatusRushChanlenage();
    (void)s.CalcCountDownOfHeroHall();
    (void)s.CalcCountDownPreADay();
    (void)s.CalcGuildWarCountDown(true);
    // Hours and lengths may be anything here, so the only value checked is that the time left is
    // not negative; the other queries just have to return.
    EXPECT_GE(s.CalcGuildWarCountDown(false), 0);
    (void)s.IsGuildWarOpen();
  };
  testsupport::MutateDeliveries({{600, t.SerializeAsString()}}, 600u, apply, holder, check);
}

}  // namespace
}  // namespace clienttest
