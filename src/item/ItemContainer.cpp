/*
 * Keeps a flat list of shared item pointers and turns a change into at most one hook call.
 * AddUpdateItem stores by instance id through _Place, while AppendItem merges by item index, so
 * the two differ in what counts as the same item. Lookups are linear scans in list order, so a
 * first match depends on position. The subclass and type lookups share two small templates with
 * one filter.
 */
#include "item/ItemContainer.h"

#include <algorithm>

#include "core/GameUtils.h"
#include "item/ItemPackage.h"
#include "platform/lua/LuaState.h"

ItemContainer::~ItemContainer() { lua::LuaState::ForgetEverywhere(this); }

// Callers must pass a non-null item. A null result means that the id was not held, and bAppended
// then tells a stored item from one that was dropped.
ItemPtr ItemContainer::_Place(const ItemPtr& add_item, bool& bAppended) {
  bAppended = false;
  auto it = std::find_if(lstItem.begin(), lstItem.end(), [&](const ItemPtr& i) { return i->src.id() == add_item->src.id(); });
  if (it != lstItem.end()) {
    // The copy keeps the replaced item alive for the caller's hook after its slot is overwritten
    // or erased.
    ItemPtr old = *it;
    if (add_item->src.stack() > 0) *it = add_item;
    else lstItem.erase(it);
    return old;
  }
  if (add_item->src.stack() > 0) {
    lstItem.push_back(add_item);
    bAppended = true;
  }
  return nullptr;
}

bool ItemContainer::AddUpdateItem(ItemPtr add_item, bool bNotify) {
  if (!add_item) return true;
  bool appended = false;
  ItemPtr old = _Place(add_item, appended);
  if (!bNotify) return true;
  if (!old) {
    // Nothing held and nothing stored: there is nothing to announce.
    if (appended) _OnItemAdd(add_item);
  } else if (old->src.stack() < 1 || add_item->src.stack() != 0) {
    _OnItemUpdate(old, add_item);
  } else {
    // Reached only when a held stack of at least 1 meets a record with stack 0; the hook gets the
    // item that was held, not the empty record.
    _OnItemDelete(old);
  }
  return true;
}

bool ItemContainer::AppendItem(ItemPtr add_item, bool bNotify) {
  if (!add_item || add_item->src.stack() <= 0) return false;
  for (ItemPtr& held : lstItem) {
    if (held->src.idx() != add_item->src.idx()) continue;
    // Leaving the loop here skips the merge, so the item gets an entry of its own below. An item
    // without a row does merge.
    if (add_item->pro && add_item->pro->max_stack() == 1) break;
    // The sum goes into the incoming object, which the caller shares, and the held one keeps its
    // old stack for the update hook. With 30 held and 5 added, add_item becomes 35 and takes over
    // the slot, along with its own id.
    add_item->src.set_stack(GameUtils::AddClamped(add_item->src.stack(), held->src.stack()));
    ItemPtr old = held;
    held = add_item;
    if (bNotify) _OnItemUpdate(old, add_item);
    return true;
  }
  lstItem.push_back(add_item);
  if (bNotify) _OnItemAdd(add_item);
  return true;
}

bool ItemContainer::DelItem(const ItemPtr& itDel, bool bNotify) {
  if (!itDel) return false;
  // Compares pointers, not ids: another object with the same id stays in the list.
  auto it = std::find(lstItem.begin(), lstItem.end(), itDel);
  if (it != lstItem.end()) lstItem.erase(it);
  if (bNotify) _OnItemDelete(itDel);
  return true;
}

ItemPtr ItemContainer::FindByID(int64_t id) const {
  for (const ItemPtr& i : lstItem)
    if (i->src.id() == id) return i;
  return nullptr;
}

ItemPtr ItemContainer::FindByIndex(int32_t index) const {
  for (const ItemPtr& i : lstItem)
    if (i->src.idx() == index) return i;
  return nullptr;
}

int32_t ItemContainer::GetItemNum(int32_t idx) const {
  ItemPtr i = FindByIndex(idx);
  return i ? i->src.stack() : 0;
}

namespace {
template <class P>
std::vector<ItemPtr> Select(const std::vector<ItemPtr>& items, P pred) {
  std::vector<ItemPtr> out;
  // Items without a row or with an empty stack are passed over, so pred can rely on a row being
  // there.
  for (const ItemPtr& i : items)
    if (i->pro && i->src.stack() > 0 && pred(*i->pro)) out.push_back(i);
  return out;
}
template <class P>
ItemPtr First(const std::vector<ItemPtr>& items, P pred) {
  for (const ItemPtr& i : items)
    if (i->pro && i->src.stack() > 0 && pred(*i->pro)) return i;
  return nullptr;
}
}  // namespace

std::vector<ItemPtr> ItemContainer::GetItemsOfSubClass(int32_t scl) const {
  return Select(lstItem, [&](const auto& p) { return p.subclass() == scl; });
}
ItemPtr ItemContainer::GetAItemOfSubClass(int32_t scl) const {
  return First(lstItem, [&](const auto& p) { return p.subclass() == scl; });
}
std::vector<ItemPtr> ItemContainer::GetItemListOfSubClassRange(int32_t sclmin, int32_t sclmax) const {
  return Select(lstItem, [&](const auto& p) { return sclmin <= p.subclass() && p.subclass() <= sclmax; });
}
ItemPtr ItemContainer::GetAItemOfSubClassRange(int32_t sclmin, int32_t sclmax) const {
  return First(lstItem, [&](const auto& p) { return sclmin <= p.subclass() && p.subclass() <= sclmax; });
}
std::vector<ItemPtr> ItemContainer::GetItemsOfType(int32_t itemcls) const {
  return Select(lstItem, [&](const auto& p) { return p.type() == itemcls; });
}
ItemPtr ItemContainer::GetAItemOfType(int32_t itemcls) const {
  return First(lstItem, [&](const auto& p) { return p.type() == itemcls; });
}

std::optional<std::vector<ItemIdxNumPair>> ItemContainer::GetItemIdxForPacage(const ItemContainer& lstGain) const {
  const ItemPackage* bag = ItemPackage::Cur();
  std::vector<ItemIdxNumPair> out;
  for (const ItemPtr& i : lstGain.lstItem) {
    // Widened to 64 bits so that the subtraction cannot overflow. A stack of 12 against 5 in the
    // bag gives 7, equal counts give a listed 0, and 3 against 5 gives -2, which is left out.
    const int64_t delta = int64_t(i->src.stack()) - (bag ? bag->GetItemNum(i->src.idx()) : 0);
    if (delta >= 0) out.emplace_back(i->src.idx(), int32_t(delta));
  }
  if (out.empty()) return std::nullopt;
  return out;
}
