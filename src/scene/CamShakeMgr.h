#pragma once
// The one camera shake of the process: a direction and a magnitude that decays linearly to
// zero over its duration; a stronger new shake replaces a weaker running one. Its clock runs
// on scaled game time, so slow motion slows the decay too. Main thread only.
#include "core/Singleton.h"
#include "platform/engine/Math.h"

class CamShakeMgr : public Singleton<CamShakeMgr> {
 public:
  // Starts the shake when v is stronger than what is left of the running one; the source
  // position plays no part.
  void AddCamShake(engine::Vector3 v, float duration, engine::Vector3 source);
  // A fresh random signed offset along the shake direction, within the remaining magnitude.
  engine::Vector3 GetShakeDelta() const;
  // The magnitude left of the running shake; 0 when none runs.
  float RemainingMagnitude() const;
  // Adds the frame's scaled time.
  void Update();

  engine::Vector3 m_vShakeDirNormalized;
  float m_fShakeMagnitute = 0;
  float m_fShakeDuration = 0;
  float m_fShakeCurTime = 0;
};
