/*
 * Data goes down from a panel to its rows through Show, and clicks come back up as named widget
 * messages handled in ReceiveMessage. The picker's rows report through a callback copied from
 * their panel, whereas a black-list row sends its own request and relies on the panel's friend
 * listener for the new list. Widgets are reached through handles registered by name in
 * RegisterFields; a handle can yield null, so the methods check before they dereference.
 */
#pragma once
// The chat form's companions: the tab bar with its unread dots (UIChatChannelSel), the
// picker of private conversations and its rows (UIChatTargetSelPl, UIChatTargetBtn), the
// black-list panel and its rows (UIChatBlackListPl, UIChatBlackBtn; the panel follows the
// friends model while enabled) and the empty list placeholder (UIChatList). Owned by the
// form's object; main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Def/RoleTip.pb.h"
#include "features/social/ChatMsgList.h"
#include "features/social/FriendManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

// Tabs are known by the ids 1, 2, 3, 4, 7 and 9, in the order of the toggle fields. The ids in
// between have no toggle.
class UIChatChannelSel : public engine::Component {
 public:
  engine::Handle<widgets::Toggle> tgWorld, tgPerson, tgGuild, tgSystem, tgInteractive, m_ChatRoom;
  // The class's own methods work only with the toggles, so showing and hiding these is left to the
  // code that holds the selector.
  engine::Handle<engine::GameObject> picWorldNew, picPersonNew, picGuildNew, picSystem, picInteractive,
      m_PicChatRoomNew;

  // The tab a toggle stands for; 0 for any other.
  int32_t TabOf(const widgets::Toggle* tg) const;
  // Null for an id without a toggle, such as 5, and also when the tab's handle yields nothing, so
  // the result needs a check.
  widgets::Toggle* ToggleOf(int32_t tab) const;
  // Switches the tab's toggle on without running the change events.
  void Select(int32_t tab);

  static void RegisterFields(engine::ComponentTypeBuilder<UIChatChannelSel>& b) {
    b.Field("tgWorld", &UIChatChannelSel::tgWorld)
        .Field("tgPerson", &UIChatChannelSel::tgPerson)
        .Field("tgGuild", &UIChatChannelSel::tgGuild)
        .Field("tgSystem", &UIChatChannelSel::tgSystem)
        .Field("tgInteractive", &UIChatChannelSel::tgInteractive)
        .Field("m_ChatRoom", &UIChatChannelSel::m_ChatRoom)
        .Field("picWorldNew", &UIChatChannelSel::picWorldNew)
        .Field("picPersonNew", &UIChatChannelSel::picPersonNew)
        .Field("picGuildNew", &UIChatChannelSel::picGuildNew)
        .Field("picSystem", &UIChatChannelSel::picSystem)
        .Field("picInteractive", &UIChatChannelSel::picInteractive)
        .Field("m_PicChatRoomNew", &UIChatChannelSel::m_PicChatRoomNew);
  }
};

using CBSelChatTarget = std::function<void(const Def::RoleTip&, const std::string&)>;

class UIChatTargetBtn : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Label> txtName, txtLvl;
  engine::Handle<widgets::Sprite> picClass;
  engine::Handle<engine::GameObject> picNew;
  // A copy taken by Show, so a later click still has its role when the session list it came from
  // is gone.
  Def::RoleTip mChatter;
  // Called with the row's chatter and either "Select" or "Delete". It may be empty, and clicks
  // then have no effect.
  CBSelChatTarget mCallback;

  void Show(const PrivateChatSession& ses);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIChatTargetBtn>& b) {
    b.Field("txtName", &UIChatTargetBtn::txtName)
        .Field("txtLvl", &UIChatTargetBtn::txtLvl)
        .Field("picClass", &UIChatTargetBtn::picClass)
        .Field("picNew", &UIChatTargetBtn::picNew);
  }
};

class UIChatTargetSelPl : public engine::Component {
 public:
  engine::Handle<UIList> uilstTarget;
  engine::Handle<UIWidgetRepositioner> grTarget;
  engine::Handle<engine::GameObject> goNoChatter;
  // Set this before ShowPrivateChatTarget, which copies it into the rows while filling them.
  CBSelChatTarget mCallback;

  // Replaces the whole list. An empty vector shows goNoChatter and asks for zero rows.
  void ShowPrivateChatTarget(const std::vector<PrivateChatSession>& sessions);
  static void RegisterFields(engine::ComponentTypeBuilder<UIChatTargetSelPl>& b) {
    b.Field("uilstTarget", &UIChatTargetSelPl::uilstTarget)
        .Field("grTarget", &UIChatTargetSelPl::grTarget)
        .Field("goNoChatter", &UIChatTargetSelPl::goNoChatter);
  }
};

class UIChatBlackBtn : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Label> txtName, txtLvl;
  engine::Handle<widgets::Sprite> picClass;
  // Supplies the id and name of the delete request, so Show has to run before OnDelete; until then
  // it is a default message that names nobody.
  Def::RoleTip mRole;

  void Show(const Def::RoleTip& rt);
  // Takes the role off the black list ("Msg.OperBuddy.Req", oper 100412), text 345.
  void OnDelete();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIChatBlackBtn>& b) {
    b.Field("txtName", &UIChatBlackBtn::txtName).Field("txtLvl", &UIChatBlackBtn::txtLvl).Field("picClass", &UIChatBlackBtn::picClass);
  }
};

// Keeps no copy of the blocked buddies: each refresh asks the friends model again, so the rows
// cannot drift from it.
class UIChatBlackListPl : public engine::Component, public FriendManager::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEVENT_BLACK_DEL = 100412;

  engine::Handle<UIList> uilstBlack;
  engine::Handle<UIWidgetRepositioner> grBlack;
  engine::Handle<widgets::ScrollView> svBlack;
  engine::Handle<widgets::Label> txtCount;

  void Refresh();
  // A change to a single buddy rebuilds the whole list, because an update may move that buddy into
  // or out of the blocking status and so add or remove a row.
  void OnFriendAdd(const Def::Buddy&) override { Refresh(); }
  void OnFriendUpdate(const Def::Buddy&) override { Refresh(); }
  void OnFriendDel(const Def::Buddy&) override { Refresh(); }
  void OnFriendsRefresh() override {}
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIChatBlackListPl>& b) {
    b.Field("uilstBlack", &UIChatBlackListPl::uilstBlack)
        .Field("grBlack", &UIChatBlackListPl::grBlack)
        .Field("svBlack", &UIChatBlackListPl::svBlack)
        .Field("txtCount", &UIChatBlackListPl::txtCount);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Joined in OnEnable and left in OnDisable; the two have to stay paired.
  FormKit::ShownSubscriptions mWhileEnabled;
};

// The list placeholder of the form's template; it shows nothing.
class UIChatList : public engine::Component {
 public:
  void ShowChat(const ChatMsgList&) {}
  static void RegisterFields(engine::ComponentTypeBuilder<UIChatList>&) {}
};
