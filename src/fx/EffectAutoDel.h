#pragma once
// Destroys its object a fixed time (engine frame time) after it started. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

class EffectAutoDel : public engine::Component {
 public:
  float fDisableTime = 0;
  float fCurTime = 0;
  static void RegisterFields(engine::ComponentTypeBuilder<EffectAutoDel>& b) { b.Field("fDisableTime", &EffectAutoDel::fDisableTime); }

 protected:
  void Start() override { fCurTime = 0; }
  void Update() override {
    fCurTime += engine().time().deltaTime;
    if (fCurTime >= fDisableTime) engine().Destroy(gameObject());
  }
};
