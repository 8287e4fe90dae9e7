#pragma once
// Holder of the server's system-timer table (type 600) and the schedule of the timed
// activities read from it: count-downs to their starts and whether their windows are open,
// computed at each call from the server clock in the configured zone. A window that starts
// late in the day keeps running past midnight. Process-wide, main thread only.
#include <cstdint>
#include <memory>
#include <utility>

#include "Cfg/SysTimer.pb.h"
#include "core/Singleton.h"

class SysTimerConf : public Singleton<SysTimerConf> {
 public:
  using Row = Config::SysTimer::Item;

  // "No start today".
  static constexpr int32_t kNoStart = -1000000;
  // Fixed timer ids read by the schedule.
  static constexpr int32_t kWorldBossStart = 130105;
  static constexpr int32_t kDomanationFirst = 130106;  // four rows
  static constexpr int32_t kBreakThroughFirst = 130110;  // three rows
  static constexpr int32_t kRushChallenge = 130113;
  static constexpr int32_t kGuildWarStart = 130125;
  static constexpr int32_t kDragonWindow = 500003;

  // Hands table 600 to this holder; called once by the process wiring.
  static void RegisterConfHolder();

  bool data_complete() const { return mSysTimer != nullptr; }
  // Keeps the table; a later delivery replaces it whole.
  void SetSysTimerConf(std::shared_ptr<const Config::SysTimer> conf) { mSysTimer = std::move(conf); }

  int32_t GetSysTimerBaseCount() const;
  // The row at that position in table order; none outside the table. Valid until the next delivery.
  const Row* GetSysTimerByIdx(int32_t nIdx) const;
  // The first row with that id in table order; none otherwise.
  const Row* FindSysTimerBase(int32_t idx) const;

  // Seconds to go until today's start (negative once it has passed), kNoStart without a row.
  int32_t GetTimeBeforeWorldBossStart() const;
  // 0 no world-boss window, 1 the boss is up, -1 it is down.
  int32_t GetStatusWorldBoss() const;
  int32_t GetTimeBeforeDomanationStart() const;
  // The next domination start, looking at later weekdays once today's has passed.
  int32_t GetDetailTimeBeforeDomanationStart() const;
  int32_t GetTimeBeforeBreakThroughStart() const;
  int32_t GetDetailTimeBeforeBreakThroughStart() const;
  // Seconds left of a running break-through; kNoStart when none runs.
  int32_t GetTimeBeforeBreakThroughEnd() const;
  bool GetStatusRushChanlenage() const;
  bool IsDragonOpenTime() const;
  // Seconds until the next dragon window; 0 while open or without an every-day row.
  int32_t CalcCountDownOfHeroHall() const;
  // The pre-war count-down to the guild war's start; 0 outside it.
  int32_t CalcCountDownPreADay() const;
  // Seconds left of the fight phase (bAccount false) or of the settlement phase (true).
  int32_t CalcGuildWarCountDown(bool bAccount) const;
  bool IsGuildWarOpen() const;

  std::shared_ptr<const Config::SysTimer> mSysTimer;

 private:
  // until() of each row of a weekday family matching the Monday-based weekday, the last in
  // table order; kNoStart when none matches.
  int32_t _StartOfWeekdayRows(int32_t first, int32_t count, int32_t wdayMon, int32_t dayShift) const;
  int32_t _DetailStart(int32_t first, int32_t count) const;
};
