#pragma once
// Values that move toward a target over a fixed number of steps, one step per call of
// DoUpdateFrame by the owner (scrolling positions, button transparency, counting money).
// Plain values; nothing allocates.
#include <cstdint>

class SmoothValueFloat {
 public:
  float fCur = 0;
  float fDest = 0;
  int32_t nCurFrame = 999;
  int32_t nSmoothDurationFrame = 10;
  float fApproachFactor = 0.3f;

  // Jumps to v; no smoothing pending.
  void StartFresh(float v);
  // Smooths toward v, unless v is already (approximately) both current and target.
  void Start(float v);
  // One step; true when the value changed.
  bool DoUpdateFrame();
  // Also sets the step count to 2 / f, rounded half to even.
  void SetApproachFactor(float f);
};

class SmoothValueInt {
 public:
  int32_t nCur = 0;
  int32_t nDest = 0;
  int32_t nSmoothDurationFrame = 10;
  int32_t nCurFrame = 999;

  void StartFresh(int32_t v);
  void Start(int32_t v);
  // Each step halves the distance (rounding toward zero); the last step lands on the target.
  bool DoUpdateFrame();
  // True once the value has landed: further steps change nothing until the next Start.
  bool Settled() const { return nCurFrame >= nSmoothDurationFrame; }
};
