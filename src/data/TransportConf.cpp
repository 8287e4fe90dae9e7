#include "data/TransportConf.h"

int32_t TransportConf::GetValueByDeltaLvl(int32_t /*idx*/, int32_t nLvlDelta) const {
  if (!mRobRewConf || mRobRewConf->item_size() == 0) return 0;
  const auto& rows = mRobRewConf->item();
  for (int i = 1; i < rows.size(); ++i)
    if (rows[i].level() >= nLvlDelta) return rows[i].ratio();
  return rows[rows.size() - 1].ratio();
}

int64_t TransportConf::RobbedCount(int32_t ratio, int32_t award, int32_t n) {
  const int64_t m = award == 0 ? 10000 : award;
  return (int64_t{ratio} * m / 10000) * n / 10000;
}
