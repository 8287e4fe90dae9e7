#pragma once
// The scene's ground marker (on the object tagged "Ground"): when it wakes it hands the
// shared GroundSlopeCalc the points (0, 0, -5) and (0, 0, 5) of its own local space taken
// into world space, so its position, rotation and scale set the slope. Main thread only.
#include "platform/engine/Component.h"

class Ground : public engine::Component {
 public:
  void Awake() override;
};
