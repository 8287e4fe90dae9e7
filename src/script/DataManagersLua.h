#pragma once
// What Lua sees of the process-wide managers of the data and link areas that the script
// facades hand out: the atlas cache, textures, scene resources, the echo flags, events,
// event logs and server variables. Their records reach Lua as tables. Described once per
// process; main thread.
class DataManagersLua {
 public:
  static void DescribeClasses();
};
