/*
 * Rotation, rounding and smoothing maths. Euler and EulerAngles are a pair and must keep the same
 * axis order; the rounding and integer conversions share two helpers, so halves, NaN and
 * out-of-range values are treated alike for float and double.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <limits>

namespace engine {

// Holds for unit quaternions only; another length would distort the vector, as nothing here
// divides by it.
Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = q v q^-1, expanded.
  float x2 = x * 2, y2 = y * 2, z2 = z * 2;
  float xx = x * x2, yy = y * y2, zz = z * z2;
  float xy = x * y2, xz = x * z2, yz = y * z2;
  float wx = w * x2, wy = w * y2, wz = w * z2;
  return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
  Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
  Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
  // The rightmost factor acts first: the turn about z, then x, then y.
  return qy * qx * qz;
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay below the
  // upper bound.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  float sinX = 2 * (w * x - y * z);
  float ex, ey, ez;
  // Near x = ±90 degrees the y and z turns share one axis and can't be told apart, so z is set to
  // 0 and y takes the whole turn. The threshold snaps x within about 0.26 degrees of the pole.
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2 * (w * y - x * z), 1 - 2 * (y * y + z * z)) * kRad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kRad2Deg;
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kRad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

}  // namespace engine

namespace engine {

namespace {
// Halves to even independent of the floating-point environment's rounding mode.
template <class F>
F RoundEven(F v) {
  if (!std::isfinite(v)) return v;
  const F lo = std::floor(v);
  const F diff = v - lo;
  if (diff < F(0.5)) return lo;
  if (diff > F(0.5)) return lo + 1;
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3,
  // which is odd, so it gives -2.
  return std::fmod(lo, F(2)) == 0 ? lo : lo + 1;
}

template <class I, class F>
I Saturate(F v) {
  if (std::isnan(v)) return 0;
  // The bounds as F: the maximum of int32 is exact in float only as 2^31, so compare with >=.
  constexpr F hi = F(std::numeric_limits<I>::max());
  constexpr F lo = F(std::numeric_limits<I>::min());
  if (v >= hi) return std::numeric_limits<I>::max();
  if (v <= lo) return std::numeric_limits<I>::min();
  // In range by now, so the cast is defined; it cuts towards zero, -2.7 to -2.
  return I(v);
}
}  // namespace

float Mathf::Round(float v) { return RoundEven(v); }
double Mathf::Round(double v) { return RoundEven(v); }
int32_t Mathf::RoundToInt(float v) { return Saturate<int32_t>(RoundEven(v)); }
int32_t Mathf::RoundToInt(double v) { return Saturate<int32_t>(RoundEven(v)); }
int32_t Mathf::ToIntSaturated(float v) { return Saturate<int32_t>(v); }
int32_t Mathf::ToIntSaturated(double v) { return Saturate<int32_t>(v); }
int64_t Mathf::ToInt64Saturated(double v) { return Saturate<int64_t>(v); }

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // The floor keeps the division below finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // The usual rational approximation of exp(-x), exact enough for frame-sized steps.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  // Limits the gap that is worked on: with maxSpeed 10 and smoothTime 0.5, a gap of 20 counts as
  // 5. maxSpeed must not be negative, or the clamp bounds would cross.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = goal + (change + temp) * e;
  // True when the step has passed the real target from either side, or when it started there and
  // did not rise above it; the value then lands on the target and the velocity is cleared, so it
  // does not swing back.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

}  // namespace engine
