#pragma once
// A daily guild war at 20:00 in the client's timer and counter tables, and the server seconds
// of the test's war day, for cases held on the war's seconds.
#include <cstdint>
#include <memory>

#include "Cfg/CounterBase.pb.h"
#include "Cfg/SysTimer.pb.h"
#include "core/ClientSettings.h"
#include "core/GameTime.h"
#include "data/CounterConf.h"
#include "features/quest/SysTimerConf.h"

namespace clienttest {

// The war fights `fight` seconds and is told `lead` seconds ahead (0: the table's default);
// the rows join the counter table already held.
inline void DailyGuildWar(int32_t fight, int32_t lead = 0) {
  auto timers = std::make_shared<Config::SysTimer>();
  auto* war = timers->add_item();
  war->set_idx(SysTimerConf::kGuildWarStart);
  war->set_wday(-1);
  war->set_hour(20);
  SysTimerConf::Instance().SetSysTimerConf(timers);
  const auto& held = CounterConf::Instance().mCounterBase;
  auto base = held ? std::make_shared<Config::CounterBase>(*held) : std::make_shared<Config::CounterBase>();
  base->add_item()->set_idx(Def::CONST_PVP_GUILD_DURATION);
  base->mutable_item(base->item_size() - 1)->set_val(fight);
  if (lead > 0) {
    base->add_item()->set_idx(Def::COUNTER_GUILD_WAR_PREV_TIME);
    base->mutable_item(base->item_size() - 1)->set_val(lead);
  }
  CounterConf::Instance().mCounterBase = base;
}

// Server seconds of 2026-12-28 at a wall-clock time of the configured zone.
inline int32_t WarDaySecond(int h, int m, int sec) {
  return static_cast<int32_t>(GameTime::GetDateTime(2026, 12, 28, h, m, sec).nSeconds -
                              int64_t{ClientSettings::nTimeZone} * 3600);
}

}  // namespace clienttest
