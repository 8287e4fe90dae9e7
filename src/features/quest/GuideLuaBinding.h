#pragma once
// What the tutorial and guide scripts reach of the guide: the overlay's controls and mask
// with their fields, the tutorial-form flag and the guide queue's state. Published into the
// Lua host by the process wiring.
class GuideLuaBinding {
 public:
  static void DescribeClasses();
  static void Publish();
};
