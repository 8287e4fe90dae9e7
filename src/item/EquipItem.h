#pragma once
// Body equipment, its star sub-items and the weapon add-ons: the strengthen attribute row at
// the item's level (none when the table has no row there) and the star sub-item worn with it,
// which the item rules set. Main thread only.
#include <cstdint>
#include <memory>

#include "item/Item.h"

class EquipItem : public Item {
 public:
  using Item::Item;
  // The worn star sub-item's level - 1; 0 without one.
  int32_t GetStar() const { return itSubStar ? itSubStar->src.lvl() - 1 : 0; }

  ItemAttrRow attr;
  std::shared_ptr<const EquipItem> itSubStar;
};

// Fight soul, defence and fight badge.
class WeaponAddOnItem : public EquipItem {
 public:
  using EquipItem::EquipItem;
};
