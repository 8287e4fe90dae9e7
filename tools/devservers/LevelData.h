#pragma once
// The PVE level's rows beyond its two waves: the crate the hero breaks, the sword's battle
// trigger, and the monsters' strength in the variant where the hero loses. Each adds its rows
// to a table the level's builder has begun.
#include <string>

#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "DevServers.h"

namespace devservers {

// The crate: its NPC row (type "obj", act id and model of the packaged crate), its placement
// among the imps in a group of its own, the scene-start row that sets it up, its 3 HP.
void AddLevelProps(Config::SceneNPC& t);
void AddLevelPropRoles(Config::RoleNPC& t);
void AddLevelPropEvents(Config::SceneEvent& t, int32_t nFirstIdx);
void AddLevelPropAttrs(Config::RoleAttr& t);
void AddLevelPropAttrCalcs(Config::RoleAttrCalc& t);
// The monsters' attack: the level's own, or crushing with bStrongMonsters.
int32_t LevelMonsterAttack(const Options& o, int32_t nAttack);
// Table 232: the starter sword's trigger, fury on each landed second blow.
std::string LevelTriggerTable();

}  // namespace devservers
