/*
 * Publishes the game managers to Lua as read-only properties of one class. Managers from higher
 * areas come from hooks run through Read at each access; the rest are singletons wrapped as Lua
 * objects. DataManagersLua::DescribeClasses runs first, so the classes of those singletons are
 * described before a property can return one.
 */
#include "script/GameModule.h"

#include "script/DataManagersLua.h"
#include "data/EventLogMgr.h"
#include "data/EventMgr.h"
#include "data/SceneResMgr.h"
#include "data/ServerVariableMgr.h"
#include "data/TextureMgr.h"
#include "net/ServerEchoFlag.h"
#include "platform/lua/LuaClass.h"

namespace ScriptInterface {

namespace {
// Calling an empty std::function throws std::bad_function_call, so the hook is tested first.
lua::LuaValue Read(const GameModule::Getter& fn) { return fn ? fn() : lua::LuaValue(); }
}  // namespace

const lua::ClassInfo& GameModule::Describe() {
  // Only the property list is fixed by this one-time block. Each getter looks at its hook when a
  // script reads it, so a hook assigned after Describe still takes effect: ChatMgr reads as nil
  // before fnChatMgr is set and gives the hook's result from then on.
  static const bool described = [] {
    DataManagersLua::DescribeClasses();
    // ServerEchoMgr is the property name for the ServerEchoFlag singleton, whose Lua class is
    // "ServerEchoFlag".
    lua::Class<GameModule>("ScriptInterface.GameModule")
        .StaticReadOnly("TowerMgr", [] { return Read(fnTowerMgr); })
        .StaticReadOnly("TowerLordMgr", [] { return Read(fnTowerLordMgr); })
        .StaticReadOnly("DungeonMgr", [] { return Read(fnDungeonMgr); })
        .StaticReadOnly("AbyssMgr", [] { return Read(fnAbyssMgr); })
        .StaticReadOnly("CrusadeMgr", [] { return Read(fnCrusadeMgr); })
        .StaticReadOnly("ChargeMgr", [] { return Read(fnChargeMgr); })
        .StaticReadOnly("SystemNotificationMgr", [] { return Read(fnSystemNotificationMgr); })
        .StaticReadOnly("TeamMgr", [] { return Read(fnTeamMgr); })
        .StaticReadOnly("ChatMgr", [] { return Read(fnChatMgr); })
        .StaticReadOnly("SceneMgr", [] { return Read(fnSceneMgr); })
        .StaticReadOnly("PlayerResMgr", [] { return Read(fnPlayerResMgr); })
        .StaticReadOnly("RoleTipRequestMgr", [] { return Read(fnRoleTipRequestMgr); })
        .StaticReadOnly("TextureMgr", [] { return lua::LuaValue::Object(&TextureMgr::Instance()); })
        .StaticReadOnly("SceneResMgr", [] { return lua::LuaValue::Object(&SceneResMgr::Instance()); })
        .StaticReadOnly("ServerEchoMgr", [] { return lua::LuaValue::Object(&ServerEchoFlag::Instance()); })
        .StaticReadOnly("EventMgr", [] { return lua::LuaValue::Object(&EventMgr::Instance()); })
        .StaticReadOnly("EventLogMgr", [] { return lua::LuaValue::Object(&EventLogMgr::Instance()); })
        .StaticReadOnly("ServerVariableMgr", [] { return lua::LuaValue::Object(&ServerVariableMgr::Instance()); });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<GameModule>();
}

}  // namespace ScriptInterface
