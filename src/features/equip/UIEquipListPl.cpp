/*
 * Runs a two-step picker: a type button sets mSubCls, that subclass fills the item cells, and one
 * cell becomes the selection. Choices made by click, by default or by SetSelection all end in
 * OnSelItem, which stores the button, calls cbSelectItem and places the mark. Only the button is
 * stored and CurItem reads the piece from it, so refilling the cells can change the current piece
 * before a new choice is made. An owner that wants the initial choice reported must set
 * cbSelectItem before DoShow.
 */
#include "features/equip/UIEquipListPl.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "item/EquipmentList.h"
#include "item/ItemDef.h"
#include "item/ItemPackage.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"

// btnCurSel, cbSelectItem and mSubCls are not registered, since they are run-time state.
void UIEquipListPl::RegisterFields(engine::ComponentTypeBuilder<UIEquipListPl>& b) {
  b.Field("uilstSubCls", &UIEquipListPl::uilstSubCls)
      .Field("grSubCls", &UIEquipListPl::grSubCls)
      .Field("tggSubCls", &UIEquipListPl::tggSubCls)
      .Field("uilstItems", &UIEquipListPl::uilstItems)
      .Field("grItems", &UIEquipListPl::grItems)
      .Field("picSelect", &UIEquipListPl::picSelect)
      .Field("nMinItemSlotCount", &UIEquipListPl::nMinItemSlotCount);
}

// Gives null when no button is selected, when its cell is empty and when the item is not an
// EquipItem.
std::shared_ptr<EquipItem> UIEquipListPl::CurItem() const {
  UIItemButton* btn = btnCurSel.Get();
  return btn ? std::dynamic_pointer_cast<EquipItem>(btn->mItem) : nullptr;
}

std::vector<std::shared_ptr<EquipItem>> UIEquipListPl::EquipOfSubclass(int32_t subcls) {
  std::vector<std::shared_ptr<EquipItem>> out;
  MainRole* me = PlayerManager::CurMainRole();
  if (me && me->mEquipList) {
    const std::vector<ItemPtr> worn = me->mEquipList->GetItemsOfSubClass(subcls);
    // Only the first worn piece is considered. With two worn and three returned by the bag, the
    // list has four entries.
    if (!worn.empty())
      if (auto eq = std::dynamic_pointer_cast<EquipItem>(worn.front())) out.push_back(std::move(eq));
  }
  if (ItemPackage* bag = ItemPackage::Cur())
    for (const ItemPtr& it : bag->GetItemsOfSubClass(subcls))
      if (auto eq = std::dynamic_pointer_cast<EquipItem>(it)) out.push_back(std::move(eq));
  return out;
}

UIEquipTypeBtn* UIEquipListPl::_TypeBtn(int i) const {
  UIList* list = uilstSubCls.Get();
  return list ? dynamic_cast<UIEquipTypeBtn*>(list->At(i)) : nullptr;
}

void UIEquipListPl::DoShow() {
  FormKit::Show(picSelect, false);
  mSubCls = 1;
  if (UIList* types = uilstSubCls.Get()) {
    const std::vector<int32_t>& fields = ItemDef::arBodyEquipFields;
    types->Duplicate(static_cast<int>(fields.size()));
    if (UIGrid* g = grSubCls.Get()) g->Reposition();
    // The group's check list is rebuilt only after Duplicate has set up the buttons it should
    // cover.
    if (UIToggleGroup* group = tggSubCls.Get()) group->RecreateCheckList();
    const std::vector<std::string>& names = ItemDef::arEquipFieldName();
    for (int i = 0; i < types->ActiveCount(); ++i) {
      UIEquipTypeBtn* btn = _TypeBtn(i);
      if (!btn) continue;
      btn->subcls = fields[static_cast<size_t>(i)];
      if (widgets::Label* l = btn->txtName.Get(); l && static_cast<size_t>(i) < names.size())
        l->SetText(names[static_cast<size_t>(i)]);
    }
  }
  // Needs the subcls values written in the loop above, as it finds the button by them.
  _MarkType();
  RefreshItemList();
  _SelectFirst();
}

// Callers set mSubCls first, so if the toggle did report back, OnSelectSubCls would see the same
// subclass and stop.
void UIEquipListPl::_MarkType() {
  UIList* types = uilstSubCls.Get();
  UIToggleGroup* group = tggSubCls.Get();
  if (!types || !group) return;
  for (int i = 0; i < types->ActiveCount(); ++i)
    if (UIEquipTypeBtn* btn = _TypeBtn(i); btn && btn->subcls == mSubCls) group->SetSelection(btn->cb.Get(), false);
}

void UIEquipListPl::RefreshItemList() {
  UIList* cells = uilstItems.Get();
  if (!cells) return;
  const auto list = EquipOfSubclass(mSubCls);
  // Pads the grid to a minimum: at the default of 12, three pieces leave nine empty cells, while
  // 15 pieces get 15 cells.
  cells->Duplicate(std::max(nMinItemSlotCount, static_cast<int>(list.size())));
  if (UIGrid* g = grItems.Get()) g->Reposition();
  MainRole* me = PlayerManager::CurMainRole();
  for (int i = 0; i < cells->ActiveCount(); ++i) {
    auto* btn = dynamic_cast<UIItemButton*>(cells->At(i));
    if (!btn) continue;
    btn->goEvent = gameObject();
    // Must match the name tested in ReceiveMessage, or clicks on the cells go unanswered.
    btn->sEvent = "OnSelItem";
    if (static_cast<size_t>(i) < list.size()) {
      const auto& it = list[static_cast<size_t>(i)];
      btn->ShowItemContent(it);
      // Looked up by id because the first cell holds a bag piece when nothing is worn.
      btn->ShowAsEquipped(me && me->mEquipList && me->mEquipList->FindByID(it->src.id()));
    } else {
      btn->ShowNullItem();
    }
  }
}

// The first cell may be an empty one, or there may be none; OnSelItem still runs, so the callback
// receives null and the owner can clear its view.
void UIEquipListPl::_SelectFirst() {
  btnCurSel.Reset();
  UIList* cells = uilstItems.Get();
  UIItemButton* first = cells && cells->ActiveCount() > 0 ? dynamic_cast<UIItemButton*>(cells->At(0)) : nullptr;
  OnSelItem(first);
}

void UIEquipListPl::OnSelItem(UIItemButton* btn) {
  // Has to precede CurItem, which reads the piece through this handle.
  btnCurSel = btn;
  const std::shared_ptr<EquipItem> item = CurItem();
  if (cbSelectItem) cbSelectItem(item);
  widgets::Sprite* mark = picSelect.Get();
  if (!mark) return;
  FormKit::Show(mark, item != nullptr);
  if (item && btn) mark->gameObject()->transform()->SetPosition(btn->gameObject()->transform()->position());
}

void UIEquipListPl::OnSelectSubCls(widgets::Toggle* cb) {
  if (!cb) return;
  UIList* types = uilstSubCls.Get();
  if (!types) return;
  for (int i = 0; i < types->ActiveCount(); ++i) {
    UIEquipTypeBtn* btn = _TypeBtn(i);
    if (!btn || btn->cb.Get() != cb) continue;
    // Clicking the type already shown keeps the list and the selection.
    if (btn->subcls == mSubCls) return;
    mSubCls = btn->subcls;
    RefreshItemList();
    _SelectFirst();
    return;
  }
}

// Switches to the piece's subclass and matches cells by item id, so the caller may pass a
// different object for the same piece. If no cell has that id, btnCurSel stays and the callback is
// not called.
void UIEquipListPl::SetSelection(const std::shared_ptr<EquipItem>& eqit) {
  if (!eqit || !eqit->pro) return;
  mSubCls = eqit->pro->subclass();
  _MarkType();
  RefreshItemList();
  UIList* cells = uilstItems.Get();
  if (!cells) return;
  for (int i = 0; i < cells->ActiveCount(); ++i) {
    auto* btn = dynamic_cast<UIItemButton*>(cells->At(i));
    if (btn && btn->mItem && btn->mItem->src.id() == eqit->src.id()) {
      OnSelItem(btn);
      return;
    }
  }
}

// An argument of the wrong type turns into null, which clears the item selection but is ignored
// for a type button. Both names count as handled either way.
bool UIEquipListPl::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnSelItem") OnSelItem(c ? dynamic_cast<UIItemButton*>(c) : nullptr);
  else if (name == "OnSelectSubCls") OnSelectSubCls(c ? dynamic_cast<widgets::Toggle*>(c) : nullptr);
  else return false;
  return true;
}
