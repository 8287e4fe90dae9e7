#pragma once
// What Lua sees of the data area's table holders (activities, check-in, gacha, harvest,
// counters, result codes, local messages, the unclaimed tables, NPC dialogs): each lookup
// answers with a copy of its row, so a script never keeps a row of a replaced table.
// Described once per process; main thread.
class DataConfLuaBinding {
 public:
  static void DescribeClasses();
};
