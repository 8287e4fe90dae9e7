#pragma once
// The role's own gift history from its event logs: the flower journal (four tabs: 1- and
// 9-flower gifts received, 99-flower gifts received, eggs received, flowers sent; a received
// gift can be answered from its row unless that answer was given today) and the diary (what
// others did to the role: flowers, eggs, accepted friend requests, arena challenges, in one
// list). Both show the role's flower count and the rewarded gifts left today. The journal is
// opened by the hub from the bundle "UIFriend" (template "UIMyFlower"); main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Event.pb.h"
#include "Def/RoleTip.pb.h"
#include "data/EventLogMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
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

// What both forms share: the two log lists, the counts, the rank, friends and rules buttons.
class UIMyFEBase : public UIForm, public EventLogMgr::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t EVENT_BUDDY_ACCEPT = 100403, EVENT_OPER_ARENA = 100703;
  static constexpr int32_t COUNTER_ITEM_FLOWER = 10000002;

  engine::Handle<UIGrid> grJournal;
  engine::Handle<UIList> uilstJournal;
  engine::Handle<engine::GameObject> txtNoData, Playdesc;
  engine::Handle<widgets::Label> txtMyFlowerNum, txtRewardNum;
  engine::Handle<widgets::ScrollView> svMyJournal;
  std::vector<Def::Event> listLogFromU, listLogForU;

  void GetEventLogs();
  virtual void _RefreshJournalList() = 0;
  void OnSelTab(widgets::Toggle*) { _RefreshJournalList(); }
  void OnFlowerRank();
  void OnFriendRank();
  void OnPlayDesc();
  void OnHidePlayDesc();
  void OnClose();
  void OnBack() { OnClose(); }
  void OnEventLogUpdate(const Def::Event&) override { GetEventLogs(); }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  template <class T>
  static void RegisterBase(engine::ComponentTypeBuilder<T>& b) {
    b.Field("lstTag", &UIForm::lstTag)
        .Field("grJournal", &T::grJournal)
        .Field("uilstJournal", &T::uilstJournal)
        .Field("txtNoData", &T::txtNoData)
        .Field("Playdesc", &T::Playdesc)
        .Field("txtMyFlowerNum", &T::txtMyFlowerNum)
        .Field("txtRewardNum", &T::txtRewardNum)
        .Field("svMyJournal", &T::svMyJournal);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  // The kinds this form keeps beside the gifts.
  virtual bool _Takes(int32_t kind) const;
  virtual std::string _RewardText() const = 0;
  // Sorts newest first, sizes the list, fills each row with `fill`.
  template <class Row, class Fill>
  void _Show(std::vector<Def::Event> logs, Fill fill);

  // Left by this base's hide.
  FormKit::ShownSubscriptions mShown;
};

class UIMyFEJournal;

class UIMyFEJournalItem : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<UIMyFEJournal> myFE;
  engine::Handle<widgets::Label> txtLvl, txtName, txtOutTime, txtSendType, txtSendInfo, txtFlowerNum, txtAlreadySend;
  engine::Handle<widgets::Sprite> picFace;
  engine::Handle<engine::GameObject> btnRebate, btnRetaliate, txtChange;
  Def::Event mEvent;
  std::string strSendToU, strThrowToU, strSendFromU, strRetaliate, strRebate;

  void ShowItem(const Def::Event& evt);
  void _InitPlayerInfo(const Def::RoleTip* roletip);
  void _ShowSendTime(const Def::Event& evt);
  void _ShowButton(const Def::Event& evt, engine::GameObject* firstBtn, engine::GameObject* secBtn);
  void OnPlayerInfo();
  void OnRebate();
  void OnRetaliate();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIMyFEJournalItem>& b);

 protected:
  void Awake() override;
};

class UIMyFEJournal : public UIMyFEBase {
 public:
  engine::Handle<UIToggleGroup> tggTabs;
  engine::Handle<widgets::Toggle> tgOneNine, tgNN, tgEgg, tgSent;

  void _RefreshJournalList() override;
  // The rows to show for the current tab, before sorting.
  std::vector<Def::Event> TabLogs() const;
  widgets::Toggle* CurTab() const;
  void OnShowTitle();
  std::vector<UIMyFEJournalItem*> ShownItems() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIMyFEJournal>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  std::string _RewardText() const override;
};

class UIMyFEDiary;

class UIMyFEDiaryItem : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<UIMyFEDiary> myFE;
  engine::Handle<widgets::Label> txtLvl, txtName, txtOutTime, txtSendType, txtSendInfo;
  engine::Handle<widgets::Sprite> picFace;
  Def::Event mEvent;
  std::string strSendToU, strThrowToU, strSendFromU, strRetaliate, strRebate, strBuddyed, strChangele;

  void ShowItem(const Def::Event& evt);
  void OnPlayerInfo();
  void OnRebate();
  void OnRetaliate();
  void OnClickView();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIMyFEDiaryItem>& b);

 protected:
  void Awake() override;
};

class UIMyFEDiary : public UIMyFEBase {
 public:
  void _RefreshJournalList() override;
  // The received logs in the diary's groups, before sorting.
  std::vector<Def::Event> DiaryLogs() const;
  std::vector<UIMyFEDiaryItem*> ShownItems() const;
  static void RegisterFields(engine::ComponentTypeBuilder<UIMyFEDiary>& b) { RegisterBase(b); }

 protected:
  bool _Takes(int32_t kind) const override;
  std::string _RewardText() const override;
};
