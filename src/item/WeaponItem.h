#pragma once
// The weapon: its development (base attack, refine level, extra attributes) is read from the
// record's random attributes and the weapon rows of the equipment table each time it is
// asked. Missing rows give the record's own values, a record without random attributes all
// zeros. Main thread only.
#include <cstdint>
#include <vector>

#include "item/Item.h"

class WeaponItem : public Item {
 public:
  struct ExtraAttr {
    int32_t nLevel = 0;
    int32_t nType = 0;
    int32_t nValueBase = 0;
    int32_t nValueAdded = 0;
    int32_t nLevelExp = 0;
  };
  struct WeaponAttr {
    int32_t nAttBase = 0;
    int32_t nAttAdded = 0;
    int32_t nAttrBaseLvl = 0;
    int32_t nLevelExp = 0;
    int32_t nRefine = 0;
    std::vector<ExtraAttr> lstExAttr;
  };

  using Item::Item;
  WeaponAttr GetWeaponAttr() const;
  // A new row of the weapon's total: the developed attack plus each extra attribute.
  ItemAttrRow GetItemAttr() const;
};
