#pragma once
// What Lua sees of the tower managers that the module facade hands out. Described once per
// process; main thread.
class TowerManagersLua {
 public:
  static void DescribeClasses();
};
