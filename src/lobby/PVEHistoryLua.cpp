/*
 * Registers the history class with Lua, exposing two lookups that read the live history.
 */
#include "lobby/PVEHistoryLua.h"

#include "lobby/PlayerPVEHistory.h"
#include "platform/lua/LuaClass.h"
#include "script/ProtoLua.h"

void PVEHistoryLua::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  lua::Class<PlayerPVEHistory>("PlayerPVEHistory")
      .Method("FindByScene", [](PlayerPVEHistory& h, int32_t idx) -> lua::LuaValue {
        const Def::Level* lv = h.FindByScene(idx);
        // Lua gets a table built from the record, or nil when the scene has none.
        return lv ? ProtoLua::ToLua(*lv) : lua::LuaValue();
      })
      .Method("FindLastElitePVESceneID", [](PlayerPVEHistory& h) { return h.FindLastElitePVESceneID(); });
}
