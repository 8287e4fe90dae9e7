#pragma once
// The abyss form: the abyss chapters (one button per chapter serial), each in three
// difficulties plus its secret cave; the reward multiple, the ticket and item costs, the entry
// by server event (group code and multiple), the secret cave's plain scene change, and the
// ticket and entry purchases. Template "UIAbyssPVE", opened by the hub. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "actor/MainRoleNotifier.h"
#include "battle/AbyssMgr.h"
#include "features/social/UIFriendInvite.h"
#include "features/stages/UIPveNPCAndRewards.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextureWidget.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIMessageBox.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

// A chapter button: filled by the form, no behaviour of its own.
class UISelectBattleAbyssBtn : public UIListItem {
 public:
  engine::Handle<widgets::TextureWidget> picIcon;
  engine::Handle<widgets::Label> txtName, txtLvlReq;
  engine::Handle<engine::GameObject> picLock, picNotif;
  engine::Handle<widgets::Toggle> tg;
  std::optional<AbyssMgr::AbyssGroup> abgroup;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleAbyssBtn>& b) {
    b.Field("picIcon", &UISelectBattleAbyssBtn::picIcon)
        .Field("txtName", &UISelectBattleAbyssBtn::txtName)
        .Field("txtLvlReq", &UISelectBattleAbyssBtn::txtLvlReq)
        .Field("picLock", &UISelectBattleAbyssBtn::picLock)
        .Field("picNotif", &UISelectBattleAbyssBtn::picNotif)
        .Field("tg", &UISelectBattleAbyssBtn::tg);
  }
};

// A difficulty toggle's lock.
class UISelectBattleAbyssDifBtn : public engine::Component {
 public:
  engine::Handle<widgets::Toggle> tg;
  engine::Handle<engine::GameObject> picLock;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleAbyssDifBtn>& b) {
    b.Field("tg", &UISelectBattleAbyssDifBtn::tg).Field("picLock", &UISelectBattleAbyssDifBtn::picLock);
  }
};

class UISelectBattleAbyss : public UIForm,
                            public ItemPackage::Listener,
                            public MainRoleNotifier::Listener,
                            public ItemOPNotifier::Listener,
                            public widgets::MessageReceiver {
 public:
  static constexpr int32_t SCENE_PVE_HELL = 12, SCENE_PVE_SECRETCAVE = 18;
  static constexpr int32_t EVENT_SCENE_HELL_ENTER = 300501, EVENT_SCENE_RESET = 301000, EVENT_MALL_BUY = 103102;
  static constexpr int32_t COUNTER_SCENE_MULTIPLE = 2700, COUNTER_MONTHLY_OFFER_REST = 2301;
  static constexpr int32_t ENTRY_BUY_SCENE = 120103, HELL_MALL = 111, FUNC_FRIEND = 4;

  // 0 easy, 1 normal, 2 hard, 3 secret cave; kept for the process.
  static inline int32_t nDifficulty = 0;
  // The chapter last entered, selected again by the next showing.
  static inline int32_t nLastChapterSerial = 0;
  static UISelectBattleAbyss* Instance() { return sInstance.Get(); }
  // The position of an item's entry on a page of the main shop; none without one (the shop
  // sits beside this area).
  static inline std::function<std::optional<int32_t>(int32_t mall, int32_t idx)> fnMainShopEntryPos;

  engine::Handle<UIList> uilstPVEBtn;
  engine::Handle<UIGrid> grPVEBtn;
  engine::Handle<UIToggleGroup> tggPVEBtn;
  engine::Handle<engine::GameObject> goTicketEx;
  engine::Handle<widgets::Label> txtTicketExRemain;
  engine::Handle<UIItemButton> btnAbyssTicket;
  engine::Handle<widgets::Label> txtTimeRemain;
  engine::Handle<widgets::Button> btnEnterHard;
  engine::Handle<UIPveNPCAndRewards> mNPCRew;
  engine::Handle<engine::GameObject> plRules;
  engine::Handle<UIToggleGroup> tggDifficulty;
  engine::Handle<widgets::Toggle> tgDiffEasy, tgDiffNormal, tgDiffHard, tgSecretCave;
  engine::Handle<widgets::Label> txtDropRateForDiff;
  engine::Handle<engine::GameObject> plAbyssOP, plSecretCaveOP, goNotifSecretCave;
  engine::Handle<widgets::Button> btnDupAdd, btnDupMinus;
  engine::Handle<engine::GameObject> plCombatReq;
  engine::Handle<widgets::Label> txtCombatReq, txtCombatCur;
  engine::Handle<engine::GameObject> goToggleRewDup, goAdviceVIP;
  engine::Handle<widgets::Label> txtRewDuplicate;
  engine::Handle<UIItemButton> btnCost1, btnCost2;
  engine::Handle<widgets::Button> btnCaveStartFree, btnCaveStartBuy;
  engine::Handle<UIItemButton> btnSecretCaveCost;
  engine::Handle<widgets::Label> txtSecretCaveFreeRemain;
  std::optional<AbyssMgr::AbyssGroup> mCurGroup;
  int32_t nRewardDuplicate = 1;
  int32_t nMaxAvaliableChapterSerial = 0;
  engine::Handle<UIFriendInvite> friendGO;
  // The item of a shop purchase whose answer the entry waits for; 0 when none is pending.
  int32_t nPendingBuyIdx = 0;

  static int32_t _SceneFromAbyssGroup(const AbyssMgr::AbyssGroup* group, int32_t d);
  int32_t _CurAbyssSceneIdx() const;
  const Config::SceneBase::Item* _CurSceneRow() const;

  void OnSelChap(widgets::Toggle* tg);
  void OnSelDifficulty(widgets::Toggle* tg);
  void OnStartHard();
  void OnStartSecret();
  void OnBtnBuyTicket();
  void OnRewDupAdd();
  void OnRewDupDel();
  void OnClickExchangeBtn();
  void OnShowRules();
  void OnHideRules();
  void OnOpenCharge();
  void OnClose();
  void EnterPVEofHardMode();
  void EnterPVE(int32_t code);
  void OnConfirmBuyTicket();
  void ConfirmBuy(UIMessageBox::Message& m);
  int32_t _MaxRewDuplicate() const;

  void _ShowChapterList();
  void _ShowChapterInfo();
  void _ShowSceneInfo(const Config::SceneBase::Item* row);
  void _ShowStatus();
  void _ShowCost();
  void _ShowDropRateForDiff();
  void _RefreshRewDupOPBtns();

  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  // A refused purchase ends the wait: a later gain of the item enters nothing.
  void OnGetItemsRefused(const Msg::GetItems::Res& res) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleAbyss>& b);

 protected:
  void _OnAwake() override { sInstance = this; }
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;

 private:
  engine::Routine crRebuild();
  void _AfterPurchase(const ItemPtr& it, int32_t oper);
  static inline engine::Handle<UISelectBattleAbyss> sInstance;

  FormKit::ShownSubscriptions mShown;
};
