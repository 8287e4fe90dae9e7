#pragma once
// The fight parts of a character component: targets, battle skills, attack boxes, grab and
// the skill cool-down shake. Seams until the state machine, battle skills and hits land
// (steps 17 and 22): each keeps what the character component hands it and does nothing
// more. Owned by their PlayerMain; main thread only.
#include <memory>

#include "actor/PlayerActConf.h"
#include "item/Item.h"
#include "item/SkillItem.h"

class PlayerMain;

class PlayerTargetMgr {
 public:
  explicit PlayerTargetMgr(PlayerMain* owner) : mOwner(owner) {}
  void SetLastAttacker(PlayerMain* p) { mLastAttacker = p; }
  void SetLastHitPlayer(PlayerMain* p) { mLastHitPlayer = p; }
  void ValidateTarget(float /*t*/) {}
  PlayerMain* mOwner;
  PlayerMain* mLastAttacker = nullptr;
  PlayerMain* mLastHitPlayer = nullptr;
};

class PlayerBattleSkillMgr {
 public:
  explicit PlayerBattleSkillMgr(PlayerMain* owner) : mOwner(owner) {}
  void InitForBattle() { bInitForBattle = true; }
  void Update(float /*t*/) {}
  void OnPlayerBeHit() {}
  // The battle skill of that id; none until battle skills exist.
  std::shared_ptr<SkillItem> GetSkill(int /*id*/) const { return nullptr; }
  PlayerMain* mOwner;
  std::shared_ptr<SkillItem> mLastSkill;
  bool bInitForBattle = false;
};

class PlayerAttackBoxMgr {
 public:
  void DoUpdate(float /*t*/) {}
  void OnFaceChange(int /*face*/) {}
  // The act's box of this step, or none; kept only.
  void SetCurAttackBox(const PlayerActAttackBoxConf* conf) { m_Conf = conf; }
  PlayerMain* mOwner = nullptr;
  const PlayerActAttackBoxConf* m_Conf = nullptr;
};

// Time since the last attack: 0 while a skill state runs, else it grows.
class PlayerSkillCDShakeCtrl {
 public:
  explicit PlayerSkillCDShakeCtrl(PlayerMain* owner, float fSince) : mOwner(owner), fTimeSinceLastAttack(fSince) {}
  void Update(float t, bool bInSkill) { fTimeSinceLastAttack = bInSkill ? 0.0f : fTimeSinceLastAttack + t; }
  PlayerMain* mOwner;
  float fTimeSinceLastAttack;
};
