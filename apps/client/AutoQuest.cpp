/*
 * Claims finished quests from the quest model's change notice, to which it listens from Start to
 * OnDestroy. Quests with a claim still pending are left out, so a further change before the answer
 * does not claim them twice.
 */
#include "AutoQuest.h"

#include <vector>

#include "Def/Common.pb.h"
#include "app/Client.h"
#include "core/LogMgr.h"

namespace {
RoleQuestMgr* Quests() {
  Client* c = Client::Cur();
  return c ? c->mQuestMgr.get() : nullptr;
}
}  // namespace

void AutoQuest::Start() {
  if (RoleQuestMgr* q = Quests()) q->AddListener(this);
}

void AutoQuest::OnDestroy() {
  if (RoleQuestMgr* q = Quests()) q->RemoveListener(this);
}

void AutoQuest::OnQuestChanged() {
  RoleQuestMgr* quests = Quests();
  if (!quests) return;
  // Indexes are gathered first and claimed in a second loop, so no claim runs while the quest list
  // is being walked; each quest is then looked up afresh by its index.
  std::vector<int32_t> finished;
  for (const RoleQuest& q : quests->GetAllQuests())
    if (q.src.status() == Def::QUEST_STATUS_SUCCESS && !quests->IsClaimPending(q.src.idx()) &&
        !setLeftToDialogs.contains(q.src.idx()))
      finished.push_back(q.src.idx());
  for (int32_t idx : finished) {
    LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoQuest: claiming quest " + std::to_string(idx));
    quests->AutoPostProcQuestChange(quests->FindByIndex(idx));
  }
}
