#pragma once
// What Lua sees of the fight's table holders (the arena's bot roles, the abyss boxes): each
// lookup answers with a copy of its record, so a script never keeps a row of a replaced
// table. Described once per process; main thread.
class BattleConfLuaBinding {
 public:
  static void DescribeClasses();
};
