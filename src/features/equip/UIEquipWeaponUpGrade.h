#pragma once
// The weapon upgrade panel of the development form: the worn weapon, the weapons of the next
// level tier of its rank and the role's class as choices, the cost count, and one upgrade
// request with the chosen target; a success plays the effect and closes the development form.
// One request is in flight at a time, and none is sent without a target. Widgets and the host
// by handle. Main thread.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fx/ui/UIEffectObjSpawn.h"
#include "features/equip/OperAnswerWait.h"
#include "item/Item.h"
#include "item/ItemOPNotifier.h"
#include "item/UIItemButton.h"
#include "item/WeaponItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIWeaponDevelop;

class UIEquipWeaponUpGrade : public engine::Component, public ItemOPNotifier::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kOperUpgrade = 203105;  // EVENT_ITEM_WEAPON_UPGRADE_D
  static constexpr int32_t kUpgradeType = 8;

  engine::Handle<UIWeaponDevelop> mParent;
  engine::Handle<UIItemButton> btnItem;
  engine::Handle<UIWeaponDevelop> m_Parent;
  engine::Handle<engine::GameObject> m_TransformDetails;
  engine::Handle<UIItemButton> m_BeforeTransform;
  engine::Handle<UIGrid> m_WeaponNameGrid;
  engine::Handle<UIList> m_WeaponNameList;
  engine::Handle<UIItemButton> m_CostItem;
  engine::Handle<widgets::Button> m_TransformButton;
  engine::Handle<widgets::Sprite> m_TransformSprite;
  engine::Handle<UIEffectObjSpawn> m_Effect;
  engine::Handle<engine::GameObject> GoMessage;
  std::shared_ptr<WeaponItem> m_WeaponItem;
  std::vector<ItemBaseRow> listWeapon;
  int32_t sendOperIndex = 0;
  // An upgrade request is unanswered: a second press sends nothing.
  OperAnswerWait mPending;

  // The weapon rows an upgrade of `weapon` can reach: of type 1 and subclass 1, in table
  // order, of its rank, of the first tier level above its level and of the class `cls`.
  static std::vector<ItemBaseRow> GetTargets(const Item& weapon, const std::vector<std::string>& tiers, int32_t cls);

  void ShowWeaponUpGradeItem(const std::shared_ptr<WeaponItem>& weaponItem);
  void CallbackUpdateInfo(const std::shared_ptr<WeaponItem>& oldItem, const std::shared_ptr<WeaponItem>& newWeaponItem);
  void UpdateUIInfos(const std::shared_ptr<WeaponItem>& weaponItem);
  void UpdateSendOperIndex();
  void OnTransformPressed();
  void InvokeViewItem(widgets::Label* label, widgets::Toggle* toggle);
  void OnPressItem(UIItemButton* btn);
  void ShowTheWayToGetItem(UIItemButton* itbtn);
  void OnShowDetails();
  void OnHideDetails();
  void PlayEffect();
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemOperRefused(const Msg::OperItems::Res& res) override;
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {}
  void ShowTheCostMaterials() {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponUpGrade>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void _ShowCurrent(const std::shared_ptr<WeaponItem>& weapon);
  void _ShowTargets();
  // The toggle of target cell i, none past the list.
  widgets::Toggle* _CellToggle(int i) const;

  FormKit::ShownSubscriptions mWhileEnabled;
};
