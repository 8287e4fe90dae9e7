/*
 * Moves the pieces thrown off at a death. Fly sets a piece's position, speed and angle, AddForce
 * changes its speed and spin, and LateUpdate carries mCurSpeed and fRotSpeed forward through
 * gravity, damping and ground contact. FollowFly keeps no motion of its own and copies another
 * transform's position.
 */
#include "fx/death/FreeFly.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "scene/GroundSlopeCalc.h"

namespace {

// A number gives [v, v]; an array of one or two numbers the range between them.
ValueRange FreeFlyRange(const nlohmann::json& j) {
  ValueRange r;
  if (j.is_number()) {
    r.Set(j.get<float>());
  } else if (j.is_array() && (j.size() == 1 || j.size() == 2) && j[0].is_number() && j.back().is_number()) {
    // With one element back() is that same element: [3] gives 3 to 3, [1, 4] gives 1 to 4.
    r.Set(j[0].get<float>(), j.back().get<float>());
  } else {
    throw engine::TemplateError("expected a number or [low, high]");
  }
  return r;
}

// The share of a speed kept after dt at a loss rate per second; a loss of all or more stops it.
float FreeFlyKept(float fLoss, float dt) { return std::pow(std::max(0.0f, 1 - fLoss), dt); }

}  // namespace

void FreeFly::RegisterFields(engine::ComponentTypeBuilder<FreeFly>& b) {
  b.Field("vInitSpeed", &FreeFly::vInitSpeed)
      .FieldWith("fSpeedByForce", [](FreeFly& f, const nlohmann::json& j) { f.fSpeedByForce = FreeFlyRange(j); })
      .FieldWith("vrInheritSpeed", [](FreeFly& f, const nlohmann::json& j) { f.vrInheritSpeed = FreeFlyRange(j); })
      .Field("mSpeedDamping", &FreeFly::mSpeedDamping)
      .Field("mGravity", &FreeFly::mGravity)
      .Field("vRandSpeed", &FreeFly::vRandSpeed)
      .Field("bRotate", &FreeFly::bRotate)
      .Field("fRotDamping", &FreeFly::fRotDamping)
      .Field("fRotByForceFactor", &FreeFly::fRotByForceFactor)
      .Field("bBounce", &FreeFly::bBounce)
      .Field("fBounceStr", &FreeFly::fBounceStr)
      .Field("fBounceFriction", &FreeFly::fBounceFriction);
}

void FreeFly::Fly(engine::Vector3 pos, engine::Vector3 inherit_speed) {
  engine::Vector3 v = vInitSpeed + inherit_speed * vrInheritSpeed.RandValue();
  v.z = 0;
  // Scaling keeps the direction: (8, 0) becomes (6, 0), and (0.6, 0.8), of length 1, becomes (0.9,
  // 1.2). At 0.01 or less there is hardly a direction to scale, so the speed stays as it is.
  const float m = v.Magnitude();
  if (m > kMaxLaunchSpeed) v *= kMaxLaunchSpeed / m;
  else if (m > 0.01f && m < kMinLaunchSpeed) v *= kMinLaunchSpeed / m;
  engine::Random& rnd = engine().random();
  // The scatter comes after the limits, so even a piece with no launch speed can spread.
  v.x += rnd.Range(-1.0f, 1.0f) * vRandSpeed.x;
  v.y += rnd.Range(-1.0f, 1.0f) * vRandSpeed.y;
  // This overwrites the speed, so a push from AddForce lasts only if it comes after Fly.
  mCurSpeed = v;
  transform()->SetPosition(pos);
  fRotAngle = bRotate ? rnd.Range(0.0f, 360.0f) : 0.0f;
}

void FreeFly::AddForce(engine::Vector3 vForceCenter, float fForceStr) {
  engine::Vector3 d = transform()->position() - vForceCenter;
  d.z = 0;
  const float m = d.Magnitude();
  engine::Vector3 dir(0, 1, 0);
  float k = 10;
  if (m > 0.05f) {
    dir = d / m;
    // The push weakens with distance and is capped: force 2 at distance 4 gives 0.5, force 5 at
    // 0.1 gives 10. At the centre itself the piece goes straight up at the cap.
    k = std::min(fForceStr / m, 10.0f);
  }
  mCurSpeed += dir * (k * fSpeedByForce.RandValue());
  if (bRotate) fRotSpeed = fRotByForceFactor * k * dir.y * (dir.x > 0 ? 1000.0f : -1000.0f);
}

void FreeFly::LateUpdate() {
  const float dt = engine().time().deltaTime;
  mCurSpeed.y += mGravity * dt;
  // Raising to the power dt makes damping independent of frame rate: a loss of 0.3 keeps 0.7 after
  // one second, in one step or in two of about 0.837.
  mCurSpeed *= FreeFlyKept(mSpeedDamping, dt);
  fRotSpeed *= FreeFlyKept(fRotDamping, dt);
  if (bRotate) fRotAngle += fRotSpeed * dt;
  engine::Vector3 p = transform()->position() + mCurSpeed * dt;
  if (bBounce) {
    const float g = GroundSlopeCalc::Instance().CalcGroundHeight(p.x, p.z);
    if (p.y <= g) {
      // With fBounceStr 0.6, falling at 5 rebounds at 3, while falling at 1.5 gives 0.9, which is
      // under 1 and ends the flight.
      mCurSpeed.y = std::max(0.0f, -mCurSpeed.y * fBounceStr);
      mCurSpeed.x *= 1 - fBounceFriction;
      fRotSpeed *= fBounceStr;
      if (mCurSpeed.y < 1) {
        mCurSpeed = engine::Vector3();
        fRotSpeed = 0;
        p.y = g;
      } else {
        // The small lift keeps a rebounding piece off the exact ground height, which the test
        // above counts as contact.
        p.y = g + 0.03f;
      }
    }
  }
  transform()->SetPosition(p);
  if (bRotate) transform()->SetLocalEulerAngles(engine::Vector3(0, 0, fRotAngle));
}

void FollowFly::LateUpdate() {
  // Once the followed transform is gone, the piece stays where it last was.
  if (engine::Transform* t = trFollow.Get()) transform()->SetPosition(t->position());
}
