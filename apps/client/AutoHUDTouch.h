#pragma once
// The unattended fighters' fingers on the battle HUD: a finger on the joystick that drags the
// way to go, and one finger per button held or lifted on the button bound to a skill chain,
// each injected as touches at the screen point where the UI camera shows the widget, so that
// every key reaches the character through the HUD. Main thread only.
#include <cstdint>
#include <map>

#include "platform/engine/Math.h"

class PlayerMain;

class AutoHUDTouch {
 public:
  static constexpr int kStickFinger = 0;
  // How far the finger drags from where it came down, in pixels: past the drag threshold, and
  // within the distance at which the stick's centre follows, so that a turn of the finger
  // gives exactly the new way and nothing of the old.
  static constexpr float kStickPixels = 40;

  // The joystick pushed toward (x, z) on the ground (right, into the screen); zero lifts the finger.
  void Stick(float x, float z);
  // The finger of the chain's button down or up; false when the HUD has no such button.
  bool Hold(int nChainIndex, bool bDown);
  void ReleaseAll();

 private:
  static int _FingerOf(int nChainIndex) { return 1 + nChainIndex; }
  bool mStickDown = false;
  bool mStickMoved = false;
  engine::Vector2 mStickPress, mStickLast;
  // Fingers down on buttons: chain index to the point touched.
  std::map<int, engine::Vector2> mButtonsDown;
};

// The way from the role to its target one frame ahead: a touch reaches the character a frame
// after it lands (the HUD reads it after the fight's step), so the finger goes by where both
// will stand then.
class AutoSteerLead {
 public:
  engine::Vector3 Gap(PlayerMain* self, PlayerMain* target);
  void Reset() {
    mHasLastSelf = false;
    mLastTargetID = 0;
  }

 private:
  engine::Vector3 mLastSelfPos, mLastTargetPos;
  bool mHasLastSelf = false;
  int64_t mLastTargetID = 0;
};
