#pragma once
// The PVE level's rows beyond its two waves: the crate the hero breaks, the sword's battle
// trigger, and the monsters' strength in the variant where the hero loses. Each adds its rows
// to a table the level's builder has begun.
#include <string>

#include "Cfg/ItemBase.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "DevServers.h"
#include "Def/Role.pb.h"

namespace devservers {

// The crate: its NPC row (type "obj", act id and model of the packaged crate), its placement
// among the imps in a group of its own, the scene-start row that sets it up. Another scene
// may place one too, in its own group at its own x.
void AddLevelProps(Config::SceneNPC& t);
void AddLevelProps(Config::SceneNPC& t, int32_t scene, int32_t group, float x);
// A monster of a stage: row idx, its serial and group, its NPC row, at (x, 0) facing right,
// on the melee AI.
void AddStageNPC(Config::SceneNPC& t, int32_t idx, int32_t scene, int32_t serial, int32_t group, int32_t npcidx,
                 float x);
void AddLevelPropRoles(Config::RoleNPC& t);
void AddLevelPropEvents(Config::SceneEvent& t, int32_t nFirstIdx);
// The NPC attribute types (table 403) of the imps, the chief and the crate: an NPC's HP
// grows with killc, its attack falls with behitc; with bStrongMonsters the monsters hit a
// hundred times harder.
void AddLevelAttrCalcs(const Options& o, Config::RoleAttrCalc& t);
// Table 232: the starter sword's trigger, fury on each landed second blow.
std::string LevelTriggerTable();
// The hero's skill chain on the first skill key: two skills slotted in the first combinable
// chain, the wave (act 220) then the double bolt (act 221); their item rows (220), their
// details (103: act, cool-down between links, the window for the next) and the chain's
// cool-down once ended (101).
void AddLevelSkills(Def::Role& role);
void AddLevelSkillItems(Config::ItemBase& t);
std::string LevelSkillDetailTable();
std::string LevelSkillChainCDTable();

}  // namespace devservers
