/*
 * Lets the player pick items from a list into a limited number of slots. Init fills the list and
 * empties the slots; after that, taps arriving by message and calls to SetCurSel change the slots.
 * The slots alone hold the selection: the toggles in the list are worked out from them again after
 * a change, and then goEvent is told.
 */
#include "item/UIItemListSelectPanel.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {
UIItemButton* PickerCell(const UIList* l, int i) { return l ? dynamic_cast<UIItemButton*>(l->At(i)) : nullptr; }
int PickerShown(const UIList* l) { return l ? l->nActiveCount : 0; }
}  // namespace

void UIItemListSelectPanel::Init(int nMaxSel, std::shared_ptr<std::vector<ItemPtr>> lstItems) {
  nMaxSelectCount = nMaxSel;
  // The caller's vector is shared, not copied; null becomes an empty list so that _RefreshMtrls
  // can dereference it.
  lstItemCache = lstItems ? std::move(lstItems) : std::make_shared<std::vector<ItemPtr>>();
  if (UIList* slots = uilstSelMtrls.Get()) {
    slots->Duplicate(nMaxSel);
    // Slots are reused, so an earlier selection is cleared here. This has to follow Duplicate,
    // which settles which slots are active. Init itself sends no change message.
    for (UIItemSlot* s : GetActiveSelSlotList()) {
      s->mPosProvider = this;
      s->ShowNullItem();
    }
  }
  if (UIGrid* g = grSelMtrls.Get()) g->Reposition();
  _RefreshMtrls();
  _SetToggles();
}

void UIItemListSelectPanel::_RefreshMtrls() {
  UIList* cells = uilstMtrls.Get();
  if (!cells) return;
  const int n = static_cast<int>(lstItemCache->size());
  // With a minimum of 20, 7 items give 20 cells, the last 13 cleared; 25 items give 25.
  cells->Duplicate(std::max(nMinEmptySlotCount, n));
  for (int i = 0; i < cells->nActiveCount; ++i)
    if (UIItemButton* c = PickerCell(cells, i)) {
      if (i < n) c->ShowItemContent((*lstItemCache)[static_cast<size_t>(i)]);
      else c->ShowNullItem();
    }
  if (UIGrid* g = grMtrls.Get()) g->Reposition();
}

UIItemSlot* UIItemListSelectPanel::_SlotHolding(const Item* it) const {
  // Without this test an empty cell would match an empty slot and be shown as selected. Items are
  // matched by object, not by id.
  if (!it) return nullptr;
  for (UIItemSlot* s : GetActiveSelSlotList())
    if (s->mItem.get() == it) return s;
  return nullptr;
}

void UIItemListSelectPanel::_SetToggles() {
  const UIList* cells = uilstMtrls.Get();
  for (int i = 0; i < PickerShown(cells); ++i)
    if (auto* t = dynamic_cast<UIToggleItemButton*>(PickerCell(cells, i))) t->SetToggle(_SlotHolding(t->mItem.get()) != nullptr);
}

void UIItemListSelectPanel::_Changed() {
  if (engine::GameObject* go = goEvent.Get())
    widgets::SendMessage(go, sEventChanged, static_cast<engine::Component*>(this));
}

void UIItemListSelectPanel::OnSelectFromMtrl(UIItemButton* btn) {
  if (!btn || !btn->mItem) return;
  // Tapping an item that is already held takes it out; otherwise it goes into the first empty
  // slot, and with no slot empty it is not taken.
  if (UIItemSlot* held = _SlotHolding(btn->mItem.get())) {
    held->RemoveItem();
  } else {
    for (UIItemSlot* s : GetActiveSelSlotList())
      if (!s->mItem) {
        s->InsertItem(btn->mItem);
        break;
      }
  }
  // Also corrects a cell that flipped its own toggle on the click although the slots were full.
  _SetToggles();
  _Changed();
}

void UIItemListSelectPanel::OnSelectCurMtrl(UIItemButton* btn) {
  if (!btn || !btn->mItem) return;
  // The slot is found through the item, so btn need not be the slot itself.
  UIItemSlot* held = _SlotHolding(btn->mItem.get());
  if (!held) return;
  held->RemoveItem();
  _SetToggles();
  _Changed();
}

std::vector<ItemPtr> UIItemListSelectPanel::GetCurSel() const {
  std::vector<ItemPtr> out;
  // Empty slots add a null, so positions in the result match slot positions, as SetCurSel expects.
  for (UIItemSlot* s : GetActiveSelSlotList()) out.push_back(s->mItem);
  return out;
}

void UIItemListSelectPanel::SetCurSel(const std::vector<ItemPtr>& arSel) {
  const std::vector<UIItemSlot*> slots = GetActiveSelSlotList();
  bool changed = false;
  // Entries beyond the last slot are ignored. With three slots and two entries, the first two are
  // compared and the third is emptied below.
  for (size_t i = 0; i < arSel.size() && i < slots.size(); ++i)
    if (slots[i]->mItem != arSel[i]) {
      slots[i]->InsertItem(arSel[i]);
      changed = true;
    }
  for (size_t i = arSel.size(); i < slots.size(); ++i) {
    slots[i]->RemoveItem();
    changed = true;
  }
  if (!changed) return;
  _SetToggles();
  // One message covers the whole call, however many slots changed.
  _Changed();
}

engine::Vector3 UIItemListSelectPanel::GetItemIconPosGlobal(int64_t id) {
  const UIList* cells = uilstMtrls.Get();
  for (int i = 0; i < PickerShown(cells); ++i) {
    UIItemButton* c = PickerCell(cells, i);
    // Matches by id, unlike _SlotHolding, so another object for the same item is found too.
    if (!c || !c->mItem || c->mItem->src.id() != id) continue;
    const widgets::Sprite* icon = c->picIcon.Get();
    return (icon ? icon->transform() : c->transform())->position();
  }
  // An id that no cell shows gives a default vector, which a caller can't tell from a real
  // position there.
  return {};
}

std::vector<UIItemSlot*> UIItemListSelectPanel::GetActiveSelSlotList() const {
  std::vector<UIItemSlot*> out;
  const UIList* slots = uilstSelMtrls.Get();
  for (int i = 0; i < PickerShown(slots); ++i)
    if (auto* s = dynamic_cast<UIItemSlot*>(slots->At(i))) out.push_back(s);
  return out;
}

bool UIItemListSelectPanel::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  const bool fromMtrl = name == "OnSelectFromMtrl";
  if (!fromMtrl && name != "OnSelectCurMtrl") return false;
  // A missing or foreign argument becomes null; the handlers then return early, but the message
  // still counts as handled.
  auto* btn = dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr));
  if (fromMtrl) OnSelectFromMtrl(btn);
  else OnSelectCurMtrl(btn);
  return true;
}

void UIItemListSelectPanel::RegisterFields(engine::ComponentTypeBuilder<UIItemListSelectPanel>& b) {
  b.Field("uilstMtrls", &UIItemListSelectPanel::uilstMtrls)
      .Field("grMtrls", &UIItemListSelectPanel::grMtrls)
      .Field("uilstSelMtrls", &UIItemListSelectPanel::uilstSelMtrls)
      .Field("grSelMtrls", &UIItemListSelectPanel::grSelMtrls)
      .Field("nMaxSelectCount", &UIItemListSelectPanel::nMaxSelectCount)
      .Field("nMinEmptySlotCount", &UIItemListSelectPanel::nMinEmptySlotCount)
      .Field("goEvent", &UIItemListSelectPanel::goEvent)
      .Field("sEventChanged", &UIItemListSelectPanel::sEventChanged);
}
