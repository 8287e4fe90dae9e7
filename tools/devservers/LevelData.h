#pragma once
// The hero's skills for the PVE level. The level's rows (its waves, the crate, the sword's
// trigger, the monsters' strength) are in world/base.level*.
#include <string>

#include "DevServers.h"
#include "Def/Role.pb.h"

namespace devservers {

// The hero's skill chain on the first skill key: two skills slotted in the first combinable
// chain, the wave (act 220) then the double bolt (act 221), whose rows are the level's.
void AddLevelSkills(Def::Role& role);

}  // namespace devservers
