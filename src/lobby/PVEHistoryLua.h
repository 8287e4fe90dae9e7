#pragma once
// What Lua sees of the passed-level history that the main role's facade hands out. Records
// reach Lua as tables. Described once per process; main thread.
class PVEHistoryLua {
 public:
  static void DescribeClasses();
};
