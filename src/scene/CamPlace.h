#pragma once
// Camera places and look targets: markers that scenes and camera controllers move; enabled
// ones register with CamPlaceMgr, which keeps the highest priority as current. A place
// without a look-at point is never followed. Template types "CamPlace" and "CamTarget".
// Main thread only.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"

class CamPlace : public engine::Component {
 public:
  static constexpr float DEFAULT_FOV = 13.5f;  // degrees, vertical

  int32_t nPriority = 0;
  float fBlendTime = 0.2f;  // seconds the director takes to move here
  bool bRegister = true;
  engine::Transform* trLookAt = nullptr;

  static void RegisterFields(engine::ComponentTypeBuilder<CamPlace>& b) {
    b.Field("nPriority", &CamPlace::nPriority)
        .Field("fBlendTime", &CamPlace::fBlendTime)
        .Field("bRegister", &CamPlace::bRegister)
        .Field("trLookAt", &CamPlace::trLookAt);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class CamTarget : public engine::Component {
 public:
  int32_t nPriority = 0;
  bool bRestrictToMoveBounds = false;

  static void RegisterFields(engine::ComponentTypeBuilder<CamTarget>& b) {
    b.Field("nPriority", &CamTarget::nPriority).Field("bRestrictToMoveBounds", &CamTarget::bRestrictToMoveBounds);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
