/*
 * Keeps keys in a vector sorted by time and blends between the two keys around the asked time.
 * Keys enter through AddKey(Keyframe), which finds their place by binary search, and Evaluate
 * needs that order for its own search. The overload taking a time and a value inserts through the
 * same path, then recomputes the automatic tangents, which the Keyframe overload leaves alone.
 */
#include "platform/engine/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve::AnimationCurve(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  AddKey({timeStart, valueStart, 0, 0});
  AddKey({timeEnd, valueEnd, 0, 0});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero, so the slope is 0; the second key then replaces the first
  // and the curve holds valueEnd.
  const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
  return AnimationCurve(std::vector<Keyframe>{{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

void AnimationCurve::AddKey(Keyframe key) {
  auto it = std::lower_bound(mKeys.begin(), mKeys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  // Replacing on an equal time keeps key times distinct, so Evaluate does not divide by a zero dt.
  if (it != mKeys.end() && it->time == key.time)
    *it = key;
  else
    mKeys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (mKeys.empty()) return 0;
  if (!(time > mKeys.front().time)) return mKeys.front().value;  // also NaN
  if (time >= mKeys.back().time) return mKeys.back().value;
  // The guards above leave a time strictly between the first and last key, so both `it` and `it -
  // 1` are valid.
  auto it = std::upper_bound(mKeys.begin(), mKeys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float dt = b.time - a.time;
  const float s = (time - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are per unit of time, so they are scaled by dt. Flat keys (0, 0) and (2, 10) at time
  // 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(float time, float value) {
  Keyframe k;
  k.time = time;
  k.value = value;
  k.autoTangent = true;
  AddKey(k);
  _SmoothAutoTangents();
  auto it = std::lower_bound(mKeys.begin(), mKeys.end(), time, [](const Keyframe& a, float t) { return a.time < t; });
  return static_cast<int>(it - mKeys.begin());
}

void AnimationCurve::_SmoothAutoTangents() {
  const size_t n = mKeys.size();
  for (size_t i = 0; i < n; ++i) {
    Keyframe& k = mKeys[i];
    if (!k.autoTangent) continue;
    float slope = 0;
    if (i > 0 && i + 1 < n) {
      const float dt = mKeys[i + 1].time - mKeys[i - 1].time;
      // The key's own value plays no part: neighbours (0, 0) and (4, 8) give slope 2.
      slope = dt > 0 ? (mKeys[i + 1].value - mKeys[i - 1].value) / dt : 0.0f;
    }
    k.inTangent = k.outTangent = slope;
  }
}

}  // namespace engine
