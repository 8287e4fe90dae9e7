#pragma once
// What Lua sees of the charge table holder (the packages and the VIP levels): each lookup
// answers with a copy of its row, so a script never keeps a row of a replaced table.
// Described once per process; main thread.
class ChargeConfLuaBinding {
 public:
  static void DescribeClasses();
};
