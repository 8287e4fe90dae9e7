/*
 * Scans the costume table in order and hands rows out through shared_ptr's aliasing constructor,
 * pointing at the row while owning the table.
 */
#include "item/EquipDressProMgr.h"

#include "item/ItemProMgr.h"

EquipDressProMgr::Row EquipDressProMgr::GetByIdx(int32_t idx) const {
  if (!mConf) return nullptr;
  for (const auto& row : mConf->item())
    if (row.idx() == idx) return Row(mConf, &row);
  return nullptr;
}

std::vector<EquipDressProMgr::Row> EquipDressProMgr::GetListByClass(int32_t cls) const {
  std::vector<Row> out;
  if (!mConf) return out;
  // The costume row carries no class of its own here; it is read from the item row.
  for (const auto& row : mConf->item())
    if (auto pro = ItemProMgr::Instance().Find(row.idx()); pro && pro->cls() == cls) out.emplace_back(mConf, &row);
  return out;
}
