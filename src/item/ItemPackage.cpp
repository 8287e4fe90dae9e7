/*
 * Places item records in the bag and turns placements into log lines, listener notices and, where
 * due, an arm request. AddUpdateItem is the way in: _Place stores the record and hands back the
 * one it replaced, and the two stacks then decide between update and delete. setArmPending ties
 * several paths together: _AutoArm fills it, while OnArmAnswered, the removal of an item and Clear
 * take ids out again. The queries further down walk lstItem in its own order and change nothing.
 */
#include "item/ItemPackage.h"

#include "Msg/OperItems.pb.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/EquipmentList.h"
#include "item/GemItem.h"
#include "item/ItemKinds.h"
#include "item/PlayerItemUtils.h"
#include "net/NetworkManager.h"
#include "ui/UIWaitBlock.h"

namespace {

constexpr int32_t kFightBadge = 37;
constexpr int32_t kEventItemArm = 200301;
constexpr int32_t kEventScenePass = 300101;

template <class... A>
void LogLine(int text, const A&... args) {
  std::string line;
  try {
    line = TextFormat::Format(GameLang::GetText(text), args...);
  } catch (const std::exception&) {
    // Reached when Format throws, so that the values still get into the log: a text T with the
    // arguments a and 7 becomes "T a 7".
    line = GameLang::GetText(text);
    ((line += " " + TextFormat::Format("{0}", args)), ...);
  }
  LogMgr::Log(LogMgr::LOG_FUNCTION, line);
}

// Type 5 items reach listeners as an index with two amounts. A record without a table row counts
// as an ordinary item.
bool Numeric(const ItemPtr& it) { return it && it->pro && it->pro->type() == 5; }

}  // namespace

ItemPackage::ItemPackage() { sCur = this; }

ItemPackage::~ItemPackage() {
  // A bag made later may already have taken sCur, and the older one must not clear it on its way
  // out.
  if (sCur == this) sCur = nullptr;
}

void ItemPackage::Clear() {
  ItemContainer::Clear();
  lstFreshAdd.clear();
  setArmPending.clear();
}

void ItemPackage::OnArmAnswered(const std::vector<int64_t>& lstAnsweredIds) {
  if (lstAnsweredIds.empty()) {
    setArmPending.clear();
    return;
  }
  for (int64_t id : lstAnsweredIds) setArmPending.erase(id);
}

bool ItemPackage::AddUpdateItem(ItemPtr add_item, bool bNotify, int32_t oper) {
  if (!add_item) return true;
  bool appended = false;
  ItemPtr old = _Place(add_item, appended);
  if (appended && oper == kEventScenePass) lstFreshAdd.push_back(add_item);
  if (bNotify) {
    // Old stack 5 and new 3 is an update, 5 and 0 a delete, 0 and 0 an update again. With no old
    // record, only a real append is told.
    if (!old) {
      if (appended) _OnItemAdd(add_item, oper);
    } else if (old->src.stack() < 1 || add_item->src.stack() != 0) {
      _OnItemUpdate(old, add_item, oper);
    } else {
      _OnItemDelete(old, oper);
    }
  }
  // Stands outside the bNotify branch because a silent removal never reaches _OnItemDelete, which
  // would otherwise drop the id.
  if (!appended && old && add_item->src.stack() <= 0) setArmPending.erase(old->src.id());
  // Comes last, so any notice about the badge goes out before its arm request does.
  if (add_item->src.stack() > 0) _AutoArm(add_item);
  return true;
}

// One request per badge: while it is out, later updates of the badge do not ask again.
void ItemPackage::_AutoArm(const ItemPtr& it) {
  if (!it->pro || it->pro->subclass() != kFightBadge) return;
  EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  // Without an equipment list nobody can tell whether a badge is worn, so nothing is asked.
  if (!worn || worn->GetEquipByField(kFightBadge)) return;
  if (!setArmPending.insert(it->src.id()).second) return;
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_id(it->src.id());
  req.set_field(kFightBadge);
  req.set_oper(kEventItemArm);
  req.set_num(1);
  net->SendPack("Msg.OperItems.Req", req);
  UIWaitBlock::ShowUI(GameLang::GetText(520));
}

void ItemPackage::_OnItemAdd(const ItemPtr& it, int32_t oper) {
  LogLine(517, it->name_count(), it->src.id());
  if (Numeric(it)) {
    lstListener.Notify([&](Listener& l) { l.OnNumericChange(it->src.idx(), 0, it->src.stack(), oper); });
    return;
  }
  lstListener.Notify([&](Listener& l) { l.OnItemAdd(it, oper); });
}

void ItemPackage::_OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) {
  LogLine(518, itold->ToString(), it->ToString(), it->src.id());
  if (Numeric(it)) {
    lstListener.Notify(
        [&](Listener& l) { l.OnNumericChange(itold->src.idx(), itold->src.stack(), it->src.stack(), oper); });
    return;
  }
  lstListener.Notify([&](Listener& l) { l.OnItemUpdate(itold, it, oper); });
}

void ItemPackage::_OnItemDelete(const ItemPtr& it, int32_t oper) {
  LogLine(519, it->name_count(), it->src.id());
  // An id that leaves the bag gives up its mark, so the same badge can be asked for again if it
  // returns.
  setArmPending.erase(it->src.id());
  if (Numeric(it)) {
    lstListener.Notify([&](Listener& l) { l.OnNumericChange(it->src.idx(), it->src.stack(), 0, oper); });
    return;
  }
  lstListener.Notify([&](Listener& l) { l.OnItemDel(it, oper); });
}

// Types 5 and 9 are left out. Each entry returned has a table row and a positive stack, and
// BagOfTypeAndSubclass in PlayerItemUtils reads pro untested on the strength of that.
std::vector<ItemPtr> ItemPackage::GetItemListAllItemClass() const {
  std::vector<ItemPtr> out;
  for (const ItemPtr& i : lstItem)
    if (i->pro && i->pro->type() != 5 && i->pro->type() != 9 && i->src.stack() > 0) out.push_back(i);
  return out;
}

namespace {
// A null entry fails the cast, so pred is only called with a live item of class T or of a class
// derived from it.
template <class T, class P>
std::vector<ItemPtr> OfClass(const std::vector<ItemPtr>& items, P pred) {
  std::vector<ItemPtr> out;
  for (const ItemPtr& i : items)
    if (dynamic_cast<const T*>(i.get()) && pred(*i)) out.push_back(i);
  return out;
}
template <class T, class P>
ItemPtr FirstOfClass(const std::vector<ItemPtr>& items, P pred) {
  for (const ItemPtr& i : items)
    if (dynamic_cast<const T*>(i.get()) && pred(*i)) return i;
  return nullptr;
}
}  // namespace

std::vector<ItemPtr> ItemPackage::GetGemListForPackage() const {
  return OfClass<GemItem>(lstItem, [](const Item& i) { return i.src.stack() > 0; });
}
ItemPtr ItemPackage::GetGemItemBySubClassAndRank(int32_t subclass, int32_t rank) const {
  return FirstOfClass<GemItem>(lstItem, [&](const Item& i) { return i.pro->subclass() == subclass && i.pro->rank() == rank; });
}
std::vector<ItemPtr> ItemPackage::GetAtlasItemListForPackage() const {
  return OfClass<AtlasItem>(lstItem, [](const Item& i) { return i.src.stack() > 0; });
}
ItemPtr ItemPackage::GetAtlasItemByIdx(int32_t idx) const {
  return FirstOfClass<AtlasItem>(lstItem, [&](const Item& i) { return i.pro->idx() == idx; });
}
ItemPtr ItemPackage::GetTitleByIdx(int32_t idx) const {
  return FirstOfClass<TitleItem>(lstItem, [&](const Item& i) { return i.src.idx() == idx; });
}
ItemPtr ItemPackage::GetDressByIdx(int32_t idx) const {
  return FirstOfClass<HighDressItem>(lstItem, [&](const Item& i) { return i.src.idx() == idx; });
}
// Finds by index alone; the class of the item is not checked here.
ItemPtr ItemPackage::GetWashItemByIdx(int32_t idx) const { return FindByIndex(idx); }
std::vector<ItemPtr> ItemPackage::GetWingsByIdx(int32_t idx) const {
  return OfClass<WingItem>(lstItem, [&](const Item& i) { return i.src.idx() == idx; });
}
std::vector<ItemPtr> ItemPackage::GetWings() const {
  return OfClass<WingItem>(lstItem, [](const Item&) { return true; });
}

ItemPtr ItemPackage::GetAAvaliableItemForType(int32_t nItemCls) const {
  const Def::Role* role = PlayerItemUtils::MainRoleInfo();
  // Without a main role the level is 0, so only items with a level below 1 can pass. The first
  // match in bag order is returned.
  const int32_t lvl = role ? role->lvl() : 0;
  for (const ItemPtr& i : lstItem)
    if (i->pro && i->pro->type() == nItemCls && i->src.stack() > 0 && i->src.idx() != 301347 &&
        (i->pro->level() < 1 || i->pro->level() < lvl))
      return i;
  return nullptr;
}

std::string ItemPackage::GetGoldNumDisplayShort() const {
  const int32_t gold = GetGoldNum();
  // Exactly 1000000 is still written out in full; 1000001 is the first amount shown short.
  return gold > 1000000 ? GetNumDisplayShort(gold) : std::to_string(gold);
}

std::string ItemPackage::GetNumDisplayShort(int32_t num) {
  try {
    // Counts whole ten-thousands and cuts the rest: 1234567 gives 123.
    return TextFormat::Format(GameLang::GetText(521), num / 10000);
  } catch (const std::exception&) {
    return GameLang::GetText(521) + std::to_string(num / 10000);
  }
}
