#pragma once
// The record of one hit on a character: how it landed, the reaction chosen, the numbers and
// what was done to both bodies. Each hit owns its own record for the length of its
// resolution (a hit started from inside another one gets a record of its own); listeners,
// triggers and scripts read it during their call. A copy may be kept: the characters and the
// point hit are weak handles (none once released), the skill and the hit property with its
// reaction are shared, so a kept record never reaches freed memory.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/TransformRef.h"

struct PlayerHitPro;
struct PlayerHitProSub;
class PlayerMain;
class SkillItem;

enum class eBattlePlayerBeHitType : int { none = 0, normalhit = 1, bati = 2, invincipal = 3 };
enum class eBattlePlayerDamageType : int { none = 0, dcr = 1, des = 2, critical = 3, normal = 4 };
enum class eBattlePlayerDamageModifyType : int { none = 0, hitfly = 1, counter = 2 };

struct PlayerHitResult {
  eBattlePlayerBeHitType eBeHitType = eBattlePlayerBeHitType::none;
  std::shared_ptr<const PlayerHitPro> HitPro;
  std::shared_ptr<const PlayerHitProSub> HitProSub;  // a reaction of HitPro, or a copy set by a script
  eBattlePlayerDamageType eDamageType = eBattlePlayerDamageType::none;
  eBattlePlayerDamageModifyType eDamageModifyType = eBattlePlayerDamageModifyType::none;
  float fDamage = 0;
  engine::Vector3 vHitPos;
  engine::TransformRef trHit;
  int nDestStateParam = 0;
  int nHurtStateParamOverride = 0;  // >= 1 replaces the reaction's state parameter
  std::shared_ptr<SkillItem> skit;
  bool bIsDead = false;
  bool bHitWhenFly = false;
  bool bHitWhenAttacking = false;
  std::string sUstateTip;
  engine::Handle<PlayerMain> plAttacker;
  engine::Handle<PlayerMain> plTarget;
  engine::Vector3 vTargSlip;
  int nTargSlipF = 0;
  engine::Vector3 vAttSlip;
  int nAttSlipF = 0;
  bool bNoHitEffect = false;
  float fAttHitLagRate = 0;
  float fAttHitLagDur = 0;
  float fTargHitLagRate = 0;
  float fTargHitLagDur = 0;
  float fAttackerAddMP = 0;
  float fTargetAddMP = 0;

  // Everything back to zero, false, none; the tip keeps its buffer.
  void Reset() {
    std::string tip = std::move(sUstateTip);
    tip.clear();
    *this = PlayerHitResult{};
    sUstateTip = std::move(tip);
  }
};
