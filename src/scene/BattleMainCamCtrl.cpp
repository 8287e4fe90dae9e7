/*
 * Turns the main role's position into a rig position: x follows the role within limits, while
 * height and depth are blended by how high on the slope the role stands. RecalculateParams has to
 * run before UpdateSceneBounds, which uses the half width it measures; DoLateUpdate reads the
 * results of both. The blended height and depth are offsets from vRefPos, which starts as the
 * rig's own position.
 */
#include "scene/BattleMainCamCtrl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/GameScene.h"
#include "scene/Ground.h"
#include "scene/GroundSlopeCalc.h"
#include "scene/SceneStaticConf.h"

namespace {
// Distance along the ray to the plane; false when parallel or behind.
bool HitPlane(const engine::Ray& r, engine::Vector3 p0, engine::Vector3 n, engine::Vector3& out) {
  const float denom = engine::Vector3::Dot(n, r.direction);
  if (std::fabs(denom) < 1e-6f) return false;
  const float t = engine::Vector3::Dot(n, p0 - r.origin) / denom;
  if (!(t >= 0) || !std::isfinite(t)) return false;
  out = r.GetPoint(t);
  return true;
}
float GroundAt(float z) { return GroundSlopeCalc::Instance().SnapToSlop({0, 0, z}).y; }
}  // namespace

void BattleMainCamCtrl::Awake() {
  vRefPos = transform()->position();
  vOriPos = vRefPos;
}

void BattleMainCamCtrl::RegisterFields(engine::ComponentTypeBuilder<BattleMainCamCtrl>& b) {
  b.Field("m_CamForInit", &BattleMainCamCtrl::m_CamForInit);
}

void BattleMainCamCtrl::RecalculateParams(GameScene* scene) {
  Ground* ground = scene ? scene->mGround.Get() : nullptr;
  engine::Camera* cam = m_CamForInit.Get();
  if (!ground || !cam) return;
  const engine::Vector3 p0 = ground->transform()->position(), n = ground->transform()->up();
  engine::Vector3 hit, L, R;
  const engine::Ray fwd{cam->transform()->position(), cam->transform()->forward()};
  // All three rays must hit before anything is stored, so a miss keeps the earlier values.
  if (!HitPlane(fwd, p0, n, hit)) return;
  if (!HitPlane(cam->ViewportPointToRay({0, 0}), p0, n, L)) return;
  if (!HitPlane(cam->ViewportPointToRay({1, 0}), p0, n, R)) return;
  m_fCamXHalfSize = (R.x - L.x) * 0.5f;
  if (SceneStaticConf* conf = scene->mSceneStaticConf.Get()) {
    m_fCamYRangeMin = conf->fCamYMin;
    m_fCamYRangeMax = conf->fCamYMax;
    m_fCamZRangeMin = conf->fCamZMin;
    m_fCamZRangeMax = conf->fCamZMax;
  }
}

void BattleMainCamCtrl::UpdateSceneBounds(GameScene* scene) {
  if (!scene) return;
  const engine::Bounds b = scene->GetMovableBounds();
  m_fLookAtMinX = b.min().x + m_fCamXHalfSize - VIEW_MARGIN;
  // Bounds narrower than the view would put the maximum below the minimum: for 0 to 10 and a half
  // width of 6, the limits are 5.6 and 4.4, so both become 5.6.
  m_fLookAtMaxX = std::max(b.max().x - m_fCamXHalfSize + VIEW_MARGIN, m_fLookAtMinX);
  m_fPlayerPosYMin = GroundAt(b.min().z);
  m_fPlayerPosYMax = GroundAt(b.max().z);
}

void BattleMainCamCtrl::DoLateUpdate() {
  engine::Vector3 p;
  if (!fnMainRolePos || !fnMainRolePos(p)) return;
  p = GroundSlopeCalc::Instance().SnapToSlop(p);
  const float x = std::clamp(p.x, m_fLookAtMinX, std::max(m_fLookAtMinX, m_fLookAtMaxX));
  const float span = m_fPlayerPosYMax - m_fPlayerPosYMin;
  // Level ground has no span and takes the range minimums, which avoids a division by zero.
  const float c = span == 0 ? 0.0f : (p.y - m_fPlayerPosYMin) / span;
  transform()->SetPosition({x, m_fCamYRangeMin + c * (m_fCamYRangeMax - m_fCamYRangeMin) + vRefPos.y,
                            m_fCamZRangeMin + c * (m_fCamZRangeMax - m_fCamZRangeMin) + vRefPos.z});
}

void BattleMainCamCtrl::TeleportToPlayer(Player* pl) {
  engine::Vector3 p;
  if (!fnPlayerPos || !fnPlayerPos(pl, p)) return;
  engine::Vector3 mine = transform()->position();
  mine.x = std::clamp(p.x, m_fLookAtMinX, std::max(m_fLookAtMinX, m_fLookAtMaxX));
  transform()->SetPosition(mine);
  // When the main role has a position, this replaces the x set above; otherwise that x stays.
  DoLateUpdate();
}
