#pragma once
// The dev world's rows for the quest form, the secret room form and the team dungeon entry
// form (with bPVELevel): two bounty quests and an activity box in the quest tables and the
// role's record; the first secret room unlocked, its three stages on the cave's map, an imp in
// each; the team dungeons' opening hours (9:05, 150 minutes) and three entries a day.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "Def/Role.pb.h"

namespace devservers {

inline constexpr int32_t kSecretRoomStage = 105401;  // the first room's first stage

// The bounty quests and the first secret room's counter in the role's record.
void AddQuestFormKit(Def::Role& role);

}  // namespace devservers
