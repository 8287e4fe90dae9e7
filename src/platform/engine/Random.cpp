/*
 * Advances four 32-bit words by one xorshift step per draw and derives floats, ints and disc
 * points from the draws. They all share one state, so each call shifts what later calls yield.
 */
#include "platform/engine/Random.h"

#include <cmath>

namespace engine {

void Random::InitState(int32_t seed) {
  uint32_t s = static_cast<uint32_t>(seed);
  mState.s0 = s;
  mState.s1 = mState.s0 * 1812433253u + 1u;
  mState.s2 = mState.s1 * 1812433253u + 1u;
  mState.s3 = mState.s2 * 1812433253u + 1u;
}

uint32_t Random::NextU32() {
  uint32_t t = mState.s0 ^ (mState.s0 << 11);
  mState.s0 = mState.s1;
  mState.s1 = mState.s2;
  mState.s2 = mState.s3;
  mState.s3 = mState.s3 ^ (mState.s3 >> 19) ^ t ^ (t >> 8);
  return mState.s3;
}

float Random::value() { return static_cast<float>(NextU32() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Subtracting in 64 bits avoids signed overflow: min -2000000000 and max 2000000000 give a span
  // of 4000000000, which still fits 32 unsigned bits.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

Vector2 Random::insideUnitCircle() {
  // Angle and square-root radius give a uniform point in the disc.
  float a = value() * 2.0f * kPi;
  float r = std::sqrt(value());
  return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace engine
