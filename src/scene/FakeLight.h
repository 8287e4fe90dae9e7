#pragma once
// A light or shadow marker placed in a scene model; the scene's light grid sums them over the
// floor. Strength falls off with distance on the floor plane along a curve. Template type
// "FakeLight" (fields "type", "clLight", "clShadow", "cvLightForDist"). Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "ui/KeyframeCurve.h"

class FakeLight : public engine::Component {
 public:
  enum class eType : int { light = 0, shadow = 1 };

  // clLight scaled by the curve at dist, all four channels.
  engine::Color LightColorForDist(float dist) const;
  // Between white and clShadow by the curve at dist (factor clamped to 0-1).
  engine::Color ShadowColorForDist(float dist) const;

  eType type = eType::light;
  engine::Color clLight{1, 1, 1, 1};
  engine::Color clShadow{0, 0, 0, 1};
  KeyframeCurve cvLightForDist{{0, 1, 0, 0}, {1, 0, 0, 0}};

  static void RegisterFields(engine::ComponentTypeBuilder<FakeLight>& b);
};
