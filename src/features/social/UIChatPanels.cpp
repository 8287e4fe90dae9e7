/*
 * Fills the chat form's side panels from the data handed to them and turns widget messages into a
 * callback, a network request or a closed panel. Both list panels size their UIList with
 * Duplicate, fill the rows by index and only then reposition the layout. The conversation picker
 * is filled when its caller passes in the sessions, while the black list rereads FriendManager on
 * enabling and on friend notifications.
 */
#include "features/social/UIChatPanels.h"

#include "Msg/OperBuddy.pb.h"
#include "actor/tables/RoleInfoMgr.h"
#include "data/GameLang.h"
#include "net/NetworkManager.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"

namespace {
void ShowRole(const Def::RoleTip& rt, widgets::Label* name, widgets::Label* lvl, widgets::Sprite* face) {
  if (name) name->SetText(rt.name());
  if (lvl) lvl->SetText(std::to_string(rt.lvl()));
  if (face) face->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(rt.cls()));
}
}  // namespace

// Searches through ToggleOf, so a new tab has to be added both to that switch and to the list
// here. The null check comes first because a null tg would otherwise match the first tab whose
// handle yields null.
int32_t UIChatChannelSel::TabOf(const widgets::Toggle* tg) const {
  if (!tg) return 0;
  for (int32_t tab : {1, 2, 3, 4, 7, 9})
    if (ToggleOf(tab) == tg) return tab;
  return 0;
}

widgets::Toggle* UIChatChannelSel::ToggleOf(int32_t tab) const {
  switch (tab) {
    case 1: return tgWorld.Get();
    case 2: return tgPerson.Get();
    case 3: return tgGuild.Get();
    case 4: return tgSystem.Get();
    case 7: return tgInteractive.Get();
    case 9: return m_ChatRoom.Get();
    default: return nullptr;
  }
}

void UIChatChannelSel::Select(int32_t tab) {
  widgets::Toggle::SetSilently({tgWorld.Get(), tgPerson.Get(), tgGuild.Get(), tgSystem.Get(), tgInteractive.Get(),
                                m_ChatRoom.Get()},
                               ToggleOf(tab));
}

void UIChatTargetBtn::Show(const PrivateChatSession& ses) {
  mChatter = ses.mChatter;
  ShowRole(ses.mChatter, txtName.Get(), txtLvl.Get(), picClass.Get());
  FormKit::Show(picNew, ses.mChatList.bHasNew);
}

// Hands over the chatter stored by the last Show. A known message counts as handled even when no
// callback is set.
bool UIChatTargetBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnClick" || name == "OnSelect") {
    if (mCallback) mCallback(mChatter, "Select");
  } else if (name == "OnDelete") {
    if (mCallback) mCallback(mChatter, "Delete");
  } else {
    return false;
  }
  return true;
}

void UIChatTargetSelPl::ShowPrivateChatTarget(const std::vector<PrivateChatSession>& sessions) {
  FormKit::Show(goNoChatter, sessions.empty());
  UIList* list = uilstTarget.Get();
  if (!list) return;
  list->Duplicate(static_cast<int>(sessions.size()));
  for (size_t i = 0; i < sessions.size(); ++i)
    if (auto* row = dynamic_cast<UIChatTargetBtn*>(list->At(static_cast<int>(i)))) {
      // Copied on each fill, so a callback changed on the panel afterwards reaches the rows only
      // with the next fill.
      row->mCallback = mCallback;
      row->Show(sessions[i]);
    }
  if (UIWidgetRepositioner* g = grTarget.Get()) g->Reposition();
}

void UIChatBlackBtn::Show(const Def::RoleTip& rt) {
  mRole = rt;
  ShowRole(rt, txtName.Get(), txtLvl.Get(), picClass.Get());
}

// Only asks for the removal: the row stays until a friend notification makes the panel refresh.
void UIChatBlackBtn::OnDelete() {
  Msg::OperBuddy::Req req;
  req.set_oper(UIChatBlackListPl::kEVENT_BLACK_DEL);
  req.set_id(mRole.id());
  req.set_name(mRole.name());
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperBuddy.Req", req);
  HUDInfo::ShowErrorMsg(GameLang::GetText(345));
}

bool UIChatBlackBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnDelete") return false;
  OnDelete();
  return true;
}

// Nothing is received while the panel is disabled, so enabling has to rebuild the rows as well as
// join.
void UIChatBlackListPl::OnEnable() {
  mWhileEnabled.Join(&FriendManager::Cur, this);
  Refresh();
}

void UIChatBlackListPl::OnDisable() {
  mWhileEnabled.LeaveAll();
}

// Rebuilds from scratch and scrolls back to the start. Without a FriendManager the list is treated
// as empty, which leaves no rows and a count of 0.
void UIChatBlackListPl::Refresh() {
  if (widgets::ScrollView* sv = svBlack.Get()) sv->ResetPosition();
  FriendManager* fm = FriendManager::Cur();
  const std::vector<BuddyPtr> black = fm ? fm->GetFriendsByStatus(FriendManager::BUDDY_STATUS_BLOCKING)
                                         : std::vector<BuddyPtr>{};
  if (UIList* list = uilstBlack.Get()) {
    list->Duplicate(static_cast<int>(black.size()));
    for (size_t i = 0; i < black.size(); ++i)
      if (auto* row = dynamic_cast<UIChatBlackBtn*>(list->At(static_cast<int>(i)))) row->Show(black[i]->buddy());
  }
  if (UIWidgetRepositioner* g = grBlack.Get()) g->Reposition();
  if (widgets::Label* l = txtCount.Get())
    l->SetText(GameLang::GetText(344) + std::to_string(black.size()) + GameLang::GetText(344));
}

bool UIChatBlackListPl::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClose") return false;
  gameObject()->SetActive(false);
  return true;
}
