#pragma once
// The logged-in role's buddy relations as the server reports them: friends, requests both ways
// and its own black list in one list; it answers who is what, sends the friend operations and
// tells its listeners of each change. Owned by the client (Cur() while it lives); main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Def/Buddy.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "core/ListenerList.h"

// Records are shared: a caller may keep one past the next answer, which then replaces it.
using BuddyPtr = std::shared_ptr<Def::Buddy>;

class FriendManager {
 public:
  static constexpr int32_t BUDDY_STATUS_NORMAL = 1, BUDDY_STATUS_ADDING = 2, BUDDY_STATUS_BLOCKING = 4;
  static constexpr int32_t EVENT_BUDDY_ADD = 100401, EVENT_BUDDY_DEL = 100402, EVENT_BUDDY_ACCEPT = 100403;

  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnFriendAdd(const Def::Buddy& fr) = 0;
    virtual void OnFriendUpdate(const Def::Buddy& fr) = 0;
    virtual void OnFriendDel(const Def::Buddy& fr) = 0;
    virtual void OnFriendsRefresh() = 0;
  };

  FriendManager();
  ~FriendManager();
  FriendManager(const FriendManager&) = delete;
  FriendManager& operator=(const FriendManager&) = delete;

  // The client's friends model, or null without a client.
  static FriendManager* Cur() { return sCur; }

  void AddListener(Listener* lsn) { lstListener.Add(lsn); }
  void RemoveListener(Listener* lsn) { lstListener.Remove(lsn); }
  // Empties the list and the refresh stamp; listeners stay.
  void Clear();

  const std::vector<BuddyPtr>& GetFriend() const { return lstFriends; }
  // The other role of a relation, seen from the main role.
  static int64_t GetFriendId(const Def::Buddy& fr);
  // The relation (friend or request) about role `id`; a block record matches by its blocked role.
  BuddyPtr GetFriend(int64_t id) const;
  // The main role's own block record for role `id`.
  BuddyPtr GetBlackFriend(int64_t id) const;
  bool IsInBlackList(int64_t id) const { return GetBlackFriend(id) != nullptr; }
  // Records of one status in list order; for 2 only the requests the main role received.
  std::vector<BuddyPtr> GetFriendsByStatus(int32_t stt) const;
  // Sort order, higher combat first; equal combat gives 1 both ways.
  static int CompareCombat(const Def::Buddy* a, const Def::Buddy* b);

  // Refuses a friend or an already asked role (texts 371, 372), accepts a role that asked.
  void ReqAddNewFriend(int64_t id, const std::string& strFriendName);
  void ReqDelFriend(int64_t id);
  void ReqRefuseAddFriend(int64_t id);
  void ReqAgreeAddFriend(int64_t id);

  // A list answer: `all` empties first; records replace the stored one of their relation id.
  void UpdateFriends(const Msg::GetBuddies::Res& res);
  // An operation answer: the record replaces the stored one of its other role.
  void AddUpdateFriend(const Def::Buddy* fr, int32_t oper);
  // Removes the stored record of the answer's other role and tells the removed one.
  void DelFriend(const Def::Buddy& fr);

  std::vector<BuddyPtr> lstFriends;
  // Server second of the last list answer; 0 before one.
  int32_t recordStamp = 0;

 private:
  static bool _IsMine(const Def::Buddy& fr);
  void _SendOper(int32_t oper, int64_t id, const std::string& name);
  // The friend or request record about role `id`, never a block record: an answer about the
  // friendship must not replace or remove the block record of the same role.
  BuddyPtr _GetRelation(int64_t id) const;
  // A block record of another role is never kept.
  static bool _IsOthersBlock(const Def::Buddy& fr) { return fr.status() == BUDDY_STATUS_BLOCKING && !_IsMine(fr); }

  ListenerList<Listener> lstListener;
  static inline FriendManager* sCur = nullptr;
};
