#pragma once
// The on-screen joystick of the scene's input: whether it is on, and its direction (a unit
// vector, or zero while untouched). Seam until the battle controls land: the direction is
// set by whoever drives the stick (tests, the controls). Main thread only.
#include "platform/engine/Math.h"

class Joystick5 {
 public:
  bool IsEnabled() const { return bEnabled; }
  engine::Vector2 GetDir() const { return vDir; }
  bool bEnabled = true;
  engine::Vector2 vDir;
};
