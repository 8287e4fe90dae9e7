#pragma once
// Moves an object's local position towards a target with a spring; on an object that
// carries a panel, the panel's clip offset moves the other way so that the clipped area
// stays where it is on screen and the content scrolls. Namespace `widgets`; template type
// "widgets.Spring" with "target" and "strength".
//
// Each frame, on unscaled frame time dt, the position moves the fraction
// 1 - exp(-strength * dt) of the way; within 0.01 units it lands on the target, the
// component disables itself and onFinished runs. Begin gets or adds the spring, sets
// target and strength, clears onFinished (set it after Begin) and enables it.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"

namespace widgets {

class Spring : public engine::Component {
 public:
  static Spring* Begin(engine::GameObject* go, engine::Vector3 localTarget, float strength);

  engine::Vector3 target() const { return mTarget; }
  float strength() const { return mStrength; }
  std::function<void()> onFinished;

  static void RegisterFields(engine::ComponentTypeBuilder<Spring>& b) {
    b.Field("target", &Spring::mTarget).Field("strength", &Spring::mStrength);
  }

 protected:
  void Update() override;

 private:
  void MoveTo(engine::Vector3 p);

  engine::Vector3 mTarget;
  float mStrength = 10;
};

}  // namespace widgets
