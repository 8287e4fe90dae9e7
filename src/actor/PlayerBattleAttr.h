#pragma once
// A character's battle attribute block and the per-chain sums it carries. Owned by the
// character's PlayerAttr, which rebuilds it in place; damage, skills, sync and the battle
// forms read it, and builders and fight modes set single fields. Main thread only.

// Sums of the chain attributes of the skills armed in one combination group.
struct PlayerSkillChainAttr {
  float dam = 0;
  float atk = 0;
  float def = 0;
  float crir = 0;
  float criv = 0;
  float des = 0;
  float cddec = 0;  // cool-down decrease fraction

  void SetZero() { *this = PlayerSkillChainAttr{}; }
  bool operator==(const PlayerSkillChainAttr&) const = default;
};

class PlayerBattleAttr {
 public:
  // Copies everything a host's or a rebalanced block decides; mpmax, the unit-state damage
  // ratios, skcdrate and fMoveSpeedOri stay this block's own.
  void CopyFrom(const PlayerBattleAttr& pba);

  float hpmax = 100;
  float mpmax = 300;  // no rebuild changes it
  float atk = 100;
  float atkdev = 0;
  float def = 0;
  float crir = 0;  // critical chance as a fraction
  float criv = 0;
  float des = 0;  // penetration chance as a fraction
  float damaddr = 0;
  float damresist = 0;  // 0..1
  float damselfaddr_us = 0;
  float damaddr_us = 0;
  float skcdrate = 1;
  PlayerSkillChainAttr skchain1;
  PlayerSkillChainAttr skchain2;
  float ActTimeRatio = 1;
  float fMoveSpeedOri = 5;  // set by the character builders; rebuilds leave it
  float MoveSpeedAdd = 0;   // kept for the unit states; the move speed does not read it
  float MoveSpeedRatio = 1;
};
