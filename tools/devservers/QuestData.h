#pragma once
// The PVE level's quests and the town's unlocks: the quest tables (a story quest to clear the
// level, with its reward, and an invisible scouting quest without one), the role's two quests
// accepted, both finished by the level's win, the claims answered (each quest then done), the
// counters the client sets answered with the value it sets, and the level the win brings,
// which the next role sync carries.
#include <cstdint>
#include <map>
#include <string>

#include "Def/Role.pb.h"
#include "DevServers.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}

namespace devservers {

// What the game server keeps of the role's quests and level.
struct QuestState {
  int64_t roleId = 0;
  int32_t level = 1;
  bool levelSent = true;  // the role sync carries the level until it was sent once
  std::map<int32_t, int32_t> quests;    // idx -> status
};
// The accepted quests of a role entering with the PVE level, in its record and in the state.
void AddRoleQuests(Def::Role& role, QuestState& st);
// The level's win: both quests finished, the role one level up.
void OnLevelWon(testnet::TestGameServer& gs, QuestState& st);
// "Msg.SetQuest.Req" and "Msg.SetCounter.Req"; false for any other frame.
bool HandleQuestFrame(testnet::TestGameServer& gs, QuestState& st, const testnet::ClientFrame& f);
// The main role's record for the role sync after a level-up; false when there is none to send.
bool TakeLevelUp(QuestState& st, Def::Role& out);

}  // namespace devservers
