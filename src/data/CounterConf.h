#pragma once
// Holder of the four counter tables (base values, values per VIP level, per guild level,
// and the price steps of purchases). Lookups scan rows in table order, first match wins.
// Process-wide, main thread only; the tables are replaced whole on each delivery. Held rows:
// none; users look a row up again by key at each use and read it within that call.
#include <cstdint>
#include <memory>
#include <vector>

#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterGuild.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/CounterVIP.pb.h"
#include "core/Singleton.h"

class CounterConf : public Singleton<CounterConf> {
 public:
  std::shared_ptr<Config::CounterBase> mCounterBase;
  std::shared_ptr<Config::CounterVIP> mCounterVIP;
  std::shared_ptr<Config::CounterInc> mCounterInc;
  std::shared_ptr<Config::CounterGuild> mCounterGuild;

  bool data_complete() const { return mCounterBase && mCounterVIP && mCounterInc && mCounterGuild; }

  const Config::CounterBase::Item* GetCounterConf(int32_t idx) const;
  int32_t GetCounterValue(int32_t idx, int32_t nDefault) const;
  const Config::CounterVIP::Item* GetVipCounterConf(int32_t idx) const;
  // Column vip_<vip> for vip 0 to 30; the default otherwise or without a row.
  int32_t GetVipConfValue(int32_t idx, int32_t vip, int32_t nDefault) const;
  // Lowest VIP level whose column is non-zero; 0 without a row or when all are zero.
  int32_t GetLimitVIP(int32_t idx) const;
  const Config::CounterGuild::Item* GetCounterGuildConf(int32_t idx) const;
  // Column lvl_<n> for 0 to 14, lvl_15 for 15 to 30, the default otherwise or without a row.
  int32_t GetGuildConfValue(int32_t idx, int32_t guildLvl, int32_t nDefault) const;
  int32_t GetLimitGuildLevel(int32_t idx) const;
  const Config::CounterInc::Item* GetCounterIncConf(int32_t CounterType, int32_t nTime) const;
  int32_t GetMaxTimeInCounterIncConf(int32_t CounterType) const;
  std::vector<Config::CounterInc::Item> GetCounterIncConfList(int32_t CounterType) const;

  static constexpr int32_t MAX_VIP_COLUMN = 30;
  static constexpr int32_t MAX_GUILD_COLUMN = 15;
  static constexpr int32_t MAX_GUILD_LEVEL = 30;
  static int32_t VipColumn(const Config::CounterVIP::Item& row, int32_t vip);
  static int32_t GuildColumn(const Config::CounterGuild::Item& row, int32_t lvl);
};
