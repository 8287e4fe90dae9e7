/*
 * Lays out one slot per body-equipment field and lets the owner address slots by field value
 * instead of by position. DoInit must run first, because it writes the field into each cell and
 * EqStatus2CtrlClust searches by it. SetCheck and ShowItemOnCtrl both go through that search and
 * do nothing when no slot matches.
 */
#include "features/equip/UIEquipSlotListPanel.h"

#include "item/ItemDef.h"
#include "platform/engine/GameObject.h"

void UIEquipSlotListPanel::DoInit() {
  UIList* list = uilstSlots.Get();
  if (!list) return;
  const std::vector<int32_t>& fields = ItemDef::arBodyEquipFields;
  list->Duplicate(static_cast<int>(fields.size()));
  if (UIGrid* g = grSlots.Get()) g->Reposition();
  if (UIToggleGroup* group = cgSlots.Get()) group->RecreateCheckList();
  for (int i = 0; i < list->ActiveCount(); ++i) {
    auto* cell = dynamic_cast<UIEquipSlot*>(list->At(i));
    if (!cell) continue;
    cell->field = fields[static_cast<size_t>(i)];
    // A background list shorter than the fields is allowed; the remaining slots keep the sprite
    // they have.
    if (static_cast<size_t>(i) < arSlotBG.size())
      if (widgets::Sprite* bg = cell->picBG.Get()) bg->SetSpriteName(arSlotBG[static_cast<size_t>(i)]);
  }
}

UIEquipSlot* UIEquipSlotListPanel::EqStatus2CtrlClust(int32_t eq_st) const {
  UIList* list = uilstSlots.Get();
  if (!list) return nullptr;
  for (int i = 0; i < list->ActiveCount(); ++i)
    if (auto* cell = dynamic_cast<UIEquipSlot*>(list->At(i)); cell && cell->field == eq_st) return cell;
  return nullptr;
}

void UIEquipSlotListPanel::SetCheck(int32_t eq_st) {
  UIEquipSlot* cell = EqStatus2CtrlClust(eq_st);
  UIToggleGroup* group = cgSlots.Get();
  if (cell && group) group->SetSelection(cell->cb.Get(), false);
}

void UIEquipSlotListPanel::ShowItemOnCtrl(int32_t eq_st, const std::shared_ptr<EquipItem>& it) {
  UIEquipSlot* cell = EqStatus2CtrlClust(eq_st);
  if (!cell) return;
  // A piece without its pro record is treated like an empty slot, and the toggle is disabled in
  // both cases.
  const bool shown = it && it->pro;
  if (UIItemButton* btn = cell->btnEquip.Get()) {
    if (shown) btn->ShowItemContent(it);
    else btn->ShowNullItem();
  }
  if (widgets::Toggle* tg = cell->cb.Get()) tg->SetEnabled(shown);
}

void UIEquipSlotListPanel::OnSelectSlot(widgets::Toggle* cb) {
  // Choosing a slot has no effect of its own; the owner reads the toggle group.
  (void)cb;
}

bool UIEquipSlotListPanel::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // Other names are left unhandled, while this one counts as handled even if its argument is not a
  // toggle.
  if (name != "OnSelectSlot") return false;
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  OnSelectSlot(c ? dynamic_cast<widgets::Toggle*>(c) : nullptr);
  return true;
}
