#pragma once
// The record of one hit on a character: how it landed, the reaction chosen, the numbers and
// what was done to both bodies. Each hit owns its own record for the length of its
// resolution (a hit started from inside another one gets a record of its own); listeners,
// triggers and scripts read it during their call and do not keep it. Plain value; the hit
// property and reaction it names belong to the hit-property store.
#include <string>

#include "platform/engine/Math.h"

struct PlayerHitPro;
struct PlayerHitProSub;
class PlayerMain;
class SkillItem;
namespace engine {
class Transform;
}

enum class eBattlePlayerBeHitType : int { none = 0, normalhit = 1, bati = 2, invincipal = 3 };
enum class eBattlePlayerDamageType : int { none = 0, dcr = 1, des = 2, critical = 3, normal = 4 };
enum class eBattlePlayerDamageModifyType : int { none = 0, hitfly = 1, counter = 2 };

struct PlayerHitResult {
  eBattlePlayerBeHitType eBeHitType = eBattlePlayerBeHitType::none;
  const PlayerHitPro* HitPro = nullptr;
  const PlayerHitProSub* HitProSub = nullptr;
  eBattlePlayerDamageType eDamageType = eBattlePlayerDamageType::none;
  eBattlePlayerDamageModifyType eDamageModifyType = eBattlePlayerDamageModifyType::none;
  float fDamage = 0;
  engine::Vector3 vHitPos;
  engine::Transform* trHit = nullptr;
  int nDestStateParam = 0;
  int nHurtStateParamOverride = 0;  // >= 1 replaces the reaction's state parameter
  SkillItem* skit = nullptr;
  bool bIsDead = false;
  bool bHitWhenFly = false;
  bool bHitWhenAttacking = false;
  std::string sUstateTip;
  PlayerMain* plAttacker = nullptr;
  PlayerMain* plTarget = nullptr;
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
