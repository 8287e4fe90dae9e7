/*
 * Keeps one list of the main role's relations in step with the server's answers. The request
 * methods send packets and leave the list alone; it changes when an answer arrives, through
 * UpdateFriends for a list or AddUpdateFriend for one record, which hands deletions to DelFriend.
 * Listeners are told after the list has changed, so they read the new state. A role can have a
 * friendship record and a block record at once, so replacing and removing must first choose the
 * kind.
 */
#include "features/social/FriendManager.h"

#include <algorithm>

#include "Msg/OperBuddy.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/GameTime.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "net/NetworkManager.h"
#include "platform/lua/LuaState.h"
#include "ui/HUDInfo.h"

namespace {
int64_t MainRoleId() {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->i64ID() : 0;
}
}  // namespace

FriendManager::FriendManager() { sCur = this; }

FriendManager::~FriendManager() {
  // A model built later has already taken sCur over, and destroying this one must not clear that
  // pointer.
  if (sCur == this) sCur = nullptr;
  lua::LuaState::ForgetEverywhere(this);  // scripts hold the model by pointer
}

void FriendManager::Clear() {
  recordStamp = 0;
  lstFriends.clear();
}

// role_a is the side that asked or blocked. Without a main role its id reads as 0, so a record
// with a real role_a counts as another role's.
bool FriendManager::_IsMine(const Def::Buddy& fr) { return fr.role_a() == MainRoleId(); }

// For main role 7 the records (7, 9) and (9, 7) both give 9.
int64_t FriendManager::GetFriendId(const Def::Buddy& fr) { return _IsMine(fr) ? fr.role_b() : fr.role_a(); }

// Returns the first match in list order, whichever kind it is, so a role with both kinds of record
// yields the one stored earlier. Code that needs a certain kind uses _GetRelation or
// GetBlackFriend.
BuddyPtr FriendManager::GetFriend(int64_t id) const {
  for (const BuddyPtr& fr : lstFriends) {
    if (fr->status() == BUDDY_STATUS_BLOCKING ? fr->role_b() == id : (fr->role_a() == id || fr->role_b() == id))
      return fr;
  }
  return nullptr;
}

BuddyPtr FriendManager::_GetRelation(int64_t id) const {
  for (const BuddyPtr& fr : lstFriends)
    if (fr->status() != BUDDY_STATUS_BLOCKING && (fr->role_a() == id || fr->role_b() == id)) return fr;
  return nullptr;
}

BuddyPtr FriendManager::GetBlackFriend(int64_t id) const {
  for (const BuddyPtr& fr : lstFriends)
    if (fr->status() == BUDDY_STATUS_BLOCKING && fr->role_b() == id) return fr;
  return nullptr;
}

std::vector<BuddyPtr> FriendManager::GetFriendsByStatus(int32_t stt) const {
  std::vector<BuddyPtr> out;
  for (const BuddyPtr& fr : lstFriends) {
    if (fr->status() != stt) continue;
    if (stt == BUDDY_STATUS_ADDING && _IsMine(*fr)) continue;
    out.push_back(fr);
  }
  return out;
}

int FriendManager::CompareCombat(const Def::Buddy* a, const Def::Buddy* b) {
  if (!a || !b || a == b) return 0;
  return b->buddy().combat() < a->buddy().combat() ? -1 : 1;
}

void FriendManager::_SendOper(int32_t oper, int64_t id, const std::string& name) {
  Msg::OperBuddy::Req req;
  req.set_oper(oper);
  req.set_id(id);
  req.set_name(name);
  // Without a network manager the request is dropped silently.
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperBuddy.Req", req);
}

// A role without a record, or whose first record is a block, passes both status tests and the add
// request is sent.
void FriendManager::ReqAddNewFriend(int64_t id, const std::string& strFriendName) {
  if (BuddyPtr rec = GetFriend(id)) {
    if (rec->status() == BUDDY_STATUS_NORMAL) {
      HUDInfo::ShowErrorMsg(GameLang::GetText(371));
      return;
    }
    if (rec->status() == BUDDY_STATUS_ADDING) {
      if (_IsMine(*rec)) HUDInfo::ShowErrorMsg(GameLang::GetText(372));
      else ReqAgreeAddFriend(id);
      return;
    }
  }
  _SendOper(EVENT_BUDDY_ADD, id, strFriendName);
}

void FriendManager::ReqDelFriend(int64_t id) {
  if (GetFriend(id)) _SendOper(EVENT_BUDDY_DEL, id, std::string());
}

// Turning a request down is the same delete operation as ending a friendship, but it is sent
// without looking for a stored record first.
void FriendManager::ReqRefuseAddFriend(int64_t id) { _SendOper(EVENT_BUDDY_DEL, id, std::string()); }

void FriendManager::ReqAgreeAddFriend(int64_t id) { _SendOper(EVENT_BUDDY_ACCEPT, id, std::string()); }

void FriendManager::UpdateFriends(const Msg::GetBuddies::Res& res) {
  if (res.all()) lstFriends.clear();
  recordStamp = GameTime::CurServerTime();
  // Matches by relation id and not by role, so a friendship and a block of the same role stay
  // apart. The replacement is a new object at the end of the list; a caller that holds the old
  // pointer keeps the old values.
  auto merge = [this](const Def::Buddy& in) {
    if (_IsOthersBlock(in)) return;
    auto old = std::find_if(lstFriends.begin(), lstFriends.end(), [&](const BuddyPtr& fr) { return fr->id() == in.id(); });
    if (old != lstFriends.end()) lstFriends.erase(old);
    lstFriends.push_back(std::make_shared<Def::Buddy>(in));
  };
  for (const Def::Buddy& b : res.buddy()) merge(b);
  for (const Def::Buddy& b : res.black()) merge(b);
  // One refresh covers the whole answer, both lists included; the per-record callbacks are not
  // used here.
  lstListener.Notify([](Listener& l) { l.OnFriendsRefresh(); });
}

void FriendManager::AddUpdateFriend(const Def::Buddy* in, int32_t oper) {
  if (!in) return;
  if (oper == EVENT_BUDDY_ADD && _IsMine(*in))
    HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(373), in->buddy().name()));
  const int64_t other = GetFriendId(*in);
  // Deletions go first, since DelFriend applies the block test itself and looks up the stored
  // record on its own.
  if (in->deleted()) {
    DelFriend(*in);
    return;
  }
  if (_IsOthersBlock(*in)) return;
  // The incoming status picks the kind to replace. A request that has become a friendship is found
  // by its role and replaced, while a block leaves that role's friendship record in place.
  const BuddyPtr old = in->status() == BUDDY_STATUS_BLOCKING ? GetBlackFriend(other) : _GetRelation(other);
  auto fr = std::make_shared<Def::Buddy>(*in);
  if (old) {
    // `old` is a copy of the shared pointer, so the value being compared stays valid while the
    // vector shifts its elements.
    std::erase(lstFriends, old);
    lstFriends.push_back(fr);
    MainRole* me = PlayerManager::CurMainRole();
    if (!me || fr->buddy().name() != me->mRoleInfo.name())
      HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(374), fr->buddy().name()));
    // The local `fr` keeps the record alive through the round even if a listener empties the list.
    lstListener.Notify([&](Listener& l) { l.OnFriendUpdate(*fr); });
    return;
  }
  lstFriends.push_back(fr);
  lstListener.Notify([&](Listener& l) { l.OnFriendAdd(*fr); });
}

void FriendManager::DelFriend(const Def::Buddy& in) {
  // Another role lifting its block on the main role says nothing of the main role's own.
  if (_IsOthersBlock(in)) return;
  const int64_t other = GetFriendId(in);
  const BuddyPtr stored = in.status() == BUDDY_STATUS_BLOCKING ? GetBlackFriend(other) : _GetRelation(other);
  if (!stored) return;
  std::erase(lstFriends, stored);
  // The record is out of the list by now, but `stored` still owns it, so listeners can read who
  // was removed.
  lstListener.Notify([&](Listener& l) { l.OnFriendDel(*stored); });
}
