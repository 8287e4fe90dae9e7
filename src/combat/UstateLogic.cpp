/*
 * Carries out the logics that do more than one plain fold step, and maps type keys to classes.
 * Init has to run before the other hooks, because it supplies the owner, character, value and
 * record they read. Start then fixes per-second amounts, timers and anchor positions, which Update
 * and Finish use. HP logics all end in ChangeHP, while the clamp and ratio folds write straight
 * into the attribute block.
 */
#include "combat/UstateLogic.h"

#include <cmath>
#include <unordered_map>

#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerGrab.h"
#include "actor/PlayerMain.h"
#include "combat/Ustate.h"
#include "core/ClientSettings.h"
#include "core/GameUtils.h"

namespace {

float HP(PlayerMain* pl) { return pl && pl->mPlayerAttr ? pl->mPlayerAttr->GetHP() : 0; }
bool HPZero(PlayerMain* pl) { return !pl || pl->IsHPZero(); }
float MaxHP(PlayerMain* pl) { return pl && pl->mPlayerAttr ? pl->mPlayerAttr->GetMaxHp() : 0; }
float Interval() { return ClientSettings::fUstateEffectInterval; }

// A parameter of the record as a number; 0 when missing or no number.
float Param(const UstateLogicConf* c, const char* name) {
  if (!c || !c->mParamSet) return 0;
  return GameUtils::String2Float(c->mParamSet->GetS(name));
}

// One tick of an over-time logic: at most one per frame, the remainder kept.
void Tick(UstateLogic& l, float& since, float fTime, float perSec) {
  // With an interval of 0.5 and 20 per second a tick is worth 10 HP. A frame of 1.2 seconds pays
  // one tick and keeps 0.7, so the next frame pays another however short it is.
  since += fTime;
  const float I = Interval();
  if (since >= I) {
    l.ChangeHP(I * perSec);
    since -= I;
  }
}

void EndTick(UstateLogic& l, float& since, float perSec) {
  // The closing tick pays a whole interval whatever the timer holds: at an interval of 0.5, a run
  // of 1.2 seconds in short frames pays two ticks and then this third one.
  if (HPZero(l.mPlayer)) return;
  l.ChangeHP(Interval() * perSec);
  since = 0;
}

}  // namespace

void UstateLogic::Init(Ustate* owner, float fValue, const UstateLogicConf& conf) {
  mOwner = owner;
  mPlayer = owner ? owner->mPlayer : nullptr;
  mValue = fValue;
  mConf = std::make_unique<const UstateLogicConf>(conf);
}

void UstateLogic::ChangeHP(float d) {
  if (!mPlayer || !mPlayer->mPlayerAttr) return;
  // The measured HP difference decides whether a number shows, but the number shown is the
  // requested d. A difference of 1 or less either way shows nothing, which keeps tiny ticks off
  // the screen.
  const float h0 = HP(mPlayer);
  mPlayer->mPlayerAttr->ChangeHPBy(d);
  const float h1 = HP(mPlayer);
  if (h1 - h0 > 1) {
    if (fnShowHeal) fnShowHeal(mPlayer, d);
  } else if (h1 - h0 < -1) {
    // The sign is turned so that a loss of 30 is passed on as 30.
    if (fnShowHitNumOnly) fnShowHitNumOnly(mPlayer, -d);
  }
  // This runs after the number, and on any call that leaves HP at zero, so callers check HPZero
  // first to keep it from starting again on a dead character.
  if (mPlayer->IsHPZero()) mPlayer->OnHPZero();
}

// The integer cast removes the decimals to_string prints for floating values, and turns a rounded
// -0.4 into "0". 2.5 gives "2" and 3.5 gives "4".
std::string UstateLogic::IntText(float v) { return std::to_string(int64_t(std::nearbyint(double(v)))); }
std::string UstateLogic::PercentText(float v) { return std::to_string(int64_t(std::nearbyint(double(v * 100.0f)))) + "%"; }

// ---- the factory ----

std::unique_ptr<UstateLogic> UstateLogicFactory::CreateUstateLogic(const std::string& sUstateType) {
  using Make = std::unique_ptr<UstateLogic> (*)();
  // Built on the first call and kept. The lambdas capture nothing, so each converts to the plain
  // function pointer Make.
  static const std::unordered_map<std::string, Make> table = [] {
    std::unordered_map<std::string, Make> t;
// Assignment through t[key] means a key listed twice would silently keep the later class.
#define USTATE_KEY(key, Cls) t[key] = []() -> std::unique_ptr<UstateLogic> { return std::make_unique<Cls>(); };
    USTATE_KEY("HP", UstateLogic_HPChange)
    USTATE_KEY("HPRatio", UstateLogic_HPChangeRatio)
    USTATE_KEY("HPOT", UstateLogic_HPOverTime)
    USTATE_KEY("HPRatioOT", UstateLogic_HPRatioOverTime)
    USTATE_KEY("HPFSkillOT", UstateLogic_HPChangeFromSkillOverTime)
    USTATE_KEY("HPMax", UstateLogic_HPMaxChange)
    USTATE_KEY("HPMaxRatio", UstateLogic_HPMaxRatioChange)
    USTATE_KEY("AC", UstateLogic_AttackChange)
    USTATE_KEY("ACRatio", UstateLogic_AttackChangeRatio)
    USTATE_KEY("DC", UstateLogic_DefenceChange)
    USTATE_KEY("DCRatio", UstateLogic_DefenceChangeRatio)
    USTATE_KEY("CRIR", UstateLogic_CriRChange)
    USTATE_KEY("DESR", UstateLogic_DesRChange)
    USTATE_KEY("DRatio", UstateLogic_DamAddChangeRatio)
    USTATE_KEY("DRatioSelf", UstateLogic_DamSelfAddChangeRatio)
    USTATE_KEY("DamRebound", UstateLogic_DamRebound)
    USTATE_KEY("ActSC", UstateLogic_ActSpeedChange)
    USTATE_KEY("MovSC", UstateLogic_MoveSpeedChange)
    USTATE_KEY("MovSCRatio", UstateLogic_MoveSpeedChangeRatio)
    USTATE_KEY("CDC", UstateLogic_SkillCDRateChange)
    USTATE_KEY("HitBackXRAdd", UstateLogic_HitBackXRatioAdd)
    USTATE_KEY("Inv", UstateLogic_Invincipal)
    USTATE_KEY("Bati", UstateLogic_Bati)
    USTATE_KEY("RemoveBati", UstateLogic_RemoveBati)
    USTATE_KEY("Stun", UstateLogic_Stun)
    USTATE_KEY("HideBody", UstateLogic_HideBody)
    USTATE_KEY("LocIA", UstateLogic_LockInputAttack)
    USTATE_KEY("NoHitBack", UstateLogic_NoHitBack)
    USTATE_KEY("WaitCombo", UstateLogic_WaitCombo)
    USTATE_KEY("TargetIgnore", UstateLogic_TargetIgnored)
    USTATE_KEY("HPClamp", UstateLogic_HPClamp)
    USTATE_KEY("HPRClamp", UstateLogic_HPRClamp)
    USTATE_KEY("ConditionalAddDamage", UstateLogic_ConditionalAddDamage)
    USTATE_KEY("Grab", UstateLogic_Grab)
    USTATE_KEY("ConstrainXZ", UstateLogic_Constrain)
#undef USTATE_KEY
    return t;
  }();
  auto it = table.find(sUstateType);
  return it == table.end() ? nullptr : it->second();
}

// ---- instant and over-time HP ----

void UstateLogic_HPChange::Start() {
  if (!HPZero(mPlayer)) ChangeHP(mValue);
}

void UstateLogic_HPChangeRatio::Start() {
  // A value of 0.1 on a maximum of 2000 gives 200 HP; a negative value takes it away.
  if (!HPZero(mPlayer)) ChangeHP(mValue * MaxHP(mPlayer));
}

void UstateLogic_HPOverTime::Start() { mTimeSinceLastEffect = 0; }

void UstateLogic_HPOverTime::Update(float fTime) {
  if (HPZero(mPlayer)) return;  // the timer waits too
  Tick(*this, mTimeSinceLastEffect, fTime, mValue);
}

void UstateLogic_HPOverTime::Finish() { EndTick(*this, mTimeSinceLastEffect, mValue); }

void UstateLogic_HPRatioOverTime::Start() {
  mTimeSinceLastEffect = 0;
  // The maximum is read once, so later changes to it leave the rate alone: 0.05 of 2000 stays 100
  // per second.
  fDeltaHPPerSec = mValue * MaxHP(mPlayer);
}

void UstateLogic_HPRatioOverTime::Update(float fTime) {
  // Unlike HPOverTime, time at zero HP still counts here. Two seconds at zero with an interval of
  // 0.5 leave about four ticks due, paid one per frame if HP returns.
  mTimeSinceLastEffect += fTime;
  if (HPZero(mPlayer)) return;
  // The frame's time was added above, so Tick gets 0 to avoid counting it twice.
  Tick(*this, mTimeSinceLastEffect, 0, fDeltaHPPerSec);
}

void UstateLogic_HPRatioOverTime::Finish() { EndTick(*this, mTimeSinceLastEffect, fDeltaHPPerSec); }

void UstateLogic_HPChangeFromSkillOverTime::Start() {
  PlayerMain* caster = mOwner ? mOwner->GetCaster() : nullptr;
  // Leaving early keeps the rate at its initial 0, so the later ticks change nothing.
  if (!caster || !mPlayer || !caster->mBattleSkills || !caster->mPlayerAttr || !mPlayer->mPlayerAttr) return;
  // Without a skill at that index the multiplier stays 1.
  float m = 1;
  if (PlayerBattleSkillMgr::SkillPtr sk = caster->mBattleSkills->GetSkill(mOwner->mStartParam.nSkillIdx))
    m = sk->GetSkillDamageMul();
  const PlayerBattleAttr& a = *caster->mPlayerAttr->BattleAttr();
  const PlayerBattleAttr& t = *mPlayer->mPlayerAttr->BattleAttr();
  // Attributes are taken as they stand at the start. With m 1.5, attack 300, defence 100, damaddr
  // 0.2, damresist 0.1 and the rest 0, the base is 1.5 × 200 × 1.2 × 0.9 = 324, and a value of
  // -0.5 makes that -162 per second. The floor at 0 leaves the sign to mValue alone, so high
  // defence cannot turn damage into healing.
  const float base = std::max(0.0f, m * (a.atk - t.def) * (1 + a.damaddr) * (1 - t.damresist) * (1 + t.damselfaddr_us) *
                                        (1 + a.damaddr_us));
  fDeltaHPPerSec = base * mValue;
  mTimeSinceLastEffect = 0;
}

void UstateLogic_HPChangeFromSkillOverTime::Update(float fTime) {
  mTimeSinceLastEffect += fTime;
  if (HPZero(mPlayer)) return;
  Tick(*this, mTimeSinceLastEffect, 0, fDeltaHPPerSec);
}

void UstateLogic_HPChangeFromSkillOverTime::Finish() { EndTick(*this, mTimeSinceLastEffect, fDeltaHPPerSec); }

// ---- folds ----

void UstateLogic_HPMaxRatioChange::CalcWithUstateAttributes(UstateAttr& a) {
  // The share is of mAttrOri.hp, not of MaxHP() as in the other ratio logics: 0.1 of 5000 adds 500
  // to the field flat changes also use.
  const float base = mPlayer && mPlayer->mPlayerAttr ? float(mPlayer->mPlayerAttr->mAttrOri.hp) : 0;
  a.fMaxHP += mValue * base;
}
// Without a parameter set both bounds read 0: no lower and no upper clamp.
void UstateLogic_HPClamp::CalcWithUstateAttributes(UstateAttr& a) {
  // Bounds are assigned, not summed, so the last clamp folded replaces earlier ones, HPRClamp's
  // included.
  a.fHPClampMin = Param(mConf.get(), "Min");
  a.fHPClampMax = Param(mConf.get(), "Max");
}
void UstateLogic_HPRClamp::CalcWithUstateAttributes(UstateAttr& a) {
  // Read at each fold, so the bounds follow the current maximum: a Min of 0.2 at 3000 is 600.
  const float m = MaxHP(mPlayer);
  a.fHPClampMin = Param(mConf.get(), "Min") * m;
  a.fHPClampMax = Param(mConf.get(), "Max") * m;
}

void UstateLogic_ConditionalAddDamage::Init(Ustate* owner, float fValue, const UstateLogicConf& conf) {
  UstateLogic::Init(owner, fValue, conf);
  if (!conf.mParamSet) return;
  const std::string fly = conf.mParamSet->GetS("AttackRatioAddForFly");
  const std::string att = conf.mParamSet->GetS("AttackRatioAddForAttacking");
  // The text is parsed once here, which leaves the fold two additions; an empty parameter keeps
  // the default 0.
  if (!fly.empty()) fAttackRatioAddForFly = GameUtils::String2Float(fly);
  if (!att.empty()) fAttackRatioAddForAttacking = GameUtils::String2Float(att);
}

void UstateLogic_ConditionalAddDamage::CalcWithUstateAttributes(UstateAttr& a) {
  a.fAttackRatioAddForFly += fAttackRatioAddForFly;
  a.fAttackRatioAddForAttacking += fAttackRatioAddForAttacking;
}

// ---- movement and grabs ----

void UstateLogic_Grab::Start() {
  PlayerMain* caster = mOwner ? mOwner->GetCaster() : nullptr;
  if (!caster || !mPlayer) return;
  PlayerBattleSkillMgr::SkillPtr sk =
      caster->mBattleSkills ? caster->mBattleSkills->GetSkill(mOwner->mStartParam.nSkillIdx) : nullptr;
  // Each side is marked on its own and skipped if it has no mGrab; sk may be null here.
  if (caster->mGrab) caster->mGrab->GrabOtherAddMark(mPlayer, sk);
  if (mPlayer->mGrab) mPlayer->mGrab->GrabByOtherMark(caster, mOwner->mStartParam.fDuration);
}

void UstateLogic_Constrain::Start() {
  if (mPlayer) vPos = mPlayer->GetPos();
}

void UstateLogic_Constrain::Update(float /*fTime*/) {
  if (!mPlayer) return;
  const engine::Vector3 p = mPlayer->GetPos();
  // Zero or less pins x and z to the start position, while y stays free for falls and jumps.
  if (mValue <= 0) {
    mPlayer->SetPos(vPos.x, p.y, vPos.z);
    return;
  }
  const engine::Vector3 d(p.x - vPos.x, 0, p.z - vPos.z);
  const float L = std::sqrt(d.x * d.x + d.z * d.z);
  if (L > mValue && mPlayer->mStateMgr) {
    // The move covers only the excess. With a radius of 3 and an offset of (4, 3), L is 5 and k is
    // -0.4, so the step (-1.6, -1.2) ends at (2.4, 1.8), exactly 3 away. L exceeds a positive
    // mValue here, so the division is never by zero.
    const float k = -(L - mValue) / L;
    mPlayer->mStateMgr->DeltaMove(engine::Vector3(d.x * k, 0, d.z * k));
  }
}
