#include "actor/act/PlayerActTiming.h"

#include <cmath>

#include "core/GameUtils.h"

void PlayerActTiming::Update(float fTime) {
  if (m_HitLagDuration > 0) {
    m_HitLagEllaps += fTime;
    if (m_HitLagDuration < m_HitLagEllaps) {
      m_HitLagDuration = 0;
      m_HitLagEllaps = 0;
    }
  }
  m_fTimeScaleCurFrameTemp = TimeScale();
  m_TimeDeltaOutput = m_fTimeScaleCurFrameTemp * fTime;
}

void PlayerActTiming::SetHitLag(float fTime, float fTimeScale) {
  // Both come from act data or a hit script: a lag of no length is none.
  m_HitLagDuration = std::isfinite(fTime) ? fTime : 0;
  m_HitLagEllaps = 0;
  m_HitLagTimeScale = GameUtils::ClampTimeScale(fTimeScale, "hit lag");
}

void PlayerActTiming::GetCurHitLagStatus(float& fTime, float& fTimeScale) const {
  fTime = m_HitLagDuration;
  fTimeScale = m_HitLagTimeScale;
}

float PlayerActTiming::TimeScale() const { return m_HitLagDuration > 0 ? m_HitLagTimeScale : m_UstateTimeScale; }
