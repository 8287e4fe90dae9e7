/*
 * Moves the elder's report through accepted, finished and handed in, and then brings the next
 * quest. AddDialogQuests must run first, since the other two functions act on the status it stores
 * in st.quests. OnLevelWonReport makes the hand-in possible, and HandleDialogQuestFrame leaves the
 * claim itself to HandleQuestFrame.
 */
#include "GuideDialogData.h"

#include "Msg/GetQuests.pb.h"
#include "Msg/SetQuest.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kReportQuest = 1003, kNextQuest = 1004;
constexpr int32_t kStatusAccepted = 2, kStatusSuccess = 3, kStatusDone = 5;

Def::Quest Record(const QuestState& st, int32_t idx, int32_t status) {
  Def::Quest q;
  // For role 7 the report's record is 74 and the next quest's 75, so each status change is sent
  // under the same id.
  q.set_id(st.roleId * 10 + (idx == kReportQuest ? 4 : 5));
  q.set_idx(idx);
  q.set_type(1);
  q.set_role(st.roleId);
  q.set_status(status);
  q.set_prog_c(status >= kStatusSuccess ? 1 : 0);
  return q;
}
}  // namespace

void AddDialogQuests(Def::Role& role, QuestState& st) {
  // Not finished before the level: a claim of every finished quest at the first town visit
  // would take the elder's hand-in away.
  st.quests[kReportQuest] = kStatusAccepted;
  *role.add_quest() = Record(st, kReportQuest, kStatusAccepted);
}

void OnLevelWonReport(testnet::TestGameServer& gs, QuestState& st) {
  auto it = st.quests.find(kReportQuest);
  // Only an accepted report moves on, so a second win sends nothing and cannot set a handed-in
  // report back.
  if (it == st.quests.end() || it->second != kStatusAccepted) return;
  it->second = kStatusSuccess;
  Msg::GetQuests::Res res;
  *res.add_quest() = Record(st, kReportQuest, kStatusSuccess);
  gs.Send("Msg.GetQuests.Res", res);
}

bool HandleDialogQuestFrame(testnet::TestGameServer& gs, QuestState& st, const testnet::ClientFrame& f) {
  if (f.name != "Msg.SetQuest.Req") return false;
  Msg::SetQuest::Req req;
  if (!req.ParseFromString(f.body) || req.idx() != kReportQuest) return false;
  auto it = st.quests.find(kReportQuest);
  // Decided before HandleQuestFrame runs, because that call gets the quest state by reference and
  // may change the status tested here.
  const bool handsIn = it != st.quests.end() && it->second == kStatusSuccess && req.status() == kStatusDone;
  HandleQuestFrame(gs, st, f);
  if (!handsIn) return true;
  st.quests[kNextQuest] = kStatusAccepted;
  Msg::GetQuests::Res res;
  *res.add_quest() = Record(st, kNextQuest, kStatusAccepted);
  gs.Send("Msg.GetQuests.Res", res);
  return true;
}

}  // namespace devservers
