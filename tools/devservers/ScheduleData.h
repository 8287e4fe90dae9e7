#pragma once
// The dev world's system timers (with bTownEntry): the start times of the timed activities on
// the server's wall clock in zone 8, the hero hall open all day so that a run always finds
// one activity open. Used by the game server's table answers only.
#include <cstdint>
#include <string>

#include "DevServers.h"

namespace devservers {

// The timer rows of a table type, serialised; empty for every type but 600.
std::string ScheduleTable(const Options& o, int32_t type);

}  // namespace devservers
