#pragma once
// The weapon extra strengthen panel: the weapon's first extra attribute, its experience and
// the cost of its next level, opened from a configured strengthen level on; one request per
// press. An engine component inside the weapon and development forms. Main thread.
#include <cstdint>
#include <memory>
#include <string_view>

#include "item/UIItemButton.h"
#include "item/WeaponItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"

class UIWeaponDevelop;

class UIEquipWeaponStrEx : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t MTRL_IDX = 202004;
  static constexpr int32_t kEventWeaponUpgradeB = 203102;
  static constexpr int32_t kCounterExtraOpen = 520015;

  engine::Handle<UIWeaponDevelop> mParent;
  engine::Handle<UIItemButton> btnItem, btnMtrlCur, btnCostMtrl;
  engine::Handle<widgets::Label> txtExAttr1, txtExAttrProg1;
  engine::Handle<widgets::ProgressBar> progExAttr1;
  engine::Handle<widgets::Button> btnStrEx;
  engine::Handle<widgets::Label> btnTxt;
  engine::Handle<engine::GameObject> plRulesDesc;
  std::shared_ptr<WeaponItem> mItem;
  bool bSelAttr1 = false;

  void ShowItem(const std::shared_ptr<WeaponItem>& it);
  void ShowUpgradeRes(const std::shared_ptr<WeaponItem>& itold, const std::shared_ptr<WeaponItem>& itcur);
  void OnBtnUpgrade();
  void InvokeViewItem(UIItemButton* itbtn);
  void OnShowRules();
  void OnCloseRules();
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponStrEx>& b);

 protected:
  void Awake() override;
};
