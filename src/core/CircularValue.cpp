/*
 * Wraps a float by subtracting whole lengths, so -1 over length 360 gives 359.
 */
#include "core/CircularValue.h"

#include <algorithm>
#include <cmath>

float RepeatValue(float t, float length) {
  float r = t - std::floor(t / length) * length;
  // Rounding can push the difference slightly outside the range, hence the clamp.
  return std::clamp(r, 0.0f, length);
}

void CircularValue::SetValue(float v) { value = min + RepeatValue(v - min, max - min); }
