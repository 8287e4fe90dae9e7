#pragma once
// The process-wide objects Lua may ask for (global "ScriptInterface.SystemScriptInterface"):
// the name of the engine's active scene. Static; main thread.
#include <string>

namespace lua {
struct ClassInfo;
}

namespace ScriptInterface {

class SystemScriptInterface {
 public:
  // "" without an engine.
  static std::string CurEngineScene();

  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
