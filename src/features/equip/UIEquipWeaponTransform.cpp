/*
 * Lets the player turn a weapon into another of the same family and sends that request.
 * ShowWeaponTransformItem stores the weapon, and UpdateUIInfos rebuilds the target list, the
 * selection and the cost cells from it. The chosen target lives in sendOperIndex, which is written
 * by the rebuild, by a toggle message or by reading the toggles back, and is read when the button
 * is pressed. mPending blocks a second press until an answer or refusal arrives, or until the tab
 * is enabled again.
 */
#include "features/equip/UIEquipWeaponTransform.h"

#include <string>

#include "Msg/OperItems.pb.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/equip/WeaponDevelopCosts.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "item/ItemLuaBinding.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIUtils.h"

namespace {
// Button state and sprite are changed together so that the look always matches whether a press is
// accepted.
void TransformButton(UIEquipWeaponTransform& p, bool usable) {
  if (widgets::Button* b = p.m_TransformButton.Get()) b->SetIsEnabled(usable);
  if (widgets::Sprite* s = p.m_TransformSprite.Get()) s->SetSpriteName(usable ? "Btbl3" : "Btbl");
}
// A list cell may be the item button itself or merely carry one on the same object, so both are
// tried. Null comes back if neither holds.
UIItemButton* TransformCell(UIListItem* cell) {
  if (!cell) return nullptr;
  if (auto* b = dynamic_cast<UIItemButton*>(cell)) return b;
  return cell->gameObject()->GetComponent<UIItemButton>();
}
}  // namespace

void UIEquipWeaponTransform::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponTransform>& b) {
  b.Field("m_TransformDetails", &UIEquipWeaponTransform::m_TransformDetails)
      .Field("m_BeforeTransform", &UIEquipWeaponTransform::m_BeforeTransform)
      .Field("m_AfterTransform", &UIEquipWeaponTransform::m_AfterTransform)
      .Field("m_WeaponNameGrid", &UIEquipWeaponTransform::m_WeaponNameGrid)
      .Field("m_WeaponNameList", &UIEquipWeaponTransform::m_WeaponNameList)
      .Field("m_tggSel", &UIEquipWeaponTransform::m_tggSel)
      .Field("m_CostGrid", &UIEquipWeaponTransform::m_CostGrid)
      .Field("m_CostList", &UIEquipWeaponTransform::m_CostList)
      .Field("m_TransformButton", &UIEquipWeaponTransform::m_TransformButton)
      .Field("m_TransformSprite", &UIEquipWeaponTransform::m_TransformSprite)
      .Field("m_Effect", &UIEquipWeaponTransform::m_Effect);
}

// Weapons belong together when their idx differs only in the last digit. For 10231 the family is
// 1023, so 10235 is offered, 10241 is not, and 10231 itself is left out.
std::vector<ItemBaseRow> UIEquipWeaponTransform::GetTargets(const Item& weapon) {
  std::vector<ItemBaseRow> out;
  const int32_t idx = weapon.src.idx();
  for (const ItemProMgr::Row& row : ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, 1))
    if (row && row->idx() / 10 == idx / 10 && row->idx() != idx) out.push_back(row);
  return out;
}

void UIEquipWeaponTransform::OnEnable() {
  mWhileEnabled.JoinInstance<ItemOPNotifier>(this);
  // An answer that came while the tab was away was not heard: take presses again.
  mPending.Done();
  // Takes the target back from the toggles as they stand now. It relies on listWeapon and the
  // cells still being those of the last rebuild.
  UpdateSendOperIndex();
  if (UIGrid* g = m_WeaponNameGrid.Get()) g->Reposition();
  // Switched off so that the effect is not showing when the tab opens; PlayEffect turns it on
  // again.
  if (UIEffectObjSpawn* e = m_Effect.Get()) e->gameObject()->SetActive(false);
}

void UIEquipWeaponTransform::OnDisable() { mWhileEnabled.LeaveAll(); }

// The button is enabled before UpdateUIInfos, which may disable it for a missing row or unmet
// costs; the reverse order would undo that. A null weapon clears m_WeaponItem, and presses are
// then ignored.
void UIEquipWeaponTransform::ShowWeaponTransformItem(const std::shared_ptr<WeaponItem>& weaponItem) {
  m_WeaponItem = weaponItem;
  TransformButton(*this, true);
  if (UIGrid* g = m_WeaponNameGrid.Get()) g->Reposition();
  UpdateUIInfos(weaponItem);
}

void UIEquipWeaponTransform::CallbackUpdateInfo(const std::shared_ptr<WeaponItem>&,
                                                const std::shared_ptr<WeaponItem>& newWeaponItem) {
  ShowWeaponTransformItem(newWeaponItem);
}

void UIEquipWeaponTransform::UpdateUIInfos(const std::shared_ptr<WeaponItem>& weaponItem) {
  if (!weaponItem) return;
  const WeaponItem::WeaponAttr attr = weaponItem->GetWeaponAttr();
  const bool hasRnd = weaponItem->src.has_rnd_attr();
  // The size test must come before item(0) is read. Without an extra attribute its level counts as
  // 0, and that is the number the target cells show.
  const bool hasExtra = hasRnd && weaponItem->src.rnd_attr().item_size() > 0;
  const int32_t extraLvl = hasExtra ? weaponItem->src.rnd_attr().item(0).lvl() : 0;
  const bool hasOther = hasRnd && weaponItem->src.rnd_attr().has_other_attr();
  if (UIItemButton* cur = m_BeforeTransform.Get()) {
    cur->ShowItemContent(weaponItem);
    FormKit::SetText(cur->txtNameNum, TextFormat::FormatData("{0} +{1}", weaponItem->name(), attr.nAttrBaseLvl));
    FormKit::SetText(cur->txtNameNum2, hasExtra ? TextFormat::FormatData(GameLang::GetText(660), extraLvl)
                                             : GameLang::GetText(661));
    FormKit::SetText(cur->txtLv, hasOther ? TextFormat::FormatData(GameLang::GetText(662), attr.nRefine)
                                       : GameLang::GetText(663));
  }

  // Entry i of listWeapon and cell i of the list must stay the same target, because
  // UpdateSendOperIndex maps a toggle back to an idx by position.
  listWeapon = GetTargets(*weaponItem);
  UIList* list = m_WeaponNameList.Get();
  UIGrid* grid = m_WeaponNameGrid.Get();
  if (list) {
    list->Duplicate(static_cast<int>(listWeapon.size()));
    if (grid) grid->Reposition();
    for (size_t i = 0; i < listWeapon.size(); ++i) {
      UIItemButton* cell = TransformCell(list->At(static_cast<int>(i)));
      if (!cell) continue;
      // The temporary item has only the target's idx, so the levels in the labels are written by
      // hand from the current weapon.
      ItemPtr shown = Item::CreateTempItem(listWeapon[i]->idx(), 1);
      cell->ShowItemContent(shown);
      // The target as it would be: its own look, the current weapon's levels.
      FormKit::SetText(cell->txtNameNum, TextFormat::FormatData("{0} +{1}", listWeapon[i]->name(), attr.nAttrBaseLvl));
      FormKit::SetText(cell->txtNameNum2, TextFormat::FormatData(GameLang::GetText(664), extraLvl));
      FormKit::SetText(cell->txtLv, TextFormat::FormatData(GameLang::GetText(666), attr.nRefine));
      if (auto* tcell = dynamic_cast<UIToggleItemButton*>(cell))
        if (UIItemButton* twin = tcell->btnTwin.Get()) twin->ShowItemContent(shown);
    }
    if (grid) grid->Reposition();
  }
  if (UIToggleGroup* group = m_tggSel.Get()) {
    // Comes after Duplicate so that the group works with the present cells before the first one is
    // selected.
    group->RecreateCheckList();
    if (!listWeapon.empty() && list && list->At(0))
      group->SetSelection(list->At(0)->gameObject()->GetComponent<widgets::Toggle>(), true);
  }
  // The first target is the choice after every rebuild, whether or not the group reported it.
  if (!listWeapon.empty()) sendOperIndex = listWeapon.front()->idx();

  // The row is asked for at level 0 whatever the weapon's strengthen level, so the level does not
  // change which cost row is used.
  const Config::ItemUpgrade::Item* row =
      weaponItem->pro
          ? EquipItemProMgr::Instance().GetUpgradeConfWithType(weaponItem->pro->up_idx(), 0, kTransformType)
          : nullptr;
  if (!row) {
    TransformButton(*this, false);
    return;
  }
  UIGrid* cgrid = m_CostGrid.Get();
  UIList* clist = m_CostList.Get();
  if (!cgrid || !clist) return;
  const auto entries = weapondevelop::CostEntries(*row, weaponItem->src.idx(), false);
  // Starts as true and is passed to ShowCostCells, whose verdict then sets the button. With no
  // cost entries the button keeps the enabled state it was given in ShowWeaponTransformItem.
  bool met = true;
  weapondevelop::ShowCostCells(cgrid, clist, entries, 0, met);
  if (!entries.empty()) TransformButton(*this, met);
}

void UIEquipWeaponTransform::OnSelTarget(widgets::Toggle* tg) {
  if (!tg) return;
  auto* btn = tg->gameObject()->GetComponent<UIItemButton>();
  if (!btn || !btn->mItem) return;
  // Only an idx from the offered list is accepted; a cell whose item is not among the targets
  // leaves the choice unchanged.
  for (const ItemBaseRow& row : listWeapon)
    if (row->idx() == btn->mItem->src.idx()) sendOperIndex = row->idx();
}

// Reads the choice from the toggles instead of waiting for a message. If none is on, the earlier
// choice stays.
void UIEquipWeaponTransform::UpdateSendOperIndex() {
  UIList* list = m_WeaponNameList.Get();
  if (!list || listWeapon.empty()) return;
  for (size_t i = 0; i < listWeapon.size(); ++i) {
    UIListItem* cell = list->At(static_cast<int>(i));
    auto* tg = cell ? cell->gameObject()->GetComponent<widgets::Toggle>() : nullptr;
    if (tg && tg->value()) sendOperIndex = listWeapon[i]->idx();
  }
}

void UIEquipWeaponTransform::OnPressItem(UIItemButton* btn, bool pressed) {
  if (!btn || !btn->mItem) return;
  // The small item view lasts only as long as the press: it opens at the button and goes away on
  // release.
  if (pressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(btn->mItem), btn->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

void UIEquipWeaponTransform::OnTransformPressed() {
  if (!m_WeaponItem) return;
  // One transform at a time: the answer rebuilds the targets from the new weapon.
  if (mPending.Pending()) return;
  NetworkManager* net = NetworkManager::Cur();
  // Leaves before anything is marked as pending, so a press made without a connection does not
  // block the next one.
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_oper(kOperTransform);
  req.set_id(m_WeaponItem->src.id());
  req.set_attr_idx_dst(sendOperIndex);
  req.set_type(kTransformType);
  LogMgr::Log(LogMgr::LOG_UI, "weapon transform: " + m_WeaponItem->name() + " into " + std::to_string(sendOperIndex));
  net->SendPack("Msg.OperItems.Req", req);
  // Marks the request as under way; OnItemOper, OnItemOperRefused and OnEnable are the places that
  // release it.
  mPending.Sent(*this);
}

void UIEquipWeaponTransform::OnShowDetails() {
  if (engine::GameObject* go = m_TransformDetails.Get()) go->SetActive(true);
}
void UIEquipWeaponTransform::OnHideDetails() {
  if (engine::GameObject* go = m_TransformDetails.Get()) go->SetActive(false);
}

// An effect object already active in the scene is replayed, since switching it on again would
// change nothing. One hidden by OnEnable is switched on instead.
void UIEquipWeaponTransform::PlayEffect() {
  UIEffectObjSpawn* e = m_Effect.Get();
  if (!e) return;
  if (e->gameObject()->activeInHierarchy()) e->PlayEffect();
  else e->gameObject()->SetActive(true);
}

void UIEquipWeaponTransform::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  // The notifier also reports other item operations, and these must neither release the button nor
  // play the effect.
  if (res.oper() != kOperTransform) return;
  mPending.Done();
  PlayEffect();
  UpdateSendOperIndex();
}

void UIEquipWeaponTransform::OnItemOperRefused(const Msg::OperItems::Res& res) {
  // A refusal with oper 0 names no operation and is taken as possibly this one. Otherwise the tab
  // could go on waiting and ignore presses.
  if (res.oper() == kOperTransform || res.oper() == 0) mPending.Done();
}

void UIEquipWeaponTransform::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {}

bool UIEquipWeaponTransform::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnTransformPressed") OnTransformPressed();
  else if (name == "OnShowDetails") OnShowDetails();
  else if (name == "OnHideDetails") OnHideDetails();
  else if (name == "OnSelTarget") OnSelTarget(dynamic_cast<widgets::Toggle*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else if (name == "OnPressItem") {
    auto* btn = dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr));
    // The pressed state is read from the button itself, as the message carries only the component.
    // The null test comes first because the cast may fail.
    OnPressItem(btn, btn && btn->bPressed);
  } else return false;
  return true;
}
