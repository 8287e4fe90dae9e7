/*
 * Samples a piecewise cubic curve and builds one from JSON. Read refuses keys that go back in
 * time, and Evaluate's binary search relies on that order, so keys filled in by other code must
 * keep it too.
 */
#include "ui/KeyframeCurve.h"

#include <algorithm>

float KeyframeCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  // Negated so a time that is no number stops at the first key and never reaches the search.
  if (!(t > keys.front().time)) return keys.front().value;
  if (!(t < keys.back().time)) return keys.back().value;
  // The two checks above leave t strictly between the end keys, so hi and hi - 1 both exist.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& b = *hi;
  const Key& a = *(hi - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, hence the factor dt. Keys (0, 0) and (2, 10) with flat
  // tangents give 5 at t = 1.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace engine::fields {
template <>
KeyframeCurve Read<KeyframeCurve>(const nlohmann::json& j, const ObjectLookup&) {
  if (!j.is_array()) throw TemplateError("expected an array of keys");
  KeyframeCurve c;
  for (const auto& k : j) {
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) throw TemplateError("a key is [time, value(, in, out)]");
    KeyframeCurve::Key key{Float(k[0]), Float(k[1]), 0, 0};
    if (k.size() == 4) {
      key.inTangent = Float(k[2]);
      key.outTangent = Float(k[3]);
    }
    // Equal times pass and make a step.
    if (!c.keys.empty() && key.time < c.keys.back().time) throw TemplateError("keys must ascend in time");
    c.keys.push_back(key);
  }
  return c;
}
}  // namespace engine::fields
