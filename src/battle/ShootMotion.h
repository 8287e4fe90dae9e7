#pragma once
// Projectile motions: asked once per logic step for the world displacement between two act
// frames of the state (50 per second, counted from the state's start), or told that the
// motion is over (false; the displacement is then not applied). Made by the projectile when
// it enters a state (ShootObj::_CreateShootObjMotion); they keep only what each class shows.
// Main thread only.
#include <memory>

#include "battle/ShootConf.h"
#include "core/Spline.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class ShootObj;

class ShootMotion {
 public:
  virtual ~ShootMotion() = default;
  virtual bool GetDeltaMove(float fFrameStart, float fFrameEnd, engine::Vector3& vDelta);
};

// Keyed curves in the projectile's frame at the moment the motion was made (z forward).
class ShootMotion_Fixed : public ShootMotion {
 public:
  bool GetDeltaMove(float fFrameStart, float fFrameEnd, engine::Vector3& vDelta) override;
  virtual engine::Vector3 _GetV3AtFrame(float /*frame*/) { return {}; }

  float fTotalFrame = 0;
  const ShootMotionConf_Curve* mConf = nullptr;
  ShootObj* mOwner = nullptr;
  engine::Vector3 vLastPos;
  float fLastFrame = -1;
  engine::Quaternion qInitRot;
};

class ShootCurveMotion : public ShootMotion_Fixed {
 public:
  void Init(const ShootMotionConf_Curve* conf, ShootObj* owner);
  engine::Vector3 _GetV3AtFrame(float frame) override;
};

// Homing flight toward a point with accelerating speed; arrives within 0.2 units.
class ShootMotion_Track : public ShootMotion {
 public:
  // target may be none: the point vFixedTarget is then flown to.
  ShootMotion_Track(const ShootMotionConf_Track* conf, ShootObj* owner, engine::Transform* target,
                    engine::Vector3 vFixedTarget);
  bool GetDeltaMove(float fFrameStart, float fFrameEnd, engine::Vector3& vDelta) override;

  const ShootMotionConf_Track* mConf;
  ShootObj* mOwner;
  engine::Handle<engine::GameObject> mTarget;  // the target transform's object
  engine::Vector3 vCurTarget;
};

// Homing flight with inertia: the velocity turns toward the point, capped at the final speed.
class ShootMotion_TrackMomentum : public ShootMotion {
 public:
  ShootMotion_TrackMomentum(const ShootMotionConf_Track* conf, ShootObj* owner, engine::Transform* target,
                            engine::Vector3 vFixedTarget);
  bool GetDeltaMove(float fFrameStart, float fFrameEnd, engine::Vector3& vDelta) override;

  const ShootMotionConf_Track* mConf;
  ShootObj* mOwner;
  engine::Handle<engine::GameObject> mTarget;
  engine::Vector3 vCurTarget;
  engine::Vector3 vCurSpeed;
};

// A keyed curve laid between the start and a tracked target (x sideways, y up, z progress).
class ShootMotion_TrackCurve : public ShootMotion {
 public:
  ShootMotion_TrackCurve(const ShootMotionConf_TrackCurve* conf, ShootObj* owner, engine::Transform* target);
  bool GetDeltaMove(float fFrameStart, float fFrameEnd, engine::Vector3& vDelta) override;

  const ShootMotionConf_TrackCurve* mConf;
  ShootObj* mOwner;
  engine::Handle<engine::GameObject> mTarget;
  engine::Vector3 vStart;
  engine::Vector3 vCurTarget;
  float fTotalFrame = 0;
};

// A curve of points that the fight script "Shoot<id>.<func>" adds, in world orientation.
class ShootMotion_GenCurve : public ShootMotion {
 public:
  ShootMotion_GenCurve(const ShootMotionConf_GenCurve* conf, ShootObj* owner);
  bool GetDeltaMove(float fFrameStart, float fFrameEnd, engine::Vector3& vDelta) override;

  const ShootMotionConf_GenCurve* mConf;
  ShootObj* mOwner;
  engine::Vector3 vLastPos;
  float fLastFrame = 0;
  std::shared_ptr<Spline> mSpline = std::make_shared<Spline>();

 private:
  engine::Vector3 P(float frame) const;
};
