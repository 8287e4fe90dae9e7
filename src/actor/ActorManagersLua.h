#pragma once
// What Lua sees of the character area's objects that the script facades hand out: the
// character resources, the role tip requests and a role's skill list. Records reach Lua as
// tables. Described once per process; main thread.
class ActorManagersLua {
 public:
  static void DescribeClasses();
};
