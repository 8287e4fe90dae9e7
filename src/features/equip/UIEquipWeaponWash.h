#pragma once
// The weapon wash form: the worn weapon's base attack and quality, the wash stone fitting its
// level, a wash per press and, after the rolled answer, keep (only a better roll) or drop;
// without a stone it offers to buy one. It is the development form's wash tab and a modal form
// of the hub of its own. Widgets and the host are held by handle. Main thread.
#include <cstdint>
#include <memory>
#include <string_view>

#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/UIItemButton.h"
#include "item/WeaponItem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class UIWeaponDevelop;
class UIEffectObjSpawn;

class UIEquipWeaponWash : public UIForm,
                          public EquipmentList::Listener,
                          public ItemPackage::Listener,
                          public widgets::MessageReceiver {
 public:
  enum class WashStatus : int32_t { Washing = 0, Cancel = 1, Confirm = 2, UnWash = 3 };

  static constexpr int32_t kOperWash = 200230;          // EVENT_ITEM_WEAPON_REFINE
  static constexpr int32_t kOperWashConfirm = 200231;   // EVENT_ITEM_WEAPON_REFINE_CONFIRM
  static constexpr int32_t kOperWashCancel = 200232;    // EVENT_ITEM_WEAPON_REFINE_CANCEL
  static constexpr int32_t kOperMallBuy = 103102;       // EVENT_MALL_BUY
  static constexpr int32_t kMallFixInvisible = 111;     // MALL_FIX_INVISIBLE

  engine::Handle<UIWeaponDevelop> mParent;
  engine::Handle<UIItemButton> btnItem, washItem;
  engine::Handle<widgets::Label> txtDamOld, txtDamNew, txtQualityOld, txtQualityNew, txtDamNewDelta, txtSpecOld,
      txtSpecNew, washItemLabel, txtAmount;
  engine::Handle<engine::GameObject> plAttr2, GoMessage, GoRule;
  engine::Handle<widgets::Sprite> washItemIcon;
  engine::Handle<widgets::Button> btnWash, btnConfirm, btnCancel;
  engine::Handle<UIEffectObjSpawn> effIcon, effBg;

  std::shared_ptr<WeaponItem> mWeaponItem;
  WashStatus CurWash = WashStatus::UnWash;
  ItemPtr _WashItem;

  // The form that became active last (none before any); never cleared while it lives.
  static UIEquipWeaponWash* Current();

  // The wash stone row fitting `weapon`'s level: the last stone row not above it, or none.
  static ItemBaseRow GetWashStone(const Item& weapon);

  void OnBtnShowWash(const ItemPtr& mItem);
  void ShowSkill(const std::shared_ptr<WeaponItem>& skit, const std::shared_ptr<WeaponItem>& Newskit);
  void OnWash();
  void OnConfirm();
  void OnCancel();
  void OnConfirmBuy();
  void OnCancelBuy();
  void OnRule();
  void OnClose();
  void InvokeViewItem(UIItemButton* itbtn);

  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponWash>& b);

 private:
  void _PlayEffect();
  FormKit::ShownSubscriptions mWhileEnabled;
};
