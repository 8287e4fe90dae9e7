#pragma once
// What the Lua scripts see of an item: its record's identity and counts, read-only.
class ItemLuaBinding {
 public:
  static void DescribeClasses();
};
