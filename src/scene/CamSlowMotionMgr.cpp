#include "scene/CamSlowMotionMgr.h"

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
  m_Param = std::move(param);
  m_fRealTimeAtStart = RealTime();
}

void CamSlowMotionMgr::SetSlowMotionSimple(float d, float s, bool smooth) {
  auto param = std::make_shared<CamSlowMotionParam>();
  if (!smooth) {
    param->m_lstParam.push_back({d, s});
  } else {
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
