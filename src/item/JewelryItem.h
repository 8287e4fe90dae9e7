#pragma once
// Jewelry pieces (subclass 21 to 26, wearable, with the upgrade row of their level) and
// jewelry materials, with the hint state the jewelry forms show: what the main role can do
// with the item now, judged against the piece it wears in the item's field. The state setters
// do nothing for a null item or without a main role. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "Cfg/ItemUpgrade.pb.h"
#include "item/Item.h"

class JewelryItem : public Item {
 public:
  enum eJewelryType : int32_t { NONE = 0, OTHER = 1, WASH = 2, EQUIP = 3, COMBINE = 4, STRONG = 5 };

  using Item::Item;
  bool CanEquip() const { return pro && 21 <= pro->subclass() && pro->subclass() <= 26; }

  static void SetJewelryItemState(JewelryItem* jit);
  // COMBINE when the bag holds enough of the material for its combine rule.
  static void SetJewelryPartState(JewelryItem* jit);
  static void SetJewelryBaseStatus(JewelryItem* jit);

  std::shared_ptr<const Config::ItemUpgrade::Item> jewelryUpGrade;
  int32_t jewelryType = NONE;
  std::string jewelryTip;
};
