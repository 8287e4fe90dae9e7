#pragma once
// The reach of one act of one act group (PlayerStateRange): a box in front of the character,
// derived from the act's attack boxes or projectiles, or replaced by a "SkillRange" line.
// x is the horizontal axis of the fight, z the depth. Plain record; main thread.
#include <functional>

#include "actor/act/PlayerActConf.h"
#include "platform/engine/Math.h"

class PlayerStateRange {
 public:
  PlayerStateRange() = default;
  // Derived from the act configuration; an act that does not exist keeps the defaults.
  PlayerStateRange(int act, int state);

  int nAct = 0;
  int nState = 0;
  PlayerActConfPtr conf;
  float fInnerX = 0;
  float fRx = 2;
  float fRz = 2;
  float fWeight = 1;
  bool bShoot = false;
  bool bBati = false;
  float fSwitchMoveFrame = 9999;

  // The projectile catalogue lives above this layer: the largest (x, z) corner over the
  // attack boxes of every state of projectile kind `nShootID`, each not below 0; (0, 0) for
  // a kind it lacks. Set by the process wiring; unset, projectiles reach nothing.
  static inline std::function<engine::Vector2(int nShootID)> fnGetShootRange;
};
