#pragma once
// The quests of the logged-in role, owned by the client: one list in arrival order (an update
// takes the place of the quest it replaces), merged from role selection and every quest
// answer. A finished quest with nothing to hand out (or of the invisible type) is claimed at
// once, one claim per quest until it is answered: a refused claim is sent again with the
// quest's next update. Listeners hear at most one OnQuestChanged per frame, from DoUpdate.
// Queries return copies; a quest found is valid until the list next changes. Main thread only.
#include <cstdint>
#include <set>
#include <vector>

#include "core/ListenerList.h"
#include "features/quest/RoleQuest.h"

class RoleQuestMgr {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnQuestChanged() = 0;
  };
  static constexpr int32_t NORMAL_QUEST_TYPE_MAX = 10;

  // The latest live list (the login's), for readers below the process root; null without one.
  RoleQuestMgr() { sCur = this; }
  ~RoleQuestMgr() {
    if (sCur == this) sCur = nullptr;
  }
  RoleQuestMgr(const RoleQuestMgr&) = delete;
  RoleQuestMgr& operator=(const RoleQuestMgr&) = delete;
  static RoleQuestMgr* Cur() { return sCur; }

  // True when the list changed: a held quest below m_Division with the same status and arg
  // changes nothing.
  bool AddUpdate(const RoleQuest& qst, bool bNotify_);
  const RoleQuest* FindByIndex(int32_t idx) const;
  void DoUpdate();
  void NotifyChange();
  void AddListener(Listener* ls) { lstListener.Add(ls); }
  void RemoveListener(Listener* ls) { lstListener.Remove(ls); }
  void RemoveAllListener() { lstListener.Clear(); }
  const std::vector<RoleQuest>& GetAllQuests() const { return lstQuest; }
  // Empties the list and the pending claims; listeners stay.
  void Clear();

  std::vector<RoleQuest> GetQuestByTypeStatus(int32_t nType, int32_t nStatus) const;
  std::vector<RoleQuest> GetQuestByTypeBeyondStatus(int32_t nType, int32_t nStatus) const;
  const RoleQuest* GetAQuestByTypeStatus(int32_t nType, int32_t nStatus) const;
  const RoleQuest* GetMonthQuestByTypeStatus(int32_t nType, int32_t nStatus) const;
  std::vector<RoleQuest> GetQuestByTypeBeyondStatusBeyongLvl(int32_t nType, int32_t nStatus, int32_t lvl,
                                                             int32_t exp) const;
  std::vector<RoleQuest> GetQuestOfLevel(int32_t nType) const;
  void RemoveAllQuestByType(int32_t nType);
  const RoleQuest* GetTopmostQuest() const;
  bool CanDoQuest(const RoleQuest* rq) const;

  void _PostProcQuestChange(const RoleQuest& qst);
  // Claims a finished quest whatever its rewards (the automatic play driver).
  void AutoPostProcQuestChange(const RoleQuest* qst);
  // The claim answer: a refusal lets every pending claim go out again.
  void OnSetQuestAnswer(int32_t code);
  bool IsClaimPending(int32_t idx) const { return setClaimPending.contains(idx); }

  std::vector<RoleQuest> lstQuest;
  ListenerList<Listener, ListenerDuplicates::Ignored, ListenerJoin::ThisNotice> lstListener;
  bool bPushNotify = false;

 private:
  static inline RoleQuestMgr* sCur = nullptr;
  void _SendClaim(int32_t idx);
  std::set<int32_t> setClaimPending;
};
