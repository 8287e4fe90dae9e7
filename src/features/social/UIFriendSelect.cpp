/*
 * Lists present roles the player could still befriend and turns button messages into friend
 * requests or a selection. Showing the form joins the friend manager's events; the list is rebuilt
 * then and again whenever a friend is added. Rows and form keep role ids instead of Player
 * pointers, so a click looks the role up afresh and copes with one that has left.
 */
#include "features/social/UIFriendSelect.h"

#include <algorithm>

#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "ui/UIFormManager.h"

namespace {
constexpr int32_t kSel_BUDDY_FRIEND = 1, kSel_BUDDY_PENDING = 2;

// Linear search by id; null when there is no player manager or the role is no longer present.
Player* SelFindRole(int64_t id) {
  PlayerManager* pm = PlayerManager::Cur();
  if (!pm) return nullptr;
  for (Player* p : pm->GetAllPlayerExceptMainRole())
    if (p && p->mRoleInfo.id() == id) return p;
  return nullptr;
}
}  // namespace

// The texts are a snapshot of the role at this moment: class 2 and level 30 give "face2" and
// "Lv30".
void UIFriendSelectItem::Show(const Player& p) {
  mPlayer = p.mRoleInfo.id();
  if (widgets::Sprite* s = picFace.Get()) s->SetSpriteName("face" + std::to_string(p.mRoleInfo.cls()));
  if (widgets::Label* l = txtLvl.Get()) l->SetText(TextFormat::Format("Lv{0}", p.mRoleInfo.lvl()));
  if (widgets::Label* l = txtName.Get()) l->SetText(p.mRoleInfo.name());
  if (widgets::Label* l = txtBE.Get()) l->SetText(std::to_string(p.mRoleInfo.combat()));
}

// The request needs the role's name, which is read from the live role, so nothing is sent once
// that role has left.
void UIFriendSelectItem::OnBtnAdd() {
  Player* p = SelFindRole(mPlayer);
  if (FriendManager* fm = FriendManager::Cur(); fm && p) fm->ReqAddNewFriend(mPlayer, p->mRoleInfo.name());
}

void UIFriendSelectItem::OnBtnSel() {
  if (UIFriendSelect* o = mOwner.Get()) o->OnSelectItem(this);
}

bool UIFriendSelectItem::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBtnAdd") OnBtnAdd();
  else if (name == "OnBtnSel") OnBtnSel();
  else return false;
  return true;
}

void UIFriendSelect::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  mShown.Join(&FriendManager::Cur, this);
  // A selection from an earlier showing must not carry over.
  mSelFriend = 0;
  _RefreshFriendList();
}

void UIFriendSelect::_OnHide() {
  mShown.LeaveAll();
  UIForm::_OnHide();
}

std::vector<Player*> UIFriendSelect::_FilterFriends() {
  std::vector<Player*> out;
  PlayerManager* pm = PlayerManager::Cur();
  FriendManager* fm = FriendManager::Cur();
  if (!pm) return out;
  for (Player* p : pm->GetAllPlayerExceptMainRole()) {
    if (!p) continue;
    // Without a friend manager there is no relation to test, so each non-null role passes.
    BuddyPtr rel = fm ? fm->GetFriend(p->mRoleInfo.id()) : nullptr;
    if (!rel || (rel->status() != kSel_BUDDY_FRIEND && rel->status() != kSel_BUDDY_PENDING)) out.push_back(p);
  }
  return out;
}

void UIFriendSelect::_RefreshFriendList() {
  const std::vector<Player*> roles = _FilterFriends();
  mLstPlayer.clear();
  // Ids are kept for the whole filtered list, before the row cap below: with 8 roles and nMax 5,
  // five rows are shown and eight ids are stored.
  for (Player* p : roles) mLstPlayer.push_back(p->mRoleInfo.id());
  if (engine::GameObject* none = txtNone.Get()) none->SetActive(roles.empty());
  UIList* list = uilstFr.Get();
  if (!list) return;
  const int n = std::min<int>(nMax, int(roles.size()));
  list->Duplicate(n);
  for (int i = 0; i < n; ++i)
    if (auto* row = dynamic_cast<UIFriendSelectItem*>(list->At(i))) {
      row->mOwner = this;
      row->Show(*roles[size_t(i)]);
    }
  LogMgr::Log(LogMgr::LOG_SYSTEM, "friend picker: " + std::to_string(roles.size()) + " role(s) to befriend");
}

void UIFriendSelect::OnBtnAddAll() {
  FriendManager* fm = FriendManager::Cur();
  if (!fm) return;
  for (int64_t id : mLstPlayer)
    if (Player* p = SelFindRole(id)) fm->ReqAddNewFriend(id, p->mRoleInfo.name());
}

void UIFriendSelect::OnSelectItem(UIFriendSelectItem* item) {
  if (!item || item->mPlayer == 0) return;
  mSelFriend = item->mPlayer;
  // The callback runs before the form closes and gets null if the role has left since the list was
  // built.
  if (mSelectCallBack) mSelectCallBack(SelFindRole(mSelFriend));
  OnClose();
}

void UIFriendSelect::OnClose() {
  mShown.LeaveAll();
  // The lobby's hub hides the form when there is one; otherwise the form hides itself.
  if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
  else DoHideUI(false);
}

bool UIFriendSelect::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBtnAddAll") OnBtnAddAll();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
