#pragma once
// The full-screen jewelry form: the six worn pieces in the slot panel with the experience of
// the bases behind them, the bag by tabs (wearable pieces, parts, base stones), the grail widget
// and button, and the feeds into the bases: a chosen stone into one base, and the one-key sell
// and strengthen of the ticked ranks (their ticks kept in the preference store). It refreshes
// from the bag, the equipment and the operation replies. Widgets are held by handle. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "features/equip/UIGrail.h"
#include "features/equip/UIJewelryItemButton.h"
#include "features/equip/UIRoleEquipPl.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/EquipmentList.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/JewelryItem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

class UIEquipJewelry : public UIForm,
                       public EquipmentList::Listener,
                       public ItemPackage::Listener,
                       public ItemOPNotifier::Listener,
                       public widgets::MessageReceiver {
 public:
  enum eOneKeySatus : int { NONE = 0, SELL = 1, STRENGTH = 2 };
  using JewelryPtr = std::shared_ptr<JewelryItem>;

  static constexpr int32_t nTen = 10, DIFF_SUBCLASS = 50, TEN_THOUSAND = 10000;
  static constexpr int32_t kEventItemSell = 200106, kEventItemArm = 200301, kEventJewelryRefine = 200220;
  static constexpr int32_t kEventBaseUpgrade = 200225, kEventBaseBatchUpgrade = 200226;
  static constexpr int32_t kSubclassPart = 210, kSubclassStone = 271;
  static constexpr int32_t kCounterGrailLevel = 506031, kCounterCostRatio = 509001;

  int32_t nMaxShowJewPackage = 100;
  int32_t nMinItemBtn = 20;
  engine::Handle<UIJewelryItemButton> mChoseStone;
  std::vector<int32_t> lstStrengthSubclass;
  std::vector<int32_t> lstRanks;
  eOneKeySatus eOKSatus = NONE;
  std::string sOneKeySell = "JewelryOneKeySell", sOneKeyStren = "JewelryOneKeyStren";
  std::string sSell, sStrength, sCost, sOnKeyBtn, sNoJewelry, sNoStone, sToOpen, sCantStrengthen, sStrengthenLimit,
      sStrengthening, sOpenGrail, sMaxLevel;

  engine::Handle<UIRoleEquipPl> mUIRoleEquip;
  engine::Handle<UIList> uilstJew;
  engine::Handle<UIGrid> grJew;
  engine::Handle<widgets::ScrollView> szAll;
  engine::Handle<UIList> uiStuff;
  engine::Handle<UIGrid> grStuff;
  engine::Handle<widgets::ScrollView> szStuff;
  engine::Handle<UIGrail> uiGrail;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<UIToggleGroup> tggAllType;
  engine::Handle<widgets::Toggle> tgJewerly, tgJewStuff, tgStrengthenStone;
  engine::Handle<engine::GameObject> plOneKeySell;
  engine::Handle<UIList> uilstRanks;
  engine::Handle<UIGrid> grRanks;
  engine::Handle<UIToggleGroup> tggJewelry;
  engine::Handle<widgets::Label> txtOneKeyTitle, txtOneKey, txtOneKeyTip, txtCost;
  engine::Handle<widgets::Sprite> picCost;
  engine::Handle<UIList> uilstEffFly;
  engine::Handle<widgets::Button> btnClose;
  engine::Handle<engine::GameObject> trOneKeySell, trOneKeyStrength;
  engine::Handle<engine::GameObject> objJewelry, objJewPart, objStrengthStone, objGrail, objOneKeyStrength;
  engine::Handle<UIEffectObjSpawn> effStr;
  engine::Handle<engine::GameObject> plViewRules;
  engine::Handle<widgets::Button> btnGrail;
  engine::Handle<widgets::Label> txtGrailOpenLvl;

  // The stored ticks of a one-key action: "," and the rank for each, ascending. Reading skips
  // empty pieces, pieces that are not whole numbers and repeats.
  static std::vector<int32_t> ParseStoredRanks(std::string_view stored);
  static std::string FormatStoredRanks(std::vector<int32_t> ranks);
  // Whether a base can take experience now: a next level exists and the role's level is above
  // the base's, or equal with experience still short of the next level.
  static bool CanTakeExp(const Item* base, int32_t roleLevel);

  void OnClose();
  void ShowPackageJewelry();
  void OnSelectTab(widgets::Toggle* tg);
  void InvokeViewItem(UIJewelryItemButton* btn);
  void OnViewItem(UIItemButton* btn);
  void InvokeStrengthenJew(UIItemButton* btn);
  void OnClickLock();
  void OnBtnViewRules();
  void OnBtnHideRules();
  void OnOpenGrail();

  // One-key actions.
  void OnOneKeyToSell();
  void OnOneKeyToStrength();
  void OnSureToSell();
  void OnCancelToSell();
  void OnSelTab();
  void OnSelRankTab(widgets::Toggle*) {}
  void OneKeyList();
  void _RefreshLstRanks();
  void _RegisterPlayerPrefs();
  int32_t _GetStrengthCostNum();
  void _SellJewelry();
  void _StrengthenJewelry();
  void _OneKeyStrengthenStone();

  std::vector<ItemPtr> _GetCanStrengthenHoles() const;
  static bool _CompareRank(const JewelryItem& a, const JewelryItem& b);
  static bool _CompareTypeAndRank(const JewelryItem& a, const JewelryItem& b);
  static bool _CompareStone(const JewelryItem& a, const JewelryItem& b);
  static bool _CompareHole(const Item& a, const Item& b);
  // The bag's wearable list as the wearable tab shows it.
  static std::vector<JewelryPtr> SortedJewelryList();
  void _SetJewStoneActive(bool active);
  void _CheckNotif();
  void _ShowPackageContent(UIList* uilst, UIGrid* grItem, widgets::ScrollView* svItem,
                           const std::vector<JewelryPtr>& lstJewsItem);
  bool _IsGralMaxLevel() const;
  int32_t _GetCountByOneKeyStrength(const std::vector<JewelryPtr>& list) const;
  void _RefreshGrailButton();
  void _RefreshItemExp();
  engine::Routine crPlayEffet();
  engine::Routine crPlayExpProgBarAnim();
  static void _PlayEffect(UIEffectObjSpawn* obj);
  void _ShowJewBaseUpgradeSucc(const Msg::OperItems::Res& oper);
  static const Def::Item* FindOperItemSrc(const Msg::OperItems::Res& oper);

  void OnEquipUpdate(const ItemPtr&, const ItemPtr&) override {}
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& itnew, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnItemCombine(const Msg::CombineItem::Res&) override {}
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipJewelry>& b);

 protected:
  engine::Routine crHide() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  // The pieces one-key strengthen feeds, grouped by base subclass in the order the groups
  // open, at most nTen each; the estimate and the feed both use it.
  struct StrengthGroup {
    int32_t baseSubclass = 0;
    std::vector<JewelryPtr> pieces;
  };
  std::vector<StrengthGroup> _StrengthGroups() const;
  engine::Routine crShow();
  static void _SendOper(int32_t oper, int64_t id, const std::vector<const Def::Item*>& items);

  FormKit::ShownSubscriptions mShown;
};
