/*
 * Lets the player pick a next-tier weapon for the worn one and sends a single upgrade request for
 * it. ShowWeaponUpGradeItem stores the weapon and, through UpdateUIInfos, redraws the current
 * weapon and rebuilds listWeapon and its cells. The cells' toggles decide sendOperIndex, which
 * OnTransformPressed puts into the request. mPending then blocks further presses until OnItemOper
 * or OnItemOperRefused sees an answer with the same operation code. Button and toggle events
 * arrive by name through ReceiveMessage.
 */
#include "features/equip/UIEquipWeaponUpGrade.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/equip/UIWeaponDevelop.h"
#include "features/equip/UIWeaponUpGradeConfigUtils.h"
#include "features/equip/WeaponFormSupport.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemLuaBinding.h"
#include "item/ItemProMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/widgets/BoxCollider.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"

using namespace weaponform;

void UIEquipWeaponUpGrade::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponUpGrade>& b) {
  b.Field("mParent", &UIEquipWeaponUpGrade::mParent)
      .Field("btnItem", &UIEquipWeaponUpGrade::btnItem)
      .Field("m_TransformDetails", &UIEquipWeaponUpGrade::m_TransformDetails)
      .Field("m_BeforeTransform", &UIEquipWeaponUpGrade::m_BeforeTransform)
      .Field("m_WeaponNameGrid", &UIEquipWeaponUpGrade::m_WeaponNameGrid)
      .Field("m_WeaponNameList", &UIEquipWeaponUpGrade::m_WeaponNameList)
      .Field("m_CostItem", &UIEquipWeaponUpGrade::m_CostItem)
      .Field("m_TransformButton", &UIEquipWeaponUpGrade::m_TransformButton)
      .Field("m_TransformSprite", &UIEquipWeaponUpGrade::m_TransformSprite)
      .Field("m_Effect", &UIEquipWeaponUpGrade::m_Effect)
      .Field("GoMessage", &UIEquipWeaponUpGrade::GoMessage);
}

void UIEquipWeaponUpGrade::OnEnable() {
  mWhileEnabled.JoinInstance<ItemOPNotifier>(this);
  UpdateSendOperIndex();
  if (UIGrid* g = m_WeaponNameGrid.Get()) g->Reposition();
  // Starting with the effect hidden means the first PlayEffect takes its activation branch.
  FormKit::Show(m_Effect, false);
}

void UIEquipWeaponUpGrade::OnDisable() { mWhileEnabled.LeaveAll(); }

// Rank, level and class must all match exactly, so the result can be empty, for instance when no
// row sits at the next tier's level. With tiers at 10, 20 and 30, a level 10 weapon of rank 3 gets
// only the rank 3 rows of level 20 whose class is cls.
std::vector<ItemBaseRow> UIEquipWeaponUpGrade::GetTargets(const Item& weapon, const std::vector<std::string>& tiers,
                                                          int32_t cls) {
  std::vector<ItemBaseRow> out;
  if (!weapon.pro) return out;
  const int32_t level = UIWeaponUpGradeConfigUtils::NextTierLevel(tiers, weapon.pro->level());
  for (const ItemBaseRow& row : ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, 1))
    if (row && row->rank() == weapon.pro->rank() && row->level() == level && row->cls() == cls) out.push_back(row);
  return out;
}

// The weapon is stored even when it is null. UpdateUIInfos then returns early and the old cells
// stay drawn, but OnTransformPressed sends nothing because m_WeaponItem is empty.
void UIEquipWeaponUpGrade::ShowWeaponUpGradeItem(const std::shared_ptr<WeaponItem>& weaponItem) {
  m_WeaponItem = weaponItem;
  if (widgets::Button* b = m_TransformButton.Get())
    if (auto* box = b->gameObject()->GetComponent<widgets::BoxCollider>()) box->SetEnabled(true);
  if (widgets::Sprite* s = m_TransformSprite.Get()) s->SetSpriteName("Btbl3");
  if (UIGrid* g = m_WeaponNameGrid.Get()) g->Reposition();
  UpdateUIInfos(weaponItem);
}

void UIEquipWeaponUpGrade::CallbackUpdateInfo(const std::shared_ptr<WeaponItem>&,
                                              const std::shared_ptr<WeaponItem>& newWeaponItem) {
  ShowWeaponUpGradeItem(newWeaponItem);
}

void UIEquipWeaponUpGrade::UpdateUIInfos(const std::shared_ptr<WeaponItem>& weaponItem) {
  if (!weaponItem) return;
  _ShowCurrent(weaponItem);
  const MainRole* me = PlayerManager::CurMainRole();
  // Without a configuration the tier list is empty, and without a main role the class is 0;
  // GetTargets still runs with those values and listWeapon is replaced either way.
  const std::vector<std::string> tiers = UIWeaponUpGradeConfigUtils::getWeaponConfig().value_or(std::vector<std::string>{});
  listWeapon = GetTargets(*weaponItem, tiers, me ? me->mRoleInfo.cls() : 0);
  _ShowTargets();
}

void UIEquipWeaponUpGrade::_ShowCurrent(const std::shared_ptr<WeaponItem>& weapon) {
  if (UIItemButton* b = m_BeforeTransform.Get()) {
    b->ShowItemContent(weapon);
    FormKit::SetText(b->txtNameNum.Get(), weapon->name());
    // The level comes from the table row found by the weapon's index, so the level text is left as
    // it was when the index has no row.
    if (const auto row = ItemProMgr::Instance().Find(weapon->src.idx()))
      FormKit::SetText(b->txtNameNum2.Get(), GameLang::GetText(1231) + std::to_string(row->level()));
  }
  UIItemButton* cost = m_CostItem.Get();
  if (!cost || !weapon->pro) return;
  // The cost row is keyed by the weapon's upgrade index and rank; when there is none, the label
  // keeps its previous text.
  if (const auto* row = EquipItemProMgr::Instance().GetUpgradeConfWithType(weapon->pro->up_idx(), weapon->pro->rank(), 8))
    FormKit::SetText(cost->txtNameNum2.Get(), std::to_string(row->num_a()));
}

widgets::Toggle* UIEquipWeaponUpGrade::_CellToggle(int i) const {
  UIList* lst = m_WeaponNameList.Get();
  UIListItem* cell = lst ? lst->At(i) : nullptr;
  return cell ? cell->gameObject()->GetComponentInChildren<widgets::Toggle>(true) : nullptr;
}

void UIEquipWeaponUpGrade::_ShowTargets() {
  UIList* lst = m_WeaponNameList.Get();
  if (!lst) return;
  lst->Duplicate(int(listWeapon.size()));
  if (UIGrid* g = m_WeaponNameGrid.Get()) g->Reposition();
  // Cell i stands for listWeapon[i] throughout this class, so both bounds are checked: neither a
  // spare cell nor a row without a cell is touched.
  for (int i = 0; i < lst->ActiveCount() && i < int(listWeapon.size()); ++i) {
    // The toggle is set before the cell type is checked, so a cell of another type still takes
    // part in the selection.
    if (widgets::Toggle* tg = _CellToggle(i)) tg->Set(i == 0, false);
    auto* cell = dynamic_cast<UIToggleItemButton*>(lst->At(i));
    if (!cell) continue;
    const ItemBaseRow& row = listWeapon[size_t(i)];
    // The choice is not an owned item, so a temporary one with a count of 1 is made from the row
    // just to fill the cell and its twin.
    const ItemPtr shown = Item::CreateTempItem(row->idx(), 1);
    cell->ShowItemContent(shown);
    if (UIItemButton* twin = cell->btnTwin.Get()) twin->ShowItemContent(shown);
    FormKit::SetText(cell->txtNameNum2.Get(), GameLang::GetText(1231) + std::to_string(row->level()));
    FormKit::SetText(cell->txtNameNum.Get(), row->name());
  }
  if (UIGrid* g = m_WeaponNameGrid.Get()) g->Reposition();
  // A rebuilt list shows its first target chosen; the request must carry the one shown.
  UpdateSendOperIndex();
}

// Only a toggle that is switched on counts, because the message of one being switched off must not
// change the target. The row is found by comparing the label's text with the names _ShowTargets
// wrote there, so those two must stay in step. If two rows share a name, the later one wins.
void UIEquipWeaponUpGrade::InvokeViewItem(widgets::Label* label, widgets::Toggle* toggle) {
  if (!toggle || !toggle->value()) return;
  if (label)
    for (const ItemBaseRow& row : listWeapon)
      if (row->name() == label->text()) sendOperIndex = row->idx();
  UIList* lst = m_WeaponNameList.Get();
  // Makes the cells behave as one choice by switching off every toggle except the pressed one;
  // otherwise UpdateSendOperIndex could pick a different cell.
  for (int i = 0; lst && i < lst->ActiveCount(); ++i)
    if (widgets::Toggle* tg = _CellToggle(i)) tg->Set(tg == toggle, false);
}

// Reads the target back from the toggles. With several on, the last one wins; with none on, or
// with an empty list, sendOperIndex keeps its former value. That is why OnTransformPressed also
// tests listWeapon and does not rely on a zero index alone.
void UIEquipWeaponUpGrade::UpdateSendOperIndex() {
  UIList* lst = m_WeaponNameList.Get();
  if (!lst || listWeapon.empty()) return;
  for (int i = 0; i < lst->ActiveCount() && i < int(listWeapon.size()); ++i)
    if (widgets::Toggle* tg = _CellToggle(i); tg && tg->value()) sendOperIndex = listWeapon[size_t(i)]->idx();
}

void UIEquipWeaponUpGrade::OnTransformPressed() {
  if (!m_WeaponItem || mPending.Pending()) return;
  // Without a target the server would be asked for item 0.
  if (listWeapon.empty() || sendOperIndex == 0) {
    LogMgr::LogWarning(LogMgr::LOG_UI, "UIEquipWeaponUpGrade: no upgrade target for " + m_WeaponItem->name());
    return;
  }
  Msg::OperItems::Req req;
  req.set_oper(kOperUpgrade);
  req.set_id(m_WeaponItem->src.id());
  req.set_attr_idx_dst(sendOperIndex);
  req.set_type(kUpgradeType);
  LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("UIEquipWeaponUpGrade: upgrade {0} to {1}", m_WeaponItem->name(),
                                                 sendOperIndex));
  // Waiting starts only after a successful send. If it were set before, a failed send would leave
  // the button blocked with no answer to release it.
  if (!SendOper(req)) return;
  mPending.Sent(*this);
}

// Answers to other item operations reach this listener too, so the operation code is checked
// before the wait is ended. The wait ends before the form closes, leaving the panel ready for a
// new request when it is shown again.
void UIEquipWeaponUpGrade::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (res.oper() != kOperUpgrade) return;
  mPending.Done();
  LogMgr::Log(LogMgr::LOG_UI, "UIEquipWeaponUpGrade: the weapon was upgraded");
  PlayEffect();
  UpdateSendOperIndex();
  if (UIWeaponDevelop* form = mParent.Get()) form->OnClose();
}

// A refusal only releases the button; the form stays open with the same weapon and target, so the
// player can press again.
void UIEquipWeaponUpGrade::OnItemOperRefused(const Msg::OperItems::Res& res) {
  if (res.oper() != kOperUpgrade) return;
  mPending.Done();
}

void UIEquipWeaponUpGrade::PlayEffect() {
  UIEffectObjSpawn* eff = m_Effect.Get();
  if (!eff) return;
  // An object that is already active is told to replay, while an inactive one is only switched on.
  if (eff->gameObject()->activeSelf()) eff->PlayEffect();
  else eff->gameObject()->SetActive(true);
}

void UIEquipWeaponUpGrade::OnPressItem(UIItemButton* btn) {
  if (!btn || !btn->mItem) return;
  if (btn->bPressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(btn->mItem), btn->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

void UIEquipWeaponUpGrade::ShowTheWayToGetItem(UIItemButton* itbtn) {
  if (!itbtn || !itbtn->mItem) return;
  if (UILobby* hub = Lobby::UI()) hub->InvokeViewItem(itbtn->mItem, itbtn->transform(), 2);
}

void UIEquipWeaponUpGrade::OnShowDetails() { FormKit::Show(m_TransformDetails, true); }
void UIEquipWeaponUpGrade::OnHideDetails() { FormKit::Show(m_TransformDetails, false); }

// Returns true for a name it handles, even if the handler then does nothing, and false for an
// unknown one. A missing or wrongly typed argument becomes null, which the handlers taking a
// component check for.
bool UIEquipWeaponUpGrade::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnTransformPressed") OnTransformPressed();
  else if (name == "InvokeViewItem") {
    // A target cell's toggle reports itself; its cell's name label goes with it.
    auto* tg = c ? dynamic_cast<widgets::Toggle*>(c) : nullptr;
    UIListItem* cell = tg ? tg->gameObject()->GetComponentInParent<UIListItem>() : nullptr;
    auto* btn = cell ? dynamic_cast<UIItemButton*>(cell) : nullptr;
    InvokeViewItem(btn ? btn->txtNameNum.Get() : nullptr, tg);
  } else if (name == "OnPressItem") OnPressItem(c ? dynamic_cast<UIItemButton*>(c) : nullptr);
  else if (name == "ShowTheWayToGetItem") ShowTheWayToGetItem(c ? dynamic_cast<UIItemButton*>(c) : nullptr);
  else if (name == "OnShowDetails") OnShowDetails();
  else if (name == "OnHideDetails") OnHideDetails();
  else return false;
  return true;
}
