/*
 * Fades one shader value on a renderer's material over time. ChangePower either sets the value at
 * once or records start, target, length and start time; Update then writes the interpolated value
 * until the length has passed. The enabled flag carries the control: a finished or impossible fade
 * disables the component, and the scene-wide call enables it before handing over a new change.
 */
#include "scene/SceneLight.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "scene/GameScene.h"
#include "scene/GameSceneModel.h"

// Gives null for a missing renderer and for a different shader alike, so callers need only one
// check.
engine::Material* SceneLight::_Material() {
  auto* r = gameObject()->GetComponent<engine::Renderer>();
  if (!r) return nullptr;
  auto m = r->material();
  return m && m->shader && m->shader->name == kShaderName ? m.get() : nullptr;
}

void SceneLight::ChangePower(float fPower, float fTimeLength) {
  engine::Material* mat = _Material();
  if (!mat) {
    SetEnabled(false);
    return;
  }
  // The negated test also sends a NaN length here, so the length Update divides by is above zero.
  if (!(fTimeLength > 0)) {
    mat->SetFloat(kPowerProp, fPower);
    m_eStatus = STATUS::S_STOP;
    SetEnabled(false);
    return;
  }
  m_fPowerTarget = fPower;
  m_fTimeLength = fTimeLength;
  m_fPowerStart = mat->GetFloat(kPowerProp);
  m_fTimeStart = float(mFixedTime);
  m_eStatus = m_fPowerTarget > m_fPowerStart   ? STATUS::S_ADD
              : m_fPowerTarget < m_fPowerStart ? STATUS::S_SUB
                                               : STATUS::S_STOP;
}

void SceneLight::Update() {
  if (engine::Engine* eng = engine::Engine::Current())
    mFixedTime += double(mClock.Advance(eng->time().deltaTime)) * mClock.Step();
  engine::Material* mat = _Material();
  if (m_eStatus == STATUS::S_STOP || !mat) {
    SetEnabled(false);
    return;
  }
  // Capping at the length makes the last write land on the target. From 1 to 3 over 2 s, 0.5 s in
  // gives 1 + 2 * 0.5 / 2 = 1.5.
  const float elapsed = std::min(float(mFixedTime) - m_fTimeStart, m_fTimeLength);
  mat->SetFloat(kPowerProp, m_fPowerStart + (m_fPowerTarget - m_fPowerStart) * elapsed / m_fTimeLength);
  if (elapsed >= m_fTimeLength) {
    m_eStatus = STATUS::S_STOP;
    SetEnabled(false);
  }
}

void SceneLight::ChangeSceneLightPower(GameScene* gs, float fPower, float fTimeLength) {
  GameSceneModel* model = gs ? gs->mModelRoot.Get() : nullptr;
  engine::Transform* art = model ? model->transform()->Find("model") : nullptr;
  if (!art) return;
  for (engine::Renderer* r : art->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    auto m = r->sharedMaterial();
    if (!m || !m->shader || m->shader->name != kShaderName) continue;
    SceneLight* sl = r->gameObject()->GetComponent<SceneLight>();
    if (sl)
      sl->SetEnabled(true);
    else
      sl = r->gameObject()->AddComponent<SceneLight>();
    sl->ChangePower(fPower, fTimeLength);
  }
}
