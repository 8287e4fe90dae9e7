#include "scene/FakeLight.h"

#include <algorithm>

namespace {
// A distance that is no number reads as out of reach rather than reaching the curve.
float Strength(const KeyframeCurve& c, float dist) { return dist == dist ? c.Evaluate(dist) : 0.0f; }
}  // namespace

engine::Color FakeLight::LightColorForDist(float dist) const {
  const float k = Strength(cvLightForDist, dist);
  return {clLight.r * k, clLight.g * k, clLight.b * k, clLight.a * k};
}

engine::Color FakeLight::ShadowColorForDist(float dist) const {
  float k = Strength(cvLightForDist, dist);
  k = k == k ? std::clamp(k, 0.0f, 1.0f) : 0.0f;
  auto lerp = [k](float a, float b) { return a + (b - a) * k; };
  return {lerp(1, clShadow.r), lerp(1, clShadow.g), lerp(1, clShadow.b), lerp(1, clShadow.a)};
}

void FakeLight::RegisterFields(engine::ComponentTypeBuilder<FakeLight>& b) {
  b.FieldWith("type", [](FakeLight& c, const nlohmann::json& j) {
     c.type = static_cast<eType>(engine::fields::Read<int>(j, {}));  // other values neither light nor shade
   })
      .Field("clLight", &FakeLight::clLight)
      .Field("clShadow", &FakeLight::clShadow)
      .Field("cvLightForDist", &FakeLight::cvLightForDist);
}
