#pragma once
// The hit record as the fight scripts see it: its fields, read and written, and Reset.
// Described once per process, before a record reaches Lua; main thread only.
class HitLuaBinding {
 public:
  static void DescribeClasses();
};
