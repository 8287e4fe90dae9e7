#pragma once
// Gems, with the socket status and hint that the gem socket rules set for the gem forms, and
// the strengthen attribute row at the gem's level. Shown in white whatever the rank. Main
// thread only.
#include <string>

#include "item/Item.h"

class GemItem : public Item {
 public:
  enum class eGemStatus { NONE = 0, OTHER = 1, EQUIP = 2, LEVELUP = 3, EQUIPED = 4 };
  using Item::Item;
  engine::Color DisplayColor() const override { return {}; }

  eGemStatus gemStatus = eGemStatus::NONE;
  std::string gemTip;
  ItemAttrRow attr;
};
