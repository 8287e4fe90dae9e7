#pragma once
// Holder of the escort robbery shares by level difference (configuration type 912), and the
// count a robbery takes of one reward item. A delivery replaces the table whole.
// Process-wide single instance; main thread only.
#include <cstdint>
#include <memory>

#include "Cfg/EscortRobReward.pb.h"
#include "core/Singleton.h"

class TransportConf : public Singleton<TransportConf> {
 public:
  bool data_complete() const { return mRobRewConf != nullptr; }
  // The share, in ten-thousandths, for the robber's level minus the robbed role's: from the
  // second row on, the first whose level is at least the difference, else the last row's; 0
  // without rows. `idx` (the cart) takes no part.
  int32_t GetValueByDeltaLvl(int32_t idx, int32_t nLvlDelta) const;
  // The count of a reward item of count n that a robbery takes: floor(floor(ratio * award /
  // 10000) * n / 10000), award being the robbed role's award counter (10000 when it reads 0).
  // Clamped to the 32-bit range; 0 or less means the item is left out.
  static int64_t RobbedCount(int32_t ratio, int32_t award, int32_t n);

  std::shared_ptr<const Config::EscortRobReward> mRobRewConf;
};
