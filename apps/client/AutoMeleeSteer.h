#pragma once
// The unattended players' plain melee for small fights: the joystick toward the nearest living
// enemy of the current PVE fight, and taps of the attack button while it stands within reach
// and faced. Main thread only.
#include "AutoHUDTouch.h"

class Battle_PVE;
class PlayerMain;

class AutoMeleeSteer {
 public:
  static constexpr float kReachX = 1.2f;
  static constexpr float kReachZ = 0.4f;
  static constexpr float kPressSeconds = 0.1f;

  // One frame of `dt` seconds for the role.
  void Step(PlayerMain* self, float dt);
  // One frame for the main role while a PVE fight runs; none otherwise.
  void StepMainRole(float dt);
  void Release();
  // The living enemy of `b` nearest to `self` along x, or none.
  static PlayerMain* NearestEnemy(PlayerMain* self, Battle_PVE* b);

 private:
  bool mPressed = false;
  float mPressTime = 0;
  AutoHUDTouch mHUD;
  AutoSteerLead mLead;
};
