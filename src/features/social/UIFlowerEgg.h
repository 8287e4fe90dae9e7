#pragma once
// The gift form (one class for the flower form and the egg form): the target's card, its
// flower count, the role's money, and three gift choices from the role-event table rows 1-3
// (flowers) or 4-6 (eggs), each locked by level and VIP, limited to one per target and day
// where the row's gift is, and priced in a bag item; one "Msg.SetEvent.Req" per send. Its log
// panel lists the gifts the target received. Opened by the hub from the bundle "UIFriend"
// (templates "UIFlower" and "UIEgg") with the parameters "RoleTip" and "Type". Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/RoleEvent.pb.h"
#include "Def/Event.pb.h"
#include "Def/RoleTip.pb.h"
#include "actor/RoleTipRequestMgr.h"
#include "data/EventLogMgr.h"
#include "data/EventMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIFlowerEgg;

class UIFlowerEggItem : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> btnSend;
  engine::Handle<widgets::Label> txtTips, txtCost;
  engine::Handle<UIFlowerEgg> mFlowerEgg;
  int32_t playerHaveNum = 0;
  // The row this choice showed last; kept until it is shown again.
  std::shared_ptr<const Config::RoleEvent::Item> evCost;
  std::string strFlowerSendTips, strEggSendTips, strSendDisableTips, strVipTips, strCostNotEnough;

  void ShowForm(int64_t id, int32_t counterType);
  // 1 sendable, 2 a limited gift already given today, 3 level or VIP too low.
  int _UIVisisble(int64_t id, int32_t operID, int32_t counterType) const;
  void _SendInfoVisible(int sendId, int64_t id);
  void _SendInfo(int32_t type1, int32_t type2, int32_t type3, int32_t evtType);
  void OnSend();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFlowerEggItem>& b);

 protected:
  void Awake() override;
};

class UIFlowerEggJournalItem : public UIListItem {
 public:
  engine::Handle<widgets::Label> txtTips, txtTime;
  void showItem(const Def::Event& evt);
  static void RegisterFields(engine::ComponentTypeBuilder<UIFlowerEggJournalItem>& b) {
    b.Field("txtTips", &UIFlowerEggJournalItem::txtTips).Field("txtTime", &UIFlowerEggJournalItem::txtTime);
  }
};

class UIFlowerEggJournal : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UIGrid> grJournal;
  engine::Handle<UIList> uilstJournal;
  engine::Handle<UIFlowerEgg> fmFE;
  engine::Handle<widgets::ScrollView> svFEJournal;
  engine::Handle<engine::GameObject> plFEJournal;
  engine::Handle<widgets::Animator> animJournal;

  void RefreshJournalList();
  void OnClose();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFlowerEggJournal>& b);

 private:
  engine::Routine crRefresh();
  engine::Routine crClose();
};

class UIFlowerEgg : public UIForm,
                    public EventMgr::Listener,
                    public EventLogMgr::Listener,
                    public RoleTipRequestMgr::Listener,
                    public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Label> txtPlayerName, txtCombat, txtLevel, txtFlowerNum, txtRewardNum, txtDiamond, txtGold,
      txtEnergy, txtFragrance;
  engine::Handle<engine::GameObject> txtNotGain;
  engine::Handle<widgets::Sprite> picHead;
  engine::Handle<UIFlowerEggItem> mItem1, mItem2, mItem3;
  engine::Handle<UIFlowerEggJournal> frmFlowerJournal;

  std::shared_ptr<const Def::RoleTip> mRoleTip;
  int32_t mType = 0;
  engine::Handle<UIFlowerEggItem> mCurItem;
  std::vector<Def::Event> listEventsLog;
  std::string strAwardTimesNE, strFlowerNotEnough, strSendSuccess, strNoneLogs;

  void ShowInfo(std::shared_ptr<const Def::RoleTip> roleTip, int32_t type);
  void GetEventLogs();
  void SetFlowerNum();
  void SendGetRoleTipMsg();
  void SendFlowerEggMsg(int32_t counterType, int32_t eventType, UIFlowerEggItem* obj);
  void SendMsg(int32_t counterType, int32_t eventType);
  void OnFlowerJournal();
  void OnShowTitle();
  void OnClose();
  // The position (1-3) of a choice of this form; 0 for any other.
  int ChoiceOf(const UIFlowerEggItem* item) const;
  int64_t TargetId() const { return mRoleTip ? mRoleTip->id() : 0; }

  void OnEventUpdate(const Def::Event& evt) override;
  void OnEventLogUpdate(const Def::Event&) override { GetEventLogs(); }
  void OnRecvRoleTip(const Def::RoleTip& roleTip) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFlowerEgg>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  void _OnValueUpdate();
  void _ItemUpdate();
  engine::Routine crShow();

  FormKit::ShownSubscriptions mShown;
};
