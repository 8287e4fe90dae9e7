/*
 * Lists the weapon ranks with a tick each and turns the ticked ones into a single recycle request
 * built from the bag. Row i stands for rank nStartRank + i, both when Show colours the rows and
 * when TickedRanks reads them, so the two must change together. The button handler collects the
 * ranks, builds and sends the request, then closes the panel.
 */
#include "features/equip/UIEquipWeaponRecycle.h"

#include <algorithm>

#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/equip/UIEquipWeapon.h"
#include "features/equip/WeaponFormSupport.h"
#include "item/EquipItem.h"
#include "item/ItemDef.h"
#include "item/ItemPackage.h"
#include "item/WeaponItem.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIWaitBlock.h"

using namespace weaponform;

void UIEquipWeaponRecycle::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponRecycle>& b) {
  b.Field("mParent", &UIEquipWeaponRecycle::mParent)
      .Field("uilstRanks", &UIEquipWeaponRecycle::uilstRanks)
      .Field("grRanks", &UIEquipWeaponRecycle::grRanks)
      .Field("nStartRank", &UIEquipWeaponRecycle::nStartRank);
}

void UIEquipWeaponRecycle::Show() {
  UIList* lst = uilstRanks.Get();
  if (!lst) return;
  const std::vector<std::string>& names = ItemDef::arWeaponRanks();
  lst->Duplicate(int(names.size()));
  if (UIGrid* g = grRanks.Get()) g->Reposition();
  // Stops at the shorter of the active rows and the names. With nStartRank at 5, row 2 takes the
  // third name and the colour of rank 7.
  for (int i = 0; i < lst->ActiveCount() && i < int(names.size()); ++i) {
    UIListItem* row = lst->At(i);
    auto* label = row ? row->gameObject()->GetComponentInChildren<widgets::Label>(true) : nullptr;
    if (!label) continue;
    label->SetText(names[size_t(i)]);
    label->SetColor(ItemDef::RankToColor(nStartRank + i));
  }
}

std::vector<int32_t> UIEquipWeaponRecycle::TickedRanks() const {
  std::vector<int32_t> ranks;
  UIList* lst = uilstRanks.Get();
  // Without a list the loop never starts and no rank is returned.
  for (int i = 0; lst && i < lst->ActiveCount(); ++i) {
    UIListItem* row = lst->At(i);
    auto* tick = row ? row->gameObject()->GetComponentInChildren<widgets::Toggle>(true) : nullptr;
    if (tick && tick->value()) ranks.push_back(nStartRank + i);
  }
  return ranks;
}

Msg::OperItems::Req UIEquipWeaponRecycle::BuildRequest(const std::vector<int32_t>& ranks) {
  Msg::OperItems::Req req;
  req.set_oper(kEventItemFuse);
  const ItemPackage* bag = ItemPackage::Cur();
  // Without a bag the request still carries its operation, but no items.
  if (!bag) return req;
  const int32_t below = ClientSettings::nWeaponExpensiveStrLvlStart;
  // Items without pro never match, and with no ticked rank nothing does.
  const auto ranked = [&](const Item& it) {
    return it.pro && std::find(ranks.begin(), ranks.end(), it.pro->rank()) != ranks.end();
  };
  for (const ItemPtr& it : bag->GetItemsOfSubClass(UIEquipWeapon::kSubclassWeapon)) {
    const auto* w = dynamic_cast<const WeaponItem*>(it.get());
    // The limit itself is excluded: if it were 10, a weapon at 9 would go and one at 10 would
    // stay. Weapons are measured by nAttrBaseLvl, the add-ons below by their record's lvl.
    if (w && ranked(*w) && w->GetWeaponAttr().nAttrBaseLvl < below) *req.add_item() = w->src;
  }
  for (int32_t sub : {UIEquipWeapon::kFieldFightSoul, UIEquipWeapon::kFieldDefence})
    for (const ItemPtr& it : bag->GetItemsOfSubClass(sub))
      if (dynamic_cast<const WeaponAddOnItem*>(it.get()) && ranked(*it) && it->src.lvl() < below) *req.add_item() = it->src;
  return req;
}

void UIEquipWeaponRecycle::OnBtnRecycle() {
  const Msg::OperItems::Req req = BuildRequest(TickedRanks());
  LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("UIEquipWeaponRecycle: recycle {0} items", req.item_size()));
  // The panel closes and the item list scrolls back whether or not the request went out; the wait
  // block appears only for one that did.
  const bool sent = SendOper(req);
  FormKit::Show(gameObject(), false);
  if (UIEquipWeapon* form = mParent.Get())
    if (widgets::ScrollView* sv = form->svPackItem.Get()) sv->ResetPosition();
  if (sent) UIWaitBlock::ShowUI(GameLang::GetText(633));
}

void UIEquipWeaponRecycle::OnClose() { FormKit::Show(gameObject(), false); }

bool UIEquipWeaponRecycle::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "Show") Show();
  else if (name == "OnBtnRecycle") OnBtnRecycle();
  else if (name == "OnClose") OnClose();
  else return false;
  // An unknown name returns false above, so true tells the caller that the message was handled
  // here.
  return true;
}
