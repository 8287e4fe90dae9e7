/*
 * Rates costumes by battle power and by single attributes. Each figure starts from one item row,
 * takes the best row of a costume kind and adds those maxima over DressSubClass. With isMe set
 * only owned costumes count, worn or in the bag; ownership is looked up afresh for each row.
 */
#include "item/DressUtils.h"

#include <algorithm>

#include "item/EquipItemProMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemDef.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"

namespace {
bool DressOwned(const ItemBaseRow& row) { return row && DressUtils::findMyDress(row->idx()) != nullptr; }
std::vector<ItemProMgr::Row> DressRows(int32_t subClass) {
  return ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, subClass);
}
}  // namespace

// Worn equipment comes first, so a costume both worn and in the bag yields the worn copy. Either
// holder may be absent.
ItemPtr DressUtils::findMyDress(int32_t idx) {
  if (const EquipmentList* worn = PlayerItemUtils::MainRoleEquipList())
    if (ItemPtr it = worn->FindByIndex(idx)) return it;
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetDressByIdx(idx) : nullptr;
}

// With isMe false the row is rated whether owned or not. The attributes are those of level 1, not
// of the owned copy, and without a main role the hook gets class 0. An unset hook gives 0.
int32_t DressUtils::getFightValByDressConfig(const ItemBaseRow& conf, bool isMe) {
  if (!conf || (isMe && !DressOwned(conf))) return 0;
  const auto& combat = PlayerItemUtils::hooks.fnGetCombatForItemAttr;
  if (!combat) return 0;
  const Def::Role* role = PlayerItemUtils::MainRoleInfo();
  EquipItemProMgr::AttrPtr attr = EquipItemProMgr::Instance().GetItemAttr(conf->attr_idx(), 1);
  return combat(role ? role->cls() : 0, attr.get());
}

// The best starts at 0, so a kind without rows gives 0 and a negative rating does not show.
int32_t DressUtils::getFightValByType(int32_t subClass, bool isMe) {
  int32_t best = 0;
  for (const ItemProMgr::Row& row : DressRows(subClass)) best = std::max(best, getFightValByDressConfig(row, isMe));
  return best;
}

int64_t DressUtils::getAllFightVal(bool isMe) {
  int64_t sum = 0;
  for (int32_t scl : DressSubClass) sum += getFightValByType(scl, isMe);
  return sum;
}

// Unlike the battle power, this gives 0 for everything when isMe is false.
int32_t DressUtils::getAttrValueByType(const ItemBaseRow& conf, bool isMe, int32_t type) {
  if (!conf || !isMe || !DressOwned(conf)) return 0;
  EquipItemProMgr::AttrPtr attr = EquipItemProMgr::Instance().GetItemAttr(conf->attr_idx(), 1);
  for (const EquipItemAttrValue& a : PlayerItemUtils::GetAttrValueList(attr.get()))
    if (a.t == type) return a.v;
  return 0;
}

int32_t DressUtils::getCountByType(int32_t subClass, bool isMe, int32_t type) {
  int32_t best = 0;
  for (const ItemProMgr::Row& row : DressRows(subClass)) best = std::max(best, getAttrValueByType(row, isMe, type));
  return best;
}

int64_t DressUtils::getAllTypeCount(bool isMe, int32_t type) {
  int64_t sum = 0;
  for (int32_t scl : DressSubClass) sum += getCountByType(scl, isMe, type);
  return sum;
}

// Refills the one shared vector, so a reference from an earlier call shows the new totals and its
// old elements are gone.
const std::vector<DressUtils::AttrTotal>& DressUtils::getAttrTotal() {
  attrTotal.clear();
  for (int32_t t : attrType) attrTotal.push_back({t, ItemDef::ItemAttrTypeToString(t), getAllTypeCount(true, t)});
  return attrTotal;
}
