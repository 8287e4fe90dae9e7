#pragma once
// An ordered list of items with lookups by instance id and item index, stack merging for
// reward lists and three change hooks that the bag and the equipment list turn into notices.
// Items enter whole and are replaced, never changed in place; the list changes before any
// hook runs. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "item/Item.h"
#include "item/ItemDef.h"

class ItemContainer {
 public:
  virtual ~ItemContainer();  // Lua's handles on the container read as gone

  // Insert or replace by id; a replaced item keeps its position; a stack below 1 removes the
  // held item. A record for an id not held with a stack below 1 is neither stored nor told.
  bool AddUpdateItem(ItemPtr add_item, bool bNotify);
  // Add, merging the stack into a held item of the same index unless its row stacks by 1.
  bool AppendItem(ItemPtr add_item, bool bNotify);
  bool DelItem(const ItemPtr& itDel, bool bNotify);
  // Empties the list; no hook runs.
  virtual void Clear() { lstItem.clear(); }

  ItemPtr FindByID(int64_t id) const;
  ItemPtr FindByIndex(int32_t index) const;
  int Count() const { return int(lstItem.size()); }
  // The stack of the first item of the index, not a sum.
  int32_t GetItemNum(int32_t idx) const;
  std::vector<ItemPtr> GetItemsOfSubClass(int32_t scl) const;
  ItemPtr GetAItemOfSubClass(int32_t scl) const;
  std::vector<ItemPtr> GetItemListOfSubClassRange(int32_t sclmin, int32_t sclmax) const;
  ItemPtr GetAItemOfSubClassRange(int32_t sclmin, int32_t sclmax) const;
  std::vector<ItemPtr> GetItemsOfType(int32_t itemcls) const;
  ItemPtr GetAItemOfType(int32_t itemcls) const;
  // Per item of lstGain: (index, stack - the bag's count) when not negative; none when empty.
  // Always compares with the client's bag.
  std::optional<std::vector<ItemIdxNumPair>> GetItemIdxForPacage(const ItemContainer& lstGain) const;

  std::vector<ItemPtr> lstItem;

 protected:
  virtual void _OnItemAdd(const ItemPtr&) {}
  virtual void _OnItemUpdate(const ItemPtr& /*itold*/, const ItemPtr& /*it*/) {}
  virtual void _OnItemDelete(const ItemPtr&) {}
  // Where add_item went; returns whether an item of its id was held (and which).
  ItemPtr _Place(const ItemPtr& add_item, bool& bAppended);
};
