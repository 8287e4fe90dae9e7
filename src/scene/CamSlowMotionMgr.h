#pragma once
// Slow motion: a list of steps, each a duration of real time and an engine time scale,
// timed on real time so that the slowed game cannot stretch them; normal speed comes back
// after the last step. The only writer of the engine's time scale. Rates from data are kept
// within [0, GameUtils::kMaxTimeScale] (NaN is normal speed) and a step lasting no number of
// seconds is skipped, each logged. Main thread only.
#include <memory>
#include <vector>

#include "core/Singleton.h"

struct CamSlowMotionNode {
  float m_fDuration = 0;  // seconds of real time
  float m_fSlowRate = 1;  // engine time scale
};

struct CamSlowMotionParam {
  std::vector<CamSlowMotionNode> m_lstParam;
};

class CamSlowMotionMgr : public Singleton<CamSlowMotionMgr> {
 public:
  // Runs the step list from now; the manager keeps it until it ends.
  void SetSlowMotion(std::shared_ptr<CamSlowMotionParam> param);
  // One step, or with a smooth fade five equal steps rising from s toward normal speed.
  void SetSlowMotionSimple(float d, float s, bool smooth);
  // Applies the step of the present real time; normal speed once the list is over.
  void Update();
  // No list, normal speed at once.
  void Reset();

  std::shared_ptr<CamSlowMotionParam> m_Param;
  float m_fRealTimeAtStart = 0;
};
