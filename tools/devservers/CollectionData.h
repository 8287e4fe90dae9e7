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

}  // namespace devservers
