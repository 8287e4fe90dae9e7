#pragma once
// Shakes the camera once when its object starts: for effects and objects that land hard.
// Template type "CamShake" (fields "m_vMagnitude", "m_fDurationSec"). Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"

class CamShake : public engine::Component {
 public:
  engine::Vector3 m_vMagnitude;
  float m_fDurationSec = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<CamShake>& b) {
    b.Field("m_vMagnitude", &CamShake::m_vMagnitude).Field("m_fDurationSec", &CamShake::m_fDurationSec);
  }

 protected:
  void Start() override;
};
