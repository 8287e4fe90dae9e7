#pragma once
// On a mount model's template: the point the rider sits on and the mount's animation. Both
// are parts of the model itself, so they live and die with it.
#include "platform/engine/Animation.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class RideModelInfo : public engine::Component {
 public:
  engine::Transform* trPlayerBinder = nullptr;
  engine::Handle<engine::Animation> anm;

  static void RegisterFields(engine::ComponentTypeBuilder<RideModelInfo>& b) {
    b.Field("trPlayerBinder", &RideModelInfo::trPlayerBinder).Field("anm", &RideModelInfo::anm);
  }
};
