#pragma once
// The server tables as the scripts read them (global "ScriptInterface.ConfigMgrInterface").
// Stand-in until the script interface lands whole: the quest base rows of a type only, through
// a hook the holders' area fills; without it the answer is nil. Static; main thread.
#include <cstdint>
#include <functional>

#include "platform/lua/LuaState.h"

namespace ScriptInterface {

class ConfigMgrInterface {
 public:
  // The QuestBase rows of a quest type as a Lua array, in table order.
  static lua::LuaValue GetQuestBaseList(int32_t nQuestType) {
    return fnGetQuestBaseList ? fnGetQuestBaseList(nQuestType) : lua::LuaValue();
  }
  static inline std::function<lua::LuaValue(int32_t)> fnGetQuestBaseList;
};

}  // namespace ScriptInterface
