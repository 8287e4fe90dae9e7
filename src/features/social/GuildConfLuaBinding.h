#pragma once
// What Lua sees of the guild level table's holder: a level's row as a copy, so a script never
// keeps a row of a replaced table. Described once per process; main thread.
class GuildConfLuaBinding {
 public:
  static void DescribeClasses();
};
