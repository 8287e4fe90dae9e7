#pragma once
// The engine's shared, seedable uniform generator, identical on every build.
//
// Algorithm (xorshift128): InitState(seed) sets
//   s0 = seed, s1 = s0 * 1812433253 + 1, s2 = s1 * 1812433253 + 1, s3 = s2 * 1812433253 + 1
// (32-bit unsigned arithmetic). Each draw:
//   t = s0 ^ (s0 << 11); s0 = s1; s1 = s2; s2 = s3; s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
//   result s3.
// value() = (draw & 0x7FFFFF) / 8388607.0f, a float in [0, 1] with both ends included;
// Range(min, max) for floats = min + (max - min) * value(), closed at both ends;
// Range(min, max) for ints draws in [min, max) (max excluded), min when max <= min.
#include <cstdint>

#include "platform/engine/Math.h"

namespace engine {

class Random {
 public:
  Random() { InitState(0); }
  explicit Random(int32_t seed) { InitState(seed); }

  void InitState(int32_t seed);
  uint32_t NextU32();
  float value();
  float Range(float min, float max);
  int Range(int min, int maxExclusive);
  // A point inside (or on) the unit circle.
  Vector2 insideUnitCircle();

  struct State {
    uint32_t s0, s1, s2, s3;
  };
  State state() const { return mState; }
  void SetState(State s) { mState = s; }

 private:
  State mState{};
};

}  // namespace engine
