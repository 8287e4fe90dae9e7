#pragma once
// What Lua sees of a form's 3D mini scene, which the main role's facade makes: a component
// like any other. Described once per process; main thread.
class MiniSceneLua {
 public:
  static void DescribeClasses();
};
