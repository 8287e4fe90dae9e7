/*
 * Builds what Lua scripts see of the game's configuration. WireConfig first installs the hook that
 * returns quest base rows as a fresh Lua table, then lets each area's binding describe its
 * classes, and finally registers named getters that hand scripts the C++ singletons. A getter
 * returns a reference to the live object, whereas the quest rows are converted to Lua data one by
 * one. The registered strings are the names scripts use, so they have to stay stable even if a C++
 * class is renamed.
 */
#include "app/Wiring.h"

#include "actor/npc/NPCRoleConf.h"
#include "actor/skill/SkillConfMgr.h"
#include "actor/tables/ActorConfLuaBinding.h"
#include "actor/tables/RoleInfoMgr.h"
#include "actor/tables/SystemCombatMgr.h"
#include "battle/AbyssBoxConfMgr.h"
#include "battle/ArenaRoleDataMgr.h"
#include "battle/BattleConfLuaBinding.h"
#include "combat/UstateConfig.h"
#include "features/economy/ShopMgr.h"
#include "features/quest/QuestConfLuaBinding.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RankRewConfMgr.h"
#include "features/quest/SysTimerConf.h"
#include "features/quest/WorldBossMgr.h"
#include "features/social/GuildBaseConf.h"
#include "features/social/GuildConfLuaBinding.h"
#include "item/DungeonConf.h"
#include "item/EquipDressProMgr.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemConfLuaBinding.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemProMgr.h"
#include "login/ChargeConf.h"
#include "login/ChargeConfLuaBinding.h"
#include "platform/lua/LuaClass.h"
#include "scene/SceneConfLuaBinding.h"
#include "scene/SceneConfMgr.h"
#include "script/ConfigMgrInterface.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace {
// A holder property that hands out the holder's single instance.
template <class H>
void Holder(const char* name, H& (*instance)()) {
  // The getter captures the function pointer, not the object, so instance() is called when the
  // getter runs and not by Holder itself. H is deduced from the return type, so any function
  // without parameters that returns a reference fits.
  ScriptInterface::ConfigMgrInterface::RegisterHolder(name, [instance] { return lua::LuaValue::Object(&instance()); });
}
}  // namespace

// The configuration facade of the scripts: the quest base rows, and the holders of the higher
// areas that those areas describe to Lua.
void WireConfig() {
  using ScriptInterface::ConfigMgrInterface;
  // Copies of the rows: a script never keeps a row of a table that a redelivery replaces.
  ConfigMgrInterface::fnGetQuestBaseList = [](int32_t nQuestType) -> lua::LuaValue {
    lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
    // Without a valid table the script gets an empty LuaValue, which differs from the empty table
    // it gets when a quest type has no rows.
    if (!t.IsValid()) return {};
    int64_t n = 0;
    // The index is raised before use because Lua sequences start at 1: three rows land at 1, 2 and
    // 3.
    for (const auto& row : QuestConfMgr::Instance().GetQuestBaseList(nQuestType)) t.Set(++n, ProtoLua::ToLua(*row));
    return t;
  };
  ConfigMgrInterface::RegisterHolder("ShopMgr", [] { return lua::LuaValue::Object(&ShopMgr::Instance()); });
  ConfigMgrInterface::RegisterHolder("UstateConfigMgr", [] { return lua::LuaValue::Object(&UstateConfigMgr::Instance()); });
  ItemConfLuaBinding::DescribeClasses();
  SceneConfLuaBinding::DescribeClasses();
  ActorConfLuaBinding::DescribeClasses();
  BattleConfLuaBinding::DescribeClasses();
  // This binding is handed the script host's state as it is at this moment, while the other
  // bindings here take no argument.
  QuestConfLuaBinding::Publish(ScriptMgr::Instance().env());
  GuildConfLuaBinding::DescribeClasses();
  ChargeConfLuaBinding::DescribeClasses();
  Holder("ItemProMgr", &ItemProMgr::Instance);
  // The script name and the C++ class differ here, as they do for DressProMgr, CombineConfMgr and
  // NPCRoleConfMgr below.
  Holder("EquipProMgr", &EquipItemProMgr::Instance);
  Holder("DressProMgr", &EquipDressProMgr::Instance);
  Holder("CombineConfMgr", &ItemCombineConfMgr::Instance);
  Holder("ItemGroupMgr", &ItemGroupConfMgr::Instance);
  Holder("ItemGroupExConf", &ItemGroupExConf::Instance);
  Holder("ItemFieldLimitConf", &ItemFieldLimitConf::Instance);
  Holder("ItemExpMgr", &ItemExpMgr::Instance);
  Holder("ItemFuseConfigMgr", &ItemFuseConfigMgr::Instance);
  Holder("DungeonConf", &DungeonConf::Instance);
  Holder("SceneConfMgr", &SceneConfMgr::Instance);
  Holder("QuestConfMgr", &QuestConfMgr::Instance);
  Holder("RoleInfoMgr", &RoleInfoMgr::Instance);
  Holder("NPCRoleConfMgr", &NPCRoleConf::Instance);
  Holder("RankRewConfMgr", &RankRewConfMgr::Instance);
  Holder("SkillConfMgr", &SkillConfMgr::Instance);
  Holder("ArenaRoleDataMgr", &ArenaRoleDataMgr::Instance);
  Holder("SystemCombatMgr", &SystemCombatMgr::Instance);
  Holder("GuildBaseConf", &GuildBaseConf::Instance);
  Holder("ChargeConf", &ChargeConf::Instance);
  Holder("SysTimerConf", &SysTimerConf::Instance);
  Holder("AbyssBoxConfMgr", &AbyssBoxConfMgr::Instance);
  // The getter comes from the quest binding instead of a class's own Instance; Holder accepts it
  // because it has the same signature.
  Holder("WorldBossMgr", &QuestConfLuaBinding::WorldBoss);
}
