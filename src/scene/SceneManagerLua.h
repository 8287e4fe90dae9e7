#pragma once
// What Lua sees of the scene manager that the module facade hands out: its scene-change
// requests. Described once per process; main thread.
class SceneManagerLua {
 public:
  static void DescribeClasses();
};
