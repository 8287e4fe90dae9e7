#pragma once
// What Lua sees of the client's quest manager that the main role's facade hands out: its
// quests as tables. Described once per process; main thread.
class QuestMgrLua {
 public:
  static void DescribeClasses();
};
