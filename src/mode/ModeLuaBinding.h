#pragma once
// What scripts see of the game mode every town and fight derives from: the current mode
// (GameMode.GetCur), its Lua logics and machines started and stopped by name, its NPC
// checks and serial spawn. Described once per process; Publish sets the global "GameMode".
// Main thread.
class ModeLuaBinding {
 public:
  static void DescribeClasses();
  static void Publish();
};
