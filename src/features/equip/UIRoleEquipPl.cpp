/*
 * Shows a player's worn items as a row of slots and keeps them current. Refresh picks a field
 * layout, sizes the list and fills each cell, storing the player id and the layout for later
 * redraws. Other calls find a cell by the field stored in it, so they have an effect only after
 * Refresh. Equipment changes enter through OnEquipUpdate, which either redraws the whole layout or
 * animates the single slots concerned.
 */
#include "features/equip/UIRoleEquipPl.h"

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "core/TextFormat.h"
#include "item/EquipItem.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemDef.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"

// ---- UIRoleEquipSlot ----

void UIRoleEquipSlot::RegisterFields(engine::ComponentTypeBuilder<UIRoleEquipSlot>& b) {
  b.Field("field", &UIRoleEquipSlot::field)
      .Field("btnEquip", &UIRoleEquipSlot::btnEquip)
      .Field("btnOldEquip", &UIRoleEquipSlot::btnOldEquip)
      .Field("antArm", &UIRoleEquipSlot::antArm)
      .Field("antUnArm", &UIRoleEquipSlot::antUnArm)
      .Field("picBG", &UIRoleEquipSlot::picBG)
      .Field("picLock", &UIRoleEquipSlot::picLock)
      .Field("goEvent", &UIRoleEquipSlot::goEvent)
      .Field("sEvent", &UIRoleEquipSlot::sEvent)
      .Field("btnAddExp", &UIRoleEquipSlot::btnAddExp)
      .Field("picExp", &UIRoleEquipSlot::picExp)
      .Field("txtLvl", &UIRoleEquipSlot::txtLvl);
}

void UIRoleEquipSlot::Awake() {
  if (UIItemButton* old = btnOldEquip.Get()) old->ShowNullItem();
}

// A null item empties the button and returns before the animators are touched. With an item, the
// button's event target is set as well, so its events go to the object the panel passes in.
void UIRoleEquipSlot::ShowItem(const ItemPtr& itm, engine::GameObject* goEvent_) {
  UIItemButton* btn = btnEquip.Get();
  if (!itm && btn) {
    btn->ShowNullItem();
    mItem.reset();
    return;
  }
  mItem = itm;
  if (btn) {
    btn->ShowItemContent(itm);
    btn->goEvent = goEvent_;
  }
  if (widgets::Animator* a = antArm.Get()) a->Rebind();
  if (widgets::Animator* a = antUnArm.Get()) a->Rebind();
}

void UIRoleEquipSlot::ShowItemArm(const ItemPtr& it) {
  if (!it) return;
  if (UIItemButton* btn = btnEquip.Get()) btn->ShowItemContent(it);
  if (widgets::Animator* a = antArm.Get()) a->Play("ItemEquipOn", 0, 0);
}

// The old item moves to the second button while the main one is emptied, so the removal can play
// beside a new item arriving in the main button.
void UIRoleEquipSlot::ShowItemUnarm(const ItemPtr& it) {
  if (!it) return;
  if (UIItemButton* old = btnOldEquip.Get()) old->ShowItemContent(it);
  if (UIItemButton* btn = btnEquip.Get()) btn->ShowNullItem();
  if (widgets::Animator* a = antUnArm.Get()) a->Play("ItemEquipOff", 0, 0);
}

void UIRoleEquipSlot::PlayBaseExpAnim(float value) {
  widgets::Sprite* bar = picExp.Get();
  // Values above 1 are ignored and leave bar and button as they are; exactly 1 is a full bar. The
  // add button is hidden while this value is displayed.
  if (value > 1 || !bar) return;
  FormKit::Show(bar, true);
  FormKit::Show(btnAddExp, false);
  bar->SetFillAmount(value);
}

void UIRoleEquipSlot::SetJewelryBaseExp(const ItemPtr& jewBase, bool active) {
  if (widgets::Sprite* bar = picExp.Get()) {
    FormKit::Show(bar, active);
    float fill = 0;
    if (jewBase && jewBase->pro) {
      // Progress is measured against the row of the next level: an item at level 4 with 30
      // experience, where row 5 asks for 120, fills 0.25 of the bar. Without such a row the bar
      // stays empty.
      const auto* row = EquipItemProMgr::Instance().GetUpgradeConf(jewBase->pro->up_idx(), jewBase->src.lvl() + 1);
      if (row && row->exp() > 0) fill = static_cast<float>(jewBase->src.exp_lvl()) / static_cast<float>(row->exp());
    }
    bar->SetFillAmount(fill);
  }
  if (widgets::Button* add = btnAddExp.Get()) {
    const widgets::Sprite* bar = picExp.Get();
    // The button follows the bar's real visibility, which also depends on its parents, so this has
    // to come after the bar was shown or hidden above.
    FormKit::Show(add, bar && bar->gameObject()->activeInHierarchy());
  }
  if (jewBase)
    if (widgets::Label* lv = txtLvl.Get()) lv->SetText(TextFormat::Format("+{0}", jewBase->src.lvl()));
}

void UIRoleEquipSlot::OnClick() {
  engine::GameObject* target = goEvent.Get();
  // The argument is the slot's item button, not the slot, so the receiver must expect that
  // component.
  if (target && !sEvent.empty())
    widgets::SendMessage(target, sEvent, static_cast<engine::Component*>(btnEquip.Get()));
}

bool UIRoleEquipSlot::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  OnClick();
  return true;
}

// ---- UIRoleEquipPl ----

const std::vector<int32_t>& UIRoleEquipPl::arBodyEquipFields() {
  // The order is the cell order: cell 0 shows field 11 and cell 5 shows field 1.
  static const std::vector<int32_t> fields = {11, 12, 13, 14, 15, 1};
  return fields;
}

void UIRoleEquipPl::RegisterFields(engine::ComponentTypeBuilder<UIRoleEquipPl>& b) {
  b.Field("goParentForm", &UIRoleEquipPl::goParentForm)
      .Field("uilstSlots", &UIRoleEquipPl::uilstSlots)
      .Field("grSlots", &UIRoleEquipPl::grSlots)
      .Field("slSlots", &UIRoleEquipPl::slSlots)
      .Field("btnDecorate", &UIRoleEquipPl::btnDecorate)
      .Field("picSelect", &UIRoleEquipPl::picSelect)
      .Field("arSlotBG", &UIRoleEquipPl::arSlotBG);
}

// Resolved from the id at each call, so no pointer to a player is kept between refreshes. Id 0
// means Refresh has not run with a player yet.
Player* UIRoleEquipPl::m_player() const {
  if (nPlayerId == 0) return nullptr;
  MainRole* me = PlayerManager::CurMainRole();
  if (me && me->i64ID() == nPlayerId) return me;
  PlayerManager* players = PlayerManager::Cur();
  return players ? players->GetPlayer(nPlayerId) : nullptr;
}

// Null when there is no list, no item at that index or the item is no equip slot; callers check
// for it.
UIRoleEquipSlot* UIRoleEquipPl::_Cell(int i) const {
  UIList* list = uilstSlots.Get();
  UIListItem* item = list ? list->At(i) : nullptr;
  return item ? dynamic_cast<UIRoleEquipSlot*>(item) : nullptr;
}

void UIRoleEquipPl::_ShowCell(UIRoleEquipSlot* cell, size_t i, int32_t field, Player* pl) {
  ItemPtr item = pl->mEquipList ? pl->mEquipList->GetEquipByField(field) : nullptr;
  // Sub-items are set before ShowItem, so the cell is drawn with them in place.
  if (auto* eq = dynamic_cast<EquipItem*>(item.get())) PlayerItemUtils::AutoSetEquipSubItem(eq, pl);
  cell->ShowItem(item, goParentForm.Get());
  // GetSlotByField and SetCurSelection find cells by this value, so it must be renewed whenever a
  // cell is filled.
  cell->field = field;
  const int32_t limit = ItemFieldLimitConf::Instance().Find(field);
  widgets::Sprite* bg = cell->picBG.Get();
  widgets::Sprite* lock = cell->picLock.Get();
  // Background and lock change only for cells that have a name in arSlotBG. The lock is for levels
  // below the limit: with a limit of 40 a role at 39 sees it and one at 40 does not.
  if (i < arSlotBG.size() && bg && lock) {
    bg->SetSpriteName(arSlotBG[i]);
    FormKit::Show(lock, pl->mRoleInfo.lvl() < limit);
  }
}

void UIRoleEquipPl::Refresh(Player* pl, int type) {
  if (!pl) return;
  nPlayerId = pl->i64ID();
  const std::vector<int32_t>* fields = &arBodyEquipFields();
  if (type == EQUIP_STR) fields = &ItemDef::arBodyEquipFields;
  else if (type == JEWELRY) fields = &ItemDef::arRoleEquipJewelrys;
  // Kept as a copy because RefreshAllEquipItem fills the cells again from it without being told
  // the type.
  mFields = *fields;
  UIList* list = uilstSlots.Get();
  // The list gets one cell per field before the layout helpers run and before cells are filled, as
  // both work on the cells it holds now.
  if (list) list->Duplicate(static_cast<int>(mFields.size()));
  if (UIGrid* g = grSlots.Get()) g->Reposition();
  if (UISetChildListPosition* s = slSlots.Get()) s->Reposition();
  if (!list) return;
  for (int i = 0; i < list->ActiveCount() && i < static_cast<int>(mFields.size()); ++i)
    if (UIRoleEquipSlot* cell = _Cell(i)) _ShowCell(cell, static_cast<size_t>(i), mFields[static_cast<size_t>(i)], pl);
}

// Only active cells are searched; a cell outside the active count could still carry the field of
// an earlier, longer layout.
UIRoleEquipSlot* UIRoleEquipPl::GetSlotByField(int32_t f) const {
  UIList* list = uilstSlots.Get();
  if (!list) return nullptr;
  for (int i = 0; i < list->ActiveCount(); ++i)
    if (UIRoleEquipSlot* cell = _Cell(i); cell && cell->field == f) return cell;
  return nullptr;
}

void UIRoleEquipPl::SetCurSelection(int32_t nField) {
  widgets::Sprite* mark = picSelect.Get();
  if (!mark) return;
  // Hidden first, so a field with no cell, or with an empty one, ends without a mark.
  FormKit::Show(mark, false);
  UIList* list = uilstSlots.Get();
  if (!list) return;
  for (int i = 0; i < list->ActiveCount(); ++i) {
    UIRoleEquipSlot* cell = _Cell(i);
    if (!cell || !cell->mCurItem() || cell->field != nField) continue;
    FormKit::Show(mark, true);
    // World position is used, so the mark need not share a parent with the cell.
    mark->gameObject()->transform()->SetPosition(cell->gameObject()->transform()->position());
  }
}

void UIRoleEquipPl::SetNotify(int32_t nField, bool active) {
  UIRoleEquipSlot* cell = GetSlotByField(nField);
  if (!cell) return;
  if (UIItemButton* btn = cell->btnEquip.Get()) FormKit::Show(btn->picNotif.Get(), active);
}

// Works on the main role, whichever player the panel shows. Cell i, jewelry field i and base field
// i belong together, so the jewelry layout has to be the one on display and the two field lists
// must keep the same order.
void UIRoleEquipPl::SetJewelryExp(bool active, const std::vector<int32_t>& lstSubclass, float value) {
  MainRole* me = PlayerManager::CurMainRole();
  UIList* list = uilstSlots.Get();
  if (!me || !me->mEquipList || !list) return;
  for (int i = 0; i < list->ActiveCount() && i < static_cast<int>(ItemDef::arRoleEquipJewelrys.size()); ++i) {
    UIRoleEquipSlot* cell = _Cell(i);
    if (!cell) continue;
    const ItemPtr piece = me->mEquipList->GetEquipByField(ItemDef::arRoleEquipJewelrys[static_cast<size_t>(i)]);
    const ItemPtr base = me->mEquipList->GetEquipByField(ItemDef::arRoleEquipJewelryBase[static_cast<size_t>(i)]);
    if (!piece) {
      // An empty slot hides its bar, and with it the add button.
      cell->SetJewelryBaseExp(nullptr, false);
      continue;
    }
    const int32_t sub = piece->pro ? piece->pro->subclass() : 0;
    // Pieces whose subclass is listed show the given value; the others show the progress of their
    // own base item.
    if (std::find(lstSubclass.begin(), lstSubclass.end(), sub) != lstSubclass.end()) cell->PlayBaseExpAnim(value);
    else cell->SetJewelryBaseExp(base, active);
  }
}

void UIRoleEquipPl::OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) {
  // The old item alone decides: one of subclass 15 or lower redraws every cell of the layout,
  // while a missing old item takes the animated path.
  if (itold && itold->pro && itold->pro->subclass() <= 15) RefreshAllEquipItem();
  else RefreshWeapons(itold, it);
}

void UIRoleEquipPl::RefreshAllEquipItem() {
  // Each cell keeps the field of the layout last filled: a jewelry panel stays on jewelry
  // when a body piece changes.
  Player* pl = m_player();
  UIList* list = uilstSlots.Get();
  if (!pl || !list) return;
  for (int i = 0; i < list->ActiveCount() && i < static_cast<int>(mFields.size()); ++i)
    if (UIRoleEquipSlot* cell = _Cell(i)) _ShowCell(cell, static_cast<size_t>(i), mFields[static_cast<size_t>(i)], pl);
}

void UIRoleEquipPl::RefreshWeapons(const ItemPtr& itold, const ItemPtr& it) {
  if (itold)
    if (UIRoleEquipSlot* cell = GetSlotByField(itold->src.field())) cell->ShowItemUnarm(itold);
  if (!it) return;
  if (UIRoleEquipSlot* cell = GetSlotByField(it->src.field())) cell->ShowItemArm(it);
  // For such fields the change can affect the sub-items of other pieces, so they are set again on
  // each active cell's equipment and the cell is redrawn.
  if (!PlayerItemUtils::IsFieldEquipAddStar(it->src.field())) return;
  MainRole* me = PlayerManager::CurMainRole();
  UIList* list = uilstSlots.Get();
  if (!list) return;
  for (int i = 0; i < list->ActiveCount(); ++i) {
    UIRoleEquipSlot* cell = _Cell(i);
    if (!cell) continue;
    const ItemPtr cur = cell->mCurItem();
    if (auto* eq = dynamic_cast<EquipItem*>(cur.get()); eq && me) PlayerItemUtils::AutoSetEquipSubItem(eq, me);
    // Empty cells pass null here, which ShowItemArm ignores, so only filled cells replay the
    // arming animation.
    cell->ShowItemArm(cur);
  }
}
