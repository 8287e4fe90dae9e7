#pragma once
// Turns a character's logic step into act time: a running hit lag replaces the unit-state
// time scale until it has lasted its duration. Owned by the state machine; main thread.

class PlayerActTiming {
 public:
  // First thing of every state-machine step.
  void Update(float fTime);
  // Starts a hit lag of fTime seconds, replacing any running one; a duration that is no
  // number starts none, the scale is kept within GameUtils::ClampTimeScale's range.
  void SetHitLag(float fTime, float fTimeScale);
  void GetCurHitLagStatus(float& fTime, float& fTimeScale) const;

  // The factor a step would use now.
  float TimeScale() const;
  // The act delta time of the last step.
  float DeltaTime() const { return m_TimeDeltaOutput; }
  float CurFrameTimeScaleRecorded() const { return m_fTimeScaleCurFrameTemp; }

  float m_UstateTimeScale = 1;
  float m_HitLagDuration = 0;
  float m_HitLagEllaps = 0;
  float m_HitLagTimeScale = 1;
  float m_TimeDeltaOutput = 0;
  float m_fTimeScaleCurFrameTemp = 1;
};
