#pragma once
// The gem form's cells: one gem slot of the chosen piece (UIEquipGemSlot), which derives its
// lock, open and kind display each time from the gem it shows, the slot's mount rule, the
// role level and the slot's unlock counter; and the bag's gem cell (UIGemItemButton) with the
// gem's fit hint and its combine dot. Both share the item they show. Main thread.
#include <cstdint>
#include <string>

#include "fx/ui/UIEffectObjSpawn.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "ui/UIList.h"

class UIEquipGemSlot : public UIListItem {
 public:
  enum class eSlotStatus { NONE = 0, LOCK = 1, CANOPEN = 2, OPENED = 3, CANUP = 4 };
  static constexpr const char* kNoLockError = "~~~~~ERROR....GEM SLOT ITEM NULL LOCK SPRITE~~~~~~";

  std::string sOpenText, sLockText;
  engine::Handle<engine::GameObject> goLevelUp, goCanOpen, gopicSel, goLock;
  engine::Handle<UIEffectObjSpawn> uiEOS;
  engine::Handle<UIItemButton> btnEquip, btnOldEquip;
  engine::Handle<widgets::Animator> antArm, antUnArm;
  engine::Handle<widgets::Label> uiOpenText, gemTypeTxt, gemUpTypeTxt;

  int32_t pos() const { return nPos; }
  int32_t equipField() const { return nEquipField; }
  int32_t field() const { return nField; }
  const ItemPtr& mCurItem() const { return mItem; }

  void SetField(int32_t equipField, int32_t gemSlotIdx);
  void ShowItem(const ItemPtr& it, engine::GameObject* goEvent);
  void ShowNullItem();
  void CheckLockStatus();
  void CheckLevelUpStatus();
  bool GetSlotUnlockStatus() const;
  // The state the display shows now.
  eSlotStatus Status() const;
  void ShowItemArm(const ItemPtr& it);
  void ShowItemUnarm(const ItemPtr& it);
  void ShowUnlockEffect();
  void SetSelectStatus(bool b);

  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipGemSlot>& b);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  int32_t nPos = 0, nEquipField = 0, nField = 0;
  ItemPtr mItem;
};

class UIGemItemButton : public UIItemButton {
 public:
  engine::Handle<widgets::Label> txtType;

  void ShowItemContent(const ItemPtr& it) override;
  void ShowNullItem() override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGemItemButton>& b) {
    AddFields(b);
    b.Field("txtType", &UIGemItemButton::txtType);
  }
};
