#pragma once
// What Lua sees of the role and skill table holders (role info, NPC roles, skill tables, the
// system combat levels): each lookup answers with a copy of its row, so a script never keeps
// a row of a replaced table. Described once per process; main thread.
class ActorConfLuaBinding {
 public:
  static void DescribeClasses();
};
