/*
 * Shows what one wing gains and costs at its next level and sends the upgrade request, and lists
 * spare copies to be fused in one request. ShowItem stores the wing in mItem, and the refresh and
 * upgrade methods work from it. The cells send their clicks and presses back to the panel through
 * goEvent, where ReceiveMessage picks the handler by name. Neither panel changes an item itself:
 * both only send Msg.OperItems.Req, and new data reaches the strengthen panel through another
 * ShowItem or OnPackageUpdate.
 */
#include "features/equip/UIEquipWingStr.h"

#include "Msg/OperItems.pb.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemDef.h"
#include "item/ItemKinds.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"

namespace {
// Levels start at 1 and the suffix counts upgrades: level 4 gives "+3" after the name, level 1
// gives no suffix. An item without a catalogue row gets an empty name.
std::string StrLevelName(const Item& it) {
  const int32_t n = it.src.lvl() - 1;
  return TextFormat::Format("{0} {1}", it.pro ? it.pro->name() : std::string(),
                            n >= 1 ? "+" + std::to_string(n) : std::string());
}
// The item is dereferenced for its name, so callers must pass a non-null one; only the button may
// be missing.
void StrShowWithLevel(UIItemButton* btn, const ItemPtr& it) {
  if (!btn) return;
  btn->ShowItemContent(it);
  if (widgets::Label* name = btn->txtNameNum.Get()) name->SetText(StrLevelName(*it));
}
// Without a bag the count is 0, so every cost that asks for something reads as unaffordable.
int32_t StrBagCount(int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}
// One line per attribute, with the label's colour tags around name and value: [rrggbb] opens a
// colour and [-] ends it.
std::string StrAttrLines(const Config::ItemAttr::Item* attr) {
  std::string out;
  for (const EquipItemAttrValue& a : PlayerItemUtils::GetAttrValueList(attr))
    out += TextFormat::Format("[7193d5]{0}:[-][00fa5f]{1}[-]", ItemDef::ItemAttrTypeToString(a.t), a.v) + "\n";
  return out;
}
}  // namespace

// ---------------------------------------------------------------- strengthen panel

void UIEquipWingStr::RegisterFields(engine::ComponentTypeBuilder<UIEquipWingStr>& b) {
  b.Field("btnOri", &UIEquipWingStr::btnOri)
      .Field("btnItLevelUp", &UIEquipWingStr::btnItLevelUp)
      .Field("grCost", &UIEquipWingStr::grCost)
      .Field("uilstCost", &UIEquipWingStr::uilstCost)
      .Field("btnStr", &UIEquipWingStr::btnStr)
      .Field("txtAttOri", &UIEquipWingStr::txtAttOri)
      .Field("txtAttUp", &UIEquipWingStr::txtAttUp)
      .Field("uilstMtrl", &UIEquipWingStr::uilstMtrl)
      .Field("grMtrl", &UIEquipWingStr::grMtrl)
      .Field("plRulesDesc", &UIEquipWingStr::plRulesDesc);
}

// Shows the wing beside a temporary copy one level higher, then the attributes of both levels,
// materials and costs. A null item or one without a catalogue row leaves the panel as it was.
void UIEquipWingStr::ShowItem(const ItemPtr& it) {
  if (!it || !it->pro) return;
  mItem = it;
  StrShowWithLevel(btnOri.Get(), it);
  const int32_t lvl = it->src.lvl();
  // The copy keeps idx and star and differs in level only: a wing at level 4 is shown as "+3" next
  // to "+4".
  ItemPtr next = Item::CreateTempItem(it->src.idx(), 1, lvl + 1, it->src.star());
  if (std::dynamic_pointer_cast<WingItem>(next)) StrShowWithLevel(btnItLevelUp.Get(), next);
  const EquipItemProMgr::AttrGroupForEq* group = EquipItemProMgr::Instance().GetEqAttrGroup(it->pro->attr_idx());
  // The result of GetWingBaseAttr is a temporary that lives to the end of the full expression, so
  // the pointer from get() stays valid while StrAttrLines runs. Don't split it into a stored raw
  // pointer.
  if (txtAttOri) txtAttOri->SetText(group ? StrAttrLines(group->GetWingBaseAttr(lvl).get()) : std::string());
  if (txtAttUp) txtAttUp->SetText(group ? StrAttrLines(group->GetWingBaseAttr(lvl + 1).get()) : std::string());
  _RefreshMtrl();
  // Must come after the next-level button is filled: when no further upgrade exists, _RefreshCost
  // replaces that button's name with a text of its own.
  _RefreshCost();
}

void UIEquipWingStr::_RefreshMtrl() {
  UIList* list = uilstMtrl.Get();
  if (!list || !grMtrl) return;
  list->Duplicate(static_cast<int>(arMtrlIdx.size()));
  const ItemPackage* bag = ItemPackage::Cur();
  for (size_t i = 0; i < arMtrlIdx.size(); ++i) {
    auto* cell = dynamic_cast<UIItemButton*>(list->At(static_cast<int>(i)));
    if (!cell) continue;
    ItemPtr held = bag ? bag->FindByIndex(arMtrlIdx[i]) : nullptr;
    // A material the bag doesn't hold is still shown, as a temporary item with stack 0, so the
    // cell is never blank.
    cell->ShowItemContent(held ? held : Item::CreateTempItem(arMtrlIdx[i], 0));
    cell->goEvent = gameObject();
  }
  grMtrl->Reposition();
}

// Rebuilds the cost cells for the wing's current level and sets the upgrade button to match. The
// old cells are removed before the early returns, so costs of a previous wing can't linger.
void UIEquipWingStr::_RefreshCost() {
  UIList* list = uilstCost.Get();
  if (list) list->Duplicate(0);
  if (!mItem || !mItem->pro) return;
  const auto* row = EquipItemProMgr::Instance().GetUpgradeConf(mItem->pro->up_idx(), mItem->src.lvl());
  widgets::Button* btn = btnStr.Get();
  widgets::Label* caption = btn ? btn->gameObject()->GetComponentInChildren<widgets::Label>(true) : nullptr;
  // No upgrade row for this level means that the wing can't go higher: the button is disabled and
  // the captions say so.
  if (!row) {
    if (btn) btn->SetIsEnabled(false);
    if (caption) caption->SetText(GameLang::GetText(686));
    if (UIItemButton* up = btnItLevelUp.Get(); up && up->txtNameNum) up->txtNameNum->SetText(GameLang::GetText(685));
    return;
  }
  const std::pair<int32_t, int32_t> costs[] = {
      {row->cost_a(), row->num_a()}, {row->cost_b(), row->num_b()}, {row->cost_c(), row->num_c()}};
  for (const auto& [idx, num] : costs) {
    // A cost slot is unused if its item idx or its amount is 0, so between zero and three cells
    // appear.
    if (idx == 0 || num == 0 || !list) continue;
    auto* cell = dynamic_cast<UIItemButton*>(list->DuplicateAppendOne());
    if (!cell) continue;
    cell->ShowItemContent(Item::CreateTempItem(idx, num));
    cell->goEvent = gameObject();
    // Colours the name by stock: with 20 required, 15 in the bag gives COLOR_CANT_DO, while 20 or
    // more gives white.
    if (widgets::Label* name = cell->txtNameNum.Get())
      name->SetColor(StrBagCount(idx) < num ? UIUtils::COLOR_CANT_DO : engine::Color{1, 1, 1, 1});
  }
  if (UIGrid* g = grCost.Get()) g->Reposition();
  // Undoes the disabled state that a wing without an upgrade row may have left. Lack of materials
  // doesn't disable the button; OnBtnUpgrade checks that and reports it.
  if (btn) btn->SetIsEnabled(true);
  if (caption) caption->SetText(GameLang::GetText(687));
}

// Checks the upgrade row and the bag before sending anything, and shows an error message when
// there is no row or too little of a cost item. The request names only the item and the operation,
// not the costs.
void UIEquipWingStr::OnBtnUpgrade() {
  if (!std::dynamic_pointer_cast<WingItem>(mItem) || !mItem->pro) return;
  const auto* row = EquipItemProMgr::Instance().GetUpgradeConf(mItem->pro->up_idx(), mItem->src.lvl());
  if (!row) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(683), ClientSettings::clErrorMsg);
    HUDInfo::ShowErrorMsg(GameLang::GetText(684), ClientSettings::clErrorMsg);
    return;
  }
  bool enough = true;
  for (const auto& [idx, num] : {std::pair{row->cost_a(), row->num_a()}, std::pair{row->cost_b(), row->num_b()},
                                 std::pair{row->cost_c(), row->num_c()}})
    if (idx != 0) enough = enough && StrBagCount(idx) >= num;
  if (!enough) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(684), ClientSettings::clErrorMsg);
    return;
  }
  if (row->num_d() > 0) return;
  Msg::OperItems::Req req;
  req.set_id(mItem->src.id());
  req.set_oper(kEventItemUpgrade);
  LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("wing upgrade: item {0}", mItem->src.id()));
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
}

// Only hides the panel; mItem stays set until the next ShowItem.
void UIEquipWingStr::OnClose() { FormKit::Show(gameObject(), false); }
void UIEquipWingStr::OnShowRules() { FormKit::Show(plRulesDesc, true); }
void UIEquipWingStr::OnCloseRules() { FormKit::Show(plRulesDesc, false); }

void UIEquipWingStr::InvokeViewItem(UIItemButton* itbtn) {
  if (!itbtn || !itbtn->mItem) return;
  if (UILobby* hub = Lobby::UI()) hub->InvokeViewItem(itbtn->mItem, itbtn->transform(), 2);
}

// Bag changes affect stock and cost colours only, so the wing and its attribute texts aren't
// rebuilt.
void UIEquipWingStr::OnPackageUpdate() {
  _RefreshMtrl();
  _RefreshCost();
}

// Returns false for names it doesn't handle. InvokeViewItem gets null if the sender isn't an item
// button, and then does nothing.
bool UIEquipWingStr::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnBtnUpgrade") OnBtnUpgrade();
  else if (name == "OnClose") OnClose();
  else if (name == "OnShowRules") OnShowRules();
  else if (name == "OnCloseRules") OnCloseRules();
  else if (name == "InvokeViewItem") InvokeViewItem(c ? dynamic_cast<UIItemButton*>(c) : nullptr);
  else if (name == "OnPackageUpdate") OnPackageUpdate();
  else return false;
  return true;
}

// ---------------------------------------------------------------- spare copies

void UIUnUseWings::RegisterFields(engine::ComponentTypeBuilder<UIUnUseWings>& b) {
  b.Field("grItems", &UIUnUseWings::grItems).Field("uilstItems", &UIUnUseWings::uilstItems);
}

// Keeps a copy of the list, since OnFuse runs later, when the caller's vector is gone. If the list
// widget or grid is missing, nothing is stored either.
void UIUnUseWings::ShowInfo(const std::vector<ItemPtr>& list) {
  UIList* cells = uilstItems.Get();
  if (!cells || !grItems) return;
  _unUselist = list;
  cells->Duplicate(static_cast<int>(list.size()));
  for (size_t i = 0; i < list.size(); ++i)
    if (auto* cell = dynamic_cast<UIItemButton*>(cells->At(static_cast<int>(i)))) {
      cell->ShowItemContent(list[i]);
      cell->goEvent = gameObject();
      // This name comes back through ReceiveMessage, so it must match the string compared there.
      cell->sPressEvent = "OnPressItem";
    }
  grItems->Reposition();
}

// Shows the small item info while a filled cell is held down. Releasing it, or pressing a cell
// without an item, hides the info.
void UIUnUseWings::OnPressItem(UIItemButton* btn, bool pressed) {
  if (!btn) return;
  if (pressed && btn->mItem) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(btn->mItem), btn->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

// Puts every listed copy into a single request, one record per item with stack 1, and skips null
// entries. The panel closes right after sending, without waiting for an answer.
void UIUnUseWings::OnFuse() {
  Msg::OperItems::Req req;
  req.set_oper(kEventItemFuse);
  for (const ItemPtr& w : _unUselist) {
    if (!w) continue;
    Def::Item* rec = req.add_item();
    rec->set_id(w->src.id());
    rec->set_stack(1);
  }
  LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("wing fuse: {0} spare copies", req.item_size()));
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
  OnClose();
}

void UIUnUseWings::OnClose() {
  FormKit::Show(gameObject(), false);
  // A cell may still be held down when the panel closes, so the item info is hidden here as well;
  // it isn't part of this panel.
  HUDInfo::Instance().HideUIMiniItem();
}

bool UIUnUseWings::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnPressItem") {
    auto* btn = c ? dynamic_cast<UIItemButton*>(c) : nullptr;
    // The message carries only the button, so whether this is a press or a release is read from
    // its bPressed. A null button counts as not pressed and is ignored by OnPressItem.
    OnPressItem(btn, btn && btn->bPressed);
  } else if (name == "OnFuse") {
    OnFuse();
  } else if (name == "OnClose") {
    OnClose();
  } else {
    return false;
  }
  return true;
}
