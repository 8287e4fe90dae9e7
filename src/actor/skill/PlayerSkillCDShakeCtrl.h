#pragma once
// Shakes a character whose pressed skill chain is still cooling down, unless it attacked
// a moment ago or is not standing or moving. Owned by its character, whose body view it is
// given; main thread only.
class PlayerBody;

class PlayerSkillCDShakeCtrl {
 public:
  explicit PlayerSkillCDShakeCtrl(PlayerBody* owner) : mOwner(owner) {}
  // From the visual frame: 0 while a skill state runs, else the time grows.
  void Update(float time);
  void InvokeShake(float fDuration);

  float fTimeSinceLastAttack = 99;
  PlayerBody* mOwner;
};
