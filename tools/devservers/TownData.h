#pragma once
// The town's share of the dev servers: the pushes a real game server sends once the role stands
// in the town (its items, an item change and its attributes). The rows that stand its townsfolk
// up and the bag's draught are in world/town. Used by the game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "Def/RoleAttr.pb.h"

namespace testnet {
class TestGameServer;
}

namespace devservers {

// The pushes of the role's first arrival in the town: the bag (GetItems), one draught drunk
// (OperItems) and the attributes with the combat power (UpdateAttrs, the attributes kept).
void PushTownRoad(testnet::TestGameServer& gs, int64_t roleId, const Def::RoleAttr& attr);

}  // namespace devservers
