#pragma once
// Holder of the abyss treasure boxes (table 235), kept whole and replaced on each delivery:
// the tier the main role's level has reached and the box of a position in that tier. Rows are
// looked up again at each use. Process-wide single instance, main thread only.
#include <cstdint>
#include <memory>

#include "Cfg/ItemAbyss.pb.h"
#include "core/Singleton.h"

class AbyssBoxConfMgr : public Singleton<AbyssBoxConfMgr> {
 public:
  using Row = Config::ItemAbyss::Item;

  // Hands table 235 to this holder; called once by the process wiring.
  static void RegisterConfHolder();

  void SetAbyssBoxConf(std::shared_ptr<const Config::ItemAbyss> conf) { mAbyssBoxConf = std::move(conf); }
  // The level of the last row (in table order) that the main role's level reaches; 0 when none
  // does, without a main role or before the table.
  int32_t GetBoxLevel() const;
  // The first row of that box position in the current tier; none at tier 0.
  const Row* GetAbyssBoxConf(int32_t idx) const;
  bool data_complete() const { return mAbyssBoxConf != nullptr; }

  std::shared_ptr<const Config::ItemAbyss> mAbyssBoxConf;
};
