#pragma once
// A character's state machine: one state object per state id, the current state with the
// act it was entered with, the facing, the act group of the character's class, the act
// timing (hit lag, unit-state time scale) and the per-act flags the act timeline refreshes.
// Every fight movement of the character goes through DeltaMove. Refusals (unknown state,
// empty slot, missing act) return false and never raise. Owned by its PlayerMain; main
// thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/CharacterController.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class PlayerMain;
class PlayerState;
class PlayerActTiming;
struct PlayerActCheckPlayerCollide;
struct PlayerActGrabConf;

// State ids shared with the whole program.
namespace ePlayerState {
enum : int {
  none = 0, stand = 10, move = 11, pose = 12, groundlie = 13, standup = 14, born = 15, win = 16, reborn = 17,
  skill1 = 20, skill2 = 21, skill3 = 22, skill4 = 23, skill5 = 24, skill6 = 25, skill7 = 26, skill8 = 27,
  skill9 = 28, skilla = 29, hurtback = 30, hurtfly = 31, hurtlie = 32, dead = 33, hurtgrab = 34, deadlie = 39,
  state_max = 40
};
}

// Facing: left toward negative x, right toward positive x.
namespace ePlayerFaceDir {
enum : int { none = 0, left = 1, right = 2 };
}

// The act flags of the current act frame, rewritten by the act timeline while an act plays.
struct PlayerStateMgrBattleAttr {
  bool bati = false;
  bool invincipal = false;
  bool hidebody = false;
  bool bPartsHidden = false;  // the last step hid the body or a part, so the next shows them again
  const PlayerActCheckPlayerCollide* checkcollide = nullptr;
  bool noshadow = false;
  int nWarningBarFrame = 0, nWarningBarTotalFrame = 0;
  int nWingState = 0;
  std::string sModelEffect;
  const PlayerActGrabConf* mGrabConf = nullptr;
  engine::Vector3 vGrabOffset;
  int nGrabStateParam = 0;
  int nGrabSubAct = 0;
  float fGrabSubActFrame = 0;
  bool bGrabInvFace = false;
};

class PlayerStateMgr {
 public:
  using StateList = std::array<std::unique_ptr<PlayerState>, ePlayerState::state_max>;

  explicit PlayerStateMgr(PlayerMain* player);
  ~PlayerStateMgr();

  static bool IsPassiveState(int e) { return e == 13 || e == 14 || e == 30 || e == 31 || e == 32 || e == 33 || e == 39; }
  static bool IsAttackState(int e) { return e >= 20 && e <= 28; }
  static bool IsGroundState(int e) { return e != ePlayerState::hurtfly; }
  // The state an act parameter belongs to: p / 10 below 1000, p / 100 from 1000 up.
  static int StateOfParam(int p) { return p < 1000 ? p / 10 : p / 100; }

  // Fills the slots and enters eStartState with its default act, then snaps the character
  // onto the ground when it is in the scene. Slots already holding the states this character
  // needs keep them, each reset to a new state's values.
  void Start(int eStartState);
  // A character's rebuild hands the states of its old component's state machine to the new
  // one before it starts, so that rebuilding makes no states: TakeStates leaves this machine
  // without states (and without a current one), AdoptStates fills empty slots from them.
  StateList TakeStates();
  void AdoptStates(StateList&& states);
  // Each returns whether the state was entered and its act started.
  bool SetStateByType(int pstate);
  bool SetStateByTypeParam(int pstate, int stparam);
  bool SetStateByParam(int nstparam);
  // One logic step: the act timing, then the current state's step.
  void UpdateFrame(float fDeltaTime);

  // The id the current state object reports; 0 without one.
  int GetCurState() const;
  int CurStateType() const { return GetCurState(); }
  bool IsCurPassive() const { return IsPassiveState(GetCurState()); }
  // The id of the current act; 0 without a state or act.
  int GetCurActParam() const;
  // Whether the character's act group has that act.
  bool HasStateForParam(int nParam) const;
  // Room for n hits in the hit history of every state's act, for a character about to fight
  // (an AI readies its acts), so that its first swings allocate nothing.
  void ReserveHitHistory(size_t n);
  // Whether the current sub-act moves the character off the ground.
  bool IsOffGround() const;
  bool IsLieState() const;
  bool IsNoShadow() const { return mStateMgrBattleAttr.noshadow; }

  void SetFaceDir(int eFace);
  bool SetFaceDirToInputX();
  bool SetFaceDirToAITarget();
  float FaceDirToScaleX() const;
  engine::Vector3 GetForwardDirByFace() const;
  static int NegativeFace(int ef);

  // Moves the character controller by v, stopping short of enemies inside a collide window.
  void DeltaMove(engine::Vector3 v);
  // Moves by the input direction; false without a direction, when stunned or grabbed.
  bool DoMoveByInput(float fSpeedx, float fSpeedz, float fDeltaTime);
  // Maps a direction onto the unit square, quantised. A zero or non-finite direction gives
  // (0, 0) and false; any other direction is normalised first.
  static bool ConvertDirToSpeedMul(float fDirx, float fDirz, float& fSpdMulx, float& fSpdMulz);
  // Quantises to the joystick segment count, halves to even.
  static float _SegmentedInputFloat(float fInp);

  // The fight's enemy check for a move along x: whether an enemy blocks it, with the free
  // distance. Assigned by the process wiring; unassigned: nothing blocks.
  static inline std::function<bool(PlayerMain* pl, float fHalfWidth, float fMoveMargin, float fDeltaMove, float& fDistance)>
      fnCheckCollideWithPlayer;
  // Whether the character's unit states mark it stunned / grabbed; unassigned: never.
  static inline std::function<bool(PlayerMain*)> fnIsStunned;
  static inline std::function<bool(PlayerMain*)> fnIsGrabbed;
  // The trigger manager's act replacement; unassigned: no trigger replaces an act.
  static inline std::function<bool(PlayerMain*, int nParam, int& nParamOut)> fnCheckTriggerChangeAct;
  // Whether the character component is an NPC component / its logic object an NPC;
  // unassigned: never.
  static inline std::function<bool(const PlayerMain*)> fnIsNPCComponent;
  static inline std::function<bool(const PlayerMain*)> fnIsNPCPlayer;

  int nActType = 0;
  StateList arStateList;
  PlayerState* curState = nullptr;
  PlayerMain* m_Player;
  std::unique_ptr<PlayerActTiming> m_ActTiming;
  engine::Handle<engine::CharacterController> m_CharCtrl;
  int eFaceDir = ePlayerFaceDir::right;
  int m_curStateParam = 0;
  PlayerStateMgrBattleAttr mStateMgrBattleAttr;
  std::string sCurAnmName;
  float fCurAnmFrame = 0;

 private:
  // The last direction DoMoveByInput converted, with the segment count then and the answer:
  // an AI's input holds for many steps, and the conversion takes a root and four divisions.
  struct DirMemo {
    float fDirx = 0, fDirz = 0;
    int32_t nSegments = 0;
    bool bOK = false, bValid = false;
    float fMulx = 0, fMulz = 0;
  };
  DirMemo mDirMemo;
  void _CreateStates();
  bool _SetState(int nPSt, int nParam);
};
