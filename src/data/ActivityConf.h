#pragma once
// Holder of the activity table (configuration type 110) that the activity screens' scripts
// read. A delivery replaces the table whole; a row handed out keeps its table alive, so it
// stays valid across a redelivery. Process-wide single instance; main thread only.
#include <cstdint>
#include <memory>

#include "Cfg/ActivityBase.pb.h"
#include "core/Singleton.h"

class ActivityConf : public Singleton<ActivityConf> {
 public:
  using Row = Config::ActivityBase::Item;

  bool data_complete() const { return mActivityBase != nullptr; }
  void SetActivityBaseConf(std::shared_ptr<const Config::ActivityBase> conf) { mActivityBase = std::move(conf); }
  // The number of rows; 0 without a table.
  int32_t GetActivityBaseCount() const;
  // The row at position nIdx in table order; none for a position outside the table.
  std::shared_ptr<const Row> GetActivityBaseByIdx(int32_t nIdx) const;
  // The first row whose idx equals `idx`; none without a table or such a row.
  std::shared_ptr<const Row> FindActivityBase(int32_t idx) const;

  std::shared_ptr<const Config::ActivityBase> mActivityBase;
};
