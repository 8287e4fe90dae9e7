/*
 * Plays a step list against the real-time clock: setting a list only stores it and its start time,
 * and each Update finds the running step and writes its rate. When the steps are used up, Reset
 * drops the list and restores scale 1.
 */
#include "scene/CamSlowMotionMgr.h"

#include <algorithm>
#include <cmath>

#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "platform/engine/Engine.h"

namespace {
float RealTime() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? static_cast<float>(eng->time().realtimeSinceStartup) : 0.0f;
}
void SetTimeScale(float s) {
  if (engine::Engine* eng = engine::Engine::Current()) eng->time().timeScale = s;
}
}  // namespace

void CamSlowMotionMgr::SetSlowMotion(std::shared_ptr<CamSlowMotionParam> param) {
  // Rates and durations come from hit and act data: a step with a rate out of range or a
  // duration that is no number runs on a checked copy, the caller's list stays as it is.
  if (param && std::any_of(param->m_lstParam.begin(), param->m_lstParam.end(), [](const CamSlowMotionNode& n) {
        // The negated range test also catches NaN, which fails both comparisons.
        return !(n.m_fSlowRate >= 0 && n.m_fSlowRate <= GameUtils::kMaxTimeScale) || !std::isfinite(n.m_fDuration);
      })) {
    auto checked = std::make_shared<CamSlowMotionParam>(*param);
    for (CamSlowMotionNode& n : checked->m_lstParam) {
      n.m_fSlowRate = GameUtils::ClampTimeScale(n.m_fSlowRate, "slow motion");
      if (!std::isfinite(n.m_fDuration)) {
        LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "slow motion step of " + std::to_string(n.m_fDuration) + " s skipped");
        n.m_fDuration = 0;
      }
    }
    param = std::move(checked);
  }
  m_Param = std::move(param);
  m_fRealTimeAtStart = RealTime();
}

void CamSlowMotionMgr::SetSlowMotionSimple(float d, float s, bool smooth) {
  auto param = std::make_shared<CamSlowMotionParam>();
  if (!smooth) {
    param->m_lstParam.push_back({d, s});
  } else {
    // With d = 1 and s = 0.5 the steps last 0.2 s each at rates 0.5, 0.6, 0.7, 0.8 and 0.9; the
    // return to 1 comes from Reset.
    for (int k = 5; k >= 1; --k) param->m_lstParam.push_back({d / 5, 1 - (1 - s) * static_cast<float>(k) / 5});
  }
  SetSlowMotion(std::move(param));
}

void CamSlowMotionMgr::Update() {
  if (!m_Param) return;
  const float e = RealTime() - m_fRealTimeAtStart;
  float sum = 0;
  for (const CamSlowMotionNode& n : m_Param->m_lstParam) {
    sum += n.m_fDuration;
    // The sum is the end time of step n, so the first end beyond e marks the running step. A step
    // of duration 0 adds nothing and is passed over.
    if (sum > e) {
      SetTimeScale(n.m_fSlowRate);
      return;
    }
  }
  Reset();
}

void CamSlowMotionMgr::Reset() {
  m_Param.reset();
  m_fRealTimeAtStart = 0;
  SetTimeScale(1);
}
