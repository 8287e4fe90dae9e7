/*
 * Passes each item announcement to the registered listeners: a Notify method gives lstListener a
 * lambda that calls the one matching hook. Arguments are captured by reference, so they must stay
 * alive until the last listener was told, and a listener that needs them later must copy them.
 */
#include "item/ItemOPNotifier.h"

#include "item/Item.h"
#include "ui/HUDInfo.h"

void ItemOPNotifier::NotifyItemCombine(const Msg::CombineItem::Res& response) {
  lstListener.Notify([&](Listener& l) { l.OnItemCombine(response); });
}

void ItemOPNotifier::NotifyGainList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) {
  lstListener.Notify([&](Listener& l) { l.OnGainItemList(lstDelta, oper); });
}

void ItemOPNotifier::NotifyItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) {
  lstListener.Notify([&](Listener& l) { l.OnItemOper(res, lstDelta); });
}

void ItemOPNotifier::NotifyItemOperRefused(const Msg::OperItems::Res& res) {
  lstListener.Notify([&](Listener& l) { l.OnItemOperRefused(res); });
}

void ItemOPNotifier::NotifyGetItemsRefused(const Msg::GetItems::Res& res) {
  lstListener.Notify([&](Listener& l) { l.OnGetItemsRefused(res); });
}

// The shared pointer itself is passed on, so a listener can keep the item.
void ItemOPNotifier::NotifyItemNewInSlot(const std::shared_ptr<Item>& it, int32_t oper) {
  lstListener.Notify([&](Listener& l) { l.OnItemNewInSlot(it, oper); });
}

// A null item shows nothing.
void ItemOP::PrintItem(const Item* itm) {
  if (itm) HUDInfo::ShowErrorMsg(itm->ToString());
}
