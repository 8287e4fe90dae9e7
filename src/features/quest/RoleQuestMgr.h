#pragma once
// The quests of the logged-in role, owned by the client. Stand-in until quests land.
class RoleQuestMgr {
 public:
  void DoUpdate() {}
  void Clear() {}
};
