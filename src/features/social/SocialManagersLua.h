#pragma once
// What Lua sees of the social managers that the script facades hand out: teams, chat,
// friends, mail and guilds. Records reach Lua as tables. Described once per process; main
// thread.
class SocialManagersLua {
 public:
  static void DescribeClasses();
};
