/*
 * Keeps one decaying shake, from which each GetShakeDelta call draws an offset.
 */
#include "scene/CamShakeMgr.h"

#include "platform/engine/Engine.h"

void CamShakeMgr::AddCamShake(engine::Vector3 v, float duration, engine::Vector3 /*source*/) {
  const float m = v.Magnitude();
  // Written negated so that NaN is refused too; a zero vector never passes, which keeps the
  // division by m valid.
  if (!(m > RemainingMagnitude())) return;
  m_fShakeCurTime = 0;
  m_vShakeDirNormalized = v / m;
  m_fShakeMagnitute = m;
  m_fShakeDuration = duration;
}

float CamShakeMgr::RemainingMagnitude() const {
  if (m_fShakeDuration <= 0 || m_fShakeCurTime > m_fShakeDuration) return 0;
  // Magnitude 2 over 0.5 s leaves 1.5 after 0.125 s.
  return (m_fShakeDuration - m_fShakeCurTime) * m_fShakeMagnitute / m_fShakeDuration;
}

engine::Vector3 CamShakeMgr::GetShakeDelta() const {
  engine::Engine* eng = engine::Engine::Current();
  // Without an engine 0.5 makes the offset zero.
  const float r = eng ? eng->random().value() : 0.5f;
  return m_vShakeDirNormalized * (RemainingMagnitude() * (2 * r - 1));
}

void CamShakeMgr::Update() {
  if (engine::Engine* eng = engine::Engine::Current()) m_fShakeCurTime += eng->time().deltaTime;
}
