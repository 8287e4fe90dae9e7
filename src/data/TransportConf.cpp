#include "data/TransportConf.h"

#include <cstdint>

int32_t TransportConf::GetValueByDeltaLvl(int32_t /*idx*/, int32_t nLvlDelta) const {
  if (!mRobRewConf || mRobRewConf->item_size() == 0) return 0;
  const auto& rows = mRobRewConf->item();
  for (int i = 1; i < rows.size(); ++i)
    if (rows[i].level() >= nLvlDelta) return rows[i].ratio();
  return rows[rows.size() - 1].ratio();
}

int64_t TransportConf::RobbedCount(int32_t ratio, int32_t award, int32_t n) {
  const int64_t m = award == 0 ? 10000 : award;
  // The share times the count can pass 64 bits for values no table holds: 128 bits, then
  // clamped to what a count can hold.
  const __int128 c = static_cast<__int128>(int64_t{ratio} * m / 10000) * n / 10000;
  return c > INT32_MAX ? INT32_MAX : c < INT32_MIN ? INT32_MIN : static_cast<int64_t>(c);
}
