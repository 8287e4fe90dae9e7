#pragma once
// What Lua sees of the characters: the character component (PlayerMain) with its
// placement, facing, actions, count-downs and queries by their own names. Described once
// per process before any character reaches a script (the character's act scripts get it as
// their only argument). Main thread.
class ActorLuaBinding {
 public:
  static void DescribeClasses();
};
