#pragma once
// The collection's share of the dev servers: a few rows of each table of weapons, wings and
// mounts, gem sockets, abyss boxes, artifacts, cards, item fusion and card atlases, with the
// item rows of the cards, runes and gems they name. Used by the game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"

namespace devservers {

// The rough ruby the collection's rows name; the road's bag holds one to set into a socket.
inline constexpr int32_t kCollectionRuby = 400001;

// The collection's rows of a table type, serialised; empty when it adds none. Like the town's,
// these bytes follow the table's other rows and parse as one table with them.
std::string CollectionTable(const Options& o, int32_t type);

}  // namespace devservers
