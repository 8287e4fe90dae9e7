/*
 * Drives a tabbed form around one shared value, weaponItem. _OnShow takes the weapon from the
 * opening parameters, picks the tabs by rank, hands the panels a handle back to the form and fills
 * them; OnToggleSelect then decides which one is visible. While the form is shown, OnEquipUpdate
 * reads the worn weapon again and passes old and new item to the panels. Subscriptions are joined
 * in _OnShow and dropped in _OnHide, and ReceiveMessage turns widget messages into method calls by
 * name.
 */
#include "features/equip/UIWeaponDevelop.h"

#include <variant>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/GameLang.h"
#include "features/equip/UIEquipWeaponAwaken.h"
#include "features/equip/UIEquipWeaponRefine.h"
#include "features/equip/UIEquipWeaponStr.h"
#include "features/equip/UIEquipWeaponStrEx.h"
#include "features/equip/UIEquipWeaponTransform.h"
#include "features/equip/UIEquipWeaponUpGrade.h"
#include "features/equip/UIEquipWeaponWash.h"
#include "features/equip/UIWeaponUpGradeConfigUtils.h"
#include "features/equip/WeaponFormSupport.h"
#include "item/PlayerItemUtils.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"

using namespace weaponform;

namespace {
constexpr int32_t kWeaponField = 1;
// A missing item or prototype counts as rank 0, so the `> 4` checks below also cover an absent
// weapon.
int32_t RankOf(const Item* it) { return it && it->pro ? it->pro->rank() : 0; }
// Null when there is no main role, no equipment list, or the item in the weapon field is not a
// WeaponItem.
std::shared_ptr<WeaponItem> WornWeapon() {
  MainRole* me = PlayerManager::CurMainRole();
  return me && me->mEquipList ? std::dynamic_pointer_cast<WeaponItem>(me->mEquipList->GetEquipByField(kWeaponField))
                              : nullptr;
}
}  // namespace

void UIWeaponDevelop::RegisterFields(engine::ComponentTypeBuilder<UIWeaponDevelop>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("uiEquipWeaponWash", &UIWeaponDevelop::uiEquipWeaponWash)
      .Field("uiEquipWeaponStrEX", &UIWeaponDevelop::uiEquipWeaponStrEX)
      .Field("uiEquipWeaponStr", &UIWeaponDevelop::uiEquipWeaponStr)
      .Field("m_WeaponRefine", &UIWeaponDevelop::m_WeaponRefine)
      .Field("m_WeaponTransform", &UIWeaponDevelop::m_WeaponTransform)
      .Field("m_WeaponUpGrade", &UIWeaponDevelop::m_WeaponUpGrade)
      .Field("m_WeaponAwaken", &UIWeaponDevelop::m_WeaponAwaken)
      .Field("str", &UIWeaponDevelop::str)
      .Field("strEx", &UIWeaponDevelop::strEx)
      .Field("wash", &UIWeaponDevelop::wash)
      .Field("refine", &UIWeaponDevelop::refine)
      .Field("awaken", &UIWeaponDevelop::awaken)
      .Field("transForm", &UIWeaponDevelop::transForm)
      .Field("upGrade", &UIWeaponDevelop::upGrade)
      .Field("goBtnRefine", &UIWeaponDevelop::goBtnRefine)
      .Field("goBtnTransform", &UIWeaponDevelop::goBtnTransform)
      .Field("goBtnAwaken", &UIWeaponDevelop::goBtnAwaken)
      .Field("goBtnUpgrade", &UIWeaponDevelop::goBtnUpgrade)
      .Field("goNotifRefine", &UIWeaponDevelop::goNotifRefine)
      .Field("m_NotifyAwaken", &UIWeaponDevelop::m_NotifyAwaken)
      .Field("equipGroup", &UIWeaponDevelop::equipGroup)
      .Field("m_gridBtn", &UIWeaponDevelop::m_gridBtn);
}

void UIWeaponDevelop::OnEnable() { _LayoutTabs(); }

void UIWeaponDevelop::_LayoutTabs() {
  if (UIGrid* g = m_gridBtn.Get()) g->Reposition();
}

void UIWeaponDevelop::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  AddTag("FullScreen");
  // Joined only while nothing is joined, so a second show without a hide between does not
  // subscribe the form twice.
  if (mShown.Empty()) {
    mShown.Join(&ItemPackage::Cur, this);
    mShown.JoinInstance<ItemOPNotifier>(this);
    mShown.Join(&PlayerItemUtils::MainRoleEquipList, this);
  }
  // Without parameters the form keeps the weapon and panel contents of the last fill; with them
  // the old weapon is dropped first, so an unusable parameter cannot leave it behind.
  if (!fps) return;
  weaponItem = nullptr;
  const FunctionParam::Value v = fps->Get("mEquippedWeapon");
  if (const auto* ref = std::get_if<FunctionParam::ObjectRef>(&v)) {
    // any_cast matches the stored type exactly, so a weapon passed as ItemPtr needs its own
    // attempt; the pointer form yields null on a mismatch instead of throwing.
    if (const auto* p = std::any_cast<std::shared_ptr<WeaponItem>>(&ref->obj)) weaponItem = *p;
    else if (const auto* q = std::any_cast<ItemPtr>(&ref->obj)) weaponItem = std::dynamic_pointer_cast<WeaponItem>(*q);
  }
  // The opener always passes the worn weapon; anything else leaves the form empty.
  if (!weaponItem) {
    LogMgr::LogWarning(LogMgr::LOG_UI, "UIWeaponDevelop: opened without a weapon");
    return;
  }
  _ShowTabs();
  _LayoutTabs();
  // The back handles are set before the fill calls below, so a panel that looks for its form
  // during its first fill finds it.
  if (UIEquipWeaponStr* p = uiEquipWeaponStr.Get()) p->mParent = engine::Handle<UIWeaponDevelop>(this);
  if (UIEquipWeaponStrEx* p = uiEquipWeaponStrEX.Get()) p->mParent = engine::Handle<UIWeaponDevelop>(this);
  if (UIEquipWeaponWash* p = uiEquipWeaponWash.Get()) p->mParent = engine::Handle<UIWeaponDevelop>(this);
  if (UIEquipWeaponRefine* p = m_WeaponRefine.Get()) p->m_Parent = engine::Handle<UIWeaponDevelop>(this);
  if (UIEquipWeaponAwaken* p = m_WeaponAwaken.Get()) p->m_Parent = engine::Handle<UIWeaponDevelop>(this);
  if (UIEquipWeaponTransform* p = m_WeaponTransform.Get()) p->m_Parent = engine::Handle<UIWeaponDevelop>(this);
  if (UIEquipWeaponUpGrade* p = m_WeaponUpGrade.Get()) p->m_Parent = engine::Handle<UIWeaponDevelop>(this);
  if (UIToggleGroup* g = equipGroup.Get()) g->SetSelection(str.Get(), true);
  OnBtnStrLvl();
  OnBtnStrExtra();
  if (UIEquipWeaponWash* p = uiEquipWeaponWash.Get()) p->OnBtnShowWash(weaponItem);
  ShowWeaponRefine();
  ShowWeaponAwaken();
  // Must follow _ShowTabs, which shows the transform tab for any rank above 4; this call hides it
  // again when the weapon has no targets.
  ShowWeaponTransform();
  ShowWeaponUpGrade();
  _ShowNotif();
  // A second layout, since the transform step may have hidden a tab after the first one.
  _LayoutTabs();
}

// Ranks up to 4 get none of the four extra tabs, ranks above 4 get refine and transform, and
// awaken needs exactly rank 6. The upgrade tab also depends on level: if the last whole-number
// tier is 60, a rank 5 weapon of level 59 shows it and one of level 60 does not.
void UIWeaponDevelop::_ShowTabs() {
  const int32_t rank = RankOf(weaponItem.get());
  if (rank > 4) {
    FormKit::Show(goBtnRefine, true);
    FormKit::Show(goBtnTransform, true);
    FormKit::Show(goBtnAwaken, rank == 6);
    const auto tiers = UIWeaponUpGradeConfigUtils::getWeaponConfig();
    if (tiers && !tiers->empty() && goBtnUpgrade) {
      // A list whose tiers are none of them whole numbers leaves the tab as it was.
      if (const auto last = UIWeaponUpGradeConfigUtils::LastTierLevel(*tiers))
        FormKit::Show(goBtnUpgrade, weaponItem->pro->level() < *last);
    }
  } else {
    FormKit::Show(goBtnAwaken, false);
    FormKit::Show(goBtnRefine, false);
    FormKit::Show(goBtnTransform, false);
    FormKit::Show(goBtnUpgrade, false);
  }
}

void UIWeaponDevelop::_ShowNotif() {
  FormKit::Show(goNotifRefine, PlayerItemUtils::WeaponCanRefine(weaponItem.get()));
  FormKit::Show(m_NotifyAwaken, PlayerItemUtils::WeaponCanAwaken(weaponItem.get()));
}

void UIWeaponDevelop::OnBtnStrLvl() {
  if (!weaponItem) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(715));
    return;
  }
  InvokeUIStrLvl(weaponItem);
}

void UIWeaponDevelop::InvokeUIStrLvl(const ItemPtr& it) {
  if (UIEquipWeaponStr* p = uiEquipWeaponStr.Get(); p && it) p->ShowItem(it);
}

void UIWeaponDevelop::OnBtnStrExtra() {
  if (!weaponItem) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(716));
    return;
  }
  if (UIEquipWeaponStrEx* p = uiEquipWeaponStrEX.Get()) p->ShowItem(weaponItem);
}

void UIWeaponDevelop::ShowWeaponRefine() {
  if (UIEquipWeaponRefine* p = m_WeaponRefine.Get(); p && RankOf(weaponItem.get()) > 4) p->ShowWeaponRefine(weaponItem);
}

void UIWeaponDevelop::ShowWeaponAwaken() {
  if (UIEquipWeaponAwaken* p = m_WeaponAwaken.Get(); p && RankOf(weaponItem.get()) > 4)
    p->ShowWeaponAwaken(weaponItem, "攻击力");
}

// With a weapon set, failing any of the three conditions hides the tab: no panel, rank 4 or lower,
// or an empty target list. Without a weapon the tab is left alone.
void UIWeaponDevelop::ShowWeaponTransform() {
  if (!weaponItem) return;
  UIEquipWeaponTransform* p = m_WeaponTransform.Get();
  if (p && RankOf(weaponItem.get()) > 4 && !UIEquipWeaponTransform::GetTargets(*weaponItem).empty())
    p->ShowWeaponTransformItem(weaponItem);
  else FormKit::Show(goBtnTransform, false);
}

void UIWeaponDevelop::ShowWeaponUpGrade() {
  if (UIEquipWeaponUpGrade* p = m_WeaponUpGrade.Get(); p && RankOf(weaponItem.get()) > 4) p->ShowWeaponUpGradeItem(weaponItem);
}

// All seven panels are hidden first, so at most one of them is switched on afterwards. The choice
// goes by the toggle's object name: that name and the constants in the class must stay equal, and
// a null toggle or unknown name leaves every panel hidden.
void UIWeaponDevelop::OnToggleSelect(widgets::Toggle* tgcur) {
  FormKit::Show(uiEquipWeaponStr, false);
  FormKit::Show(uiEquipWeaponStrEX, false);
  FormKit::Show(uiEquipWeaponWash, false);
  FormKit::Show(m_WeaponRefine, false);
  FormKit::Show(m_WeaponAwaken, false);
  FormKit::Show(m_WeaponTransform, false);
  FormKit::Show(m_WeaponUpGrade, false);
  if (!tgcur) return;
  const std::string& name = tgcur->gameObject()->name();
  if (name == Str) FormKit::Show(uiEquipWeaponStr, true);
  else if (name == StrEx) FormKit::Show(uiEquipWeaponStrEX, true);
  else if (name == Wash) FormKit::Show(uiEquipWeaponWash, true);
  else if (name == Refine) FormKit::Show(m_WeaponRefine, true);
  else if (name == Awaken) FormKit::Show(m_WeaponAwaken, true);
  else if (name == TransForm) FormKit::Show(m_WeaponTransform, true);
  else if (name == UpGrade) OnUpgradeTab(tgcur);
}

// A toggle whose value is off leaves the upgrade panel hidden.
void UIWeaponDevelop::OnUpgradeTab(widgets::Toggle* tg) {
  if (tg && tg->value()) FormKit::Show(m_WeaponUpGrade, true);
}

// An update without a new item is ignored, so weaponItem and the panels stay. Otherwise the weapon
// comes from the worn list, not from `it`; when none is worn, weaponItem becomes null and the
// panels are not refilled.
void UIWeaponDevelop::OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) {
  if (!it) return;
  std::shared_ptr<WeaponItem> weapon = WornWeapon();
  if (!weapon) {
    weaponItem = nullptr;
    return;
  }
  weaponItem = weapon;
  const auto oldWeapon = std::dynamic_pointer_cast<WeaponItem>(itold);
  // An old item means a change to compare: the panels get the old and new pair and the sound
  // plays. Without one, the two strengthen panels are simply filled.
  if (itold) {
    if (UIEquipWeaponStr* p = uiEquipWeaponStr.Get(); p && ActiveInHierarchy(p)) p->ShowUpgradeRes(itold, weapon);
    if (UIEquipWeaponStrEx* p = uiEquipWeaponStrEX.Get()) p->ShowUpgradeRes(oldWeapon, weapon);
    if (UIEquipWeaponRefine* p = m_WeaponRefine.Get()) p->CallbackUpgradeItem(oldWeapon, weapon);
    if (UIEquipWeaponTransform* p = m_WeaponTransform.Get()) p->CallbackUpdateInfo(oldWeapon, weapon);
    if (UIEquipWeaponUpGrade* p = m_WeaponUpGrade.Get()) p->CallbackUpdateInfo(oldWeapon, weapon);
    if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
      audio->PlaySound("ui/weaponstr", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  } else {
    if (UIEquipWeaponStr* p = uiEquipWeaponStr.Get()) p->ShowItem(weapon);
    if (UIEquipWeaponStrEx* p = uiEquipWeaponStrEX.Get()) p->ShowItem(weapon);
  }
  if (UIEquipWeaponRefine* p = m_WeaponRefine.Get()) p->ShowWeaponRefine(weapon);
  if (UIEquipWeaponTransform* p = m_WeaponTransform.Get()) p->ShowWeaponTransformItem(weapon);
  if (m_WeaponAwaken) ShowWeaponAwaken();
  _ShowNotif();
  _LayoutTabs();
}

// Neither the reply nor the delta is read; the strengthen panel alone is told that the package
// changed.
void UIWeaponDevelop::OnItemOper(const Msg::OperItems::Res&, const std::vector<ItemIdxNumPair>&) {
  if (UIEquipWeaponStr* p = uiEquipWeaponStr.Get()) p->OnPackageUpdate();
}

void UIWeaponDevelop::OnClose() {
  if (UIEquipWeaponWash* cur = UIEquipWeaponWash::Current()) cur->OnClose();
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

// Ends the subscriptions, so the form stops following updates while hidden; the next _OnShow joins
// again.
void UIWeaponDevelop::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
}

// An argument that is no component, or no Toggle, reaches OnToggleSelect as null and so hides all
// panels. A known name returns true even when its handler did nothing.
bool UIWeaponDevelop::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnClose") OnClose();
  else if (name == "OnToggleSelect") OnToggleSelect(c ? dynamic_cast<widgets::Toggle*>(c) : nullptr);
  else if (name == "OnBtnStrLvl") OnBtnStrLvl();
  else if (name == "OnBtnStrExtra") OnBtnStrExtra();
  else if (name == "ShowWeaponRefine") ShowWeaponRefine();
  else if (name == "ShowWeaponAwaken") ShowWeaponAwaken();
  else if (name == "ShowWeaponTransform") ShowWeaponTransform();
  else if (name == "ShowWeaponUpGrade") ShowWeaponUpGrade();
  else if (name == "OnBtnFightSoulLock") OnBtnFightSoulLock();
  else if (name == "OnBtnInDefenceLock") OnBtnInDefenceLock();
  else return false;
  return true;
}
