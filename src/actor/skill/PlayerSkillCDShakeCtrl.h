#pragma once
// Shakes a character whose pressed skill chain is still cooling down, unless it attacked
// a moment ago or is not standing or moving. Owned by its PlayerMain; main thread only.
class PlayerMain;

class PlayerSkillCDShakeCtrl {
 public:
  explicit PlayerSkillCDShakeCtrl(PlayerMain* owner) : mOwner(owner) {}
  // From the visual frame: 0 while a skill state runs, else the time grows.
  void Update(float time);
  void InvokeShake(float fDuration);

  float fTimeSinceLastAttack = 99;
  PlayerMain* mOwner;
};
