#pragma once
// The bag of the logged-in role, owned by the client. Stand-in until the item model lands
// (step 17): it keeps the role's item records by id as the current-role answer hands them
// over, without notices.
#include <cstdint>
#include <map>

#include "Def/Item.pb.h"

class ItemPackage {
 public:
  void Clear() { mapItems.clear(); }
  // A record replaces the one of its id; a record without an id is no item and is dropped.
  void MainRoleUpdateItem(const Def::Item& item, bool bNotify) {
    (void)bNotify;
    if (item.id() != 0) mapItems[item.id()] = item;
  }

  std::map<int64_t, Def::Item> mapItems;
};
