/*
 * Fills and drives the friends form, its rows and its search panel. The selected tab decides which
 * status _RefreshFriendList asks FriendManager for, and each record becomes one row that keeps a
 * pointer to it. Clicks arrive by name in ReceiveMessage and turn into FriendManager requests,
 * network packets or calls on the lobby hub. Nothing is changed locally after a request: the list
 * is rebuilt when FriendManager calls the listener methods joined in _OnShow. A timer in Update
 * asks for fresh data while the form runs.
 */
#include "features/social/UIFriend.h"

#include <algorithm>

#include "Msg/GetBuddies.pb.h"
#include "Msg/OperBuddy.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/social/FlowerUtils.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UIPlayerInfo.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Animator.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"

namespace {
// A message may carry the toggle as a component or as the game object that holds it, so both are
// tried. The result is null for a null pointer, another component type or another kind of
// argument, and callers must check it.
widgets::Toggle* ToggleOf(const widgets::MessageArg& arg) {
  if (const auto* c = std::get_if<engine::Component*>(&arg); c && *c) return dynamic_cast<widgets::Toggle*>(*c);
  if (const auto* go = std::get_if<engine::GameObject*>(&arg); go && *go) return (*go)->GetComponent<widgets::Toggle>();
  return nullptr;
}
}  // namespace

// ---- one row ----

void UIFriendListItem::RegisterFields(engine::ComponentTypeBuilder<UIFriendListItem>& b) {
  using T = UIFriendListItem;
  // The strings are the names under which the widgets are bound, so renaming a member here means
  // keeping its string.
  b.Field("picFace", &T::picFace)
      .Field("picRoleIcon", &T::picRoleIcon)
      .Field("txtLvl", &T::txtLvl)
      .Field("txtName", &T::txtName)
      .Field("txtBE", &T::txtBE)
      .Field("txtOutTime", &T::txtOutTime)
      .Field("txtFightNum", &T::txtFightNum)
      .Field("nmVIP", &T::nmVIP)
      .Field("btnAgree", &T::btnAgree)
      .Field("btnRefuse", &T::btnRefuse)
      .Field("btnGiveE", &T::btnGiveE)
      .Field("btnGetE", &T::btnGetE)
      .Field("btnDelete", &T::btnDelete)
      .Field("btnFriend", &T::btnFriend)
      .Field("picFight", &T::picFight)
      .Field("picNewFriend", &T::picNewFriend);
}

// SetInfo builds the time text from these two strings, so they have to be loaded before the first
// row is filled.
void UIFriendListItem::Awake() {
  strOnline = GameLang::GetText(384);
  strOffline = GameLang::GetText(385);
}

// A logout time of 0 means the friend is online now. Other values are turned into a time text and
// put into the offline pattern.
std::string UIFriendListItem::GetRoleTimeString(int32_t outtime) const {
  if (outtime == 0) return strOnline;
  return TextFormat::FormatData(strOffline, FlowerUtils::GetEventTimeOfString(outtime));
}

// Stores the record first, because the row's buttons act on mFriend and _RefreshOP reads its
// status. A null record clears mFriend, which turns the row's actions into no-ops.
void UIFriendListItem::SetInfo(const BuddyPtr& fr) {
  mFriend = fr;
  if (!fr) return;
  const Def::RoleTip& card = fr->buddy();
  if (widgets::Sprite* s = picFace.Get()) s->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(card.cls()));
  FormKit::SetText(txtLvl, std::to_string(card.lvl()));
  FormKit::SetText(txtName, card.name());
  FormKit::SetText(txtBE, std::to_string(card.combat()));
  FormKit::SetText(txtFightNum, std::to_string(card.combat()));
  if (widgets::Label* vip = nmVIP.Get()) {
    // VIP 0 hides the label instead of showing a zero; VIP 3 shows "3".
    FormKit::Show(vip->gameObject(), card.vip() != 0);
    if (card.vip() != 0) vip->SetText(std::to_string(card.vip()));
  }
  // The icon's sprite is named by the bare class number, so class 2 uses sprite "2", while the
  // face above goes through RoleInfoMgr.
  if (widgets::Sprite* s = picRoleIcon.Get()) s->SetSpriteName(std::to_string(card.cls()));
  if (widgets::Label* l = txtOutTime.Get()) {
    l->SetText(GetRoleTimeString(fr->logout_time()));
    l->SetColor(fr->logout_time() == 0 ? UIUtils::COLOR_CAN_DO : engine::Color{1, 1, 1, 1});
  }
  // The mark stays for 86400 seconds after the record's stamp: 3600 seconds later it shows, 90000
  // seconds later it is hidden. Widening to 64 bits keeps the subtraction from overflowing.
  FormKit::Show(picNewFriend, int64_t{GameTime::CurServerTime()} - fr->stamp() < 86400);
  if (engine::GameObject* b = btnFriend.Get())
    if (auto* s = b->GetComponent<widgets::Sprite>()) s->SetSpriteName("bg11");
  _RefreshOP();
}

// Starts by hiding the five action buttons, so accept and refuse do not stay visible when a row
// that showed a request is filled with a friend. A request then gets those two buttons in place of
// the fight mark and the online text; a friend gets the reverse.
void UIFriendListItem::_RefreshOP() {
  for (auto* b : {btnAgree.Get(), btnRefuse.Get(), btnGiveE.Get(), btnGetE.Get(), btnDelete.Get()})
    FormKit::Show(b, false);
  if (!mFriend) return;
  engine::GameObject* online = txtOutTime ? txtOutTime->gameObject() : nullptr;
  if (mFriend->status() == FriendManager::BUDDY_STATUS_ADDING) {
    FormKit::Show(btnAgree, true);
    FormKit::Show(btnRefuse, true);
    FormKit::Show(picFight, false);
    FormKit::Show(online, false);
  } else if (mFriend->status() == FriendManager::BUDDY_STATUS_NORMAL) {
    FormKit::Show(picFight, true);
    FormKit::Show(online, true);
  }
}

void UIFriendListItem::OnAgree() {
  FriendManager* fm = FriendManager::Cur();
  if (fm && mFriend) fm->ReqAgreeAddFriend(FriendManager::GetFriendId(*mFriend));
}

void UIFriendListItem::OnRefuse() {
  FriendManager* fm = FriendManager::Cur();
  if (fm && mFriend) fm->ReqRefuseAddFriend(FriendManager::GetFriendId(*mFriend));
}

void UIFriendListItem::OnDetailInfo() {
  UILobby* hub = Lobby::UI();
  // Without a hub or a record there is nothing to show; a returned form that is not a UIPlayerInfo
  // is ignored as well.
  if (!hub || !mFriend) return;
  if (auto* card = dynamic_cast<UIPlayerInfo*>(hub->InvokePlayerInfo())) card->ShowRoleBrief(mFriend->buddy());
}

void UIFriendListItem::OnSendMsg() {
  // The pointer passed on points into the record that mFriend holds, not into a copy.
  if (UILobby* hub = Lobby::UI(); hub && mFriend) hub->InvokeUIChatPrivate(&mFriend->buddy());
}

bool UIFriendListItem::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnAgree")
    OnAgree();
  else if (name == "OnRefuse")
    OnRefuse();
  else if (name == "OnDetailInfo")
    OnDetailInfo();
  else if (name == "OnSendMsg")
    OnSendMsg();
  else if (name == "OnGiveE")
    OnGiveE();
  else if (name == "OnGetE")
    OnGetE();
  else
    return false;
  return true;
}

// ---- the search panel ----

void UIFriendAdd::OnSearchAndFindFriend() {
  // Sends the typed name as a find request and closes the panel at once, without waiting for the
  // answer.
  widgets::InputField* in = m_PlayerName.Get();
  if (!in) return;
  Msg::OperBuddy::Req req;
  req.set_name(in->value());
  req.set_oper(EVENT_BUDDY_FIND);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperBuddy.Req", req);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "friends form: searching for \"" + in->value() + "\"");
  OnClose();
}

void UIFriendAdd::OnClose() { gameObject()->SetActive(false); }

bool UIFriendAdd::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnSearchAndFindFriend")
    OnSearchAndFindFriend();
  else if (name == "OnClose")
    OnClose();
  else
    return false;
  return true;
}

// ---- the form ----

void UIFriend::RegisterFields(engine::ComponentTypeBuilder<UIFriend>& b) {
  using T = UIFriend;
  // lstTag is inherited, so it is registered through UIForm and not through T.
  b.Field("lstTag", &UIForm::lstTag)
      .Field("grFr", &T::grFr)
      .Field("uilstFr", &T::uilstFr)
      .Field("tggTabs", &T::tggTabs)
      .Field("tgFriends", &T::tgFriends)
      .Field("tgReq", &T::tgReq)
      .Field("frmAddFriend", &T::frmAddFriend)
      .Field("svMyFriend", &T::svMyFriend)
      .Field("picNotifyApplyingFriend", &T::picNotifyApplyingFriend)
      .Field("txtNoneFriend", &T::txtNoneFriend)
      .Field("txtNoneFriendText", &T::txtNoneFriendText)
      .Field("btnOneKeyAgree", &T::btnOneKeyAgree)
      .Field("txtFriendsNum", &T::txtFriendsNum)
      .Field("txtFragrance", &T::txtFragrance)
      .Field("nRefreshTime", &T::nRefreshTime);
}

bool UIFriend::IsReqTab() const {
  const UIToggleGroup* tabs = tggTabs.Get();
  const widgets::Toggle* cur = tabs ? tabs->GetSelection() : nullptr;
  // The null check on cur matters: with no selection and no tgReq bound, two null pointers would
  // compare equal and the form would act as if the request tab were open.
  return cur && cur == tgReq.Get();
}

void UIFriend::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // These texts come before the first _RefreshFriendList, which writes them into the labels.
  strNoFriends = GameLang::GetText(376);
  strNoFriendReq = GameLang::GetText(377);
  sFriendsNum = GameLang::GetText(378);
  AddTag("FullScreen");
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) a->Play("FadeIn");
  // Joined before the first fill, so a change in the friend list after this point reaches the
  // form.
  mShown.Join(&FriendManager::Cur, this);
  if (UIToggleGroup* tabs = tggTabs.Get()) {
    // The form opens on the friends tab. The selection has to be set before IsReqTab and the list
    // refresh below, since both read it.
    if (widgets::Toggle* t = tgFriends.Get()) tabs->SetSelection(t, false);
    FormKit::Show(btnOneKeyAgree, IsReqTab());
  }
  if (UIFriendAdd* add = frmAddFriend.Get()) FormKit::Show(add->gameObject(), false);
  fRefresh = 0;
  _RefreshFriendList(true);
  _RefreshNotifyFriend();
  _RefreshBuddyList();
  // The panel is rebuilt half a second later by crShow, while the rest of this method goes on at
  // once.
  StartCoroutine(crShow());
  const ItemPackage* bag = ItemPackage::Cur();
  FormKit::SetText(txtFragrance, std::to_string(bag ? bag->GetAromaNum() : 0));
}

engine::Routine UIFriend::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(true);
}

void UIFriend::_OnHide() {
  // Leaves the subscriptions before the base class hides the form, so list changes no longer
  // rebuild rows nobody sees.
  mShown.LeaveAll();
  UIForm::_OnHide();
}

engine::Routine UIFriend::crHide() {
  // The form is deactivated after the fade has had its time; doing it earlier would cut the
  // animation off. Without an animator there is no wait and the form goes away directly.
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UIFriend::Update() {
  fRefresh += engine().time().deltaTime;
  // The timer restarts even if _RefreshBuddyList decides not to send, so the next try comes a full
  // interval later.
  if (fRefresh >= float(nRefreshTime)) {
    _RefreshBuddyList();
    fRefresh = 0;
  }
}

// Rebuilds the visible tab from FriendManager: picks the status, shows the empty notice or the
// count, sorts, sizes the list and fills the rows. With a list, grid, scroll view or manager
// absent it stops before touching rows.
void UIFriend::_RefreshFriendList(bool bScoll) {
  const bool req = IsReqTab();
  const int32_t status = req ? FriendManager::BUDDY_STATUS_ADDING : FriendManager::BUDDY_STATUS_NORMAL;
  FormKit::SetText(txtNoneFriendText, req ? strNoFriendReq : strNoFriends);
  UIList* list = uilstFr.Get();
  UIGrid* grid = grFr.Get();
  widgets::ScrollView* sv = svMyFriend.Get();
  FriendManager* fm = FriendManager::Cur();
  if (!list || !grid || !sv || !fm) return;
  std::vector<BuddyPtr> friends = fm->GetFriendsByStatus(status);
  FormKit::Show(txtNoneFriend, friends.empty());
  if (!req && txtFriendsNum) {
    const MainRole* me = PlayerManager::CurMainRole();
    // Without a main role the limit falls back to 30, so 12 friends are shown against 30. The
    // count is written on the friends tab alone, as the request tab holds no friends to count.
    const int32_t limit = me ? me->GetCounterConfNumWVIP(CONST_MAX_BUDDY, 30) : 30;
    FormKit::SetText(txtFriendsNum, TextFormat::FormatData(sFriendsNum, int32_t(friends.size()), limit));
  }
  // Sorts the local vector, leaving the manager's order alone. The stable sort keeps records with
  // equal combat in the order they came, so they do not swap places between refreshes.
  std::stable_sort(friends.begin(), friends.end(), [](const BuddyPtr& a, const BuddyPtr& b) {
    return FriendManager::CompareCombat(a.get(), b.get()) < 0;
  });
  // The list must have its rows before they are laid out and filled: At(i) below relies on the
  // count set here.
  list->Duplicate(int(friends.size()));
  grid->Reposition();
  if (bScoll) sv->ResetPosition();
  for (size_t i = 0; i < friends.size(); ++i)
    if (auto* row = dynamic_cast<UIFriendListItem*>(list->At(int(i)))) row->SetInfo(friends[i]);
}

void UIFriend::_RefreshNotifyFriend() {
  FriendManager* fm = FriendManager::Cur();
  // Does not depend on the open tab, so waiting requests are signalled while the friends are shown
  // too.
  FormKit::Show(picNotifyApplyingFriend, fm && !fm->GetFriendsByStatus(FriendManager::BUDDY_STATUS_ADDING).empty());
}

void UIFriend::_RefreshBuddyList() {
  FriendManager* fm = FriendManager::Cur();
  NetworkManager* net = NetworkManager::Cur();
  if (!fm || !net) return;
  // Skips the request while the manager's record is younger than nRefreshTime. With 10 seconds and
  // a record stamped 1000, a call at 1007 returns and one at 1010 sends.
  if (int64_t{GameTime::CurServerTime()} - fm->recordStamp < nRefreshTime) return;
  Msg::GetBuddies::Req req;
  req.set_all(false);
  net->SendPack("Msg.GetBuddies.Req", req);
}

void UIFriend::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

void UIFriend::OnFriendsList(bool check) {
  // A toggle that was switched off sends nothing to rebuild; the one switched on does.
  if (check) _RefreshFriendList(true);
}

void UIFriend::OnSelTab(widgets::Toggle*) {
  // The argument is ignored; the tab group's current selection decides both the button and the
  // list.
  FormKit::Show(btnOneKeyAgree, IsReqTab());
  _RefreshFriendList(true);
}

void UIFriend::OnAddFriend() {
  if (UIFriendAdd* add = frmAddFriend.Get()) FormKit::Show(add->gameObject(), true);
}

void UIFriend::OnRecommFrined() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIFriendSel();
}

void UIFriend::OnOneKeyAgree() {
  if (!IsReqTab()) return;
  FriendManager* fm = FriendManager::Cur();
  if (!fm) return;
  // Works on its own vector, so a change in the manager's list during the loop cannot disturb the
  // iteration. Three waiting requests lead to three separate accept calls.
  const std::vector<BuddyPtr> asked = fm->GetFriendsByStatus(FriendManager::BUDDY_STATUS_ADDING);
  if (asked.empty()) {
    HUDInfo::ShowErrorMsg(strNoFriendReq);
    return;
  }
  for (const BuddyPtr& r : asked) fm->ReqAgreeAddFriend(FriendManager::GetFriendId(*r));
}

void UIFriend::OnOpenShop() {
  if (UILobby* hub = Lobby::UI()) hub->CallLuaMember("InvokeUIShop", {lua::LuaValue(5)});
}

std::vector<UIFriendListItem*> UIFriend::ShownItems() const {
  std::vector<UIFriendListItem*> out;
  if (UIList* list = uilstFr.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* r = dynamic_cast<UIFriendListItem*>(list->At(i))) out.push_back(r);
  return out;
}

bool UIFriend::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnSelTab")
    OnSelTab(ToggleOf(arg));
  else if (name == "OnFriendsList") {
    widgets::Toggle* t = ToggleOf(arg);
    // A message without a toggle counts as switched off and leaves the list as it is.
    OnFriendsList(t && t->value());
  } else if (name == "OnClose")
    OnClose();
  else if (name == "OnBack")
    OnBack();
  else if (name == "OnAddFriend")
    OnAddFriend();
  else if (name == "OnRecommFrined")
    OnRecommFrined();
  else if (name == "OnOneKeyAgree")
    OnOneKeyAgree();
  else if (name == "OnOpenShop")
    OnOpenShop();
  else
    return false;
  return true;
}
