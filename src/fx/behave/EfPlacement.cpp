/*
 * Sets the position or rotation of effect parts outright from their targets, the camera or the
 * ground, so nothing builds up from frame to frame. EfBind keeps the camera it found for its
 * layer, while EfLockRotation looks up the main camera at each lock.
 */
#include "fx/behave/EfPlacement.h"

#include "platform/engine/Engine.h"
#include "scene/GroundSlopeCalc.h"

namespace {
engine::Camera* LockMainCamera(engine::Engine& eng) {
  engine::GameObject* go = eng.FindWithTag("MainCamera");
  return go ? go->GetComponent<engine::Camera>() : nullptr;
}
}  // namespace

engine::Camera* EfBind::Cam() {
  // The flag records the search, not its result: a search that found no camera is not repeated
  // either.
  if (!mCamLooked) {
    mCamLooked = true;
    mCachedCam = engine::Camera::FindForLayer(engine(), gameObject()->layer());
  }
  return mCachedCam.Get();
}

void EfBind::Apply() {
  engine::Transform* tr = transform();
  // Called before a mode works out its direction, since that direction starts from the part's new
  // position.
  auto bindPos = [&] {
    if (trBindPos) tr->SetPosition(trBindPos->transform()->position());
  };
  switch (static_cast<eBindMode>(eMode)) {
    case eBindMode::lock_rotate:
      bindPos();
      tr->SetRotation(engine::Quaternion::Identity());
      break;
    case eBindMode::billboard:
      bindPos();
      if (engine::Camera* cam = Cam()) {
        const engine::Vector3 dir = cam->transform()->position() - tr->position();
        tr->SetRotation(engine::LookRotation(dir, engine::Vector3::Up()));
      }
      break;
    case eBindMode::y_axis_cam:
      // Leaves before bindPos, so without a look target the part does not follow its bind point
      // either.
      if (!trLook) break;
      bindPos();
      if (engine::Camera* cam = Cam())
        tr->SetRotation(engine::LookRotation(trLook->transform()->position() - tr->position(), cam->transform()->forward()));
      break;
    case eBindMode::look_yup:
      if (!trLook) break;
      bindPos();
      tr->SetRotation(engine::LookRotation(trLook->transform()->position() - tr->position(), engine::Vector3::Up()));
      break;
    default: break;
  }
}

void EfLook::LateUpdate() {
  if (!trLook) return;
  engine::Transform* tr = transform();
  tr->SetRotation(engine::LookRotation(trLook->transform()->position() - tr->position(), engine::Vector3::Up()));
}

void EfLockRotation::ForceLock() {
  engine::Camera* cam = LockMainCamera(engine());
  // Stays in force when there is no main camera, and for eZ.
  engine::Quaternion q = engine::Quaternion::Identity();
  if (cam && eType == static_cast<int>(eLockType::eMainCamXZ)) {
    engine::Vector3 f = cam->transform()->forward();
    // Drops the pitch and keeps the heading: a forward of (0, -0.6, 0.8) becomes (0, 0, 0.8).
    f.y = 0;
    q = engine::LookRotation(f, engine::Vector3::Up());
  } else if (cam && eType == static_cast<int>(eLockType::eMainCam)) {
    q = engine::LookRotation(cam->transform()->forward(), engine::Vector3::Up());
  }
  transform()->SetRotation(q);
}

void EfStayOnGround::Update() {
  engine::Transform* tr = transform();
  engine::Vector3 p = tr->position();
  // Only the height changes; x and z stay where other code put them.
  p.y = GroundSlopeCalc::Instance().CalcGroundHeight(p.x, p.z);
  tr->SetPosition(p);
}
