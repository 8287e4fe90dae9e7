// The numbers of a hit: damage type, damage, MP gains, HP and MP changes, rebound and HP
// steal, and scene-object damage. Every draw comes from the current mode's random table.
#include <algorithm>
#include <cmath>

#include "combat/BattleDamage.h"
#include "combat/BattleDamageParts.h"
#include "combat/PlayerHitProMgr.h"
#include "core/ClientSettings.h"
#include "core/RandomCached.h"
#include "item/SkillItem.h"

using namespace hitparts;

namespace {

// Without a mode (tools) a table of seed 0 keeps the rolls reproducible.
RandomCached& Rand() {
  if (RandomCached* r = RandomCached::InstInMode()) return *r;
  static RandomCached fallback;
  return fallback;
}

// The skill's field picks one of two chains. Null, for no skill or another field, means no chain
// bonus, and the callers test for it.
const PlayerSkillChainAttr* ChainOf(const PlayerBattleAttr& ba, const SkillItem* sk) {
  if (!sk) return nullptr;
  switch (SkillItem::FieldToChainIndex(sk->src.field())) {
    case 1: return &ba.skchain1;
    case 2: return &ba.skchain2;
    default: return nullptr;
  }
}

bool InBattle() { return PlayerMain::fnIsBattleCurrent && PlayerMain::fnIsBattleCurrent(); }

}  // namespace

// Chances add up before the roll: crir 0.1, skill 0.05 and unit state 0.1 make 0.25, so a draw of
// 0.2 is critical. Skill, chain and unit-state parts count just for hits with a skill.
int BattleDamage::_CalcDamageType(PlayerMain* AttackerP, PlayerMain* /*TargetP*/, SkillItem* psk,
                                  const PlayerHitPro* /*hitpro*/) {
  if (!AttackerP) return int(eBattlePlayerDamageType::normal);
  const PlayerBattleAttr& ba = BAOrDefault(AttackerP);
  float crit = ba.crir, des = ba.des;
  if (psk) {
    const PlayerUstateAttr& us = UsAttrOrZero(AttackerP);
    if (psk->skattr) {
      crit += psk->skattr->crir();
      des += psk->skattr->des();
    }
    if (const PlayerSkillChainAttr* ch = ChainOf(ba, psk)) {
      crit += ch->crir;
      des += ch->des;
    }
    crit += us.fCrirProbAdd;
    des += us.fDesProbAdd;
  }
  crit = std::max(crit, 0.0f);
  RandomCached& rnd = Rand();
  // Both numbers are drawn before any test, so a call with an attacker takes two from the table
  // whatever the chances; the first decides des, the second critical.
  const float r1 = rnd.value();
  const float r2 = rnd.value();
  const bool bCrit = r2 < crit, bDes = r1 < des;
  if (bCrit && bDes) return int(eBattlePlayerDamageType::dcr);
  if (bDes) return int(eBattlePlayerDamageType::des);
  if (bCrit) return int(eBattlePlayerDamageType::critical);
  return int(eBattlePlayerDamageType::normal);
}

// For example atk 100, skill atk 20, def 30 and atkdev 5 give 95; an attack factor of 2 makes 190,
// and a critical with criv 1.5 makes 285, before bonuses, resistances and the spread.
float BattleDamage::_CalcPlayerDamage(PlayerMain* AttackerP, PlayerMain* TargetP, const PlayerHitPro* hitpro,
                                      SkillItem* psk, PlayerHitResult& hit_res) {
  if (!hitpro) return 0;
  const float fAttack = hitpro->m_Damage.m_fAttackDamage;
  // Returns ahead of the draw below, so a row without damage takes no number for the spread.
  if (fAttack == 0) return 0;
  if (!AttackerP) return fAttack;
  const PlayerBattleAttr& a = BAOrDefault(AttackerP);
  const PlayerBattleAttr& t = BAOrDefault(TargetP);
  const PlayerSkillChainAttr* ch = ChainOf(a, psk);
  const auto type = hit_res.eDamageType;
  const bool ignoresDef = type == eBattlePlayerDamageType::dcr || type == eBattlePlayerDamageType::des;
  const bool crit = type == eBattlePlayerDamageType::dcr || type == eBattlePlayerDamageType::critical;

  float base = a.atk;
  if (psk) {
    if (psk->skattr) base += float(psk->skattr->atk());
    if (ch) base += ch->atk;
  }
  // des and dcr skip the flat defence; damresist still reduces them further down.
  if (!ignoresDef) base -= t.def;
  base += a.atkdev;
  if (psk) {
    base *= psk->GetSkillDamageMul();
    if (ch) base *= 1 + ch->dam;
  }
  base *= fAttack;
  if (crit) {
    float criv = a.criv;
    if (psk) {
      if (psk->skattr) criv += psk->skattr->criv();
      if (ch) criv += ch->criv;
    }
    base *= criv;
  }
  const PlayerUstateAttr& us = UsAttrOrZero(AttackerP);
  // Both bonuses can apply and multiply: 0.2 and 0.1 give 1.32. The record then keeps hitfly,
  // which is written last.
  if (hit_res.bHitWhenAttacking && us.fAttackRatioAddForAttacking > 0) {
    base *= 1 + us.fAttackRatioAddForAttacking;
    hit_res.eDamageModifyType = eBattlePlayerDamageModifyType::counter;
  }
  if (hit_res.bHitWhenFly && us.fAttackRatioAddForFly > 0) {
    base *= 1 + us.fAttackRatioAddForFly;
    hit_res.eDamageModifyType = eBattlePlayerDamageModifyType::hitfly;
  }
  const float A = base * (1 + a.damaddr) * (1 - t.damresist) * (1 + t.damselfaddr_us) * (1 + a.damaddr_us);
  const float r = Rand().value();
  // The attacker's level is a floor, so defence above attack cannot turn damage negative. It is
  // taken before the spread: level 30 against a result of 12 gives 30 times 0.95 to 1.05.
  return std::max(float(AttackerP->GetLevel()), A) * (0.95f + 0.1f * r);
}

// Just works out the gains; ProcHitDamage hands them out. Both start at 0, so each early return
// means no gain.
void BattleDamage::_CalcPlayerMPAdd(PlayerHitResult& res) {
  res.fAttackerAddMP = 0;
  res.fTargetAddMP = 0;
  PlayerMain* att = res.plAttacker.Get();
  PlayerMain* targ = res.plTarget.Get();
  if (!InBattle() || !att || !targ || res.fDamage < 0.1f) return;
  if (!res.HitPro || res.HitPro->m_Damage.bIgnoreMPAdd) return;
  const float hpmax = BAOrDefault(targ).hpmax;
  const float ratio = hpmax != 0 ? res.fDamage / hpmax : 0;
  using CS = ClientSettings;
  const bool pve = BattleDamage::fnIsPVE && BattleDamage::fnIsPVE();
  const float rHit = pve ? CS::fMPIncRHitPVE : CS::fMPIncRHit;
  const float lo = pve ? CS::fMPIncHitMinPVE : CS::fMPIncHitMin;
  const float hi = pve ? CS::fMPIncHitMaxPVE : CS::fMPIncHitMax;
  // The factor depends on the MP held before the hit: 99 takes the first, 100 the second, 200 the
  // third.
  auto step = [&](float mp) {
    if (mp < 100) return pve ? CS::fMPIncR100PVE : CS::fMPIncR100;
    if (mp < 200) return pve ? CS::fMPIncR200PVE : CS::fMPIncR200;
    return pve ? CS::fMPIncR300PVE : CS::fMPIncR300;
  };
  // Damage 50 of 1000 max HP is 0.05; times a rate of 100 it is 5, bounds 1 to 4 make it 4, and a
  // step of 0.5 gives 2 MP. The inner max matters because std::clamp is undefined when its lower
  // bound exceeds the upper.
  res.fAttackerAddMP = std::clamp(ratio * rHit, lo, std::max(lo, hi)) * step(MP(att));
  // The target's own gain: the hit bounds times the step factor of its MP, 0 by default.
  res.fTargetAddMP = std::clamp(0.0f, lo, std::max(lo, hi)) * step(MP(targ));
}

void BattleDamage::ProcHitDamage(float fDamage, PlayerMain* AttackerP, PlayerMain* TargetP, PlayerHitResult& res) {
  // For a passive target nothing changes here, the attacker's MP included.
  if (!TargetP || TargetP->IsSyncPassive() || !TargetP->mPlayerAttr) return;
  TargetP->mPlayerAttr->ChangeHPBy(-fDamage);
  // HP of 0.5 or less counts as dead: 0.4 left sets bIsDead, which makes PostProcPlayerDamage send
  // the kill.
  if (TargetP->mPlayerAttr->GetHP() <= 0.5f) res.bIsDead = true;
  TargetP->mPlayerAttr->ChangeMPBy(res.fTargetAddMP);
  if (AttackerP && AttackerP->mPlayerAttr) AttackerP->mPlayerAttr->ChangeMPBy(res.fAttackerAddMP);
}

// Both effects land on the attacker: rebound comes from the target's unit states and costs HP,
// steal from its own and restores it. A negative value reverses the effect.
void BattleDamage::_ProcDamageReboundAndHPSteal(const PlayerHitResult& res) {
  PlayerMain* att = res.plAttacker.Get();
  PlayerMain* targ = res.plTarget.Get();
  if (!att || !targ || !att->mUstateMgr || !targ->mUstateMgr || !att->mPlayerAttr) return;
  const float rebound = targ->mUstateMgr->mUstateAttr.fDamRebound;
  if (std::fabs(rebound) >= 0.00001f) {
    const float d = rebound * res.fDamage;
    // Amounts up to 1 are dropped: a rebound of 0.1 on damage 200 costs 20, on damage 8 the 0.8 is
    // ignored.
    if (std::fabs(d) > 1) {
      att->mPlayerAttr->ChangeHPBy(-d);
      if (fnShowHitNumOnly) fnShowHitNumOnly(att, d);
    }
  }
  const float steal = att->mUstateMgr->mUstateAttr.fHPSteal;
  if (std::fabs(steal) >= 0.00001f) {
    const float d = steal * res.fDamage;
    if (std::fabs(d) > 1) {
      att->mPlayerAttr->ChangeHPBy(d);
      if (fnShowHitNumOnly) fnShowHitNumOnly(att, d);
    }
  }
}

// False means the object cannot be hit or the id is unknown. A miss returns true with bMiss set
// and the damage filled in, so a caller has to test both.
bool BattleDamage::_CalculatePlayerHitSceneObjResult(PlayerMain* AttackerP, SceneObj* so, int nHitConfID,
                                                     engine::Vector3 vHitPos, BattlePlayerHitSceneObjResult& out) {
  out = BattlePlayerHitSceneObjResult{};
  float hp = 0, fMiss = 0;
  bool bCanBeHit = false;
  if (!so || !fnSceneObj.info || !fnSceneObj.info(so, hp, bCanBeHit, fMiss)) return false;
  if (hp <= 0 || !bCanBeHit) return false;
  RandomCached& rnd = Rand();
  if (rnd.value() < fMiss) out.bMiss = true;
  out.HitPro = PlayerHitProMgr::Instance().GetHitProRow(nHitConfID);
  const PlayerHitPro* hitpro = out.HitPro.get();
  if (!hitpro) return false;
  out.vHitPos = vHitPos;
  const PlayerBattleAttr& a = BAOrDefault(AttackerP);
  // Drawn after a miss too, so the number of draws does not depend on whether the hit lands.
  const float r2 = rnd.value();
  // A hit without a character (a projectile whose owner is gone) deals nothing.
  out.fDamage = AttackerP ? (a.atk + a.atkdev) * hitpro->m_Damage.m_fAttackDamage * (0.95f + 0.1f * r2) : 0;
  return true;
}
