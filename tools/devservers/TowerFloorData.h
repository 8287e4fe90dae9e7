#pragma once
// The dev world's tower floor the hero loses (with bPVELevel and bTowerFloor): a floor of the
// tower (scene category 13) where one brute hits a hundred times harder than the cave's imps,
// its category's result forms and one relive for the fight, bought through counter 2501 at
// its one price step. Its scene changes and level end are answered as the cave's.
#include <cstdint>
#include <string>

#include "DevServers.h"

namespace devservers {

inline constexpr int32_t kTowerFloor = 113001;
inline constexpr int32_t kTowerFloorDsid = 3;
inline constexpr int32_t kBrute = 6003;
inline constexpr int32_t kTowerRelives = 1, kTowerRelivePrice = 10;

}  // namespace devservers
