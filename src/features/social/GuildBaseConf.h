#pragma once
// The guild level table (configuration type 140): per-level experience and member limits.
// A delivery replaces the table whole; a row handed out keeps its table alive, so it stays
// valid across a redelivery. Process-wide single instance; main thread only.
#include <cstdint>
#include <memory>

#include "Cfg/GuildBase.pb.h"
#include "core/Singleton.h"

class GuildBaseConf : public Singleton<GuildBaseConf> {
 public:
  using Row = Config::GuildBase::Item;

  // Registers the holder of type 140 with the table dispatcher.
  static void RegisterHolders();

  bool data_complete() const { return mGuildBase != nullptr; }
  void SetConf(std::shared_ptr<const Config::GuildBase> conf) { mGuildBase = std::move(conf); }
  // The first row of that level; none without a table or such a row.
  std::shared_ptr<const Row> GetGuildBaseByLvl(int32_t lvl) const;

  std::shared_ptr<const Config::GuildBase> mGuildBase;
};
