#pragma once
// Critically damped smoothing of a value toward a target (a spring that does not overshoot):
// `velocity` is the caller's state, `smoothTime` about the time to reach the target,
// `maxSpeed` the speed limit (infinity: none), `dt` the step. Plain function.
#include <algorithm>
#include <limits>

namespace engine {

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed = std::numeric_limits<float>::infinity(), float dt = 0) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float original = target;
  const float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  if ((original - current > 0.0f) == (out > original)) {  // no overshoot
    out = original;
    velocity = dt > 0 ? (out - original) / dt : 0;
  }
  return out;
}

}  // namespace engine
