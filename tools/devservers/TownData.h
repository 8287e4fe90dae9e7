#pragma once
// The town's share of the dev servers: the rows that stand its townsfolk up (their placements,
// their NPC rows and the scene event that spawns them), the bag's draught, and the pushes a
// real game server sends once the role stands in the town: its items, an item change and its
// attributes. Used by the game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "Def/RoleAttr.pb.h"

namespace testnet {
class TestGameServer;
}

namespace devservers {

// The town's rows of a table type, serialised; empty when the town adds none. A serialised
// table followed by these bytes parses as one table holding both row lists.
std::string TownTable(const Options& o, int32_t type);

// The pushes of the role's first arrival in the town: the bag (GetItems), one draught drunk
// (OperItems) and the attributes with the combat power (UpdateAttrs, the attributes kept).
void PushTownRoad(testnet::TestGameServer& gs, int64_t roleId, const Def::RoleAttr& attr);

}  // namespace devservers
