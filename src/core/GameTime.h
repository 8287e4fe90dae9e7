#pragma once
// The client's clock of the game server: the server time of the last synchronisation plus
// the real time passed on the device since, in whole seconds; and the dates made from
// server seconds in the configured zone (ClientSettings::nTimeZone, hours east of UTC).
// Server times are 32-bit seconds since 1970-01-01 00:00 UTC; the clock and the differences
// to it stop at the 32-bit limits rather than wrap. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

class GameTime {
 public:
  // A calendar date and time with no zone attached (already in the configured zone),
  // kept as seconds since 1970-01-01 00:00 of that calendar.
  struct DateTime {
    int64_t nSeconds = 0;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    bool operator==(const DateTime&) const = default;
  };
  // A signed span; its components carry the span's sign.
  struct TimeSpan {
    int64_t nTotalSeconds = 0;
    int64_t Days() const { return nTotalSeconds / 86400; }
    int Hours() const { return static_cast<int>(nTotalSeconds / 3600 % 24); }
    int Minutes() const { return static_cast<int>(nTotalSeconds / 60 % 60); }
    int Seconds() const { return static_cast<int>(nTotalSeconds % 60); }
    bool operator==(const TimeSpan&) const = default;
  };

  static inline int32_t nLastSyncServerTime = 0;
  static inline float fAppTimeAtSync = 0;

  static void SyncTime(int32_t serverTime);
  static int32_t CurServerTime();
  static bool IsServerTimeValid() { return nLastSyncServerTime != 0; }

  static int32_t GetDay(int32_t t);
  static bool IsSameDay(int32_t t1, int32_t t2) { return GetDay(t1) == GetDay(t2); }
  static int32_t GetHourInDay(int32_t t);
  static int32_t GetChatTime();
  static int32_t GetSecondLeftFromNowToEnd(int32_t end);
  static int32_t GetNextHourServerTimeLeftSecond(int32_t hour);

  static DateTime GetDateTimeByTime32(int32_t t);
  static DateTime GetDateTimeStartOfDay(int32_t t);
  static DateTime GetDateTime(int year, int month, int day, int hour, int minute, int second);
  static DateTime DateTimeAddDay(DateTime d, int n) { return {d.nSeconds + int64_t{86400} * n}; }
  static DateTime DateTimeAddHour(DateTime d, int n) { return {d.nSeconds + int64_t{3600} * n}; }
  static DateTime DateTimeAddMin(DateTime d, int n) { return {d.nSeconds + int64_t{60} * n}; }
  // 0 = Monday ... 6 = Sunday.
  static int CaculateWeekDay(int year, int month, int day);
  static TimeSpan SecondToTime(int32_t seconds) { return {seconds < 1 ? 0 : seconds}; }

  static std::string TimeToString(int32_t t);
  static std::string FormatHourAndMinute(int32_t t);
  static std::string GetTimeLeftFromNowToEnd(int32_t end);
  static std::string FormatTimeSpanShort(int32_t seconds, bool showSeconds);
  // The language table's texts (the unit names 1096-1100); the table lives above this layer,
  // so the process wiring assigns it. Unset, units read as empty.
  static inline std::function<std::string(int32_t)> fnGetText;
};
