#pragma once
// The modal weapon development form: one panel per way of developing the worn weapon
// (strengthen, extra strengthen, wash, refine, awaken, transform, upgrade) behind a row of
// tabs whose set follows the weapon's rank, level and the upgrade tiers. It sends nothing
// itself; it fills the panels on show and fans the worn list's updates out to them. Panels
// and widgets by handle. Main thread.
#include <cstdint>
#include <memory>
#include <string_view>

#include "item/EquipmentList.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/WeaponItem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

class UIEquipWeaponWash;
class UIEquipWeaponStrEx;
class UIEquipWeaponStr;
class UIEquipWeaponRefine;
class UIEquipWeaponTransform;
class UIEquipWeaponUpGrade;
class UIEquipWeaponAwaken;

class UIWeaponDevelop : public UIForm,
                        public EquipmentList::Listener,
                        public ItemPackage::Listener,
                        public ItemOPNotifier::Listener,
                        public widgets::MessageReceiver {
 public:
  static constexpr std::string_view Str = "btnStr", StrEx = "btnStrEx", Wash = "btnWash", Refine = "btnRefine",
                                    TransForm = "btnTransform", UpGrade = "btnUpgrade", Awaken = "btnAwaken";

  engine::Handle<UIEquipWeaponWash> uiEquipWeaponWash;
  engine::Handle<UIEquipWeaponStrEx> uiEquipWeaponStrEX;
  engine::Handle<UIEquipWeaponStr> uiEquipWeaponStr;
  engine::Handle<UIEquipWeaponRefine> m_WeaponRefine;
  engine::Handle<UIEquipWeaponTransform> m_WeaponTransform;
  engine::Handle<UIEquipWeaponUpGrade> m_WeaponUpGrade;
  engine::Handle<UIEquipWeaponAwaken> m_WeaponAwaken;
  engine::Handle<widgets::Toggle> str, strEx, wash, refine, awaken, transForm, upGrade;
  engine::Handle<engine::GameObject> goBtnRefine, goBtnTransform, goBtnAwaken, goBtnUpgrade;
  engine::Handle<engine::GameObject> goNotifRefine, m_NotifyAwaken;
  engine::Handle<UIToggleGroup> equipGroup;
  engine::Handle<UIGrid> m_gridBtn;
  std::shared_ptr<WeaponItem> weaponItem;

  void OnClose();
  void OnToggleSelect(widgets::Toggle* tgcur);
  void OnBtnStrLvl();
  void OnBtnStrExtra();
  void InvokeUIStrLvl(const ItemPtr& it);
  void ShowWeaponRefine();
  void ShowWeaponAwaken();
  void ShowWeaponTransform();
  void ShowWeaponUpGrade();
  // The upgrade tab's own step after the selection hid every panel: it shows the upgrade panel.
  void OnUpgradeTab(widgets::Toggle* tg);
  void OnBtnFightSoulLock() {}
  void OnBtnInDefenceLock() {}

  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void OnItemAdd(const ItemPtr&, int32_t) override {}
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnItemCombine(const Msg::CombineItem::Res&) override {}
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnGainItemList(const std::vector<ItemIdxNumPair>&, int32_t) override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIWeaponDevelop>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void OnEnable() override;

 private:
  void _ShowTabs();
  void _ShowNotif();
  void _LayoutTabs();
  FormKit::ShownSubscriptions mShown;
};
