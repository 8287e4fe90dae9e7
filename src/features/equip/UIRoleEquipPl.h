#pragma once
// The equipment slot panel that the equipment forms share: one cell per equipment field in the
// layout the owning form asks for (body with weapon, the five body pieces, or the six jewelry
// pieces), each with its worn item, background, lock and, for jewelry, its base's experience;
// while its form registers it, it follows the character's equipment with arm and unarm plays.
// It refers to the character by id and to its cells by handle. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "item/EquipmentList.h"
#include "item/Item.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class Player;

// One cell of the panel (also used alone by the gem form).
class UIRoleEquipSlot : public UIListItem, public widgets::MessageReceiver {
 public:
  int field = 0;
  engine::Handle<UIItemButton> btnEquip;
  engine::Handle<UIItemButton> btnOldEquip;
  engine::Handle<widgets::Animator> antArm;
  engine::Handle<widgets::Animator> antUnArm;
  engine::Handle<widgets::Sprite> picBG;
  engine::Handle<widgets::Sprite> picLock;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEvent = "InvokeViewItem";
  engine::Handle<widgets::Button> btnAddExp;
  engine::Handle<widgets::Sprite> picExp;
  engine::Handle<widgets::Label> txtLvl;

  const ItemPtr& mCurItem() const { return mItem; }

  // None shows the empty cell and keeps the animators as they are.
  void ShowItem(const ItemPtr& itm, engine::GameObject* goEvent_);
  void ShowItemArm(const ItemPtr& it);
  void ShowItemUnarm(const ItemPtr& it);
  // Values above 1 change nothing.
  void PlayBaseExpAnim(float value);
  void SetJewelryBaseExp(const ItemPtr& jewBase, bool active);
  void OnClick();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIRoleEquipSlot>& b);

 protected:
  void Awake() override;

 private:
  ItemPtr mItem;
};

class UIRoleEquipPl : public engine::Component, public EquipmentList::Listener {
 public:
  enum eEquipType : int { NONE = 0, EQUIP = 1, JEWELRY = 2, EQUIP_STR = 3 };
  static const std::vector<int32_t>& arBodyEquipFields();

  engine::Handle<engine::GameObject> goParentForm;
  engine::Handle<UIList> uilstSlots;
  engine::Handle<UIGrid> grSlots;
  engine::Handle<UISetChildListPosition> slSlots;
  engine::Handle<widgets::Button> btnDecorate;
  engine::Handle<widgets::Sprite> picSelect;
  std::vector<std::string> arSlotBG;

  // The character last filled, looked up by its id; none when it is gone.
  Player* m_player() const;

  // No character, no change.
  void Refresh(Player* pl, int type);
  UIRoleEquipSlot* GetSlotByField(int32_t f) const;
  void SetCurSelection(int32_t nField);
  void SetNotify(int32_t nField, bool active);
  void SetJewelryExp(bool active, const std::vector<int32_t>& lstSubclass, float value);
  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void RefreshAllEquipItem();
  void RefreshWeapons(const ItemPtr& itold, const ItemPtr& it);

  // The fields of the last fill, in slot order.
  const std::vector<int32_t>& ShownFields() const { return mFields; }

  static void RegisterFields(engine::ComponentTypeBuilder<UIRoleEquipPl>& b);

 private:
  void _ShowCell(UIRoleEquipSlot* cell, size_t i, int32_t field, Player* pl);
  UIRoleEquipSlot* _Cell(int i) const;

  int64_t nPlayerId = 0;
  std::vector<int32_t> mFields;
};
