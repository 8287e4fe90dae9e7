/*
 * Publishes three static read-only properties to Lua. Each read runs its getter anew, so a hook
 * assigned after registration still takes effect.
 */
#include "script/SystemScriptInterface.h"

#include "platform/engine/Engine.h"
#include "platform/lua/LuaClass.h"

namespace ScriptInterface {

std::string SystemScriptInterface::CurEngineScene() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->scenes().GetActiveScene().name : std::string();
}

const lua::ClassInfo& SystemScriptInterface::Describe() {
  // The initialiser of this static runs once, so repeated calls register the class a single time.
  static const bool described = [] {
    lua::Class<SystemScriptInterface>("ScriptInterface.SystemScriptInterface")
        .StaticReadOnly("CurEngineScene", [] { return CurEngineScene(); })
        .StaticReadOnly("Cur", [] { return fnCur ? fnCur() : lua::LuaValue(); })
        .StaticReadOnly("GameServerMgr", [] { return fnGameServerMgr ? fnGameServerMgr() : lua::LuaValue(); });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<SystemScriptInterface>();
}

}  // namespace ScriptInterface
