/*
 * Shows the first extra attribute of a weapon and asks for its next level, one request per press.
 * ShowItem draws the attribute, its experience and the material cost, and enables the button only
 * when a further step exists. OnBtnUpgrade then repeats the lookup and adds the checks the display
 * does not make: the opening level, the cap set by the weapon's own strengthen level, and the
 * material held. Results return through ShowUpgradeRes, which simply redraws from the new weapon.
 */
#include "features/equip/UIEquipWeaponStrEx.h"

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/equip/UIWeaponDevelop.h"
#include "features/equip/WeaponFormSupport.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemDef.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

using namespace weaponform;

void UIEquipWeaponStrEx::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponStrEx>& b) {
  b.Field("mParent", &UIEquipWeaponStrEx::mParent)
      .Field("btnItem", &UIEquipWeaponStrEx::btnItem)
      .Field("btnMtrlCur", &UIEquipWeaponStrEx::btnMtrlCur)
      .Field("btnCostMtrl", &UIEquipWeaponStrEx::btnCostMtrl)
      .Field("txtExAttr1", &UIEquipWeaponStrEx::txtExAttr1)
      .Field("progExAttr1", &UIEquipWeaponStrEx::progExAttr1)
      .Field("txtExAttrProg1", &UIEquipWeaponStrEx::txtExAttrProg1)
      .Field("btnStrEx", &UIEquipWeaponStrEx::btnStrEx)
      .Field("btnTxt", &UIEquipWeaponStrEx::btnTxt)
      .Field("plRulesDesc", &UIEquipWeaponStrEx::plRulesDesc);
}

void UIEquipWeaponStrEx::Awake() {
  FormKit::Show(plRulesDesc, false);
  bSelAttr1 = true;
}

void UIEquipWeaponStrEx::ShowItem(const std::shared_ptr<WeaponItem>& it) {
  if (!it) return;
  mItem = it;
  if (UIItemButton* b = btnItem.Get()) b->ShowItemContent(it);
  if (UIItemButton* b = btnMtrlCur.Get()) b->ShowItemContent(Item::CreateTempItem(MTRL_IDX, Held(MTRL_IDX)));
  const WeaponItem::WeaponAttr a = it->GetWeaponAttr();
  // Stays null when the weapon has no extra attribute, has no pro, or has no row for the present
  // level. All three end in the disabled branch below.
  const Config::ItemUpgrade::Item* row = nullptr;
  if (!a.lstExAttr.empty() && it->pro) {
    const WeaponItem::ExtraAttr& x = a.lstExAttr.front();
    const std::string name = ItemDef::ItemAttrTypeToString(x.nType);
    // The raised part is shown apart from the base: base 40 with 55 in total reads "40+15", while
    // equal values show a single number.
    FormKit::SetText(txtExAttr1, x.nValueBase == x.nValueAdded
                                  ? TextFormat::FormatData("{0}(Lv.{1}): {2}", name, x.nLevel, x.nValueBase)
                                  : TextFormat::FormatData("{0}(Lv.{1}): {2}+{3}", name, x.nLevel, x.nValueBase,
                                                           x.nValueAdded - x.nValueBase));
    // Looked up by the attribute's own level, not by the weapon's strengthen level.
    row = EquipItemProMgr::Instance().GetUpgradeConfWithType(it->pro->up_idx(), x.nLevel, 2);
    if (row) {
      if (widgets::ProgressBar* bar = progExAttr1.Get())
        bar->SetValue(row->exp() != 0 ? float(x.nLevelExp) / float(row->exp()) : 1.0f);
      FormKit::SetText(txtExAttrProg1, TextFormat::FormatData("{0}/{1}", x.nLevelExp, row->exp()));
    }
  }
  if (row) {
    if (UIItemButton* b = btnCostMtrl.Get()) b->ShowItemContent(Item::CreateTempItem(row->cost_a(), row->num_a()));
    if (widgets::Button* b = btnStrEx.Get()) b->SetIsEnabled(true);
    FormKit::SetText(btnTxt, GameLang::GetText(652));
  } else {
    if (UIItemButton* b = btnCostMtrl.Get()) b->ShowNullItem();
    if (widgets::Button* b = btnStrEx.Get()) b->SetIsEnabled(false);
    FormKit::SetText(btnTxt, GameLang::GetText(653));
  }
}

void UIEquipWeaponStrEx::ShowUpgradeRes(const std::shared_ptr<WeaponItem>&, const std::shared_ptr<WeaponItem>& itcur) {
  ShowItem(itcur);
}

// The order of the checks decides which message the player sees. The opening level v is read first
// because the first two messages quote it.
void UIEquipWeaponStrEx::OnBtnUpgrade() {
  const int32_t v = CounterConf::Instance().GetCounterValue(kCounterExtraOpen, 0);
  if (!mItem || !mItem->pro) return;
  const WeaponItem::WeaponAttr a = mItem->GetWeaponAttr();
  if (a.lstExAttr.empty()) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(647), v));
    return;
  }
  // The opening level itself is enough: with v = 10, a weapon at 9 is refused and one at 10 goes
  // on.
  if (a.nAttrBaseLvl < v) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(648), v));
    return;
  }
  const WeaponItem::ExtraAttr& x = a.lstExAttr.front();
  // The attribute may catch up with the weapon's strengthen level but not pass it: on a weapon at
  // 12, level 11 can still rise and level 12 cannot.
  if (x.nLevel >= a.nAttrBaseLvl) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(649));
    return;
  }
  const Config::ItemUpgrade::Item* row = EquipItemProMgr::Instance().GetUpgradeConfWithType(mItem->pro->up_idx(), x.nLevel, 2);
  if (!row) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(650));
    return;
  }
  // A shortage opens the item's get-method view with the held amount instead of an error message,
  // and no request is sent.
  if (const int32_t held = Held(row->cost_a()); held < row->num_a()) {
    if (UILobby* hub = Lobby::UI()) hub->InvokeItemGetMethod(Item::CreateTempItem(row->cost_a(), held), 5);
    return;
  }
  Msg::OperItems::Req req;
  req.set_oper(kEventWeaponUpgradeB);
  req.set_id(mItem->src.id());
  // The attribute is named by its type, not by its place in the list.
  req.set_type(x.nType);
  LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("UIEquipWeaponStrEx: extra strengthen {0} (attribute {1}, Lv.{2})",
                                                 mItem->name(), x.nType, x.nLevel));
  // The wait block is raised only after a successful send, so a failed one does not leave the
  // player behind it.
  if (SendOper(req)) UIWaitBlock::ShowUI(GameLang::GetText(651));
}

void UIEquipWeaponStrEx::InvokeViewItem(UIItemButton* itbtn) {
  if (!itbtn || !itbtn->mItem) return;
  if (UILobby* hub = Lobby::UI()) hub->InvokeViewItem(itbtn->mItem, itbtn->gameObject()->transform(), 2);
}

void UIEquipWeaponStrEx::OnShowRules() { FormKit::Show(plRulesDesc, true); }
void UIEquipWeaponStrEx::OnCloseRules() { FormKit::Show(plRulesDesc, false); }
void UIEquipWeaponStrEx::OnClose() { FormKit::Show(gameObject(), false); }

bool UIEquipWeaponStrEx::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // The argument matters only to InvokeViewItem; a missing or unfitting component arrives there as
  // null and is ignored.
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnBtnUpgrade") OnBtnUpgrade();
  else if (name == "InvokeViewItem") InvokeViewItem(c ? dynamic_cast<UIItemButton*>(c) : nullptr);
  else if (name == "OnShowRules") OnShowRules();
  else if (name == "OnCloseRules") OnCloseRules();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
