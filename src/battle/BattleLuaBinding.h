#pragma once
// What the fight scripts see of the fight: the running battle (Battle.GetCur) with its
// lookups, goals, scene events, spawns, kills and exits, and the battle unlocks
// (BattleFunctionOpenMgr.IsFunctionOpen, false for a type outside the table). Described once
// per process, published into the client's Lua state. Main thread.
#include <functional>

#include "platform/lua/LuaState.h"

class BattleLuaBinding {
 public:
  static void DescribeClasses();
  static void Publish();
  // The rank-list manager as Lua sees it; it lives above the fight, so the wiring assigns it.
  static inline std::function<lua::LuaValue()> fnRankListMgr;
};
