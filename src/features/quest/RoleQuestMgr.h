#pragma once
// The quests of the logged-in role, owned by the client. Stand-in until quests land (step
// 23): it keeps the role's quest records by id as the current-role answer hands them over,
// without notices.
#include <cstdint>
#include <map>

#include "Def/Quest.pb.h"

class RoleQuestMgr {
 public:
  void DoUpdate() {}
  void Clear() { mapQuests.clear(); }
  // A record replaces the one of its id; a record without an id is no quest and is dropped.
  void AddUpdate(const Def::Quest& quest, bool bNotify) {
    (void)bNotify;
    if (quest.id() != 0) mapQuests[quest.id()] = quest;
  }

  std::map<int64_t, Def::Quest> mapQuests;
};
