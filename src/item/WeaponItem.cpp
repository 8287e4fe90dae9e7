/*
 * Combines the weapon's record with the upgrade table. GetWeaponAttr builds the breakdown, and
 * GetItemAttr folds that same breakdown into one row, so the two agree.
 */
#include "item/WeaponItem.h"

#include <cmath>
#include <cstdint>

#include "item/EquipItemProMgr.h"
#include "item/PlayerItemUtils.h"

WeaponItem::WeaponAttr WeaponItem::GetWeaponAttr() const {
  WeaponAttr wa;
  if (!src.has_rnd_attr()) return wa;
  const Def::ItemAttrContainer& rnd = src.rnd_attr();
  const EquipItemProMgr& conf = EquipItemProMgr::Instance();
  const int32_t attr_idx = pro ? pro->attr_idx() : 0;
  if (rnd.has_base_attr()) {
    wa.nAttBase = rnd.base_attr().val();
    wa.nAttrBaseLvl = rnd.base_attr().lvl();
    wa.nLevelExp = rnd.base_attr().exp();
    wa.nAttAdded = wa.nAttBase;
    if (auto row = conf.GetWeaponUpgradeBaseAttr(attr_idx, wa.nAttrBaseLvl)) {
      // The row's atk is a bonus in ten-thousandths, applied in single precision.
      const float v = std::floor((float(row->atk()) * 0.0001f + 1.0f) * float(wa.nAttBase));
      // Clamped before the cast, since converting a float outside the int32 range is undefined. A
      // base of 201 with atk 5000 gives floor(1.5 * 201) = 301.
      wa.nAttAdded = v >= 2147483647.0f ? INT32_MAX : v <= -2147483648.0f ? INT32_MIN : int32_t(v);
    }
  }
  if (rnd.has_other_attr()) wa.nRefine = rnd.other_attr().lvl();
  const auto first = rnd.item_size() > 0 ? conf.GetWeaponUpgradeExtraAttr(attr_idx, 1) : nullptr;
  for (const Def::ItemAttr& e : rnd.item()) {
    ExtraAttr x;
    x.nType = e.type();
    x.nLevel = e.lvl();
    x.nLevelExp = e.exp();
    x.nValueBase = PlayerItemUtils::ItemAttrGetValue(first.get(), x.nType);
    x.nValueAdded = x.nValueBase;
    // The row of the item's level replaces the level 1 value and is not added to it; without that
    // row the level 1 value stays.
    if (x.nLevel > 1)
      if (auto at = conf.GetWeaponUpgradeExtraAttr(attr_idx, x.nLevel))
        x.nValueAdded = PlayerItemUtils::ItemAttrGetValue(at.get(), x.nType);
    wa.lstExAttr.push_back(x);
  }
  return wa;
}

ItemAttrRow WeaponItem::GetItemAttr() const {
  const WeaponAttr wa = GetWeaponAttr();
  auto row = std::make_shared<Config::ItemAttr::Item>();
  // Set before the extras are added, as setting it later would overwrite an extra that went into
  // atk.
  row->set_atk(wa.nAttAdded);
  for (const ExtraAttr& x : wa.lstExAttr) PlayerItemUtils::ItemAttrAddValue(row.get(), x.nType, x.nValueAdded);
  return row;
}
