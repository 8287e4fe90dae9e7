/*
 * Checks the server clock and the calendar and text helpers built on it. Syncing stores a server
 * time together with the engine's real time, and the current time is that server time plus the
 * rounded real time since. Day, hour and date results are shifted by the time zone in
 * ClientSettings before they are split up. Clock, zone and text hook are static, so a test must
 * sync before it reads the clock and set the hook before it formats short spans.
 */
#include "core/GameTime.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/ClientSettings.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"

namespace {

// Starts each test with zone +8 and an unsynced clock. The same reset runs afterwards, so a zone
// or sync time set by one test does not reach the next.
class GameTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClientSettings::nTimeZone = 8;
    GameTime::nLastSyncServerTime = 0;
    GameTime::fAppTimeAtSync = 0;
  }
  void TearDown() override { SetUp(); }
  // Puts the clock at server time `t` exactly.
  void At(int32_t t) { GameTime::SyncTime(t); }
  engine::Engine eng;  // virtual clock: real time moves only with Step
};

TEST_F(GameTimeTest, DayArithmeticInTheZone) {
  EXPECT_EQ(GameTime::GetDay(0), 0);
  EXPECT_EQ(GameTime::GetHourInDay(0), 8);
  EXPECT_EQ(GameTime::TimeToString(0), "1970-1-1 08:00");
  EXPECT_EQ(GameTime::GetDay(57599), 0);  // local midnight is 16:00 UTC
  // 57600 s is 16 hours; with the 8 hours of the zone it makes 86400, the first second of day 1.
  EXPECT_EQ(GameTime::GetDay(57600), 1);
  EXPECT_EQ(GameTime::GetHourInDay(57600), 0);
  EXPECT_TRUE(GameTime::IsSameDay(57600, 57600 + 86399));
  EXPECT_FALSE(GameTime::IsSameDay(57599, 57600));
  ClientSettings::nTimeZone = 9;
  EXPECT_EQ(GameTime::TimeToString(0), "1970-1-1 09:00");
  // At +9 the day turns an hour earlier in UTC: 54000 + 32400 = 86400.
  EXPECT_EQ(GameTime::GetDay(54000), 1);
}

TEST_F(GameTimeTest, DatesAcrossMidnightAndTheZone) {
  const int32_t t = 1704038400;  // 2023-12-31 16:00 UTC = 2024-01-01 00:00 at +8
  GameTime::DateTime d = GameTime::GetDateTimeByTime32(t);
  EXPECT_EQ(d, GameTime::GetDateTime(2024, 1, 1, 0, 0, 0));
  EXPECT_EQ(GameTime::GetDateTimeByTime32(t - 1), GameTime::GetDateTime(2023, 12, 31, 23, 59, 59));
  EXPECT_EQ(GameTime::GetDateTimeStartOfDay(t + 3600 * 23), d);
  // One day back gives 2023-12-31 00:00, and 23 hours and 59 minutes more give 23:59 on that day.
  EXPECT_EQ(GameTime::DateTimeAddMin(GameTime::DateTimeAddHour(GameTime::DateTimeAddDay(d, -1), 23), 59),
            GameTime::GetDateTime(2023, 12, 31, 23, 59, 0));
  EXPECT_EQ(GameTime::TimeToString(t + 5 * 60), "2024-1-1 00:05");
  EXPECT_EQ(GameTime::FormatHourAndMinute(t - 60), "23:59");
  ClientSettings::nTimeZone = 9;
  EXPECT_EQ(GameTime::FormatHourAndMinute(t - 60), "00:59");
  // The same instant that was 23:59 on December 31 at +8 is 00:59 on January 1 at +9, so its day
  // starts on January 1.
  EXPECT_EQ(GameTime::GetDateTimeStartOfDay(t - 60), GameTime::GetDateTime(2024, 1, 1, 0, 0, 0));
  // Week days count from Monday as 0 to Sunday as 6.
  EXPECT_EQ(GameTime::CaculateWeekDay(2024, 1, 1), 0);
  EXPECT_EQ(GameTime::CaculateWeekDay(2024, 2, 29), 3);
  EXPECT_EQ(GameTime::CaculateWeekDay(2023, 12, 31), 6);
}

TEST_F(GameTimeTest, ClockFollowsRealTimeRoundingHalvesToEven) {
  EXPECT_FALSE(GameTime::IsServerTimeValid());
  At(1000);
  EXPECT_TRUE(GameTime::IsServerTimeValid());
  eng.Step(2.5f);
  // The elapsed 2.5 s round to the even 2; below, 3.5 s and 4.5 s both round to 4.
  EXPECT_EQ(GameTime::CurServerTime(), 1002);
  eng.Step(1.0f);
  EXPECT_EQ(GameTime::CurServerTime(), 1004);  // 3.5 s
  eng.time().timeScale = 0;  // real time, not game time
  eng.Step(1.0f);
  EXPECT_EQ(GameTime::CurServerTime(), 1004);  // 4.5 s
}

TEST_F(GameTimeTest, CountDownsAndTexts) {
  At(3600);
  // Counts down to the next multiple of 360 s and runs from 360 to 1, so a time right on the
  // multiple gives 360, not 0.
  EXPECT_EQ(GameTime::GetChatTime(), 360);
  At(3601);
  EXPECT_EQ(GameTime::GetChatTime(), 359);
  At(10000);
  EXPECT_EQ(GameTime::GetSecondLeftFromNowToEnd(9990), -10);
  // Whole days are dropped from the text: one day and 3661 s leave 01:01:01.
  EXPECT_EQ(GameTime::GetTimeLeftFromNowToEnd(10000 + 86400 + 3661), "01:01:01");
  EXPECT_EQ(GameTime::GetTimeLeftFromNowToEnd(10000), "");
  // A time that has passed carries the minus sign in each of its parts.
  EXPECT_EQ(GameTime::GetTimeLeftFromNowToEnd(10000 - 3661), "-01:-01:-01");
  EXPECT_EQ(GameTime::SecondToTime(0), GameTime::TimeSpan{});
  EXPECT_EQ(GameTime::SecondToTime(-5), GameTime::TimeSpan{});
  EXPECT_EQ(GameTime::SecondToTime(90).Minutes(), 1);
}

TEST_F(GameTimeTest, NextHour) {
  At(1704038400 + 10 * 3600 + 30 * 60 + 15);  // 10:30:15 local
  EXPECT_EQ(GameTime::GetNextHourServerTimeLeftSecond(12), 2 * 3600 - 30 * 60 - 15);
  // 9:00 has passed today, so the wait runs to 9:00 tomorrow: 23 hours less the 30:15 already gone
  // in this hour.
  EXPECT_EQ(GameTime::GetNextHourServerTimeLeftSecond(9), 23 * 3600 - 30 * 60 - 15);
  // The running hour is not moved to tomorrow; the result is the time since it began, as a
  // negative number.
  EXPECT_EQ(GameTime::GetNextHourServerTimeLeftSecond(10), -(30 * 60 + 15));
  // 24 and -1 are not hours of a day and give 0.
  EXPECT_EQ(GameTime::GetNextHourServerTimeLeftSecond(24), 0);
  EXPECT_EQ(GameTime::GetNextHourServerTimeLeftSecond(-1), 0);
}

// Server times at the 32-bit limits: the clock stops at the limit instead of wrapping into
// the past, differences to a far end stop at the limits, and dates stay the zone's dates.
TEST_F(GameTimeTest, ServerTimesAtThe32BitLimits) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  At(kMax - 2);
  eng.Step(1.0f);
  EXPECT_EQ(GameTime::CurServerTime(), kMax - 1);
  eng.Step(5.0f);
  // The sum would be kMax + 4 and is held at kMax.
  EXPECT_EQ(GameTime::CurServerTime(), kMax);
  EXPECT_EQ(GameTime::GetSecondLeftFromNowToEnd(kMax), 0);
  EXPECT_EQ(GameTime::GetSecondLeftFromNowToEnd(kMin), kMin);
  EXPECT_EQ(GameTime::GetSecondLeftFromNowToEnd(0), -kMax);
  // The text uses the full difference, not the limited one: 4294967295 s are 49710 days and 23295
  // s, and 23295 s are 6:28:15.
  EXPECT_EQ(GameTime::GetTimeLeftFromNowToEnd(kMin), "-06:-28:-15");  // 4294967295 s before now
  const int32_t chat = GameTime::GetChatTime();
  EXPECT_EQ(chat, 360 - static_cast<int32_t>(int64_t{kMax} % 360));
  EXPECT_EQ(GameTime::TimeToString(kMax), "2038-1-19 11:14");  // 03:14:07 UTC
  EXPECT_EQ(GameTime::GetDay(kMax), 24855);
  EXPECT_EQ(GameTime::GetHourInDay(kMax), 11);
  EXPECT_EQ(GameTime::GetNextHourServerTimeLeftSecond(12), 3600 - 14 * 60 - 7);
  // Returns the id itself, so the expected strings show which text was picked.
  GameTime::fnGetText = [](int32_t id) { return "#" + std::to_string(id); };
  EXPECT_EQ(GameTime::FormatTimeSpanShort(kMax, true), "24855#1096");
  // A negative span is not split into larger units; the whole count appears with the seconds text.
  EXPECT_EQ(GameTime::FormatTimeSpanShort(kMin, true), "-2147483648#1100");

  At(kMin);
  EXPECT_TRUE(GameTime::IsServerTimeValid());
  eng.Step(2.0f);
  EXPECT_EQ(GameTime::CurServerTime(), kMin + 2);
  // The true difference, 4294967293, does not fit and stops at kMax.
  EXPECT_EQ(GameTime::GetSecondLeftFromNowToEnd(kMax), kMax);
  EXPECT_EQ(GameTime::GetChatTime(), 126);  // kMin + 2 is 234 s into its period
  EXPECT_EQ(GameTime::TimeToString(kMin), "1901-12-14 04:45");  // 20:45:52 UTC the day before
  // With the zone added the quotient is about -24854.8, and the fraction is cut towards zero.
  EXPECT_EQ(GameTime::GetDay(kMin), -24854);
  EXPECT_EQ(GameTime::GetDateTimeStartOfDay(kMin), GameTime::GetDateTime(1901, 12, 14, 0, 0, 0));

  // Week days of extreme calendar values are still a day number.
  for (int y : {std::numeric_limits<int>::max(), 1, 2038}) {
    // Such a day is no real date, so only the range of the result is checked.
    const int wd = GameTime::CaculateWeekDay(y, 12, std::numeric_limits<int>::max() / 2);
    EXPECT_GE(wd, 0) << y;
    EXPECT_LE(wd, 6) << y;
  }
}

TEST_F(GameTimeTest, ShortSpans) {
  for (int id = 1096; id <= 1100; ++id) GameLang::SetText(id, "#" + std::to_string(id));
  GameTime::fnGetText = [](int32_t id) { return GameLang::GetText(id); };
  struct Case {
    int32_t s;
    bool showSeconds;
    const char* want;
  };
  // The largest unit that fits is shown alone. Under a minute the flag decides: 59 s give 59 with
  // the seconds text, or 0 with text 1098 when seconds are hidden.
  const Case cases[] = {{59, true, "59#1100"}, {60, true, "1#1099"},      {59, false, "0#1098"},
                        {3600, true, "1#1097"}, {3600, false, "1#1097"}, {86400, true, "1#1096"},
                        {86400, false, "1#1096"}};
  for (const auto& c : cases) EXPECT_EQ(GameTime::FormatTimeSpanShort(c.s, c.showSeconds), c.want) << c.s;
}

}  // namespace
