#pragma once
// The dev world's domination lobby (with bTownEntry): the lobby's scene row (991001, a town of
// category 94 on the town's model) and its start event (row 391), a 30-minute domination and the reference fighter's HP
// multiplier, and the level-99 battle parameters its rebalance reads (no one else is level 99).
// The domination's days and hours are the schedule's (world/schedule.town); its state variable is
// never set, so an entrance is refused before the start and the lobby sends the player back
// after the end or on a day without a domination.
#include <cstdint>
#include <string>

#include "DevServers.h"

namespace devservers {

inline constexpr int32_t kViceLobbyScene = 991001;

}  // namespace devservers
