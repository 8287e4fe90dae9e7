#include "core/SmoothValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Relative tolerance with a floor of eight times the smallest denormal.
bool Approximately(float a, float b) {
  float tol = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(b - a) < tol;
}
}  // namespace

void SmoothValueFloat::StartFresh(float v) {
  fCur = fDest = v;
  nCurFrame = 999;
}

void SmoothValueFloat::Start(float v) {
  if (Approximately(v, fCur) && Approximately(v, fDest)) return;
  fDest = v;
  nCurFrame = 0;
}

bool SmoothValueFloat::DoUpdateFrame() {
  if (nCurFrame >= nSmoothDurationFrame) return false;
  if (fCur == fDest) {
    nCurFrame = nSmoothDurationFrame;
    return false;
  }
  ++nCurFrame;
  if (nCurFrame < nSmoothDurationFrame) fCur = fCur + (fDest - fCur) * std::clamp(fApproachFactor, 0.0f, 1.0f);
  else fCur = fDest;
  return true;
}

void SmoothValueFloat::SetApproachFactor(float f) {
  fApproachFactor = f;
  float steps = (1.0f / f) * 2.0f;
  // A factor of 0 or near it would overflow the count; saturate instead.
  if (std::isnan(steps)) steps = 0;
  steps = std::clamp(steps, -2147483520.0f, 2147483520.0f);
  nSmoothDurationFrame = static_cast<int32_t>(std::nearbyint(steps));
}

void SmoothValueInt::StartFresh(int32_t v) {
  nCur = nDest = v;
  nCurFrame = 999;
}

void SmoothValueInt::Start(int32_t v) {
  if (v == nCur && v == nDest) return;
  nDest = v;
  nCurFrame = 0;
}

bool SmoothValueInt::DoUpdateFrame() {
  if (nCurFrame >= nSmoothDurationFrame) return false;
  if (nCur == nDest) {
    nCurFrame = nSmoothDurationFrame;
    return false;
  }
  ++nCurFrame;
  if (nCurFrame < nSmoothDurationFrame) {
    // Summed in 64 bits: the midpoint of two large values lies between them.
    nCur = static_cast<int32_t>((int64_t{nCur} + nDest) / 2);
  } else {
    nCur = nDest;
  }
  return true;
}
