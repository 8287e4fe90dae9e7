#pragma once
// The full-screen equipment strengthen form: the main role in its mini scene, the five body
// pieces in the slot panel and, for the chosen piece, its level, attributes now and next, the
// rank bonus and what the next step costs; it strengthens once, as often as the bag pays,
// advances at a promotion point or buys the missing materials after a confirmation, each one
// item upgrade request, and refreshes from the bag, the equipment and the operation replies.
// The chosen piece is a fresh copy of its record; widgets are held by handle. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/ItemUpgrade.pb.h"
#include "features/equip/UIRoleEquipPl.h"
#include "fx/ui/UI3DMiniScene.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "fx/ui/UIPlayer3D.h"
#include "item/EquipItem.h"
#include "item/EquipItemProMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIList.h"
#include "ui/UILuaNode.h"
#include "ui/UIMessageBox.h"
#include "ui/UISwitchWidgets.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

class UIEquipStrengthen : public UIForm,
                          public ItemPackage::Listener,
                          public ItemOPNotifier::Listener,
                          public EquipmentList::Listener,
                          public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEventItemUpgrade = 200201;
  static constexpr int32_t kGold = 501001, kPremium = 501002;
  static constexpr int32_t kFuncUpRank = 29, kFuncUpStar = 30;
  // How long the echo wait lasts before it gives up with a notice.
  static constexpr float kEchoWaitSeconds = 5.0f;
  // The notice of an echo wait that gave up.
  static constexpr int32_t kTextEchoTimeout = 8618;

  engine::Handle<UIRoleEquipPl> mUIRoleEquip;
  engine::Handle<UIToggleGroup> tggTab;
  engine::Handle<widgets::Toggle> tgStr, tgUprank, tgUpStar;
  engine::Handle<engine::GameObject> goLockUprank, goLockUpStar, goStrength;
  engine::Handle<UILuaNode> nodeUprankOP, nodeUprankDetail, nodeUpStarOP;
  engine::Handle<UIItemButton> btnItem;
  engine::Handle<UIList> uilstAttr, uilstAttrUpRank, uilstCost, uilstAdvance;
  engine::Handle<UIGrid> grAttr, grAttrUpRank, grCost, grAdvance;
  engine::Handle<UIItemButton> btnAdvance2;
  engine::Handle<engine::GameObject> trStrengthCost, trAdvanceCost;
  engine::Handle<widgets::Button> btnEnhance, btnEnhance10;
  engine::Handle<widgets::Label> txtEnhance10, txtAdvance;
  engine::Handle<widgets::Label> txtLv, txtType, txtName, masterLevel;
  engine::Handle<widgets::Label> txtTips1, txtTips2, txtTips3;
  engine::Handle<UIChildrenSwitcher> csUpgFull;
  engine::Handle<engine::GameObject> goNotifStr, goNotifUpQuality, goNotifUpStar;
  engine::Handle<UIMessageBox> mbox;
  engine::Handle<UIEffectObjSpawn> effStrengthen;
  // The area over the model whose drags turn it.
  engine::Handle<engine::GameObject> goRoleDrag;

  int32_t nTotalPrice = 0;
  engine::Handle<UI3DMiniScene> mMiniScene;
  engine::Handle<UIPlayer3D> p3dPlayerModel;
  float fLastRoleRotate = 90;
  std::string sStrength, sAdvance, sStrengthTip, strAdvanceTip, sAdvanceTip, sMaxLevelTip;

  const std::shared_ptr<EquipItem>& mCurItem() const { return mItem; }

  // Handlers bound to widgets.
  void OnClose();
  void OnEquipStrengthen();
  void OnOneKeyAndAdvance();
  void OnConfirmEquipStrength();
  void OnQuitEquipStrength();
  void OnBuyYB();
  void OnSelectTab(widgets::Toggle* tg);
  void OnUprankDetail();
  void OnBtnCombine();
  void OnBtnLockedEquipUpRank();
  void OnBtnLockedEquipUpStar();
  void OnRoleDrag(engine::Vector2 offset);
  void ShowViewItem(UIItemButton* btn);
  void OnViewGunes(UIItemButton* btn);

  void ShowItemDetail(const std::shared_ptr<EquipItem>& it);
  void ShowNullItem();
  void ShowNotify();
  void ShowNotifyOnTabs();
  void UpRankLevelInfo();
  void EquipStrength(const std::string& msg);
  void NotifyStrengthenSucc();
  engine::Routine crWaitForItemStrServerSync();

  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;
  void OnItemCombine(const Msg::CombineItem::Res&) override {}
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnGainItemList(const std::vector<ItemIdxNumPair>&, int32_t) override {}
  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipStrengthen>& b);

 protected:
  engine::Routine crHide() override;
  void _OnAwake() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  using UpgradeRow = std::shared_ptr<const Config::ItemUpgrade::Item>;
  engine::Routine crShow();
  void _OperItems(int32_t times);
  void _EquipUpRank();
  void _EquipStrengthCostInfo(const std::vector<int32_t>& lstCostId, const UpgradeRow& it_up);
  void _ShowCostItems(const EquipItem& it, const Config::ItemUpgrade::Item* upg_conf, UIGrid* gr, UIList* uilst,
                      bool promote);
  void _ShowReqMtrl(UIItemButton* btn, int32_t idx, int32_t num, bool promote);
  void _ShowMaxLevelItem(const std::vector<EquipItemAttrValue>& attrs);
  bool _CheckNotifyPromote(const EquipItem* piece) const;
  void _RefreshItemUpRankOP();
  void _RefreshItemUpStarOP();
  void _RefreshRoleItem();
  void _ShowLuaPage(UILuaNode* node, bool on, bool feed);
  void _ShowBox(const std::string& text);

  std::shared_ptr<EquipItem> mItem;
  FormKit::ShownSubscriptions mShown;
};
