#pragma once
// The friends form: the role's friends or the requests it received, sorted by combat, with
// accept and refuse per row or all at once, the search-by-name panel, the recommendation
// picker, the friend's card and private chat, and the role's fragrance. While shown it asks
// the server for the list at most every nRefreshTime seconds. Opened by the hub from the
// bundle "UIFriend" (template "UIFriends"); rows are UIFriendListItem. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Buddy.pb.h"
#include "features/social/FriendManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/InputField.h"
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

class UIFriendListItem : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Sprite> picFace, picRoleIcon;
  engine::Handle<widgets::Label> txtLvl, txtName, txtBE, txtOutTime, txtFightNum, nmVIP;
  engine::Handle<engine::GameObject> btnAgree, btnRefuse, btnGiveE, btnGetE, btnDelete, btnFriend, picFight,
      picNewFriend;
  BuddyPtr mFriend;
  std::string strOnline, strOffline;

  void SetInfo(const BuddyPtr& fr);
  std::string GetRoleTimeString(int32_t outtime) const;
  void _RefreshOP();
  void OnAgree();
  void OnRefuse();
  void OnDetailInfo();
  void OnSendMsg();
  void OnGiveE() {}
  void OnGetE() {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFriendListItem>& b);

 protected:
  void Awake() override;
};

// The search panel inside the friends form: one find request by the typed name.
class UIFriendAdd : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t EVENT_BUDDY_FIND = 100404;
  engine::Handle<widgets::InputField> m_PlayerName;

  void OnSearchAndFindFriend();
  void OnClose();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFriendAdd>& b) {
    b.Field("m_PlayerName", &UIFriendAdd::m_PlayerName);
  }
};

class UIFriend : public UIForm, public FriendManager::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t CONST_MAX_BUDDY = 501310;

  engine::Handle<UIGrid> grFr;
  engine::Handle<UIList> uilstFr;
  engine::Handle<UIToggleGroup> tggTabs;
  engine::Handle<widgets::Toggle> tgFriends, tgReq;
  engine::Handle<UIFriendAdd> frmAddFriend;
  engine::Handle<widgets::ScrollView> svMyFriend;
  engine::Handle<engine::GameObject> picNotifyApplyingFriend, txtNoneFriend, btnOneKeyAgree;
  engine::Handle<widgets::Label> txtFriendsNum, txtFragrance, txtNoneFriendText;
  std::string strNoFriends, strNoFriendReq, sFriendsNum;
  int nRefreshTime = 10;
  float fRefresh = 0;

  void _RefreshFriendList(bool bScoll);
  void _RefreshNotifyFriend();
  void _RefreshBuddyList();
  void OnClose();
  void OnBack() { OnClose(); }
  void OnFriendsList(bool check);
  void OnSelTab(widgets::Toggle* tg);
  void OnAddFriend();
  void OnRecommFrined();
  void OnOneKeyAgree();
  void OnOpenShop();
  void OnFriendItemSelected(UIFriendListItem*) {}
  bool IsReqTab() const;
  // The rows shown, in list order.
  std::vector<UIFriendListItem*> ShownItems() const;

  void OnFriendAdd(const Def::Buddy&) override { _OnModel(false); }
  void OnFriendUpdate(const Def::Buddy&) override { _OnModel(true); }
  void OnFriendDel(const Def::Buddy&) override { _OnModel(false); }
  void OnFriendsRefresh() override { _OnModel(false); }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFriend>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;
  void Update() override;

 private:
  void _OnModel(bool bScoll) {
    _RefreshFriendList(bScoll);
    _RefreshNotifyFriend();
  }
  engine::Routine crShow();

  FormKit::ShownSubscriptions mShown;
};
