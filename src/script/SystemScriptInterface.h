#pragma once
// The process-wide objects Lua may ask for (global "ScriptInterface.SystemScriptInterface"):
// the game system, the gate list manager and the name of the engine's active scene. The first
// two live above this layer and come through hooks that the process wiring assigns; unset,
// they read as nil. Static; main thread.
#include <functional>
#include <string>

#include "platform/lua/LuaState.h"

namespace lua {
struct ClassInfo;
}

namespace ScriptInterface {

class SystemScriptInterface {
 public:
  // "" without an engine.
  static std::string CurEngineScene();
  static inline std::function<lua::LuaValue()> fnCur;
  static inline std::function<lua::LuaValue()> fnGameServerMgr;

  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
