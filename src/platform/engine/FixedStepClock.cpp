#include "platform/engine/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

FixedStepClock::FixedStepClock(float fStep, int32_t nMaxStepsPerFrame)
    : mStep(std::isfinite(fStep) && fStep > 0 ? fStep : 1.0 / 50.0), mMaxSteps(std::max(1, nMaxStepsPerFrame)) {}

int32_t FixedStepClock::Advance(float dt) {
  if (std::isfinite(dt) && dt > 0) mAccum += dt;
  // A small tolerance: frames of exactly one step must not lose a step to rounding.
  double whole = std::floor(mAccum / mStep + 1e-9);
  if (whole <= 0) return 0;
  if (whole > mMaxSteps) {
    mAccum = 0;
    return mMaxSteps;
  }
  mAccum = std::max(0.0, mAccum - whole * mStep);
  return static_cast<int32_t>(whole);
}

}  // namespace engine
