#pragma once
// The PVE level's helpers: the crate another scene places, the monsters other stages place,
// and the hero's skills. The level's rows (its waves, the crate, the sword's trigger, the
// monsters' strength) are in world/base.level*.
#include <string>

#include "Cfg/SceneNPC.pb.h"
#include "DevServers.h"
#include "Def/Role.pb.h"

namespace devservers {

// The crate's placement in a scene (the PVE level's is in world/base.level), in its own group
// at its own x.
void AddLevelProps(Config::SceneNPC& t, int32_t scene, int32_t group, float x);
// A monster of a stage: row idx, its serial and group, its NPC row, at (x, 0) facing right,
// on the melee AI.
void AddStageNPC(Config::SceneNPC& t, int32_t idx, int32_t scene, int32_t serial, int32_t group, int32_t npcidx,
                 float x);
// The hero's skill chain on the first skill key: two skills slotted in the first combinable
// chain, the wave (act 220) then the double bolt (act 221), whose rows are the level's.
void AddLevelSkills(Def::Role& role);

}  // namespace devservers
