/*
 * Moves the main camera to the current CamPlace and aims it at that place's look target. DoUpdate
 * notices a change of place and records where the blend starts; DoLateUpdate advances the blend
 * time and writes the transform. The two smaller components fit the camera to the screen shape
 * once and follow a fixed place for testing.
 */
#include "scene/MainCamDirector.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/CamPlaceMgr.h"
#include "scene/CamShakeMgr.h"

void MainCamDirector::DoUpdate() {
  CamPlace* cur = CamPlaceMgr::Instance().CurPlace();
  if (!m_Place) {
    if (!cur || !cur->trLookAt) return;
    m_Place = cur;
    // Beyond any blend time below 999 seconds, so the first place is taken at once.
    fBlendEllaps = 999;
    vBlendBegin = cur->transform()->position();
    vBlendLookBegin = cur->trLookAt->position();
    return;
  }
  CamPlace* prev = m_Place.Get();
  if (prev == cur) return;
  // A null cur clears the place, so the next one goes through the first-place branch without a
  // blend.
  m_Place = cur;
  if (prev->trLookAt) {
    fBlendEllaps = 0;
    vBlendBegin = prev->transform()->position();
    vBlendLookBegin = prev->trLookAt->position();
  }
}

void MainCamDirector::DoLateUpdate() {
  CamPlace* place = m_Place.Get();
  if (!place || !place->trLookAt || !place->gameObject()->activeInHierarchy()) return;
  fBlendEllaps += engine().time().deltaTime;
  engine::Vector3 pos = place->transform()->position();
  engine::Vector3 look = place->trLookAt->position();
  // Also keeps a blend time of 0 away from the division. After 0.5 of 2 seconds, t is 0.25.
  if (fBlendEllaps < place->fBlendTime) {
    const float t = std::clamp(fBlendEllaps / place->fBlendTime, 0.0f, 1.0f);
    pos = engine::Vector3::Lerp(vBlendBegin, pos, t);
    look = engine::Vector3::Lerp(vBlendLookBegin, look, t);
  }
  engine::Vector3 d = CamShakeMgr::Instance().GetShakeDelta();
  d.z = std::fabs(d.z);
  engine::Transform* tr = transform();
  tr->SetPosition(pos + d);
  // Needs the position set just above. The shake is in both points and cancels out, so it shifts
  // the camera without turning it.
  tr->SetRotation(engine::LookRotation(look + d - tr->position()));
}

void MainCamDirector::Teleport(CamPlace* place) {
  m_Place = place;
  vBlendBegin = transform()->position();
  fBlendEllaps = 999;
}

void CamAspectRatioAdjust::Start() {
  const engine::Application& app = engine().app();
  const float w = static_cast<float>(app.screenWidth), h = static_cast<float>(app.screenHeight);
  engine::Camera* cam = GetComponent<engine::Camera>();
  if (cam && h > 0) {
    const float a = w / h;
    if (bAddBlackBorderOnTopBottom && a < 1.5f) {
      // On 1024x768, ph is about 682.7 and the lower edge is 43.
      const float ph = w / 1.5f;
      cam->SetPixelRect({0, std::nearbyint((h - ph) * 0.5f), w, ph});  // halves to even
    } else if (a > 16.0f / 9.0f && bAdjustFOVIfTooWide) {
      const float t = std::clamp((a - 16.0f / 9.0f) / (3.5f / 9.0f), 0.0f, 1.0f);
      // At 2:1, t is about 0.57 and the field of view about 12.64.
      cam->fieldOfView = 13.5f + (12.0f - 13.5f) * t;
    }
  }
  engine().Destroy(this);
}

void TestCamDirector::Start() {
  if (!bEnableWhenPlaying) gameObject()->SetActive(false);
}

void TestCamDirector::LateUpdate() {
  CamPlace* place = mPlace.Get();
  if (!place || !place->trLookAt) return;
  engine::Transform* tr = transform();
  tr->SetPosition(place->transform()->position());
  tr->SetRotation(engine::LookRotation(place->trLookAt->position() - tr->position()));
}
