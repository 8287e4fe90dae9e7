/*
 * Works out one hint state for a jewelry item from the role's level, the piece worn in the same
 * field and the bag, and stores it in the item with its tip.
 */
#include "item/JewelryItem.h"

#include "data/GameLang.h"
#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"

namespace {
void Set(JewelryItem& jit, int32_t type, int text) {
  jit.jewelryType = type;
  // OTHER has no tip, so text is ignored for it and callers pass 0.
  jit.jewelryTip = type == JewelryItem::OTHER ? std::string() : GameLang::GetText(text);
}
}  // namespace

void JewelryItem::SetJewelryItemState(JewelryItem* jit) {
  const Def::Role* role = PlayerItemUtils::MainRoleInfo();
  EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  if (!jit || !jit->pro || !role || !worn) return;
  const int32_t scl = jit->pro->subclass();
  const bool wearable = jit->CanEquip();
  // A material is judged against the field it refines: subclass 233 leads to field 23.
  const int32_t field = wearable ? scl : PlayerItemUtils::RefineSubClassToJeweryField(scl);
  const ItemPtr on = worn->GetEquipByField(field);
  const int32_t lvl = role->lvl();
  const int32_t rank = jit->pro->rank(), level = jit->pro->level();
  if (on) {
    const int32_t onRank = on->pro ? on->pro->rank() : 0, onLevel = on->pro ? on->pro->level() : 0;
    // The order of the tests matters. With rank 3, level 20 worn, a rank 3 piece of level 30 is
    // EQUIP for a role at level 30 but falls through to WASH at 25.
    if (!wearable) Set(*jit, WASH, 471);
    else if (rank > onRank) Set(*jit, lvl >= level ? EQUIP : OTHER, 470);
    else if (rank == onRank && level > onLevel && lvl >= level) Set(*jit, EQUIP, 470);
    else if (rank >= 3 && onRank >= 3) Set(*jit, WASH, 471);
    else Set(*jit, OTHER, 0);
    return;
  }
  const int32_t limit = ItemFieldLimitConf::Instance().Find(field);
  if (wearable && lvl >= limit && lvl >= level) Set(*jit, EQUIP, 470);
  else Set(*jit, OTHER, 0);
}

void JewelryItem::SetJewelryPartState(JewelryItem* jit) {
  if (!jit) return;
  const auto* rule = ItemCombineConfMgr::Instance().GetConfBySrcItem(jit->src.idx());
  if (!rule) return;
  const ItemPackage* bag = ItemPackage::Cur();
  const int32_t count = bag ? bag->GetItemNum(jit->src.idx()) : 0;
  // Without a rule, or with too few pieces, the earlier state stays.
  if (rule->cost_a() == 0 || count >= rule->num_a()) Set(*jit, COMBINE, 472);
}

void JewelryItem::SetJewelryBaseStatus(JewelryItem* jit) {
  if (jit) Set(*jit, STRONG, 473);
}
