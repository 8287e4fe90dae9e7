/*
 * Describes the quest manager to Lua once, with a lookup by index and a quest count.
 */
#include "features/quest/QuestMgrLua.h"

#include "features/quest/RoleQuestMgr.h"
#include "platform/lua/LuaClass.h"

void QuestMgrLua::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  lua::Class<RoleQuestMgr>("RoleQuestMgr")
      .Method("FindByIndex", [](RoleQuestMgr& m, int32_t idx) -> lua::LuaValue {
        // An unknown index gives an empty LuaValue, so the pointer is never followed when null.
        const RoleQuest* q = m.FindByIndex(idx);
        return q ? q->ToLua() : lua::LuaValue();
      })
      .Method("GetQuestCount", [](RoleQuestMgr& m) { return int64_t(m.GetAllQuests().size()); });
}
