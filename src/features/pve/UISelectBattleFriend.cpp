/*
 * Fills and drives a single shared popup that lists ranked friends. OnFriendDetail finds or loads
 * the popup, shows it modally and hands the ranks to showDetail, which sizes the list and gives
 * each row its own entry. A tap travels from the row as a message to the form, which sends a role
 * request; the answer comes back through OnRecvRole, which closes the popup and opens the role
 * view. The popup listens for role answers between _OnShow and _OnHide, and mInstance is the
 * static state that ties the calls together.
 */
#include "features/pve/UISelectBattleFriend.h"

#include "actor/tables/RoleInfoMgr.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/UIFormManager.h"
#include "ui/UIFormRes.h"

// ---------------------------------------------------------------- a friend row

void UISelectBattleFriendItem::RegisterFields(engine::ComponentTypeBuilder<UISelectBattleFriendItem>& b) {
  b.Field("head", &UISelectBattleFriendItem::head)
      .Field("back", &UISelectBattleFriendItem::back)
      .Field("name", &UISelectBattleFriendItem::name)
      .Field("level", &UISelectBattleFriendItem::level)
      .Field("goEvent", &UISelectBattleFriendItem::goEvent)
      .Field("sEventClickRole", &UISelectBattleFriendItem::sEventClickRole);
}

void UISelectBattleFriendItem::ShowItem(const Def::Rank& entry) {
  // The entry belongs to the caller's vector, while OnClickRole reads it at some later tap, so the
  // row needs its own copy.
  _mRank = entry;
  if (widgets::Label* l = name.Get()) l->SetText(entry.role().name());
  if (widgets::Label* l = level.Get()) l->SetText(std::to_string(entry.role().lvl()));
  if (widgets::Sprite* s = head.Get()) s->SetSpriteName("Head/" + RoleInfoMgr::Instance().GetRoleFacePic(entry.role().cls()));
}

void UISelectBattleFriendItem::OnClick() {
  // The row is sent as engine::Component*, the type the form's ReceiveMessage asks for before
  // casting it back to a row. The message name comes from the sEventClickRole field, so it must
  // read "OnClickRole" for the form to react.
  if (engine::GameObject* go = goEvent.Get()) widgets::SendMessage(go, sEventClickRole, static_cast<engine::Component*>(this));
}

bool UISelectBattleFriendItem::ReceiveMessage(std::string_view n, const widgets::MessageArg& /*arg*/) {
  if (n != widgets::kOnClick) return false;
  OnClick();
  return true;
}

// ---------------------------------------------------------------- the popup

void UISelectBattleFriend::RegisterFields(engine::ComponentTypeBuilder<UISelectBattleFriend>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("uilstBuddy", &UISelectBattleFriend::uilstBuddy)
      .Field("svMyBuddy", &UISelectBattleFriend::svMyBuddy)
      .Field("grBuddy", &UISelectBattleFriend::grBuddy)
      .Field("title", &UISelectBattleFriend::title);
}

void UISelectBattleFriend::OnFriendDetail(const std::vector<Def::Rank>* ranks) {
  // The loaded popup is reused by later calls. OnDestroy empties the handle, so a call after that
  // loads a new one; without the anchor or the template nothing is shown.
  if (!mInstance) {
    engine::Engine* e = engine::Engine::Current();
    engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
    if (!anchor) return;
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIBattleTowerFriendDetail", anchor->transform());
    mInstance = go ? go->GetComponent<UISelectBattleFriend>() : nullptr;
  }
  UISelectBattleFriend* pop = mInstance.Get();
  if (!pop) return;
  if (UIFormManager* fm = UIFormManager::Cur()) fm->ShowUIFormModal(pop);
  pop->showDetail(ranks);
}

void UISelectBattleFriend::showDetail(const std::vector<Def::Rank>* ranks) {
  if (!ranks) return;
  if (widgets::ScrollView* sv = svMyBuddy.Get()) sv->ResetPosition();
  if (UIList* list = uilstBuddy.Get()) {
    // The list is sized first so that row i exists for entry i: three ranks fill rows 0 to 2. An
    // empty vector sizes it to zero.
    list->Duplicate(int(ranks->size()));
    for (size_t i = 0; i < ranks->size(); ++i)
      if (auto* row = dynamic_cast<UISelectBattleFriendItem*>(list->At(int(i)))) row->ShowItem((*ranks)[i]);
  }
  // The title comes from the first entry's cur_val alone, so the caller passes entries that share
  // that value. With no entries the title keeps its former text.
  if (!ranks->empty())
    if (widgets::Label* l = title.Get()) l->SetText(TextFormat::FormatData("{0}", ranks->front().cur_val()));
  if (UIGrid* g = grBuddy.Get()) g->Reposition();
  std::string line;
  // The separator is put in front of each name but the first, so two friends read "A, B".
  for (const Def::Rank& r : *ranks) line += (line.empty() ? "" : ", ") + r.role().name();
  LogMgr::Log(LogMgr::LOG_UI, "tower floor " + (title ? title->text() : std::string()) + " friends: " + line);
}

void UISelectBattleFriend::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // Joined for the time the form is shown; _OnHide and OnDestroy both leave, so a popup destroyed
  // while visible is not left behind as a listener.
  mShown.JoinInstance<RoleRequestMgr>(this);
}

void UISelectBattleFriend::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
}

void UISelectBattleFriend::OnDestroy() {
  // Compared first, so that destroying another instance does not make the static handle forget the
  // live popup.
  if (mInstance.Get() == this) mInstance = nullptr;
  mShown.LeaveAll();
  UIForm::OnDestroy();
}

void UISelectBattleFriend::OnHide() {
  // Acts on the shared instance rather than on this, and does nothing when either the popup or the
  // form manager is gone.
  UISelectBattleFriend* pop = mInstance.Get();
  UIFormManager* fm = UIFormManager::Cur();
  if (pop && fm) fm->HideUIForm(pop);
}

void UISelectBattleFriend::OnClickRole(UISelectBattleFriendItem* row) {
  // The row is null when the message carried something else, and its rank is empty until ShowItem
  // has run.
  if (!row || !row->mRank()) return;
  LogMgr::Log(LogMgr::LOG_UI, "tower floor friends: ask for " + row->mRank()->role().name());
  RoleRequestMgr::SendReqRole(row->mRank()->role().id());
}

void UISelectBattleFriend::OnRecvRole(const Def::Role& role) {
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  // The popup is closed before the role view opens, so the modal form does not stay over it.
  hub->HideForm(this);
  hub->InvokeUIRoleInfo_RoleData(role);
}

void UISelectBattleFriend::OnRecvRoles(const Msg::GetRoles::Res& /*roles*/) {}

std::vector<UISelectBattleFriendItem*> UISelectBattleFriend::ShownRows() const {
  std::vector<UISelectBattleFriendItem*> out;
  // Walks the active rows only and skips list items of another type, so the result may be shorter
  // than ActiveCount.
  if (UIList* list = uilstBuddy.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* r = dynamic_cast<UISelectBattleFriendItem*>(list->At(i))) out.push_back(r);
  return out;
}

bool UISelectBattleFriend::ReceiveMessage(std::string_view n, const widgets::MessageArg& arg) {
  if (n == "OnHide") {
    OnHide();
  } else if (n == "OnClickRole") {
    OnClickRole(dynamic_cast<UISelectBattleFriendItem*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  } else {
    return false;
  }
  return true;
}
