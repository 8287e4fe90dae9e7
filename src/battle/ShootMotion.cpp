/*
 * Turns a motion config into one world displacement per step, given the frames at which the step
 * starts and ends. Curve motions sample a path at both frames and return the difference, keeping
 * the last sample for the next step. Homing motions work from the owner's present position, so the
 * owner has to be moved between calls. False means that the motion is over.
 */
#include "battle/ShootMotion.h"

#include <algorithm>
#include <span>
#include <string>

#include "actor/PlayerDef.h"
#include "battle/ShootObj.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

namespace {
constexpr float kMotionFps = PlayerDef::PLAYER_ANM_FPS;
constexpr lua::SandboxEnv kShootEnv{"shoot"};  // the projectile's document names the function

engine::Vector3 OwnerPos(const ShootObj* o) { return o->transform()->position(); }

// Holds the object by handle, so a target destroyed in flight reads as missing in RefreshTarget
// and its last point stays the goal.
engine::Handle<engine::GameObject> TargetObj(engine::Transform* t) {
  return t ? engine::Handle<engine::GameObject>(t->gameObject()) : engine::Handle<engine::GameObject>();
}

// The tracked point again, unless the motion keeps its first one or the target is gone.
void RefreshTarget(bool bTrackOnce, const engine::Handle<engine::GameObject>& target, engine::Vector3 offset,
                   engine::Vector3& vCurTarget) {
  if (bTrackOnce) return;
  engine::GameObject* go = target.Get();
  if (go && go->activeInHierarchy()) vCurTarget = go->transform()->position() + offset;
}
}  // namespace

bool ShootMotion::GetDeltaMove(float, float, engine::Vector3&) { return false; }

bool ShootMotion_Fixed::GetDeltaMove(float s, float e, engine::Vector3& vDelta) {
  const float e2 = std::min(e, fTotalFrame);
  // The step that reaches the last key gives no movement: with 30 frames in all, a step from 29 to
  // 30 is not applied.
  if (e2 >= fTotalFrame) return false;
  // The stored sample serves while steps join up; the -1 from Init, or a gap between steps, forces
  // a fresh one.
  if (fLastFrame != s) vLastPos = _GetV3AtFrame(s);
  const engine::Vector3 p = _GetV3AtFrame(e2);
  vDelta = qInitRot * (p - vLastPos);
  vLastPos = p;
  fLastFrame = e2;
  return true;
}

void ShootCurveMotion::Init(const ShootMotionConf_Curve* conf, ShootObj* owner) {
  mConf = conf;
  mOwner = owner;
  // The last key's w is the length in frames. No keys leave 0, which ends the motion at its first
  // step.
  fTotalFrame = conf && !conf->arPosTime.empty() ? conf->arPosTime.back().w : 0;
  fLastFrame = -1;
  qInitRot = owner ? owner->transform()->rotation() : engine::Quaternion::Identity();
}

engine::Vector3 ShootCurveMotion::_GetV3AtFrame(float frame) {
  return mConf ? Spline::GetSplinePoint(std::span<const SplineKeyPoint>(mConf->arPosTime), frame) : engine::Vector3{};
}

ShootMotion_Track::ShootMotion_Track(const ShootMotionConf_Track* conf, ShootObj* owner, engine::Transform* target,
                                     engine::Vector3 vFixedTarget)
    : mConf(conf), mOwner(owner), mTarget(TargetObj(target)) {
  vCurTarget = target ? target->position() + conf->vTrackOffset : vFixedTarget;
}

bool ShootMotion_Track::GetDeltaMove(float s, float e, engine::Vector3& vDelta) {
  if (e >= mConf->fFrame) return false;
  RefreshTarget(mConf->bTrackOnce, mTarget, mConf->vTrackOffset, vCurTarget);
  const engine::Vector3 d = vCurTarget - OwnerPos(mOwner);
  const float dist = d.Magnitude();
  if (dist < 0.2f) return false;
  // Speed comes from the frames since the state began: starting at 10 with acceleration 5, frame
  // 50 gives 15. The final speed is a ceiling when accelerating and a floor when braking.
  float v = mConf->fInitSpeed + (e / kMotionFps) * mConf->fAccelerate;
  if (mConf->fAccelerate > 0)
    v = std::min(v, mConf->fFinalSpeed);
  else if (mConf->fAccelerate < 0)
    v = std::max(v, mConf->fFinalSpeed);
  else
    v = mConf->fInitSpeed;
  const float L = (e - s) / kMotionFps * v;
  // A step longer than the remaining distance is cut to it, so the flight lands on the point
  // instead of overshooting.
  vDelta = dist <= L ? d : d * (L / dist);
  return true;
}

ShootMotion_TrackMomentum::ShootMotion_TrackMomentum(const ShootMotionConf_Track* conf, ShootObj* owner,
                                                     engine::Transform* target, engine::Vector3 vFixedTarget)
    : mConf(conf), mOwner(owner), mTarget(TargetObj(target)) {
  vCurTarget = target ? target->position() + conf->vTrackOffset : vFixedTarget;
  vCurSpeed = (owner ? owner->vStartDir : engine::Vector3{}) * conf->fInitSpeed;
}

bool ShootMotion_TrackMomentum::GetDeltaMove(float s, float e, engine::Vector3& vDelta) {
  if (e >= mConf->fFrame) return false;
  RefreshTarget(mConf->bTrackOnce, mTarget, mConf->vTrackOffset, vCurTarget);
  const engine::Vector3 u = (vCurTarget - OwnerPos(mOwner)).Normalized();
  const float dt = (e - s) / kMotionFps;
  vCurSpeed += u * (mConf->fAccelerate * dt);
  const float sp = vCurSpeed.Magnitude();
  // Capping changes only the length: (6, 0, 8) with a final speed of 5 becomes (3, 0, 4).
  if (sp > mConf->fFinalSpeed) vCurSpeed = sp > 0 ? vCurSpeed * (mConf->fFinalSpeed / sp) : engine::Vector3{};
  vDelta = vCurSpeed * dt;
  return true;
}

ShootMotion_TrackCurve::ShootMotion_TrackCurve(const ShootMotionConf_TrackCurve* conf, ShootObj* owner,
                                               engine::Transform* target)
    : mConf(conf), mOwner(owner), mTarget(TargetObj(target)) {
  vStart = OwnerPos(owner);
  // The target must exist here; _CreateShootObjMotion makes no such motion without one. The
  // duration is fixed from this first distance: 10 units at speed 5 take 100 frames, even if the
  // target then moves.
  vCurTarget = target->position() + conf->vTrackOffset;
  if (conf->bFixedTime)
    fTotalFrame = conf->fFixedFrame;
  else
    // No speed gives no length: the motion ends at its first step instead of dividing by 0.
    fTotalFrame = conf->fSpeed > 0 ? (vCurTarget - vStart).Magnitude() / conf->fSpeed * kMotionFps : 0;
}

bool ShootMotion_TrackCurve::GetDeltaMove(float, float e, engine::Vector3& vDelta) {
  if (!(e < fTotalFrame)) return false;
  RefreshTarget(mConf->bTrackOnce, mTarget, mConf->vTrackOffset, vCurTarget);
  const float t = std::min(e, fTotalFrame) / fTotalFrame;
  const engine::Vector3 c = Spline::GetSplinePoint(std::span<const SplineKeyPoint>(mConf->arPosTime), t);
  const engine::Vector3 D = vCurTarget - vStart;
  const engine::Vector3 side{D.z, 0, -D.x};
  // The whole curve is laid again from vStart to the present target, and subtracting the owner's
  // position makes up any shift made outside the motion. With D = (10, 0, 0), a key of x 0.1, y
  // 0.2, z 0.5 gives vStart + (5, 2, -1).
  const engine::Vector3 np = vStart + D * c.z + side * c.x + engine::Vector3{0, c.y * D.Magnitude(), 0};
  vDelta = np - OwnerPos(mOwner);
  return true;
}

ShootMotion_GenCurve::ShootMotion_GenCurve(const ShootMotionConf_GenCurve* conf, ShootObj* owner)
    : mConf(conf), mOwner(owner) {
  const int id = owner && owner->mShootConf ? owner->mShootConf->id : 0;
  ScriptMgr& script = ScriptMgr::Instance();
  if (script.env() && !conf->sFunc.empty())
    script.ScriptDataCall(kShootEnv, "Shoot" + std::to_string(id) + "." + conf->sFunc,
                          {lua::LuaValue::Object(owner), lua::LuaValue::Object(mSpline)});
  if (mSpline->PointNum() > 0) vLastPos = (*mSpline->lstPos)[0];
}

// Spreads the points evenly over the duration: 5 points over 100 frames put frame 50 at index 2.
engine::Vector3 ShootMotion_GenCurve::P(float frame) const {
  const int n = mSpline->PointNum();
  return mSpline->GetPoint(frame / mConf->fFrame * float(n - 1));
}

bool ShootMotion_GenCurve::GetDeltaMove(float s, float e, engine::Vector3& vDelta) {
  if (!(e < mConf->fFrame)) return false;
  if (fLastFrame != s) vLastPos = P(s);
  const engine::Vector3 p = P(e);
  vDelta = p - vLastPos;
  vLastPos = p;
  fLastFrame = e;
  return true;
}
