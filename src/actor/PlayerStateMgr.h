#pragma once
// A character's state machine: the current state id with its act parameter, the facing and
// the act group of the character's class. Seam until the state machine and the act
// timeline land: states hold no acts, no state is refused and a frame changes nothing; only
// what the character component asks of it. Owned by its PlayerMain; main thread only.
#include <string>

#include "platform/engine/CharacterController.h"
#include "platform/engine/Object.h"

class PlayerMain;

// State ids shared with the whole program.
namespace ePlayerState {
enum : int {
  none = 0, stand = 10, move = 11, pose = 12, groundlie = 13, standup = 14, born = 15, win = 16, reborn = 17,
  skill1 = 20, skill9 = 28, skilla = 29, hurtback = 30, hurtfly = 31, hurtlie = 32, dead = 33, hurtgrab = 34,
  deadlie = 39, state_max = 40
};
}

// Facing: left toward negative x, right toward positive x.
namespace ePlayerFaceDir {
enum : int { none = 0, left = 1, right = 2 };
}

class PlayerStateMgr {
 public:
  explicit PlayerStateMgr(PlayerMain* player);

  static bool IsPassiveState(int s) { return s == 13 || s == 14 || s == 30 || s == 31 || s == 32 || s == 33 || s == 39; }
  static bool IsAttackState(int s) { return s >= 20 && s <= 28; }
  // The state an act parameter belongs to: p / 10 below 1000, p / 100 from 1000 up.
  static int StateOfParam(int p) { return p < 1000 ? p / 10 : p / 100; }

  // Enters `state` with its default act (state × 10).
  void Start(int state) { _SetState(state, state * 10); }
  bool SetStateByType(int state) { return _SetState(state, state * 10); }
  // Enters the state with that act; false when refused.
  bool _SetState(int state, int param);
  void SetFaceDir(int face);
  void UpdateFrame(float /*t*/) {}
  // The current state's id; 0 without a state.
  int CurStateType() const { return curState; }
  bool IsCurPassive() const { return IsPassiveState(curState); }
  // Whether the current sub-act moves the character off the ground.
  bool IsOffGround() const { return false; }
  // The act attributes of the current act: no shadow.
  bool IsNoShadow() const { return false; }

  int nActType = 0;
  int curState = ePlayerState::none;
  PlayerMain* m_Player;
  engine::Handle<engine::CharacterController> m_CharCtrl;
  int eFaceDir = ePlayerFaceDir::right;
  int m_curStateParam = 0;
  std::string sCurAnmName;
  float fCurAnmFrame = 0;
};
