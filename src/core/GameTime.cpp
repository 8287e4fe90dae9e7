/*
 * Derives the current server time from the last synchronised value plus the device time elapsed
 * since, and turns server seconds into calendar parts and display texts. SyncTime records the pair
 * of readings that CurServerTime extrapolates from, and the countdown methods build on
 * CurServerTime. The zone offset is added once, when a server time becomes a DateTime, so the
 * calendar accessors work on seconds that are already local. Arithmetic runs in 64 bits and is
 * narrowed at the end.
 */
#include "core/GameTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"

namespace {

// Without an engine the reading is 0.
float RealTime() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? static_cast<float>(eng->time().realtimeSinceStartup) : 0.0f;
}

// Rounds down where C++ division truncates toward zero: -1 / 86400 gives 0, the remainder is
// non-zero and the signs differ, so the result is -1. This puts times before 1970 on the right
// day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::chrono::year_month_day Ymd(int64_t seconds) {
  return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(FloorDiv(seconds, 86400))));
}

// Lies in 0 to 86399 also for negative input: -1 gives 86399, which is 23:59:59 of the day before.
int64_t SecondOfDay(int64_t seconds) { return seconds - FloorDiv(seconds, 86400) * 86400; }

// Widened before the multiplication so that the product is formed in 64 bits.
int64_t Zone() { return int64_t{ClientSettings::nTimeZone} * 3600; }

// Server times are 32-bit; sums and differences near the limits stop at them instead of
// wrapping, so the clock never runs backwards and a far-off end reads as far off.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

int GameTime::DateTime::Year() const { return static_cast<int>(Ymd(nSeconds).year()); }
int GameTime::DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Ymd(nSeconds).month())); }
int GameTime::DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Ymd(nSeconds).day())); }
int GameTime::DateTime::Hour() const { return static_cast<int>(SecondOfDay(nSeconds) / 3600); }
int GameTime::DateTime::Minute() const { return static_cast<int>(SecondOfDay(nSeconds) / 60 % 60); }
int GameTime::DateTime::Second() const { return static_cast<int>(SecondOfDay(nSeconds) % 60); }

// Both fields must change together, because CurServerTime adds the time since fAppTimeAtSync to
// nLastSyncServerTime. A server time of 0 leaves IsServerTimeValid false.
void GameTime::SyncTime(int32_t serverTime) {
  LogMgr::Log(LogMgr::LOG_FUNCTION, "SyncTimeAs:" + std::to_string(serverTime));
  nLastSyncServerTime = serverTime;
  fAppTimeAtSync = RealTime();
}

int32_t GameTime::CurServerTime() {
  // Nearest whole second, an exact half to the even neighbour.
  double elapsed = std::nearbyint(static_cast<double>(RealTime() - fAppTimeAtSync));
  // Converting NaN, or a double beyond the integer's range, is undefined, so both are ruled out
  // before the cast below.
  if (!std::isfinite(elapsed)) elapsed = 0;
  elapsed = std::clamp(elapsed, -4294967296.0, 4294967296.0);  // beyond any 32-bit difference
  return Saturate(int64_t{nLastSyncServerTime} + static_cast<int64_t>(elapsed));
}

// Number of the day in the configured zone. With zone 8, t = 57600 becomes 86400 and falls on day
// 1, though it is still day 0 in UTC.
int32_t GameTime::GetDay(int32_t t) { return static_cast<int32_t>((int64_t{t} + Zone()) / 86400); }

int32_t GameTime::GetHourInDay(int32_t t) {
  return static_cast<int32_t>((int64_t{ClientSettings::nTimeZone} + t / 3600) % 24);
}

// The seconds left in the 360-second period holding now: 1 to 360, also before 1970.
int32_t GameTime::GetChatTime() {
  const int64_t now = CurServerTime();
  return static_cast<int32_t>(360 - (now - FloorDiv(now, 360) * 360));
}

// Negative once end has passed.
int32_t GameTime::GetSecondLeftFromNowToEnd(int32_t end) { return Saturate(int64_t{end} - CurServerTime()); }

// Counts to the next time the clock shows hour:00:00. At 22:30:00 with hour 3 it is (3 + 24 - 22)
// * 3600 - 1800 = 16200. An hour outside 0 to 23 gives 0.
int32_t GameTime::GetNextHourServerTimeLeftSecond(int32_t hour) {
  if (hour < 0 || hour > 23) return 0;
  DateTime now = GetDateTimeByTime32(CurServerTime());
  int h = now.Hour(), m = now.Minute(), s = now.Second();
  return (h > hour ? hour + 24 - h : hour - h) * 3600 - m * 60 - s;
}

GameTime::DateTime GameTime::GetDateTimeByTime32(int32_t t) { return {int64_t{t} + Zone()}; }

// The result is in local seconds, not a server time. With zone 8, t = 60000 becomes 88800 and is
// cut to 86400, which is 1970-01-02 00:00.
GameTime::DateTime GameTime::GetDateTimeStartOfDay(int32_t t) {
  int64_t local = int64_t{t} + Zone();
  return {FloorDiv(local, 86400) * 86400};
}

// Takes the parts as local and adds no zone. The month must be 1 to 12. A day past the month's end
// runs on, so 30 February 2023 becomes 2 March, and hours above 23 carry into the next day.
GameTime::DateTime GameTime::GetDateTime(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  sys_days d{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
             std::chrono::day(static_cast<unsigned>(day))};
  return {int64_t{d.time_since_epoch().count()} * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second};
}

int GameTime::CaculateWeekDay(int year, int month, int day) {
  int64_t y = year, m = month, d = day;  // wide enough for any int arguments
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year. For 2024-01-01 the sum is 2023 + 1 + 26 + 505 - 20 + 5 + 8 =
  // 2548, and 2548 % 7 is 0, a Monday.
  if (m == 1 || m == 2) {
    m += 12;
    --y;
  }
  return static_cast<int>((y + d + 2 * m + y / 4 - y / 100 + y / 400 + (3 * m + 3) / 5) % 7);
}

std::string GameTime::TimeToString(int32_t t) {
  DateTime d = GetDateTimeByTime32(t);
  return TextFormat::Format("{0}-{1}-{2} {3:D2}:{4:D2}", d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute());
}

std::string GameTime::FormatHourAndMinute(int32_t t) {
  DateTime d = GetDateTimeByTime32(t);
  return TextFormat::Format("{0:D2}:{1:D2}", d.Hour(), d.Minute());
}

// An end equal to now gives an empty text, not "00:00:00".
std::string GameTime::GetTimeLeftFromNowToEnd(int32_t end) {
  int64_t left = int64_t{end} - CurServerTime();
  if (left == 0) return {};
  TimeSpan span{left};
  return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", span.Hours(), span.Minutes(), span.Seconds());
}

// Shows the largest fitting unit alone and drops the rest: 90000 seconds reads as 1 with text
// 1096. Below an hour, showSeconds chooses the unit text: 90 seconds reads as 1 with text 1099
// when set, or 1 with text 1098 when not.
std::string GameTime::FormatTimeSpanShort(int32_t seconds, bool showSeconds) {
  auto unit = [](int32_t id) { return fnGetText ? fnGetText(id) : std::string(); };
  if (seconds >= 86400) return std::to_string(seconds / 86400) + unit(1096);
  if (seconds >= 3600) return std::to_string(seconds / 3600) + unit(1097);
  if (!showSeconds) return std::to_string(seconds / 60) + unit(1098);
  if (seconds >= 60) return std::to_string(seconds / 60) + unit(1099);
  return std::to_string(seconds) + unit(1100);
}
