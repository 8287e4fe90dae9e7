#pragma once
// Small readings the item rules' source files share: the bag count of an index.
#include <cstdint>

#include "item/ItemPackage.h"

namespace itemrules {
// The stack of the bag's first entry of the index; 0 without a bag.
inline int32_t BagCount(int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}
}  // namespace itemrules
