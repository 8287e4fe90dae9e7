/*
 * Describes the guild level table to Lua as a completeness flag and a lookup whose row passes
 * through ConfRowLua::Row on its way to the script.
 */
#include "features/social/GuildConfLuaBinding.h"

#include "features/social/GuildBaseConf.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"

void GuildConfLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  // Set before describing, so a repeated call returns at once.
  done = true;
  lua::Class<GuildBaseConf>("GuildBaseConf")
      .ReadOnly("data_complete", [](GuildBaseConf& c) { return c.data_complete(); })
      .Method("GetGuildBaseByLvl", [](GuildBaseConf& c, int32_t lvl) { return ConfRowLua::Row(c.GetGuildBaseByLvl(lvl)); });
}
