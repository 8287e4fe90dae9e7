#pragma once
// The unattended run's walker: once the main role stands in a town it pushes the injected
// joystick axis right, then left, turning every few seconds, so that its positions reach the
// server. Kept across scene loads; main thread only.
#include "platform/engine/Component.h"

class AutoWalk : public engine::Component {
 public:
  static constexpr float kLegSeconds = 3.0f;

 protected:
  void Update() override;

 private:
  float mLeg = 0;
  float mDir = 1;
  bool mWalking = false;
};
