/*
 * Describes three character-related classes to Lua, once per process, mostly through small lambdas
 * that turn C++ results into Lua values.
 */
#include "actor/ActorManagersLua.h"

#include "actor/PlayerResMgr.h"
#include "actor/RoleTipRequestMgr.h"
#include "actor/skill/PlayerSkillList.h"
#include "item/SkillItem.h"
#include "platform/lua/LuaClass.h"
#include "script/ProtoLua.h"

void ActorManagersLua::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  lua::Class<PlayerResMgr>("PlayerResMgr").Method("IsBaseBundleLoaded", [](PlayerResMgr& m) { return m.IsBaseBundleLoaded(); });
  lua::Class<RoleTipRequestMgr>("RoleTipRequestMgr").Method("GetRoleInfo", [](RoleTipRequestMgr& m, int64_t id) -> lua::LuaValue {
    RoleTipRequestMgr::RoleTipPtr tip = m.GetRoleInfo(id);
    // The shared record is converted to a Lua value here, and a null tip becomes an empty
    // LuaValue, so scripts must handle a missing answer.
    return tip ? ProtoLua::ToLua(*tip) : lua::LuaValue();
  });
  // Both lookups hand out the skill item itself as an object, not a converted table as GetRoleInfo
  // does.
  lua::Class<PlayerSkillList>("PlayerSkillList")
      .Method("FindByIndex", [](PlayerSkillList& l, int32_t idx) { return lua::LuaValue::Object(l.FindByIndex(idx)); })
      .Method("FindByField", [](PlayerSkillList& l, int32_t f) { return lua::LuaValue::Object(l.FindByField(f)); });
}
