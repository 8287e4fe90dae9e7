/*
 * Connects each server table type with the singleton that keeps it. Every registration gives a
 * number, a label naming the destination, and a callback that moves the delivered table there.
 * Holders that derive data from a table receive it through a setter, while others have the pointer
 * stored straight into a field. Instance() is called inside the callbacks, so registering does not
 * itself touch the holders.
 */
#include "actor/tables/ActorConfRegistry.h"

#include "actor/tables/BattleParamMgr.h"
#include "actor/tables/CombatConfMgr.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/tables/RoleExpConf.h"
#include "actor/tables/RoleInfoMgr.h"
#include "actor/skill/SkillConfMgr.h"
#include "data/ServerConfigMgr.h"

void RegisterActorConfHolders() {
  using S = ServerConfigMgr;
  // Must go through SetAttrConf: mapAttr holds pointers into the table, and storing the field
  // alone would leave them on the rows of the old one.
  S::RegisterHolder<Config::AbilityAttr>(100, "SkillConfMgr.SetAttrConf",
                                         [](auto t) { SkillConfMgr::Instance().SetAttrConf(std::move(t)); });
  // A plain store is enough, because GetChainCDConf searches the table afresh on each call and
  // nothing derived from it needs rebuilding. The same holds for the other SkillConfMgr tables
  // stored this way.
  S::RegisterHolder<Config::AbilityChainCD>(101, "SkillConfMgr.mChainCD",
                                            [](auto t) { SkillConfMgr::Instance().mChainCD = std::move(t); });
  S::RegisterHolder<Config::AbilityDetail>(103, "SkillConfMgr.mAbilityDetail",
                                           [](auto t) { SkillConfMgr::Instance().mAbilityDetail = std::move(t); });
  S::RegisterHolder<Config::AbilityChip>(105, "SkillConfMgr.mUpStarConf",
                                         [](auto t) { SkillConfMgr::Instance().mUpStarConf = std::move(t); });
  S::RegisterHolder<Config::AbilityUpgrade>(106, "SkillConfMgr.mAbilityUpg",
                                            [](auto t) { SkillConfMgr::Instance().mAbilityUpg = std::move(t); });
  // With this one, all six tables that SkillConfMgr::data_complete checks have a registration;
  // dropping any of them would keep that answer false unless other code filled the field.
  S::RegisterHolder<Config::AbilityCost>(107, "SkillConfMgr.mAbilityCost",
                                         [](auto t) { SkillConfMgr::Instance().mAbilityCost = std::move(t); });
  S::RegisterHolder<Config::RoleAttr>(400, "NPCRoleConf.SetRoleAttr",
                                      [](auto t) { NPCRoleConf::Instance().SetRoleAttr(std::move(t)); });
  S::RegisterHolder<Config::RoleEvent>(402, "RoleInfoMgr.mRoleEventConf",
                                       [](auto t) { RoleInfoMgr::Instance().mRoleEventConf = std::move(t); });
  S::RegisterHolder<Config::RoleAttrCalc>(403, "NPCRoleConf.SetRoleAttrCalc",
                                          [](auto t) { NPCRoleConf::Instance().SetRoleAttrCalc(std::move(t)); });
  S::RegisterHolder<Config::RoleBase>(410, "RoleInfoMgr.mRoleBaseConf",
                                      [](auto t) { RoleInfoMgr::Instance().mRoleBaseConf = std::move(t); });
  S::RegisterHolder<Config::RoleCombat>(412, "CombatConfMgr.SetConf",
                                        [](auto t) { CombatConfMgr::Instance().SetConf(std::move(t)); });
  S::RegisterHolder<Config::RoleExp>(413, "RoleExpConf.SetExpConf",
                                     [](auto t) { RoleExpConf::Instance().SetExpConf(std::move(t)); });
  // Stored directly, unlike the RoleAttr and RoleAttrCalc tables of the same holder, which go
  // through its setters.
  S::RegisterHolder<Config::RoleNPC>(414, "NPCRoleConf.mNPCTypes",
                                     [](auto t) { NPCRoleConf::Instance().mNPCTypes = std::move(t); });
  S::RegisterHolder<Config::RoleNPCP>(420, "NPCRoleConf.mNPCP",
                                      [](auto t) { NPCRoleConf::Instance().mNPCP = std::move(t); });
  // SetConf rebuilds the level index along with the table, so the pointer must not be stored past
  // it. It ignores a null table and keeps the previous one.
  S::RegisterHolder<Config::RoleDamage>(418, "BattleParamMgr.SetConf",
                                        [](auto t) { BattleParamMgr::Instance().SetConf(std::move(t)); });
}
