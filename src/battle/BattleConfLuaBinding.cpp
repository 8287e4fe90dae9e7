/*
 * Describes two managers to Lua: a lookup that yields a record passes it through Row, while a
 * plain value such as a rank or the box level goes back directly.
 */
#include "battle/BattleConfLuaBinding.h"

#include "battle/AbyssBoxConfMgr.h"
#include "battle/ArenaRoleDataMgr.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"

void BattleConfLuaBinding::DescribeClasses() {
  // The flag is set before the descriptions run, so a repeated call returns at once; it is a plain
  // bool without a lock.
  static bool done = false;
  if (done) return;
  done = true;
  using ConfRowLua::Row;
  lua::Class<ArenaRoleDataMgr>("ArenaRoleDataMgr")
      .Method("GetRoleForArena", [](ArenaRoleDataMgr& m, int64_t id) { return Row(m.GetRoleForArena(id)); })
      .Method("GetRoleTip", [](ArenaRoleDataMgr& m, int64_t id) { return Row(m.GetRoleTip(id)); })
      .Static("RankOf", [](int64_t id) { return ArenaRoleDataMgr::RankOf(id); });
  lua::Class<AbyssBoxConfMgr>("AbyssBoxConfMgr")
      .ReadOnly("data_complete", [](AbyssBoxConfMgr& m) { return m.data_complete(); })
      .Method("GetBoxLevel", [](AbyssBoxConfMgr& m) { return m.GetBoxLevel(); })
      .Method("GetAbyssBoxConf", [](AbyssBoxConfMgr& m, int32_t idx) { return Row(m.GetAbyssBoxConf(idx)); });
}
