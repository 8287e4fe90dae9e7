#pragma once
// What Lua sees of the scene table holder (scenes, scene attributes, chapters, entrances):
// each lookup answers with a copy of its row, so a script never keeps a row of a replaced
// table. Described once per process; main thread.
class SceneConfLuaBinding {
 public:
  static void DescribeClasses();
};
