#pragma once
// What AI scripts see of the combat AI: the AI components with their push operations, log,
// status text and timing, the script AI's object, the AI rules (AIUtil), the reach store, the
// danger queries and the influence grid, by their own names. Described once per process
// before any AI reaches a script; Publish sets the static tables as globals of an
// environment. Main thread.
#include <functional>

namespace lua {
class LuaState;
class LuaValue;
}  // namespace lua
class Battle;

class AILuaBinding {
 public:
  static void DescribeClasses();
  // Sets the globals "AIUtil", "PlayerStateRangeMgr", "StateInfluenceQuery",
  // "BattleInfluenceFieldMgr", "StateInfluenceQuery.Result", "ValueField" and
  // "PlayerScriptAI" of an environment.
  static void Publish(lua::LuaState* ls);

  // The battle a script passes, above this layer; none for anything else. Set by the wiring.
  static inline std::function<Battle*(const lua::LuaValue&)> fnToBattle;
};
