/*
 * Finds the wings the player holds and derives counts, combat values and attribute sums from them.
 * Ownership is looked up in the worn equipment and the current bag, while the wings that exist
 * come from the item table, one subclass at a time. Functions for a single row feed those for a
 * subclass, which feed the totals over WingSubClass. Combat values and attributes take the best
 * row of each subclass, whereas counts add up its rows.
 */
#include "item/WingUtils.h"

#include <algorithm>
#include <unordered_map>

#include "item/EquipItemProMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemDef.h"
#include "item/ItemKinds.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"

namespace {
int32_t WingRoleCls() {
  const Def::Role* role = PlayerItemUtils::MainRoleInfo();
  return role ? role->cls() : 0;
}
bool WingOwned(const ItemBaseRow& row) { return row && WingUtils::findMyWing(row->idx()) != nullptr; }
std::vector<ItemProMgr::Row> WingRows(int32_t subClass) {
  return ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, subClass);
}
}  // namespace

// A worn copy wins whatever its level. Among bag copies the highest level above 0 is taken, and
// the earlier one on a tie: levels 0, 3, 3 give the first 3, and a worn level 1 beats a level 5 in
// the bag.
ItemPtr WingUtils::findMyWing(int32_t idx) {
  if (const EquipmentList* worn = PlayerItemUtils::MainRoleEquipList())
    if (ItemPtr it = worn->FindByIndex(idx)) return it;
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag) return nullptr;
  ItemPtr best;
  for (const ItemPtr& it : bag->lstItem)
    if (it->src.idx() == idx && it->src.lvl() > 0 && (!best || it->src.lvl() > best->src.lvl())) best = it;
  return best;
}

std::vector<ItemPtr> WingUtils::findMyWings(int32_t idx) {
  std::vector<ItemPtr> out;
  if (const EquipmentList* worn = PlayerItemUtils::MainRoleEquipList())
    if (ItemPtr it = worn->FindByIndex(idx)) out.push_back(std::move(it));
  if (const ItemPackage* bag = ItemPackage::Cur())
    for (ItemPtr& it : bag->GetWingsByIdx(idx)) out.push_back(std::move(it));
  return out;
}

// Returns the spare copies, those left once one copy of each index is kept. A worn wing is the one
// kept; otherwise it is the copy that WingLvlCompare puts first.
std::vector<ItemPtr> WingUtils::findUnUseWing() {
  std::vector<ItemPtr> result;
  const EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  // The bag's wings by index in one pass, in bag order, instead of a bag scan per row.
  std::unordered_map<int32_t, std::vector<ItemPtr>> bagWings;
  if (const ItemPackage* bag = ItemPackage::Cur())
    for (const ItemPtr& it : bag->lstItem)
      if (std::dynamic_pointer_cast<WingItem>(it)) bagWings[it->src.idx()].push_back(it);
  for (const ItemProMgr::Row& row : WingRows(kWingField)) {
    auto held = bagWings.find(row->idx());
    ItemPtr wornCopy = worn ? worn->FindByIndex(row->idx()) : nullptr;
    const size_t inBag = held == bagWings.end() ? 0 : held->second.size();
    // The worn copy counts for one at most, so past this check the bag holds at least one copy and
    // held can be dereferenced.
    if (inBag + (wornCopy ? 1 : 0) < 2) continue;
    if (std::dynamic_pointer_cast<WingItem>(wornCopy)) {
      for (const ItemPtr& c : held->second)
        if (c->src.id() != wornCopy->src.id()) result.push_back(c);
      continue;
    }
    std::vector<ItemPtr> copies;
    if (wornCopy) copies.push_back(wornCopy);
    copies.insert(copies.end(), held->second.begin(), held->second.end());
    // Stable, so copies that compare equal stay in bag order. The front copy is kept and the rest
    // are reported: three copies give two spares.
    std::stable_sort(copies.begin(), copies.end(), WingLvlCompare{});
    result.insert(result.end(), copies.begin() + 1, copies.end());
  }
  return result;
}

// With isMe, a row the player does not own is worth 0. The value is computed from the table row,
// so the level of the owned copy has no effect on it. Until the combat hook is set the result is
// 0.
int32_t WingUtils::getFightValByDressConfig(const ItemBaseRow& row, bool isMe) {
  if (!row || (isMe && !WingOwned(row))) return 0;
  const auto& combat = PlayerItemUtils::hooks.fnGetCombatForItemAttr;
  if (!combat) return 0;
  EquipItemProMgr::AttrPtr attr = EquipItemProMgr::Instance().GetItemAttr(row->attr_idx(), 1);
  return combat(WingRoleCls(), attr.get());
}

int32_t WingUtils::getFightValByType(int32_t subClass, bool isMe) {
  int32_t best = 0;
  for (const ItemProMgr::Row& row : WingRows(subClass)) best = std::max(best, getFightValByDressConfig(row, isMe));
  return best;
}

// Best values of 120 and 80 in two subclasses add 200; the weaker wings in them add nothing.
int32_t WingUtils::getAllFightVal(bool isMe) {
  int32_t sum = 0;
  for (int32_t scl : WingSubClass) sum += getFightValByType(scl, isMe);
  return sum;
}

// Without isMe ownership is not checked, so the sums built on this count the table's wings and not
// the player's.
int32_t WingUtils::getCountByTitleConfig(const ItemBaseRow& row, bool isMe) { return !isMe || WingOwned(row) ? 1 : 0; }

int32_t WingUtils::getCountByType(int32_t subClass, bool isMe) {
  int32_t n = 0;
  for (const ItemProMgr::Row& row : WingRows(subClass)) n += getCountByTitleConfig(row, isMe);
  return n;
}

int32_t WingUtils::getAllCount(bool isMe) {
  int32_t n = 0;
  for (int32_t scl : WingSubClass) n += getCountByType(scl, isMe);
  return n;
}

// Unlike the combat value, this is 0 whenever isMe is false. The first list entry of the wanted
// type decides.
int32_t WingUtils::getAttrValueByType(const ItemBaseRow& row, bool isMe, int32_t type) {
  if (!row || !isMe || !WingOwned(row)) return 0;
  EquipItemProMgr::AttrPtr attr = EquipItemProMgr::Instance().GetItemAttr(row->attr_idx(), 1);
  for (const EquipItemAttrValue& a : PlayerItemUtils::GetAttrValueList(attr.get()))
    if (a.t == type) return a.v;
  return 0;
}

// Unlike the overload without a type, this returns the greatest value of that attribute and not a
// count: owned rows with 10, 25 and 15 give 25.
int32_t WingUtils::getCountByType(int32_t subClass, bool isMe, int32_t type) {
  int32_t best = 0;
  for (const ItemProMgr::Row& row : WingRows(subClass)) best = std::max(best, getAttrValueByType(row, isMe, type));
  return best;
}

int32_t WingUtils::getAllTypeCount(bool isMe, int32_t type) {
  int32_t sum = 0;
  for (int32_t scl : WingSubClass) sum += getCountByType(scl, isMe, type);
  return sum;
}

const std::map<std::string, int32_t>& WingUtils::getAttrTotal() {
  // The same map is refilled on each call, so a reference from an earlier call shows the new
  // figures; a caller that needs the old ones must copy them.
  attrTotal.clear();
  for (int32_t t : attrType) attrTotal[ItemDef::ItemAttrTypeToString(t)] = getAllTypeCount(true, t);
  return attrTotal;
}
