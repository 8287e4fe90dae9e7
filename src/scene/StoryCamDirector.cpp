/*
 * Moves a camera place and its look point together. MoveToPoint, StartFollow, Stop and SetDistance
 * only set targets or the status; _Step moves the current values toward them, then puts the camera
 * at the look point plus a fixed direction times the current distance. Awake has to run first, as
 * it measures that direction and the resting look point.
 */
#include "scene/StoryCamDirector.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// `to` reached from `from` in dt, no faster than maxSpeed per second.
float Limit(float from, float to, float dt, float maxSpeed) {
  // With no time passed there is no speed to limit, and the division is avoided.
  if (dt <= 0) return to;
  return from + std::clamp((to - from) / dt, -maxSpeed, maxSpeed) * dt;
}
}  // namespace

void StoryCamDirector::Awake() {
  mStatus = eStatus::stop;
  if (!mCamPlace || !mCamPlace->trLookAt) return;
  vOriCamLookLocalPos = mCamPlace->trLookAt->localPosition();
  // Look point (0, 1, 0) and camera (0, 4, -4) give the offset (0, 3, -4): distance 5, direction
  // (0, 0.6, -0.8).
  const engine::Vector3 offset = mCamPlace->transform()->localPosition() - vOriCamLookLocalPos;
  fOriLookDist = fCurLookDist = fLookDistDest = offset.Magnitude();
  vOriCamDeltaPosNormalized = offset.Normalized();
  fCurLookYDelta = 0;
}

void StoryCamDirector::MoveToPoint(float x, float y) {
  mStatus = eStatus::move_approach;
  fLookXDest = x;
  fLookYDeltaDest = y;
}

void StoryCamDirector::StartFollow(engine::Transform* tr, float fOffX, float fOffY) {
  trFollow = tr;
  fFollowOffsetX = fOffX;
  fLookYDeltaDest = fOffY;
  mStatus = eStatus::follow;
}

void StoryCamDirector::Stop() { mStatus = eStatus::stop; }

void StoryCamDirector::SetDistance(float d) { fLookDistDest = d; }

// When stopped, or following nothing, the target is the look point's own x, while _Step still
// settles height and distance.
float StoryCamDirector::_TargetX() const {
  if (mStatus == eStatus::follow && trFollow) return trFollow->position().x + fFollowOffsetX;
  if (mStatus == eStatus::move_approach) return fLookXDest;
  return mCamPlace->trLookAt->position().x;
}

engine::Vector3 StoryCamDirector::_TargetLookPoint(float X) const {
  return {X, vOriCamLookLocalPos.y + fLookYDeltaDest, vOriCamLookLocalPos.z};
}

void StoryCamDirector::MoveImmediate() {
  if (mStatus == eStatus::stop || !mCamPlace || !mCamPlace->trLookAt) return;
  fCurLookDist = fLookDistDest;
  fCurLookYDelta = fLookYDeltaDest;
  mCamPlace->trLookAt->SetLocalPosition(_TargetLookPoint(_TargetX()));
  // This step places the camera after the jump; passing false leaves a move's status for a later
  // step to end.
  _Step(engine().time().deltaTime, false);
}

void StoryCamDirector::OnLateUpdate() {
  if (!enabled()) return;
  _Step(engine().time().deltaTime, true);
}

void StoryCamDirector::_Step(float dt, bool bArrive) {
  if (!mCamPlace || !mCamPlace->trLookAt) return;
  engine::Transform* look = mCamPlace->trLookAt;
  const float X = _TargetX();
  const float x0 = look->localPosition().x;
  // From 0 toward 10 with dt 0.1, damping 1 and limit 5, the damped step of 1 would be 10 per
  // second, so it is cut to 0.5.
  const float x = Limit(x0, Lerp(x0, X, dt * fMoveDamping), dt, fMoveMaxSpeed);
  fCurLookYDelta = Lerp(fCurLookYDelta, fLookYDeltaDest, dt * fMoveDamping);
  const engine::Vector3 lp{x, vOriCamLookLocalPos.y + fCurLookYDelta, vOriCamLookLocalPos.z};
  look->SetLocalPosition(lp);
  const float d0 = fCurLookDist;
  fCurLookDist = Limit(d0, Lerp(d0, fLookDistDest, dt * fMoveDamping), dt, fDistMaxSpeed);
  mCamPlace->transform()->SetLocalPosition(lp + vOriCamDeltaPosNormalized * fCurLookDist);
  // Arrival looks at the look point only, not at the camera distance, and a follow does not end
  // here.
  if (bArrive && mStatus == eStatus::move_approach && (lp - _TargetLookPoint(X)).Magnitude() < 0.3f)
    mStatus = eStatus::stop;
}
