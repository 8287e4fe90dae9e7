#pragma once
// The dev world's atlas dungeon (with bTeamFight and bPVELevel): a level of the atlas
// category on the cave's map whose one imp is the last wave, its category's win form the
// dungeon's (a reward card among decoys of the level's reward group, and a fight-again by a
// dungeon sweep); every role holds month-card days and two dungeon tickets, and the day
// allows three entries. Its level end and its type-2 sweeps are answered with a cleaver and
// atlas shards, a sweep paid with a ticket.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Role.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

inline constexpr int32_t kAtlasScene = 102004;
inline constexpr int32_t kAtlasCate = 16;
inline constexpr int32_t kAtlasTicket = 203028;
inline constexpr int32_t kAtlasShard = 203456;

struct DungeonState {
  int64_t roleId = 0;
  int nClears = 0;  // each clear brings a new cleaver record
};

// The month card's days and the tickets in the role's record, and the state's role.
void AddDungeonKit(Def::Role& role, DungeonState& st, std::map<int32_t, int32_t>& bag);
// Answers the dungeon's level end while the session stands in it, and its type-2 sweeps;
// false for any other frame.
bool HandleDungeonFrame(testnet::TestGameServer& gs, DungeonState& st, std::map<int32_t, int32_t>& bag,
                        const testnet::ClientFrame& f, bool bInDungeon);

}  // namespace devservers
