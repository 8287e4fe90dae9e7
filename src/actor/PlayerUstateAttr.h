#pragma once
// The folded attributes of the unit states on one character, as the unit-state manager keeps
// them: adds start at 0, the attack and defence ratios at 1, so a character without unit
// states changes nothing. Read by the attribute rebuild and the HP rule. Plain value.
struct PlayerUstateAttr {
  float fMaxHP = 0;
  float fAttack = 0;
  float fAttackRatio = 1;
  float fDefence = 0;
  float fDefenceRatio = 1;
  float fCrirProbAdd = 0;
  float fDesProbAdd = 0;
  float fDamRatioAdd = 0;
  float fDamSelfRatioAdd = 0;
  float fActTimeRatio = 0;
  float fMoveSpeedAdd = 0;
  float fMoveSpeedRatio = 0;
  float fCDRateChange = 0;
  float fHPClampMin = 0;
  float fHPClampMax = 0;  // 0: no upper clamp
  bool bLockInputAttack = false;
  bool bStun = false;
  bool bGrab = false;
  bool bHideBody = false;
  bool bTargetIgnored = false;
  bool bBati = false;
  bool bRemoveBati = false;
};
