/*
 * Builds an engine curve from a template's JSON value, checking every key before the curve is
 * made, so a bad key throws and no partial curve comes out.
 */
#include "fx/EfCurveField.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"

namespace efcurve {

engine::AnimationCurve Read(const nlohmann::json& j) {
  if (j.is_null()) return engine::AnimationCurve();
  if (!j.is_array()) throw engine::TemplateError("a curve is an array of keys");
  std::vector<engine::Keyframe> keys;
  for (const auto& k : j) {
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) throw engine::TemplateError("a curve key has 2 or 4 numbers");
    // Keys of two numbers keep tangents of 0: [0.5, 2] becomes time 0.5, value 2, tangents 0 and
    // 0.
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < k.size(); ++i) {
      if (!k[i].is_number()) throw engine::TemplateError("a curve key has 2 or 4 numbers");
      const double d = k[i].get<double>();
      // The bound lies far below the float maximum of about 3.4e38, so the cast below stays
      // finite.
      if (!std::isfinite(d) || std::fabs(d) > 1e30) throw engine::TemplateError("a curve key is out of range");
      v[i] = static_cast<float>(d);
    }
    keys.push_back(engine::Keyframe{v[0], v[1], v[2], v[3]});
  }
  return engine::AnimationCurve(std::move(keys));
}

}  // namespace efcurve
