#include "QuestData.h"

#include "Msg/GetQuests.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetQuest.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kClearQuest = 1001;  // story: clear the level, 100 experience
constexpr int32_t kScoutQuest = 1002;  // invisible: claimed by the client itself
constexpr int32_t kStatusAccepted = 2, kStatusSuccess = 3, kStatusDone = 5;

int32_t TypeOf(int32_t idx) { return idx == kScoutQuest ? 10 : 1; }

Def::Quest Record(const QuestState& st, int32_t idx, int32_t status) {
  Def::Quest q;
  q.set_id(st.roleId * 10 + (idx == kClearQuest ? 2 : 3));
  q.set_idx(idx);
  q.set_type(TypeOf(idx));
  q.set_role(st.roleId);
  q.set_status(status);
  q.set_prog_c(status >= kStatusSuccess ? 1 : 0);
  return q;
}

void SendQuests(testnet::TestGameServer& gs, const QuestState& st, std::initializer_list<int32_t> idxs) {
  Msg::GetQuests::Res res;
  for (int32_t idx : idxs)
    if (auto it = st.quests.find(idx); it != st.quests.end()) *res.add_quest() = Record(st, idx, it->second);
  gs.Send("Msg.GetQuests.Res", res);
}
}  // namespace

void AddRoleQuests(Def::Role& role, QuestState& st) {
  st = QuestState{};
  st.roleId = role.id();
  st.level = role.lvl();
  role.clear_quest();
  for (int32_t idx : {kClearQuest, kScoutQuest}) {
    st.quests[idx] = kStatusAccepted;
    *role.add_quest() = Record(st, idx, kStatusAccepted);
  }
}

void OnLevelWon(testnet::TestGameServer& gs, QuestState& st) {
  for (int32_t idx : {kClearQuest, kScoutQuest})
    if (st.quests[idx] < kStatusSuccess) st.quests[idx] = kStatusSuccess;
  SendQuests(gs, st, {kClearQuest, kScoutQuest});
  ++st.level;
  st.levelSent = false;
}

bool HandleQuestFrame(testnet::TestGameServer& gs, QuestState& st, const testnet::ClientFrame& f) {
  if (f.name == "Msg.SetQuest.Req") {
    Msg::SetQuest::Req req;
    req.ParseFromString(f.body);
    Msg::SetQuest::Res res;
    auto it = st.quests.find(req.idx());
    // Only a finished quest is claimed.
    if (it == st.quests.end() || it->second != kStatusSuccess || req.status() != kStatusDone) {
      res.set_code(10500001);
      gs.Send("Msg.SetQuest.Res", res);
      return true;
    }
    it->second = kStatusDone;
    gs.Send("Msg.SetQuest.Res", res);
    SendQuests(gs, st, {req.idx()});
    return true;
  }
  if (f.name == "Msg.SetCounter.Req") {
    Msg::SetCounter::Req req;
    req.ParseFromString(f.body);
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_type(req.type());
    res.mutable_counter()->set_role(st.roleId);
    res.mutable_counter()->set_num(req.num());
    gs.Send("Msg.SetCounter.Res", res);
    return true;
  }
  return false;
}

bool TakeLevelUp(QuestState& st, Def::Role& out) {
  if (st.levelSent || st.roleId == 0) return false;
  st.levelSent = true;
  out.set_id(st.roleId);
  out.set_lvl(st.level);
  return true;
}

}  // namespace devservers
