#pragma once
// The weapon awaken panel of the development form: the worn weapon's awakening stars and
// attack now and after the next step, that step's costs against the bag, and one awaken
// request per press (duplicates of lowest battle power first), unlocked again by the worn
// weapon's update or by a refused answer. Widgets and the host are held by handle. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Item.pb.h"
#include "item/EquipmentList.h"
#include "item/ItemOPNotifier.h"
#include "item/UIItemButton.h"
#include "item/WeaponItem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIWeaponDevelop;

class UIEquipWeaponAwaken : public engine::Component,
                            public ItemOPNotifier::Listener,
                            public EquipmentList::Listener,
                            public widgets::MessageReceiver {
 public:
  static constexpr int32_t kAwakenType = 10001;      // ITEM_UPGRADE_CHANNELING
  static constexpr int32_t kOperAwaken = 200207;     // EVENT_ITEM_UPGRADE_DIMENSION
  static constexpr int32_t kMaxLevel = 5;

  engine::Handle<UIWeaponDevelop> m_Parent;
  engine::Handle<UIGrid> m_MtrGrid, m_CostGrid, m_gridStar1, m_gridStar2;
  engine::Handle<UIList> m_MtrList, m_CostList, m_listStar1, m_listStar2;
  engine::Handle<UIItemButton> m_CurrentItem, m_NextItem;
  engine::Handle<widgets::Label> m_FirstValue, m_SecondValue;
  engine::Handle<widgets::Button> m_AwakenButton;
  engine::Handle<widgets::Sprite> m_AwakenSprite;
  engine::Handle<engine::GameObject> m_DetailTrans, m_MessageBox;

  std::shared_ptr<WeaponItem> m_WeaponItem;
  std::vector<std::shared_ptr<WeaponItem>> m_WeaponList;
  std::vector<Def::Item> m_sendItems;
  int32_t m_sendCount = 0;
  std::optional<Def::ItemDimension> m_ItemDim;
  std::string nameStr;
  bool isContinue = false;
  bool isGetCallBack = true;

  void ShowWeaponAwaken(const std::shared_ptr<WeaponItem>& weaponItem, const std::string& name);
  void ShowItemAwaken(const ItemPtr& item, const std::string& name);
  void UpdateTheMaterialAndTheCost(const std::shared_ptr<WeaponItem>& weaponItem);
  void OnAwakenPressed();
  void OnContinueAwaken();
  void OnCloseTheMessageBox();
  void OnShowDetails();
  void OnCloseDetails();
  void InvokeViewItem(UIItemButton* itbtn);

  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemOperRefused(const Msg::OperItems::Res& res) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& itnew, int32_t oper);

  // The awakening step shown per level: the percentage added by one level of `item`.
  static int32_t AwakenIncrease(const Item& item);

  void OnEnable() override;
  void OnDisable() override;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponAwaken>& b);

 private:
  void GetTheCountOfWeaponOnEquiped();
  void GetTheValueOfAwaken(const std::shared_ptr<WeaponItem>& weaponItem);
  void GetSendProtoItem();
  FormKit::ShownSubscriptions mWhileEnabled;
};
