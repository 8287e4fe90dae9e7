#pragma once
// The folded attributes of the unit states on one character, as the unit-state manager keeps
// them: adds start at 0, the attack and defence ratios at 1, so a character without unit
// states changes nothing. Read by the attribute rebuild, the HP rule, the state machine,
// input, targeting, damage resolution and the HUD; written only by the manager's fold. A
// plain value; the be-hit list holds weak references to unit states the manager owns, so a
// walk over it sees a removed one as gone.
#include <memory>
#include <string>
#include <vector>

class Ustate;

struct PlayerUstateAttr {
  float fMaxHP = 0;
  float fAttack = 0;
  float fAttackRatio = 1;
  float fDefence = 0;
  float fDefenceRatio = 1;
  int nCrir = 0;
  int nCriv = 0;
  float fCrirProbAdd = 0;
  float fDesProbAdd = 0;
  float fAttackRatioAddForFly = 0;
  float fAttackRatioAddForAttacking = 0;
  float fDamRatioAdd = 0;
  float fDamSelfRatioAdd = 0;
  float fActTimeRatio = 0;
  float fMoveSpeedAdd = 0;
  float fMoveSpeedRatio = 0;
  float fDamRebound = 0;
  float fHPSteal = 0;
  float fCDRateChange = 0;
  float fHitBackXRatioAdd = 0;
  float fHPClampMin = 0;
  float fHPClampMax = 0;  // 0: no upper clamp
  bool bInvincipal = false;
  bool bBati = false;
  bool bStun = false;
  bool bLockInputAttack = false;
  bool bGrab = false;
  bool bRemoveBati = false;
  bool bNoHitBack = false;
  bool bHideBody = false;
  bool bTargetIgnored = false;
  bool bWaitCombo = false;
  std::vector<std::weak_ptr<Ustate>> lstBeHitOverrideUstate;
  std::string sHeadText;

  // Every field but the be-hit list to its zero state.
  void SetZero() {
    std::vector<std::weak_ptr<Ustate>> keep = std::move(lstBeHitOverrideUstate);
    *this = PlayerUstateAttr();
    lstBeHitOverrideUstate = std::move(keep);
  }
};
