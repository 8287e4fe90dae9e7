#pragma once
// The server tables as the scripts read them (global "ScriptInterface.ConfigMgrInterface").
// Each table holder is a property handed to Lua as an object whose lookups answer with copies
// of their rows (tables by field name), so a script never keeps a row of a replaced table;
// SendGetConfig asks the server for one table. The quest base rows go through a hook the
// holders' area fills; without it the answer is nil. Static; main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/lua/LuaState.h"

namespace lua {
struct ClassInfo;
}

namespace ScriptInterface {

class ConfigMgrInterface {
 public:
  // The QuestBase rows of a quest type as a Lua array, in table order.
  static lua::LuaValue GetQuestBaseList(int32_t nQuestType) {
    return fnGetQuestBaseList ? fnGetQuestBaseList(nQuestType) : lua::LuaValue();
  }
  static inline std::function<lua::LuaValue(int32_t)> fnGetQuestBaseList;

  // "Msg.GetConfig.Req" for one table type, without a version; false without a game link.
  static bool SendGetConfig(int32_t type);

  // A holder of a higher area as a property of this class: its area describes the holder's
  // class to Lua and registers it here from its wiring.
  static void RegisterHolder(const std::string& name, std::function<lua::LuaValue()> get);

  // Describes this class and the holders it hands out (once per process).
  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
