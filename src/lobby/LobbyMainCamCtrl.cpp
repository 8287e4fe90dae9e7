/*
 * Keeps the town camera's place in step with the main role. SetUpTownCamera finds the controller
 * and has RecalculateParams measure the scene, which fills the look-at range, the ground height
 * range and the half width of the view. DoLateUpdate turns those stored numbers and the role's
 * position into a new place, and ClampToView reuses the same half width around that place.
 */
#include "lobby/LobbyMainCamCtrl.h"

#include <algorithm>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Plane.h"
#include "platform/engine/Transform.h"
#include "scene/CamPlace.h"
#include "scene/GameScene.h"
#include "scene/Ground.h"
#include "scene/GroundSlopeCalc.h"
#include "scene/MainCamDirector.h"
#include "scene/SceneStaticConf.h"
#include "ui/HUDInfo.h"

#include <cstdio>

void LobbyMainCamCtrl::RegisterFields(engine::ComponentTypeBuilder<LobbyMainCamCtrl>& b) {
  b.Field("m_fCamYRangeMin", &LobbyMainCamCtrl::m_fCamYRangeMin)
      .Field("m_fCamYRangeMax", &LobbyMainCamCtrl::m_fCamYRangeMax)
      .Field("m_fCamZRangeMin", &LobbyMainCamCtrl::m_fCamZRangeMin)
      .Field("m_fCamZRangeMax", &LobbyMainCamCtrl::m_fCamZRangeMax)
      .Field("m_CamForInit", &LobbyMainCamCtrl::m_CamForInit);
}

// Taken once, before DoLateUpdate starts to overwrite the position. Its y and z are added as a
// fixed offset on each update; read later, the offset would pile up from frame to frame.
void LobbyMainCamCtrl::Awake() { m_vOriPos = transform()->position(); }

void LobbyMainCamCtrl::RecalculateParams(GameScene* scene) {
  if (!scene || !scene->mGround) return;
  engine::Camera* cam = m_CamForInit.Get();
  if (!cam) return;
  engine::Transform* g = scene->mGround->transform();
  const engine::Plane plane(g->rotation() * engine::Vector3::Up(), g->position());
  engine::Transform* ct = cam->transform();
  float d = 0;
  // The distance is not used; the cast only requires that the view axis meets the ground.
  if (!plane.Raycast(engine::Ray{ct->position(), ct->forward()}, &d)) return;
  float dl = 0, dr = 0;
  const engine::Ray left = cam->ViewportPointToRay({0, 0});
  const engine::Ray right = cam->ViewportPointToRay({1, 0});
  if (!plane.Raycast(left, &dl) || !plane.Raycast(right, &dr)) return;
  // Half the ground width seen along the lower edge of the view: hits at x = -6 and x = 6 give 6.
  m_fCamXHalfSize = (right.GetPoint(dr).x - left.GetPoint(dl).x) * 0.5f;
  const engine::Bounds b = scene->GetMovableBounds();
  // Keeps the view's edge at most VIEW_MARGIN outside the bounds. With bounds 0 to 40 and a half
  // width of 6, the look-at range is 5.6 to 34.4.
  m_fLookAtMinX = b.min().x + m_fCamXHalfSize - VIEW_MARGIN;
  m_fLookAtMaxX = b.max().x - m_fCamXHalfSize + VIEW_MARGIN;
  const GroundSlopeCalc& slope = GroundSlopeCalc::Instance();
  m_fPlayerPosYMin = slope.SnapToSlop({0, 0, b.min().z}).y;
  m_fPlayerPosYMax = slope.SnapToSlop({0, 0, b.max().z}).y;
  if (SceneStaticConf* conf = scene->mSceneStaticConf.Get()) {
    m_fCamYRangeMin = conf->fCamYMin;
    m_fCamYRangeMax = conf->fCamYMax;
    m_fCamZRangeMin = conf->fCamZMin;
    m_fCamZRangeMax = conf->fCamZMax;
  }
}

void LobbyMainCamCtrl::DoLateUpdate() {
  PlayerManager* players = PlayerManager::Cur();
  MainRole* me = players ? players->m_MainRole : nullptr;
  engine::GameObject* go = me ? me->PlayerGO() : nullptr;
  if (!go) return;
  const engine::Vector3 p = GroundSlopeCalc::Instance().SnapToSlop(go->transform()->position());
  float x = p.x;
  if (x < m_fLookAtMinX) x = m_fLookAtMinX;
  else if (x > m_fLookAtMaxX) x = m_fLookAtMaxX;
  const float span = m_fPlayerPosYMax - m_fPlayerPosYMin;
  // Depth is measured by ground height. With heights 0 to 2 and the role at 0.5, t is 0.25, so a y
  // range of 3 to 5 gives 3.5 plus the offset. Level ground has no span to divide by and uses the
  // range minimums.
  const float t = span == 0 ? 0.0f : (p.y - m_fPlayerPosYMin) / span;
  transform()->SetPosition({x, m_fCamYRangeMin + t * (m_fCamYRangeMax - m_fCamYRangeMin) + m_vOriPos.y,
                            m_fCamZRangeMin + t * (m_fCamZRangeMax - m_fCamZRangeMin) + m_vOriPos.z});
  if (engine().input().GetKey(engine::KeyCode::LeftShift)) {
    char line[160];
    std::snprintf(line, sizeof line, "LobbyMainCamCtrl LateUp:dx=%.5f, px=%.5f, pc=%.5f", p.x - x, p.x, x);
    engine::Debug::Log(line);
  }
}

engine::Bounds LobbyMainCamCtrl::ClampToView(engine::Bounds b) const {
  const float c = transform()->position().x, h = m_fCamXHalfSize;
  engine::Vector3 mn = b.min(), mx = b.max();
  // A camera at x = 10 with half width 6 narrows 0 to 40 down to 4 to 16; y and z stay as they
  // came.
  mn.x = std::max(mn.x, c - h);
  mx.x = std::min(mx.x, c + h);
  b.SetMinMax(mn, mx);
  return b;
}

LobbyMainCamCtrl* LobbyMainCamCtrl::SetUpTownCamera(GameScene& scene, int32_t missingText, int32_t missingLog) {
  engine::Engine* eng = engine::Engine::Current();
  engine::GameObject* camGo = eng ? eng->FindWithTag("MainCamera") : nullptr;
  if (!camGo) return nullptr;
  // Set before the controller is looked up, so the scene has its director even when this returns
  // none.
  scene.mMainCamDirector = camGo->GetComponent<MainCamDirector>();
  engine::GameObject* pos = eng->Find("LobbyMainCamPos");
  LobbyMainCamCtrl* ctrl = pos ? pos->GetComponent<LobbyMainCamCtrl>() : nullptr;
  if (!ctrl) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(missingText));
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(missingLog));
    return nullptr;
  }
  // Without the static configuration the controller is returned unmeasured and the director is not
  // moved.
  if (!scene.mSceneStaticConf) return ctrl;
  ctrl->RecalculateParams(&scene);
  if (MainCamDirector* dir = scene.mMainCamDirector.Get())
    if (CamPlace* place = pos->GetComponent<CamPlace>()) dir->Teleport(place);
  return ctrl;
}
