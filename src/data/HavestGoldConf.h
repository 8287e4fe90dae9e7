#pragma once
// Holder of the harvest table. No configuration type brings it, so it stays empty: it never
// reports complete and its lookup finds nothing. Process-wide, main thread only.
#include <cstdint>
#include <memory>

#include "Cfg/CounterHarvest.pb.h"
#include "core/Singleton.h"

class HavestGoldConf : public Singleton<HavestGoldConf> {
 public:
  std::shared_ptr<const Config::CounterHarvest> mConf = std::make_shared<Config::CounterHarvest>();

  bool data_complete() const { return false; }
  // The first row whose idx equals the number of times, or none.
  const Config::CounterHarvest::Item* GetConf(int32_t times) const {
    for (const auto& r : mConf->item())
      if (r.idx() == times) return &r;
    return nullptr;
  }
};
