/*
 * Shows a weapon's refine levels and the cost of its next one, and sends the request for that
 * step. GetTheValueOfRefine does the drawing and also leaves m_sendCount and isUpdate for later
 * use, while m_WeaponList must be filled before it runs because the cost cells take its size. A
 * press works from what the last redraw left, picks the duplicates and marks mPending. The
 * matching answer clears that mark and redraws; a refusal only clears it.
 */
#include "features/equip/UIEquipWeaponRefine.h"

#include <algorithm>
#include <string>

#include "Msg/OperItems.pb.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/equip/WeaponDevelopCosts.h"
#include "item/EquipItemProMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/UIUtils.h"

namespace {
constexpr engine::Color kRefineGrey{0.5f, 0.5f, 0.5f, 1};
// Changes the enabled state and the sprite together so that the button's look agrees with whether
// it can be pressed.
void RefineButton(UIEquipWeaponRefine& p, bool usable) {
  if (widgets::Button* b = p.m_RefineButton.Get()) b->SetIsEnabled(usable);
  if (widgets::Sprite* s = p.m_RefineSprite.Get()) s->SetSpriteName(usable ? "Btbl3" : "Btbl");
}
}  // namespace

void UIEquipWeaponRefine::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponRefine>& b) {
  b.Field("m_RefineDetails", &UIEquipWeaponRefine::m_RefineDetails)
      .Field("m_WeaponRefineButton", &UIEquipWeaponRefine::m_WeaponRefineButton)
      .Field("m_RefineButton", &UIEquipWeaponRefine::m_RefineButton)
      .Field("m_RefineSprite", &UIEquipWeaponRefine::m_RefineSprite)
      .Field("m_RefineLabel", &UIEquipWeaponRefine::m_RefineLabel)
      .Field("m_WeaponInfos", &UIEquipWeaponRefine::m_WeaponInfos)
      .Field("m_CurrentLevelInfo", &UIEquipWeaponRefine::m_CurrentLevelInfo)
      .Field("m_GridMaterial", &UIEquipWeaponRefine::m_GridMaterial)
      .Field("m_ListMaterial", &UIEquipWeaponRefine::m_ListMaterial)
      .Field("m_CostGrid", &UIEquipWeaponRefine::m_CostGrid)
      .Field("m_CostList", &UIEquipWeaponRefine::m_CostList)
      .Field("m_AttrGrid", &UIEquipWeaponRefine::m_AttrGrid)
      .Field("m_AttrList", &UIEquipWeaponRefine::m_AttrList)
      .Field("m_LevelUpConditionsLabel", &UIEquipWeaponRefine::m_LevelUpConditionsLabel)
      .Field("m_CostNameGameObject", &UIEquipWeaponRefine::m_CostNameGameObject)
      .Field("m_ScrollViewPanel", &UIEquipWeaponRefine::m_ScrollViewPanel);
}

void UIEquipWeaponRefine::OnEnable() {
  mWhileEnabled.JoinInstance<ItemOPNotifier>(this);
  // An answer that came while the tab was away was not heard: take presses again.
  mPending.Done();
  // The bag may have changed while the tab was hidden, so the duplicates are collected again
  // before the redraw. On the first enabling there may be no weapon yet.
  GetTheCountOfWeaponOnEquiped();
  if (m_WeaponItem) GetTheValueOfRefine(m_WeaponItem);
}

void UIEquipWeaponRefine::OnDisable() { mWhileEnabled.LeaveAll(); }

// Puts the label and button back to their usable state first, undoing what an earlier weapon at
// its maximum left. The redraw comes last because it may disable the button and replace the text
// again.
void UIEquipWeaponRefine::ShowWeaponRefine(const std::shared_ptr<WeaponItem>& weaponItem) {
  if (widgets::Label* l = m_LevelUpConditionsLabel.Get()) FormKit::Show(l->gameObject(), true);
  RefineButton(*this, true);
  if (widgets::Label* l = m_RefineLabel.Get()) l->SetText(GameLang::GetText(634));
  if (UIGrid* g = m_GridMaterial.Get()) g->Reposition();
  m_WeaponItem = weaponItem;
  if (UIItemButton* b = m_WeaponInfos.Get(); b && weaponItem) b->ShowItemContent(weaponItem);
  GetTheCountOfWeaponOnEquiped();
  GetTheValueOfRefine(m_WeaponItem);
}

void UIEquipWeaponRefine::CallbackUpgradeItem(const std::shared_ptr<WeaponItem>&,
                                              const std::shared_ptr<WeaponItem>& newWeaponItem) {
  // Only the new weapon matters; the panel is rebuilt from it as on a first showing.
  ShowWeaponRefine(newWeaponItem);
}

// Redraws from the weapon and duplicates already held, without collecting them again.
void UIEquipWeaponRefine::UpdateUIInfos() { GetTheValueOfRefine(m_WeaponItem); }

void UIEquipWeaponRefine::GetTheCountOfWeaponOnEquiped() { m_WeaponList = weapondevelop::DuplicatesOfWorn(); }

void UIEquipWeaponRefine::GetTheValueOfRefine(const std::shared_ptr<WeaponItem>& weaponItem) {
  if (!weaponItem) return;
  const EquipItemProMgr::AttrList rows = EquipItemProMgr::Instance().GetTheListWeaponOther(*weaponItem);
  const int32_t level = weaponItem->GetWeaponAttr().nRefine;
  const int32_t count = static_cast<int32_t>(rows.size());

  // The level list: the total reached and each level's increment.
  const int32_t total = level > 0 && count > 0 ? rows[static_cast<size_t>(std::min(level, count) - 1)]->atk() : 0;
  // Rows hold running totals, so level 3 reads index 2. Level 0 shows a total of 0, and a level
  // beyond the last row is clamped to that row.
  if (widgets::Label* l = m_CurrentLevelInfo.Get()) l->SetText(TextFormat::FormatData(GameLang::GetText(637), level, total));
  isFirstLocaltion = false;
  if (UIList* list = m_AttrList.Get()) {
    list->Duplicate(count);
    for (int32_t i = 0; i < count; ++i) {
      UIListItem* cell = list->At(i);
      widgets::Label* l = cell ? cell->gameObject()->GetComponentInChildren<widgets::Label>() : nullptr;
      // The first cell without a label ends the filling of the list, not just of that cell.
      if (!l) break;
      // Turns running totals into the gain of each level: totals of 100, 250 and 450 show as 100,
      // 150 and 200.
      const int32_t inc = i == 0 ? rows[0]->atk() : rows[static_cast<size_t>(i)]->atk() - rows[static_cast<size_t>(i - 1)]->atk();
      l->SetText(TextFormat::FormatData(GameLang::GetText(638), inc, rows[static_cast<size_t>(i)]->lvl()));
      // Index i holds level i + 1, so at level 2 the first two rows are coloured as reached and
      // the rest are grey.
      l->SetColor(i < level ? UIUtils::COLOR_CAN_DO : kRefineGrey);
    }
  }

  // The state for a weapon with no further step: costs emptied, button off, and no copies to send.
  // It changes nothing when the cost grid or the button is missing.
  auto maxState = [&] {
    if (!m_CostGrid || !m_RefineButton) return;
    if (widgets::Label* l = m_LevelUpConditionsLabel.Get()) FormKit::Show(l->gameObject(), false);
    FormKit::Show(m_CostNameGameObject, false);
    RefineButton(*this, false);
    if (widgets::Label* l = m_RefineLabel.Get()) l->SetText(GameLang::GetText(635));
    if (UIList* list = m_CostList.Get()) list->Duplicate(0);
    m_sendCount = 0;
  };
  // Having reached the row count is the maximum only for a weapon that carries other_attr. Without
  // it, a weapon with no rows, where 0 >= 0 holds, goes on to the cost lookup instead.
  if (weaponItem->src.has_rnd_attr() && weaponItem->src.rnd_attr().has_other_attr() && level >= count) {
    maxState();
    return;
  }
  // Looked up by the level the weapon has now, not the one it will reach. A missing row is treated
  // as the maximum too.
  const Config::ItemUpgrade::Item* row =
      weaponItem->pro
          ? EquipItemProMgr::Instance().GetUpgradeConfWithType(weaponItem->pro->up_idx(), level, kRefineCostType)
          : nullptr;
  if (!row) {
    maxState();
    return;
  }
  const auto entries = weapondevelop::CostEntries(*row, weaponItem->src.idx(), true);
  // The copies to send follow the row, whatever the template shows of it.
  m_sendCount = weapondevelop::DuplicateCount(entries);
  if (!m_CostGrid || !m_RefineButton) return;
  if (widgets::Label* l = m_LevelUpConditionsLabel.Get()) {
    // The row's role_lvl is compared with the weapon's own level: if it is 30, a weapon at 29 sees
    // the requirement in the warning colour and one at 30 does not. isUpdate carries the result to
    // the button below.
    if (weaponItem->src.lvl() < row->role_lvl()) {
      FormKit::Show(l->gameObject(), true);
      l->SetColor(UIUtils::COLOR_CANT_DO);
      l->SetText(TextFormat::FormatData(GameLang::GetText(636), row->role_lvl()));
      isUpdate = false;
    } else {
      isUpdate = true;
      FormKit::Show(l->gameObject(), false);
    }
  }
  if (m_CostList) {
    bool met = false;
    m_sendCount = weapondevelop::ShowCostCells(m_CostGrid.Get(), m_CostList.Get(), entries, m_WeaponList.size(), met);
    // Both conditions must hold: with the costs met but the weapon's level too low, the button
    // stays off.
    RefineButton(*this, met && isUpdate);
  }
  weapondevelop::ShowMaterialCells(m_GridMaterial.Get(), m_ListMaterial.Get(), entries, weaponItem, m_WeaponList.size());
}

// Uses the duplicates and the count of the last redraw, so it must follow GetTheValueOfRefine.
void UIEquipWeaponRefine::GetSendProtoItem() { m_sendItems = weapondevelop::ChooseWeakest(m_WeaponList, m_sendCount); }

void UIEquipWeaponRefine::OnRefinePressed() {
  if (!m_WeaponItem) return;
  // One step at a time: a second press before the answer would spend the same duplicates.
  if (mPending.Pending()) return;
  GetSendProtoItem();
  // Too few duplicates end the press silently; nothing is sent and mPending stays unset.
  if (m_WeaponList.size() < static_cast<size_t>(m_sendCount)) return;
  Msg::OperItems::Req req;
  req.set_id(m_WeaponItem->src.id());
  for (const Def::Item& rec : m_sendItems) *req.add_item() = rec;
  req.set_oper(kOperRefine);
  // The request's type differs from kRefineCostType, which only selects the cost row; the two are
  // not interchangeable.
  req.set_type(kRefineReqType);
  NetworkManager* net = NetworkManager::Cur();
  // Returns before mPending is marked, since a request that was never sent would get no answer to
  // clear it.
  if (!net) return;
  LogMgr::Log(LogMgr::LOG_UI, "weapon refine: " + m_WeaponItem->name() + " from level " +
                                  std::to_string(m_WeaponItem->GetWeaponAttr().nRefine) + " spending " +
                                  std::to_string(m_sendItems.size()) + " duplicates");
  net->SendPack("Msg.OperItems.Req", req);
  mPending.Sent(*this);
}

void UIEquipWeaponRefine::OnShowDetailsInfo() { FormKit::Show(m_RefineDetails, true); }
void UIEquipWeaponRefine::OnHideDetailsInfo() { FormKit::Show(m_RefineDetails, false); }

void UIEquipWeaponRefine::InvokeViewItem(UIItemButton* itbtn) {
  // A cell that holds no item has nothing to view.
  if (!itbtn || !itbtn->mItem) return;
  if (UILobby* hub = Lobby::UI()) hub->InvokeViewItem(itbtn->mItem, itbtn->transform(), 2);
}

void UIEquipWeaponRefine::ScrollToCurLevel() {
  // Scrolling is left to the player: nothing asks for it.
}

void UIEquipWeaponRefine::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  // The refine's own result: its records are applied by now.
  if (res.oper() != kOperRefine) return;
  // Answers to other operations have returned above, so they cannot free the button while a refine
  // is still open.
  mPending.Done();
  if (m_WeaponItem) {
    // Takes the worn weapon's current object if it is the same weapon by id, so that the redraw
    // reads the new level. If another weapon is worn by now, the one shown stays.
    if (auto worn = weapondevelop::WornWeapon(); worn && worn->src.id() == m_WeaponItem->src.id()) m_WeaponItem = worn;
    GetTheCountOfWeaponOnEquiped();
    GetTheValueOfRefine(m_WeaponItem);
  }
}

void UIEquipWeaponRefine::OnItemOperRefused(const Msg::OperItems::Res& res) {
  // Oper 0 names no operation and is counted as a refusal of the refine. The drawing is left as it
  // is.
  if (res.oper() == kOperRefine || res.oper() == 0) mPending.Done();
}

void UIEquipWeaponRefine::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {}

bool UIEquipWeaponRefine::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnRefinePressed") OnRefinePressed();
  else if (name == "OnShowDetailsInfo") OnShowDetailsInfo();
  else if (name == "OnHideDetailsInfo") OnHideDetailsInfo();
  else if (name == "InvokeViewItem") {
    // Anything but an item button becomes null and is ignored by InvokeViewItem, yet the message
    // still counts as handled.
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    InvokeViewItem(dynamic_cast<UIItemButton*>(c));
  } else return false;
  return true;
}
