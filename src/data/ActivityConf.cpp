/*
 * Finds activity rows by position or by idx and hands them out as pointers that share ownership of
 * the table.
 */
#include "data/ActivityConf.h"

int32_t ActivityConf::GetActivityBaseCount() const { return mActivityBase ? mActivityBase->item_size() : 0; }

std::shared_ptr<const ActivityConf::Row> ActivityConf::GetActivityBaseByIdx(int32_t nIdx) const {
  if (!mActivityBase || nIdx < 0 || nIdx >= mActivityBase->item_size()) return nullptr;
  // This aliasing pointer addresses the row but counts references on the table, so nothing is
  // copied.
  return std::shared_ptr<const Row>(mActivityBase, &mActivityBase->item(nIdx));
}

std::shared_ptr<const ActivityConf::Row> ActivityConf::FindActivityBase(int32_t idx) const {
  if (!mActivityBase) return nullptr;
  for (const Row& row : mActivityBase->item())
    if (row.idx() == idx) return std::shared_ptr<const Row>(mActivityBase, &row);
  return nullptr;
}
