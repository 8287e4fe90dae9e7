/*
 * Looks each frame whether the hub, the timer table and the server clock are all there, and on the
 * first frame they are, writes two log lines and falls silent for good. The first sorts four
 * activities into open and closed, the second gives the times to the next starts.
 */
#include "AutoSchedule.h"

#include <string>
#include <vector>

#include "core/ClientSettings.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "features/quest/SysTimerConf.h"
#include "lobby/Lobby.h"

namespace {
// kNoStart is a marker and not a time, so it must be caught before the number is printed; 90 gives
// "90 s".
std::string ScheduleStart(int32_t seconds) {
  return seconds == SysTimerConf::kNoStart ? "none" : std::to_string(seconds) + " s";
}
std::string ScheduleJoin(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s.empty() ? "none" : s;
}
}  // namespace

void AutoSchedule::Update() {
  const SysTimerConf& timers = SysTimerConf::Instance();
  // All sources must be ready together, as the report is made once and not repeated.
  if (bDone || !Lobby::UI() || !timers.data_complete() || !GameTime::IsServerTimeValid()) return;
  bDone = true;
  std::vector<std::string> open, closed;
  const auto place = [&](const char* name, bool isOpen) { (isOpen ? open : closed).push_back(name); };
  place("hero hall", timers.IsDragonOpenTime());
  place("rush challenge", timers.GetStatusRushChanlenage());
  place("guild war", timers.IsGuildWarOpen());
  // Break-through is judged by its countdown to the end: it counts as open while that gives a time
  // and not kNoStart.
  place("break-through", timers.GetTimeBeforeBreakThroughEnd() != SysTimerConf::kNoStart);
  LogMgr::Log(LogMgr::LOG_SYSTEM,
              "schedule: at " + GameTime::TimeToString(GameTime::CurServerTime()) + " (server clock, zone " +
                  std::to_string(ClientSettings::nTimeZone) + ") open: " + ScheduleJoin(open) +
                  "; closed: " + ScheduleJoin(closed));
  LogMgr::Log(LogMgr::LOG_SYSTEM, "schedule: world boss today " + ScheduleStart(timers.GetTimeBeforeWorldBossStart()) +
                                      ", next domination in " +
                                      ScheduleStart(timers.GetDetailTimeBeforeDomanationStart()) +
                                      ", next break-through in " +
                                      ScheduleStart(timers.GetDetailTimeBeforeBreakThroughStart()));
}
