#pragma once
// Holder of the world boss's strength by boss level (table 507), kept whole and replaced on
// each delivery; the first row of a level wins. Process-wide, main thread only.
#include <cstdint>
#include <memory>

#include "Cfg/WorldBoss.pb.h"
#include "core/Singleton.h"

class WorldBossConf : public Singleton<WorldBossConf> {
 public:
  using Row = Config::WorldBoss::Item;

  // Hands table 507 to this holder; called once by the process wiring.
  static void RegisterConfHolder();

  bool data_complete() const { return mConf != nullptr; }
  // The first row of that level in table order, or none; valid until the next delivery.
  const Row* GetConfByLvl(int32_t level) const;
  // That row's 64-bit HP and its defence; 0 without a row.
  int64_t GetHpByLvl(int32_t level) const;
  int32_t GetDefenseByLvl(int32_t level) const;

  std::shared_ptr<const Config::WorldBoss> mConf;
};
