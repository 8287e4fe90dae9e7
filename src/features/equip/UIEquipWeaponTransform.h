#pragma once
// The weapon transform panel of the development form: the worn weapon with its levels, the
// other weapons of its family as targets shown with those levels, the configured costs, and
// one transform request per press with one request in flight until its answer. Widgets and
// the host are held by handle. Main thread.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "features/equip/OperAnswerWait.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemProMgr.h"
#include "item/UIItemButton.h"
#include "item/WeaponItem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIWeaponDevelop;
class UIToggleGroup;
class UIEffectObjSpawn;

class UIEquipWeaponTransform : public engine::Component, public ItemOPNotifier::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kTransformType = 7;        // ITEM_UPGRADE_WEAPON_TRANSFER
  static constexpr int32_t kOperTransform = 203104;   // EVENT_ITEM_WEAPON_TRANSFER

  engine::Handle<UIWeaponDevelop> m_Parent;
  engine::Handle<engine::GameObject> m_TransformDetails;
  engine::Handle<UIItemButton> m_BeforeTransform, m_AfterTransform;
  engine::Handle<UIGrid> m_WeaponNameGrid, m_CostGrid;
  engine::Handle<UIList> m_WeaponNameList, m_CostList;
  engine::Handle<UIToggleGroup> m_tggSel;
  engine::Handle<widgets::Button> m_TransformButton;
  engine::Handle<widgets::Sprite> m_TransformSprite;
  engine::Handle<UIEffectObjSpawn> m_Effect;

  std::shared_ptr<WeaponItem> m_WeaponItem;
  std::vector<ItemBaseRow> listWeapon;
  int32_t sendOperIndex = 0;
  // A transform request is unanswered: a second press sends nothing.
  OperAnswerWait mPending;

  // The other weapon rows of the weapon's family (equal idx / 10), in table order.
  static std::vector<ItemBaseRow> GetTargets(const Item& weapon);

  void ShowWeaponTransformItem(const std::shared_ptr<WeaponItem>& weaponItem);
  void CallbackUpdateInfo(const std::shared_ptr<WeaponItem>& oldItem, const std::shared_ptr<WeaponItem>& newWeaponItem);
  void UpdateUIInfos(const std::shared_ptr<WeaponItem>& weaponItem);
  void OnSelTarget(widgets::Toggle* tg);
  void UpdateSendOperIndex();
  void OnPressItem(UIItemButton* btn, bool pressed);
  void OnTransformPressed();
  void OnShowDetails();
  void OnHideDetails();
  void PlayEffect();

  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemOperRefused(const Msg::OperItems::Res& res) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& itnew, int32_t oper);

  void OnEnable() override;
  void OnDisable() override;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponTransform>& b);

 private:
  FormKit::ShownSubscriptions mWhileEnabled;
};
