#pragma once
// The two motions of a death effect's pieces, on the root of the effect's template: FreeFly
// flies ballistically from where it is launched, damped, spinning about the view axis and
// bouncing to rest on the ground; FollowFly stays on a transform while it exists. Both move
// once per frame after the frame's updates. Engine-stepped; main thread.
#include "core/ValueRange.h"
#include "platform/engine/TransformRef.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class FreeFly : public engine::Component {
 public:
  engine::Vector3 vInitSpeed;
  ValueRange fSpeedByForce;
  ValueRange vrInheritSpeed;
  float mSpeedDamping = 0.3f;
  float mGravity = 0;
  engine::Vector3 vRandSpeed;
  bool bRotate = false;
  float fRotDamping = 0.2f;
  float fRotByForceFactor = 1;
  bool bBounce = false;
  float fBounceStr = 0.6f;
  float fBounceFriction = 0.3f;
  float fRotSpeed = 0;
  float fRotAngle = 0;
  engine::Vector3 mCurSpeed;

  // Launch speeds are kept between these, so a piece neither shoots off nor creeps.
  static constexpr float kMaxLaunchSpeed = 6, kMinLaunchSpeed = 1.5f;

  // From pos, with a share of the dying body's velocity (depth dropped).
  void Fly(engine::Vector3 pos, engine::Vector3 inherit_speed);
  // A push away from a point in the view plane.
  void AddForce(engine::Vector3 vForceCenter, float fForceStr);

  static void RegisterFields(engine::ComponentTypeBuilder<FreeFly>& b);

 protected:
  void LateUpdate() override;
};

class FollowFly : public engine::Component {
 public:
  engine::TransformRef trFollow;

  void DoStart(engine::Transform* trFollow_) { trFollow = trFollow_; }

 protected:
  void LateUpdate() override;
};
