/*
 * Scans rows in order and returns a pointer sharing ownership of the whole table.
 */
#include "data/GachaConf.h"

std::shared_ptr<const GachaConf::Row> GachaConf::GetGachaConfByType(int32_t tp) const {
  if (!mConf) return nullptr;
  for (const Row& row : mConf->item())
    if (row.type() == tp) return std::shared_ptr<const Row>(mConf, &row);
  return nullptr;
}
