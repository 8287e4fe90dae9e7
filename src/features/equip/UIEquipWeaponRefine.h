#pragma once
// The weapon refine panel of the development form: every refine level with its attack
// increment, the next step's costs and required weapon level, and one refine request per
// press (duplicates of lowest battle power first) with one request in flight until its
// answer. Widgets and the host are held by handle. Main thread.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Def/Item.pb.h"
#include "features/equip/OperAnswerWait.h"
#include "item/ItemOPNotifier.h"
#include "item/UIItemButton.h"
#include "item/WeaponItem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIWeaponDevelop;

class UIEquipWeaponRefine : public engine::Component, public ItemOPNotifier::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kRefineCostType = 6;       // ITEM_UPGRADE_WEAPON_OTHER
  static constexpr int32_t kOperRefine = 203103;      // EVENT_ITEM_WEAPON_UPGRADE_C
  static constexpr int32_t kRefineReqType = 2;        // ITEM_UPGRADE_WEAPON_EXTRA

  engine::Handle<UIWeaponDevelop> m_Parent;
  engine::Handle<engine::GameObject> m_RefineDetails, m_CostNameGameObject;
  engine::Handle<widgets::Button> m_WeaponRefineButton, m_RefineButton;
  engine::Handle<widgets::Sprite> m_RefineSprite;
  engine::Handle<widgets::Label> m_RefineLabel, m_CurrentLevelInfo, m_LevelUpConditionsLabel;
  engine::Handle<UIItemButton> m_WeaponInfos;
  engine::Handle<UIGrid> m_GridMaterial, m_CostGrid, m_AttrGrid;
  engine::Handle<UIList> m_ListMaterial, m_CostList, m_AttrList;
  engine::Handle<widgets::Panel> m_ScrollViewPanel;

  std::shared_ptr<WeaponItem> m_WeaponItem;
  std::vector<std::shared_ptr<WeaponItem>> m_WeaponList;
  std::vector<Def::Item> m_sendItems;
  int32_t m_sendCount = 0;
  bool isUpdate = false;
  bool isFirstLocaltion = true;
  // A refine request is unanswered: a second press sends nothing.
  OperAnswerWait mPending;

  void ShowWeaponRefine(const std::shared_ptr<WeaponItem>& weaponItem);
  void CallbackUpgradeItem(const std::shared_ptr<WeaponItem>& oldItem,
                           const std::shared_ptr<WeaponItem>& newWeaponItem);
  void UpdateUIInfos();
  void OnRefinePressed();
  void OnShowDetailsInfo();
  void OnHideDetailsInfo();
  void InvokeViewItem(UIItemButton* itbtn);
  void ScrollToCurLevel();

  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemOperRefused(const Msg::OperItems::Res& res) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& itnew, int32_t oper);

  void OnEnable() override;
  void OnDisable() override;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponRefine>& b);

 private:
  void GetTheCountOfWeaponOnEquiped();
  void GetTheValueOfRefine(const std::shared_ptr<WeaponItem>& weaponItem);
  void GetSendProtoItem();

  FormKit::ShownSubscriptions mWhileEnabled;
};
