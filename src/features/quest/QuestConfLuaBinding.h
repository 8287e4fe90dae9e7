#pragma once
// What Lua sees of the quest area's holders (quest tables, rank lists and rewards, system
// timers, the world boss): each lookup answers with a copy of its row, so a script never keeps a row of a
// replaced table. Described once per process; main thread.
class WorldBossMgr;
namespace lua {
class LuaState;
}

class QuestConfLuaBinding {
 public:
  static void DescribeClasses();
  // The world boss holder as Lua reaches it: the class keeps no state of its own.
  static WorldBossMgr& WorldBoss();
  // Sets the static tables the scripts call by name (QuestUtil) as globals of `ls`.
  static void Publish(lua::LuaState* ls);
};
