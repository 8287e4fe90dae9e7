#pragma once
// The add-on awaken panel a script-driven screen holds: a defence item (damage resistance)
// or a fight soul item (damage addition), told apart by the name it is shown with; its
// awakening stars and value now and after the next step, that step's costs against the bag,
// and one awaken request per press (copies of highest strengthen level first), unlocked again
// by an equipment update or a refused answer. Widgets are held by handle. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Item.pb.h"
#include "item/EquipmentList.h"
#include "item/ItemOPNotifier.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIEquipItemAwaken : public engine::Component,
                          public ItemOPNotifier::Listener,
                          public EquipmentList::Listener,
                          public widgets::MessageReceiver {
 public:
  enum class Kind { none, defence, fightSoul };

  engine::Handle<UIGrid> m_MtrGrid, m_CostGrid, m_gridStar1, m_gridStar2;
  engine::Handle<UIList> m_MtrList, m_CostList, m_listStar1, m_listStar2;
  engine::Handle<UIItemButton> m_CurrentItem, m_NextItem;
  engine::Handle<widgets::Label> m_FirstValue, m_SecondValue;
  engine::Handle<widgets::Button> m_AwakenButton;
  engine::Handle<widgets::Sprite> m_AwakenSprite;
  engine::Handle<engine::GameObject> m_DetailTrans;

  ItemPtr m_Item;
  std::vector<ItemPtr> m_WeaponList;
  std::vector<Def::Item> m_sendItems;
  int32_t m_sendCount = 0;
  std::optional<Def::ItemDimension> m_ItemDim;
  std::string nameStr;
  bool isGetCallBack = true;

  // Language texts 484 and 483, set each time a panel becomes active.
  static inline std::string defenceStr, fightSoul;

  void ShowItemAwaken(const ItemPtr& item, const std::string& name);
  void ShowWeaponAwaken(const ItemPtr& item, const std::string& name) { ShowItemAwaken(item, name); }
  void UpdateTheMaterialAndTheCost(const ItemPtr& item);
  void OnAwakenPressed();
  void OnShowDetails();
  void OnCloseDetails();
  void InvokeViewItem(UIItemButton* itbtn);
  Kind GetKind() const;
  // The percentage one level adds to `item`'s awakened attribute.
  static int32_t AwakenIncrease(const Item& item);
  // Higher strengthen level first, then the lower first dimension, then the lower idx.
  static bool _CompareLevel(const ItemPtr& a, const ItemPtr& b);

  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void OnItemOperRefused(const Msg::OperItems::Res& res) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& itnew, int32_t oper);

  void OnEnable() override;
  void OnDisable() override;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipItemAwaken>& b);

 private:
  void GetTheCountOfWeaponOnEquiped();
  void GetTheValueOfAwaken(const ItemPtr& item);
  FormKit::ShownSubscriptions mWhileEnabled;
};
