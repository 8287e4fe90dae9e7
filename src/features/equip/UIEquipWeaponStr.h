#pragma once
// The weapon strengthen panel and its expensive sub-panel: a weapon's strengthen level or an
// add-on's item level, one step per request, with the step's materials and costs. A step with
// a fourth cost opens the sub-panel, where the player chooses whether to pay it too (the
// choice is kept for the run). Engine components inside the weapon and development forms;
// widgets by handle. Main thread.
#include <cstdint>
#include <string_view>

#include "Cfg/ItemUpgrade.pb.h"
#include "item/EquipmentList.h"
#include "item/Item.h"
#include "item/UIItemButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIWeaponDevelop;
class UIEquipWeaponStr;

class UIEquipWeaponStrExpensive : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UIEquipWeaponStr> mParent;
  engine::Handle<UIItemButton> btnMtrlCur, btnMtrlNeed;
  engine::Handle<widgets::Toggle> tgUse;
  engine::Handle<widgets::Label> txtOp;
  ItemPtr mItem;
  int32_t nCostIdx = 0, nCostNum = 0;
  static inline bool bUseExpensiveStr = false;

  void ShowItem(const ItemPtr& it);
  void OnToggleType();
  void OnBtnUpgrade();
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponStrExpensive>& b);
};

class UIEquipWeaponStr : public engine::Component, public EquipmentList::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEventWeaponUpgradeA = 203101, kEventItemUpgrade = 200201;
  static constexpr int32_t kTypeWeapon = 1, kTypeWeaponDear = 3, kTypeItem = 0, kTypeItemDear = 4;

  engine::Handle<UIWeaponDevelop> mParent;
  engine::Handle<UIItemButton> btnOri, btnItLevelUp;
  engine::Handle<UIList> uilstCost;
  engine::Handle<UIGrid> grCost;
  engine::Handle<widgets::Button> btnStr;
  engine::Handle<widgets::Label> txtAttOri, txtAttUp;
  engine::Handle<UIList> uilstMtrl;
  engine::Handle<UIGrid> grMtrl;
  engine::Handle<widgets::Label> txtLevelExp;
  engine::Handle<widgets::ProgressBar> progLevelExp;
  engine::Handle<engine::GameObject> goMtrlCost;
  engine::Handle<UIEquipWeaponStrExpensive> plStrExpensive;
  engine::Handle<engine::GameObject> plRulesDesc;
  int32_t arMtrlIdx[3] = {202001, 202002, 202003};
  ItemPtr mItem;

  // The step of an item now: type 1 at a weapon's strengthen level, type 0 at another
  // item's level; none at the last step.
  static const Config::ItemUpgrade::Item* StepOf(const Item* it);
  // The attack a weapon reaches with one more strengthen level.
  static int32_t NextAttack(const Item& weapon);

  void ShowItem(const ItemPtr& it);
  void ShowUpgradeRes(const ItemPtr& itold, const ItemPtr& itcur);
  void OnPackageUpdate();
  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void OnBtnUpgrade();
  void InvokeViewItem(UIItemButton* itbtn);
  void OnShowRules();
  void OnCloseRules();
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponStr>& b);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void _RefreshMtrl();
  void _RefreshCost();
  FormKit::ShownSubscriptions mWhileEnabled;
};
