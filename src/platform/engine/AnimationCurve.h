#pragma once
// A keyframed float curve evaluated at a time: cubic Hermite segments between keys, using
// each key's out-tangent and the next key's in-tangent; before the first key and after the
// last the curve holds the end value. No keys gives 0. Keys are kept sorted by time.
// A plain value; any thread.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  // Set for keys added by time and value only: their tangents follow their neighbours.
  bool autoTangent = false;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // Two keys with flat tangents: eases in and out between the values.
  AnimationCurve(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Two keys whose tangents are the slope between them: a straight line.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;
  // Inserts a key in time order; a key at the time of an existing one replaces it.
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return mKeys; }
  int length() const { return static_cast<int>(mKeys.size()); }

  // Inserts a key of that time and value whose tangents are smoothed automatically, as are
  // those of the other such keys: an inner key takes the slope between its two neighbours,
  // the first and the last key lie flat. Keys with their own tangents keep them. Returns
  // the key's index.
  int AddKey(float time, float value);

 private:
  std::vector<Keyframe> mKeys;
  void _SmoothAutoTangents();
};

}  // namespace engine
