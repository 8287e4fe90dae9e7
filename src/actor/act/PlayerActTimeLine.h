#pragma once
// Plays the current act of one character state: counts act frames (50 per second of act
// time), walks the sub-acts, moves the character by sub-act motions, falling, tracking, hit
// slip and script motion, runs the act's event processors in their fixed order and tells its
// state when the last sub-act has ended. Owned by its PlayerState for the state's life; the
// act it plays is shared with the act store. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actor/act/PlayerActConf.h"
#include "actor/act/PlayerStateActMotion.h"
#include "platform/engine/Math.h"

class PlayerState;
class PlayerStateMgr;
class PlayerMain;
struct PlayerHitResult;

struct HitHistory {
  int64_t pid = 0;
  float frame = 0;
};

class PlayerActTimeLine {
 public:
  explicit PlayerActTimeLine(PlayerState* Owner);
  // Back to a new timeline of the same owner; the hit history keeps its room.
  void Reset();

  // False when the owner's act group has no act nStateParam.
  bool Start(int nStateParam);
  // One step of fDeltaTime seconds of act time; false when the act is missing or over, or
  // a state switch left the state.
  bool UpdateFrame(float fDeltaTime);
  void OnOwnerStateExit(int nStateParam);
  // Restarts the first sub-act; the just-started mark stays as it is.
  void ForceStart();
  // Jumps to a sub-act and frame; a negative index starts sub-act 0.
  void SetSubActState(int nSubIdx, float fFrame);

  const PlayerActConf* GetActConf() const { return mConf.get(); }
  // None past the sub-act list or without an act.
  const PlayerSubActConf* GetSubActConf() const;
  const PlayerActAttackBoxConf* GetAttackBoxConf() const { return GetAttackBoxConf(fLastFrame, fCurFrame); }
  const PlayerActAttackBoxConf* GetAttackBoxConf(float fLastFrame_, float fCurFrame_) const;
  const PlayerActBehitOverride* GetBehitOverride() const;
  const PlayerActFreeMove* GetCurFreeMove() const;
  bool IsDoingHitMotion() const;

  void SetHitSlip(engine::Vector3 vPushDelta, float fTotalFrame);
  // An unknown type stops any script motion.
  void StartScriptMotion(const std::string& sType, engine::Vector3 vDelta, float fTotalFrame);
  // Kept in 0.5-2.
  void SetStateTimeScale(float fTimeScale);
  void NotifyHit(PlayerMain* plHit, const PlayerHitResult& hitres);

  PlayerState* mOwnerState;
  PlayerActConfPtr mConf;
  float fLastFrame = 0;
  float fCurFrame = 0;
  int nSubActIndex = 0;
  std::shared_ptr<PlayerStateActMotion> m_ScriptMotion;
  float m_fLastScriptMotionTime = 0;
  float m_fCurScriptMotionTime = 0;
  std::shared_ptr<PlayerStateActMotion> m_PushMotion;
  float m_fLastHitMotionTime = 0;
  float m_fCurHitMotionTime = 0;
  float m_fStateTimeScale = 1;
  bool m_bJustStart = false;
  engine::Vector3 m_vCurFallMotionSpeed;
  // Hits landed during this act, as the act's hit-range switches need them: the first hit in
  // each of their ranges (NotifyHit), so the list stays as short as the act's switch list.
  std::vector<HitHistory> lstHitHist;

  // The logic step time of the current game mode, given by the mode layer; unassigned: 0.
  static inline float (*fnLogicStepTime)() = nullptr;

  // The state machine and character of the owner state.
  PlayerStateMgr* StateMgr() const;
  PlayerMain* Player() const;

 private:
  void _StartSubAnm(int nIndex, float fDeltaTime);
  bool _CheckSubActEnd(const PlayerSubActConf& sac, float fDeltaTime);
  void _ProcSubActTracking(const PlayerSubActConf& sac, float fDeltaTime);
  void _UpdateSubAnm(const PlayerSubActConf& sac, float fDeltaTime);
  // A local move in world axes, its x signed by the facing.
  engine::Vector3 _LocalToWorldFaced(engine::Vector3 v) const;
  void _CallActScript(const std::string& sFunction) const;
};
