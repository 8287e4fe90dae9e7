#pragma once
// The quest the elder's story dialog hands in: "Report to the elder" (1003), accepted when the
// role enters with the PVE level and finished by the level's win, and "Visit the smith" (1004),
// which its hand-in brings.
#include <cstdint>
#include <string>

#include "Def/Role.pb.h"
#include "DevServers.h"
#include "QuestData.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}

namespace devservers {

// The accepted report in the role's record and in the quest state (after AddRoleQuests).
void AddDialogQuests(Def::Role& role, QuestState& st);
// The level's win finishes the report, once.
void OnLevelWonReport(testnet::TestGameServer& gs, QuestState& st);
// The report's hand-in ("Msg.SetQuest.Req" for 1003): answered as any claim, then the next
// quest arrives accepted. False for any other frame.
bool HandleDialogQuestFrame(testnet::TestGameServer& gs, QuestState& st, const testnet::ClientFrame& f);

}  // namespace devservers
