#pragma once
// The full-screen gem form: the six pieces that carry gem slots, the five slots of the chosen
// piece with their lock state, the bag's gems with their fit hints for that piece; it opens a
// locked slot against premium currency (one event request) and combines every bag stack that
// allows it (one combine request per stack, one click's worth in flight at a time); setting,
// taking out and levelling single gems go to the hub's script. It refreshes from the
// equipment, bag, operation and main-role events. Items are shared records; widgets are held
// by handle. Main thread.
#include <cstdint>
#include <string_view>
#include <vector>

#include "actor/MainRoleNotifier.h"
#include "features/equip/UIEquipGemSlot.h"
#include "features/equip/UIRoleEquipPl.h"
#include "item/EquipmentList.h"
#include "item/GemItem.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIGem : public UIForm,
              public EquipmentList::Listener,
              public ItemPackage::Listener,
              public ItemOPNotifier::Listener,
              public MainRoleNotifier::Listener,
              public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEventOpenGemSlot = 203007;
  // How long a one-key combine waits for its answers before another click may send again.
  static constexpr float kCombineWaitSeconds = 5.0f;

  engine::Handle<UIList> uilstEquip;
  engine::Handle<UIGrid> uiEquipGrid;
  engine::Handle<widgets::ScrollView> szEquip, uiSVEquip;
  engine::Handle<UIItemButton> uiEquipItem;
  engine::Handle<UIList> uilstEquipedGem;
  engine::Handle<UISetChildListPosition> slSlots;
  engine::Handle<UIList> uilstGem;
  engine::Handle<UIGrid> uiGrid;
  engine::Handle<widgets::ScrollView> szPackage;
  int nMinItemBtn = 25;
  engine::Handle<engine::GameObject> plViewRules, goArrowTwinkle;
  int nSelectedEquipIndex = -1;
  engine::Handle<UIEquipGemSlot> uiSelectEGemSlot;
  bool bIsShowTwinkle = true;
  int nActiveCount = 0;

  bool _TwinkleActive() const;
  void _SetTwinkleActive(bool on);
  // One-key combine requests sent and not yet answered.
  int PendingCombines() const { return nPendingCombines; }

  // Bound operations.
  void OnClose();
  void OnViewEquipItem(UIItemButton* btn);
  void InvokeViewItem(UIItemButton* btn);
  void OnViewItem(UIItemButton* btn);
  void ShowOpenMessage(UIEquipGemSlot* slot);
  void OnConfirmOpenGemSlot(UIEquipGemSlot* slot);
  void OnClickGemLock(UIEquipGemSlot* slt);
  void OnClickEquipLock(UIRoleEquipSlot* slt);
  void OnBtnOneKeyCombine();
  void OnBtnLeftArrow();
  void OnBtnRightArrow();
  void OnShowRules();
  void OnCloseRules();

  void ShowRoleEquips();
  void ShowEquipInfo(int32_t field);
  void ShowEquipedGems();
  void ShowPackageGems();
  void ShowNotify();
  void RefreshPanel();
  UIEquipGemSlot* GetSlotByField(int32_t field) const;
  UIEquipGemSlot* GetIdleSlotBySubClass(const GemItem* gem) const;
  UIRoleEquipSlot* EquipEntry(int i) const;
  UIEquipGemSlot* SlotCell(int i) const;
  // The bag's gems as the list shows them, in its order.
  const std::vector<ItemPtr>& ShownGems() const { return lstShownGems; }

  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnItemCombine(const Msg::CombineItem::Res& res) override;
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) override;
  void OnLevelChange(int32_t old, int32_t cur) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGem>& b);
  // Sorts gems by kind, then highest level, then item index.
  static bool _CompareRank(const ItemPtr& a, const ItemPtr& b);

 protected:
  engine::Routine crHide() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  engine::Routine crShow();
  void _SetNewLstEquipIndex(int newIndex);
  void _SetSelectEGemSlot(UIEquipGemSlot* slot);
  void _CheckTwinkleActive();
  bool _EntryDotVisible(int i) const;
  void _ScrollToCurrent();
  void _PlaySound(std::string_view clip) const;
  void _RefreshAll();

  FormKit::ShownSubscriptions mShown;
  int nPendingCombines = 0;
  std::vector<ItemPtr> lstShownGems;
};
