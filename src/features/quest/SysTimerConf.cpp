/*
 * Turns rows of the timer table into count-downs and open windows, measured in seconds from the
 * current server time. The base value is the distance to a row's start today, negative once it has
 * passed; shifting it by a whole day yields yesterday's or tomorrow's occurrence, which is how
 * windows across midnight are handled. The domination and break-through rows number weekdays from
 * Monday as 1 to 7, the guild war from Sunday as 0 to 6, so the two must not be mixed. kNoStart is
 * itself negative and has to be tested before a result is read as time passed.
 */
#include "features/quest/SysTimerConf.h"

#include <algorithm>
#include <limits>

#include "Def/Common.pb.h"
#include "core/GameTime.h"
#include "data/CounterConf.h"
#include "data/ServerConfigMgr.h"
#include "data/ServerVariableMgr.h"

namespace {

constexpr int64_t kSysTimerDay = 86400;

// The server clock read once, as a wall-clock time of day and weekday in the configured zone.
struct SysTimerClock {
  int64_t H = 0, M = 0, S = 0;
  int32_t wdayMon = 1;  // 1 Monday ... 7 Sunday
  int32_t wdaySun = 1;  // 0 Sunday ... 6 Saturday

  // All fields come from one reading, so the time of day and the weekday cannot fall on different
  // sides of midnight.
  static SysTimerClock Now() {
    const GameTime::DateTime d = GameTime::GetDateTimeByTime32(GameTime::CurServerTime());
    SysTimerClock c;
    c.H = d.Hour();
    c.M = d.Minute();
    c.S = d.Second();
    c.wdayMon = GameTime::CaculateWeekDay(d.Year(), d.Month(), d.Day()) + 1;
    // The remainder turns Sunday's 7 into 0 and leaves the other days as they are.
    c.wdaySun = c.wdayMon % 7;
    return c;
  }
  // The weekday `shift` days away (-1 yesterday, +1 tomorrow), in either numbering.
  int32_t MonShifted(int32_t shift) const { return (wdayMon - 1 + shift + 7) % 7 + 1; }
  // Adding 7 keeps the operand from going negative, since the remainder in C++ keeps its sign:
  // Sunday shifted by -1 is (0 - 1 + 7) % 7 = 6, Saturday.
  int32_t SunShifted(int32_t shift) const { return (wdaySun + shift + 7) % 7; }
  // Seconds from now to the row's start today; table values are the server's, so the sum is
  // kept wide.
  int64_t Until(const SysTimerConf::Row& r) const {
    // At 20:30:15 a start at 21:00 gives 3600 - 1800 - 15 = 1785.
    return (int64_t{r.hour()} - H) * 3600 + (int64_t{r.min()} - M) * 60 - S;
  }
};

// Pins a result outside 32 bits to the nearest limit, so a huge table value cannot wrap round and
// change sign.
int32_t SysTimerClamp(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A weekday of -1 means every day.
bool GuildWarDay(const SysTimerConf::Row& r, int32_t wdaySun) { return r.wday() == -1 || r.wday() == wdaySun; }

}  // namespace

void SysTimerConf::RegisterConfHolder() {
  ServerConfigMgr::RegisterHolder<Config::SysTimer>(Def::CFG_SYS_TIMER, "SysTimerConf.mSysTimer",
                                                    [](auto t) { Instance().SetSysTimerConf(std::move(t)); });
}

int32_t SysTimerConf::GetSysTimerBaseCount() const { return mSysTimer ? mSysTimer->item_size() : 0; }

const SysTimerConf::Row* SysTimerConf::GetSysTimerByIdx(int32_t nIdx) const {
  if (!mSysTimer || nIdx < 0 || nIdx >= mSysTimer->item_size()) return nullptr;
  return &mSysTimer->item(nIdx);
}

const SysTimerConf::Row* SysTimerConf::FindSysTimerBase(int32_t idx) const {
  if (!mSysTimer) return nullptr;
  for (const Row& r : mSysTimer->item())
    if (r.idx() == idx) return &r;
  return nullptr;
}

int32_t SysTimerConf::GetTimeBeforeWorldBossStart() const {
  const Row* r = FindSysTimerBase(kWorldBossStart);
  // The row's weekday is not consulted; the start is taken as today's.
  return r ? SysTimerClamp(SysTimerClock::Now().Until(*r)) : kNoStart;
}

int32_t SysTimerConf::GetStatusWorldBoss() const {
  const ServerVariableMgr& vars = ServerVariableMgr::Instance();
  const int64_t end = vars.GetVal(Def::VARIABLE_WORLD_BOSS_ENDTIME, -1);
  const int64_t left = end - GameTime::CurServerTime();
  if (end == 0 || left == 0) return 0;
  // The boss counts as up with at least 1 hit point; a missing variable reads as 0 and gives -1.
  return vars.GetLongVal(Def::VARIABLE_WORLD_BOSS_HP, 0) >= 1 ? 1 : -1;
}

int32_t SysTimerConf::_StartOfWeekdayRows(int32_t first, int32_t count, int32_t wdayMon, int32_t dayShift) const {
  if (!mSysTimer) return kNoStart;
  const SysTimerClock c = SysTimerClock::Now();
  int32_t t = kNoStart;
  // The ids run from first up to but not including first + count, so 130106 with 4 covers 130106
  // to 130109. The scan does not stop at a match, so the last matching row wins.
  for (const Row& r : mSysTimer->item())
    if (r.idx() >= first && r.idx() < first + count && r.wday() == wdayMon)
      t = SysTimerClamp(c.Until(r) + int64_t{dayShift} * kSysTimerDay);
  return t;
}

// Looks for the next start in three passes: today's if it has not passed, then a later weekday of
// this week, then a weekday of next week. The last two take the first fitting row in table order,
// not the nearest, so the rows of a family need to stand in weekday order.
int32_t SysTimerConf::_DetailStart(int32_t first, int32_t count) const {
  if (!mSysTimer) return kNoStart;
  const SysTimerClock c = SysTimerClock::Now();
  const int32_t t = _StartOfWeekdayRows(first, count, c.wdayMon, 0);
  if (t != kNoStart && t >= 0) return t;
  const auto inFamily = [&](const Row& r) { return r.idx() >= first && r.idx() < first + count; };
  // On Wednesday (3) at 22:00, a Friday (5) row at 20:00 gives 2 * 86400 - 7200 = 165600.
  for (const Row& r : mSysTimer->item())
    if (inFamily(r) && r.wday() > c.wdayMon)
      return SysTimerClamp((int64_t{r.wday()} - c.wdayMon) * kSysTimerDay + c.Until(r));
  // At that same moment a Monday (1) row at 20:00 gives (1 - 3 + 7) * 86400 - 7200 = 424800.
  // Today's own weekday also fits and lands a full week ahead.
  for (const Row& r : mSysTimer->item())
    if (inFamily(r) && r.wday() >= 0)
      return SysTimerClamp((int64_t{r.wday()} - c.wdayMon + 7) * kSysTimerDay + c.Until(r));
  return kNoStart;
}

int32_t SysTimerConf::GetTimeBeforeDomanationStart() const {
  return _StartOfWeekdayRows(kDomanationFirst, 4, SysTimerClock::Now().wdayMon, 0);
}

int32_t SysTimerConf::GetDetailTimeBeforeDomanationStart() const { return _DetailStart(kDomanationFirst, 4); }

int32_t SysTimerConf::GetTimeBeforeBreakThroughStart() const {
  return _StartOfWeekdayRows(kBreakThroughFirst, 3, SysTimerClock::Now().wdayMon, 0);
}

int32_t SysTimerConf::GetDetailTimeBeforeBreakThroughStart() const { return _DetailStart(kBreakThroughFirst, 3); }

int32_t SysTimerConf::GetTimeBeforeBreakThroughEnd() const {
  // The duration is configured in minutes, while the starts are in seconds.
  const int64_t d = int64_t{CounterConf::Instance().GetCounterValue(Def::CONST_PVE_BOSS_RAID_DURATION, 0)} * 60;
  const int32_t t = GetTimeBeforeBreakThroughStart();
  // Running means started (t below 1, so the starting second counts) and not yet over. Ten minutes
  // into a 30-minute raid, t is -600 and 1200 seconds are left.
  if (t != kNoStart && t < 1 && t + d > 0) return SysTimerClamp(t + d);
  // Yesterday's raid may still run past midnight.
  const int32_t y = _StartOfWeekdayRows(kBreakThroughFirst, 3, SysTimerClock::Now().MonShifted(-1), -1);
  // A 30-minute raid begun at 23:50 has y = 85200 - 86400 = -1200 at 00:10, so 600 seconds are
  // left.
  if (y != kNoStart && y < 1 && y + d > 0) return SysTimerClamp(y + d);
  return kNoStart;
}

bool SysTimerConf::GetStatusRushChanlenage() const {
  const Row* r = FindSysTimerBase(kRushChallenge);
  if (!r) return false;
  const SysTimerClock c = SysTimerClock::Now();
  const int64_t m = c.H * 60 + c.M;
  const int64_t s = int64_t{r->hour()} * 60 + r->min();
  // Both ends are exclusive. A start at 23:00 with a life of 120 minutes covers minutes 1381 to
  // 1499, so 23:00 itself is outside, while 00:30 counts as 30 + 1440 = 1470 and is inside.
  const auto inside = [&](int64_t minute) { return s < minute && minute < s + r->life(); };
  return inside(m) || inside(m + 24 * 60);  // the second: yesterday's window past midnight
}

bool SysTimerConf::IsDragonOpenTime() const {
  const Row* r = FindSysTimerBase(kDragonWindow);
  if (!r) return false;
  const int64_t h = GameTime::GetHourInDay(GameTime::CurServerTime());
  // Works in whole hours: the start minute is ignored and a life of 90 minutes counts as one hour.
  // From 22 with a life of 240, the window ends at 26, so 1 o'clock is inside as 25.
  const int64_t from = r->hour(), to = int64_t{r->hour()} + r->life() / 60;
  return (from <= h && h < to) || (from <= h + 24 && h + 24 < to);
}

int32_t SysTimerConf::CalcCountDownOfHeroHall() const {
  const Row* r = FindSysTimerBase(kDragonWindow);
  if (!r || IsDragonOpenTime()) return 0;
  const SysTimerClock c = SysTimerClock::Now();
  int64_t t = c.Until(*r);
  // Once today's window is over, the count runs to tomorrow's: a 12:00 start with a life of 120
  // seen at 15:00 gives -10800 + 86400 = 75600.
  if (c.H >= int64_t{r->hour()} + r->life() / 60) t += kSysTimerDay;
  if (r->wday() != -1 || t < 0) return 0;
  return SysTimerClamp(t);
}

// Stays at 0 until the start is at most lim seconds away, and also while a war is being fought or
// settled. The running war is checked before tomorrow's start, because with a lim of a whole day
// both could apply.
int32_t SysTimerConf::CalcCountDownPreADay() const {
  const Row* r = FindSysTimerBase(kGuildWarStart);
  if (!r) return 0;
  const CounterConf& counters = CounterConf::Instance();
  const int64_t lim = counters.GetCounterValue(Def::COUNTER_GUILD_WAR_PREV_TIME, 86400);
  const int64_t d = counters.GetCounterValue(Def::CONST_PVP_GUILD_DURATION, 0);
  const int64_t a = counters.GetCounterValue(Def::COUNTER_GUILD_WAR_ACCOUNT_TIME, 300);
  const SysTimerClock c = SysTimerClock::Now();
  const int64_t t = c.Until(*r);
  if (GuildWarDay(*r, c.wdaySun)) {
    if (t >= 0) return t <= lim ? SysTimerClamp(t) : 0;
    // The settlement time a belongs to the war here, so the next count-down waits until that is
    // over too.
    if (t + d + a > 0) return 0;  // today's war is still on
  }
  // Yesterday's war running past midnight comes first; then tomorrow's start may lie within lim.
  if (GuildWarDay(*r, c.SunShifted(-1)) && t - kSysTimerDay + d + a > 0) return 0;
  // With a daily 20:00 start, d + a = 2100 and lim = 86400, at 22:00 t is -7200 and today's war is
  // over, so the result is 79200.
  if (GuildWarDay(*r, c.SunShifted(1)) && t + kSysTimerDay <= lim) return SysTimerClamp(t + kSysTimerDay);
  return 0;
}

int32_t SysTimerConf::CalcGuildWarCountDown(bool bAccount) const {
  const Row* r = FindSysTimerBase(kGuildWarStart);
  if (!r) return 0;
  const CounterConf& counters = CounterConf::Instance();
  const int64_t d = counters.GetCounterValue(Def::CONST_PVP_GUILD_DURATION, 0);
  const int64_t a = counters.GetCounterValue(Def::COUNTER_GUILD_WAR_ACCOUNT_TIME, 300);
  const SysTimerClock c = SysTimerClock::Now();
  const bool today = GuildWarDay(*r, c.wdaySun);
  const bool yesterday = GuildWarDay(*r, c.SunShifted(-1));
  const int64_t t = c.Until(*r) + d;          // end of today's fight phase
  const int64_t ty = t - kSysTimerDay;        // end of yesterday's
  if (!bAccount) {
    // Yesterday's war is asked first, since after midnight today's row would otherwise hide its
    // remaining time.
    if (yesterday && ty > 0) return SysTimerClamp(ty);
    return today ? SysTimerClamp(std::max<int64_t>(t, 0)) : 0;
  }
  // Settlement takes over in the second the fight reaches 0, so the phases never overlap. With a =
  // 300, 100 seconds after the end ty is -100 and 200 are left.
  if (yesterday && ty <= 0 && 0 < ty + a) return SysTimerClamp(ty + a);
  if (today && t <= 0 && 0 < t + a) return SysTimerClamp(t + a);
  return 0;
}

bool SysTimerConf::IsGuildWarOpen() const {
  const Row* r = FindSysTimerBase(kGuildWarStart);
  if (!r) return false;
  const int64_t d = CounterConf::Instance().GetCounterValue(Def::CONST_PVP_GUILD_DURATION, 0);
  const SysTimerClock c = SysTimerClock::Now();
  const int64_t t = c.Until(*r) + d;
  // end is the time left to the fight's end: at most d means it has begun, above 0 that it is not
  // over. With d = 1800, ten minutes in gives 1200 and is open; a minute before the start gives
  // 1860 and is not.
  const auto fighting = [&](int64_t end) { return 0 < end && end <= d; };
  return (GuildWarDay(*r, c.wdaySun) && fighting(t)) ||
         (GuildWarDay(*r, c.SunShifted(-1)) && fighting(t - kSysTimerDay));
}
