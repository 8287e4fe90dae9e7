// Hit and damage resolution: the contact entries, judging and post-processing.
#include "combat/BattleDamage.h"

#include <algorithm>
#include <array>
#include <deque>
#include <cmath>
#include <string>
#include <vector>

#include "actor/act/PlayerActTiming.h"
#include "actor/PlayerModel.h"
#include "combat/BattleDamageParts.h"
#include "combat/PlayerHitProMgr.h"
#include "core/LogMgr.h"
#include "item/SkillItem.h"
#include "platform/engine/Transform.h"
#include "scene/CAABBCollider.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"
#include "script/ScriptUtils.h"

using namespace hitparts;

namespace {
// The act and ustate documents name these functions.
constexpr lua::SandboxEnv kActEnv{"act"};
constexpr lua::SandboxEnv kUstateEnv{"ustate"};

// An unassigned hook reads as "no battle", so callers need no test of their own; EventSync below
// follows the same rule.
bool InBattle() { return PlayerMain::fnIsBattleCurrent && PlayerMain::fnIsBattleCurrent(); }
bool EventSync() { return BattleDamage::fnIsEventSync && BattleDamage::fnIsEventSync(); }

// An unknown id is logged and comes back as an empty row. Both callers test the row and drop the
// hit there, before a record is filled.
PlayerHitProMgr::Row LookUp(int nID) {
  PlayerHitProMgr::Row hp = PlayerHitProMgr::Instance().GetHitProRow(nID);
  if (!hp) LogMgr::LogWarning(LogMgr::LOG_BATTLE, "HitPro not found:" + std::to_string(nID));
  return hp;
}

// The scripts were handed the record itself: a box a script kept reads as gone once the call
// is over, since the record does not outlive its hit.
void ForgetRecord(const PlayerHitResult& res) { lua::LuaState::ForgetEverywhere(&res); }

// A script path built in a buffer kept per nesting depth: a hit started by the script itself
// must not rewrite the path of the call that is still running.
class ScriptPath {
 public:
  // Takes the buffer of the current depth, then raises the depth, so a path built while this one's
  // call is running lands in the next buffer. Head "Act", id 12 and func "OnHit" give
  // "Act12.OnHit".
  ScriptPath(std::string_view head, int id, std::string_view func) : mBuf(Buf(sDepth++)) {
    mBuf.assign(head).append(std::to_string(id)).append(".").append(func);
  }
  // Must run in reverse order of construction, as it does for locals; otherwise two live paths
  // could end up in one buffer.
  ~ScriptPath() { --sDepth; }
  const std::string& str() const { return mBuf; }

 private:
  static std::string& Buf(int depth) {
    static thread_local std::array<std::string, 8> bufs;
    static thread_local std::deque<std::string> deeper;  // growing keeps earlier buffers in place
    // Depths 0 to 7 use the fixed array; depth 8 maps to deeper[0], depth 9 to deeper[1], and so
    // on.
    if (depth < int(bufs.size())) return bufs[size_t(depth)];
    while (deeper.size() <= size_t(depth) - bufs.size()) deeper.emplace_back();
    return deeper[size_t(depth) - bufs.size()];
  }
  static inline thread_local int sDepth = 0;
  std::string& mBuf;
};

engine::Transform* HitAnchor(const PlayerMain* pl) { return pl && pl->mModel ? pl->mModel->m_HitEffectBind : nullptr; }

// "Act<group>.<func>" with the target and the record, when the target's act has a be-hit
// override now.
void CallActBehitOverride(PlayerMain* target, PlayerHitResult& res) {
  // TimeLine is null without a state manager or a current state, so once ov is found,
  // target->mStateMgr can be read below without a test.
  PlayerActTimeLine* tl = TimeLine(target);
  const PlayerActBehitOverride* ov = tl ? tl->GetBehitOverride() : nullptr;
  if (!ov || ov->sFunc.empty()) return;
  // The path's buffer and the argument array are kept: a hit allocates nothing here.
  const ScriptPath path("Act", target->mStateMgr->nActType, ov->sFunc);
  ScriptMgr::Instance().ScriptDataCall(kActEnv, path.str(),
                                       ScriptUtils::GetParams2(lua::LuaValue::Object(target), lua::LuaValue::Object(&res)));
  ForgetRecord(res);
}

}  // namespace

// ---- character hits character -----------------------------------------------------

std::optional<PlayerHitResult> BattleDamage::PlayerHitPlayer(PlayerMain* AttackerP, PlayerMain* TargetP, int nHitConfID,
                                                             SkillItem* psk) {
  // With neither an off-body collider nor an attack box, the hit position becomes the target's own
  // position.
  return PlayerHitPlayer(AttackerP, TargetP, nHitConfID, psk, nullptr, nullptr);
}

// Returns nullopt when the hit is refused before it has a record: a missing character, team mates,
// a synced fight between others, an unknown id. From then on the record comes back even if judging
// refuses the hit or a character is released midway, so a caller has to read eBeHitType rather
// than test the optional alone.
std::optional<PlayerHitResult> BattleDamage::PlayerHitPlayer(PlayerMain* AttackerP, PlayerMain* TargetP, int nHitConfID,
                                                             SkillItem* psk, CAABBCollider* col_offbody,
                                                             const PlayerActAttackBoxConf* attboxconf) {
  // The null tests come first because SameTeam dereferences both. A character without mOwner
  // belongs to no team here and can be hit by anyone else.
  if (!AttackerP || !TargetP || SameTeam(AttackerP, TargetP)) return std::nullopt;
  // In a synced fight this device resolves just the hits its own character deals or takes. Without
  // fnGetSelfPlayer self is null, matches neither side, and the hit is dropped.
  if (EventSync()) {
    PlayerMain* self = fnGetSelfPlayer ? fnGetSelfPlayer() : nullptr;
    if (self != AttackerP && self != TargetP) return std::nullopt;
  }
  PlayerHitProMgr::Row hitpro = LookUp(nHitConfID);
  if (!hitpro) return std::nullopt;

  // This hit's own record: a hit started by a listener or script below must not reset it.
  std::optional<PlayerHitResult> out(std::in_place);
  // Refers into the returned optional, so what scripts write to the record is what the caller
  // receives.
  PlayerHitResult& res = *out;
  res.plAttacker = AttackerP;
  res.plTarget = TargetP;
  res.HitPro = hitpro;
  // Scripts, listeners and unit states may release either character. The raw pointers are used
  // again after such calls once these handles have been tested.
  engine::Handle<PlayerMain> hAtt(AttackerP), hTarg(TargetP);

  // This pass comes before judging so that CalcPlayerHitResult sees its effects; that is why
  // judging repeats the lie and invincibility checks made here.
  if (PrecalcCanHit(res)) {
    std::string tip;
    ProcHitUstate(hitpro.get(), AttackerP, TargetP, psk, true, tip);
    if (!hAtt || !hTarg) return out;
  }
  // An off-body hit is placed at the attacker and anchored to the collider. Otherwise the place is
  // on the target: its be-hit point when an attack box is given, its plain position when not.
  if (col_offbody) {
    res.vHitPos = AttackerP->GetPos();
    res.trHit = col_offbody->transform();
  } else {
    res.vHitPos = attboxconf ? TargetP->GetBeHitPos() : TargetP->GetPos();
    res.trHit = HitAnchor(TargetP);
  }
  // Has to be set before judging, which reads the skill from the record for the damage type and
  // the damage.
  res.skit = Item::SharedOf(psk);
  if (!CalcPlayerHitResult(res)) return out;
  _CalcPlayerHitLag_HitByPlayer(res);

  // The override runs after judging and lag, so the script gets a judged record, and before
  // anything is applied, so its changes still count.
  CallActBehitOverride(TargetP, res);
  if (!hAtt || !hTarg) return out;
  if (const PlayerUstateAttr* u = UsAttr(TargetP)) {
    // The scripts may remove ustates: walk the list of this moment, skipping each one that has
    // left the character's current list by its turn, and hold the one whose script runs.
    const std::vector<std::weak_ptr<Ustate>> snapshot = u->lstBeHitOverrideUstate;
    for (const std::weak_ptr<Ustate>& w : snapshot) {
      // Read again on each turn, since the script before may have released the target; UsAttr is
      // not called on a dead handle.
      const PlayerUstateAttr* now = hTarg ? UsAttr(TargetP) : nullptr;
      if (!now) break;
      const std::shared_ptr<Ustate> us = w.lock();
      if (!us || !us->mConfig || us->mConfig->sBeHitModifierScript.empty()) continue;
      const auto& cur = now->lstBeHitOverrideUstate;
      if (std::none_of(cur.begin(), cur.end(), [&](const std::weak_ptr<Ustate>& c) { return c.lock() == us; })) continue;
      const ScriptPath path("Ustate", us->mConfig->nID, us->mConfig->sBeHitModifierScript);
      ScriptMgr::Instance().ScriptDataCall(
          kUstateEnv, path.str(), ScriptUtils::GetParams4(lua::LuaValue::Object(us.get()), lua::LuaValue::Object(TargetP),
                                        lua::LuaValue::Object(AttackerP), lua::LuaValue::Object(&res)));
      ForgetRecord(res);
      // The attacker's raw pointer is an argument of the next script call, so the walk cannot go
      // on without it.
      if (!hAtt) break;
    }
    if (!hAtt || !hTarg) return out;
  }
  // A script cancels the hit by setting the type to none: no damage, no notices, but the caller
  // still gets the record.
  if (res.eBeHitType != eBattlePlayerBeHitType::none) {
    AttackerP->NotifyPrehitOther(TargetP, res);
    if (!hAtt || !hTarg) return out;
    PlayerHitPlayer_ProcResult(res);
  }
  return out;
}

bool BattleDamage::PlayerHitPlayer_ProcResult(PlayerHitResult& res) {
  if (res.eBeHitType == eBattlePlayerBeHitType::none) return false;
  // Damage has to go first: the post-processing asks whether the target's HP is zero and whether
  // bIsDead was set.
  ProcPlayerDamageResult(res);
  PostProcPlayerDamage(res);
  return true;
}

// ---- judging ---------------------------------------------------------------------

bool BattleDamage::PrecalcCanHit(const PlayerHitResult& res) {
  // Reads the record without changing it. A missing attacker is accepted, as for a projectile
  // without an owner; a lying target passes just when the row sets bHitLie.
  PlayerMain* att = res.plAttacker.Get();
  PlayerMain* targ = res.plTarget.Get();
  if (!targ || att == targ || targ->IsHPZero()) return false;
  if (IsLie(targ) && !(res.HitPro && res.HitPro->m_Target.bHitLie)) return false;
  return !IsInvincible(targ);
}

// Fills the record's verdict, reaction, damage and MP, and returns false when the hit does not
// land. The steps depend on each other: damage reads the damage type and the fly and attack flags,
// and MP reads the damage.
bool BattleDamage::CalcPlayerHitResult(PlayerHitResult& res) {
  res.nHurtStateParamOverride = 0;
  PlayerMain* att = res.plAttacker.Get();
  PlayerMain* targ = res.plTarget.Get();
  const PlayerHitPro* hitpro = res.HitPro.get();
  if (!targ || !hitpro || att == targ || targ->IsHPZero()) return false;
  // Cleared ahead of the next refusals, so a lying target that cannot be hit leaves none in the
  // record.
  res.eBeHitType = eBattlePlayerBeHitType::none;
  res.bHitWhenFly = false;
  res.bHitWhenAttacking = false;
  res.eDamageModifyType = eBattlePlayerDamageModifyType::none;
  const int st = CurState(targ);
  const bool lie = IsLie(targ);
  if (lie && !hitpro->m_Target.bHitLie) return false;
  if (IsInvincible(targ)) {
    // Refused like the others, but with a type of its own, so a caller can tell an invincible
    // target from a hit that found nothing.
    res.eBeHitType = eBattlePlayerBeHitType::invincipal;
    return false;
  }
  // Draws random numbers, so it stays behind the refusals: a refused hit takes nothing from the
  // table and does not shift later rolls.
  res.eDamageType = static_cast<eBattlePlayerDamageType>(_CalcDamageType(att, targ, res.skit.get(), hitpro));
  res.eBeHitType = eBattlePlayerBeHitType::normalhit;

  const PlayerUstateAttr& us = UsAttrOrZero(targ);
  const bool actBati = targ->mStateMgr && targ->mStateMgr->mStateMgrBattleAttr.bati;
  // Super armour from a unit state or the act can be broken by bRemoveBati or by the row's
  // m_bIgnoreBati. The resistance's bBati is looked at when neither of those two sources is
  // active, and nothing overrides it.
  if (us.bBati || actBati) {
    if (!us.bRemoveBati && !hitpro->m_bIgnoreBati) res.eBeHitType = eBattlePlayerBeHitType::bati;
  } else if (targ->mResistance.bBati) {
    res.eBeHitType = eBattlePlayerBeHitType::bati;
  }

  const PlayerHitProSub* sub = nullptr;
  // Picks the reaction for the target's state. A row without an entry for that state leaves sub
  // null, and the default entry is taken further down.
  if (st != ePlayerState::hurtfly) {
    if (st == ePlayerState::hurtlie || lie) sub = hitpro->m_HitProForLie ? &*hitpro->m_HitProForLie : nullptr;
  } else {
    res.bHitWhenFly = true;
    // Low means the height above ground is under the entry's reference. With y 1.5, ground 0.4 and
    // reference 1.2 the height is 1.1, so the low entry applies; without a known ground y itself
    // is compared, and 1.5 is not low.
    bool low = false;
    if (hitpro->m_HitProForFlyLow) {
      const engine::Vector3 p = targ->GetPos();
      float ground = 0;
      const bool hasGround = PlayerMain::fnGroundHeight && PlayerMain::fnGroundHeight(p.x, p.z, ground);
      low = (p.y - (hasGround ? ground : 0.0f)) < hitpro->m_HitProForFlyLow->m_fHeightRef;
    }
    if (low)
      sub = &*hitpro->m_HitProForFlyLow;
    else if (hitpro->m_HitProForFly)
      sub = &*hitpro->m_HitProForFly;
  }
  if (PlayerStateMgr::IsAttackState(st)) res.bHitWhenAttacking = true;
  if (!sub) sub = &hitpro->m_HitProDefault;
  // Levels are held to 1 or 2: level 0 or 1 gives 301, level 5 gives 302. Without bNoHitFly the 0
  // set at the top stays.
  if (targ->mResistance.bNoHitFly) res.nHurtStateParamOverride = 300 + std::clamp(sub->m_nTargetHurtLevel, 1, 2);
  // Points at the entry but shares ownership of the whole row, so the entry stays valid for as
  // long as the record holds it.
  res.HitProSub = std::shared_ptr<const PlayerHitProSub>(res.HitPro, sub);
  res.fDamage = _CalcPlayerDamage(att, targ, hitpro, res.skit.get(), res);
  _CalcPlayerMPAdd(res);
  return true;
}

// ---- post-processing ---------------------------------------------------------------

bool BattleDamage::PostProcPlayerDamage(PlayerHitResult& res) {
  // Returns false when the target is missing or is released by a listener or by OnHPZero, and true
  // once the hit has been shown.
  PlayerMain* targ = res.plTarget.Get();
  if (!targ) return false;
  ++nHitsApplied;
  PlayerMain* att = res.plAttacker.Get();
  engine::Handle<PlayerMain> hTarg(targ), hAtt(att);
  if (att) {
    targ->NotifyBeHit(att, res);
    if (hAtt) att->NotifyHitOther(targ, res);
  }
  if (!hTarg) return false;
  // An attacker released by a listener turns this into a hit without one: effects, sound and HUD
  // still run with null, the statistics are skipped.
  if (att && !hAtt) att = nullptr;
  // Comes after the notices, so both sides hear of the hit before the target's death is handled.
  if (targ->IsHPZero()) targ->OnHPZero();
  if (!hTarg) return false;
  if (!res.bNoHitEffect && res.HitProSub) {
    ProcHitEffect_Player(res);
    ProcHitAudio(att, targ, res.HitPro.get());
  }
  if (fnShowHitResult) fnShowHitResult(att, targ, res);
  if (att && fnOnPlayerDamage) fnOnPlayerDamage(att, targ, res);
  if (EventSync()) {
    if (fnSendHit) fnSendHit(res);
    if (res.bIsDead && fnSendKill) fnSendKill(res);
  }
  if (!hTarg || (att && !hAtt)) return true;
  // ProcHitDamage leaves a passive target's HP alone, so rebound and steal are left out for it as
  // well.
  if (!targ->IsSyncPassive()) _ProcDamageReboundAndHPSteal(res);
  return true;
}

// Finishes a hit that arrives already resolved: nothing is judged or sent on. Slip and lag are
// taken from the record and set on both characters, and zero HP is handled after them.
void BattleDamage::PostProcPlayerDamage_Sync(PlayerHitResult& res) {
  PlayerMain* att = res.plAttacker.Get();
  PlayerMain* targ = res.plTarget.Get();
  if (targ) ++nHitsApplied;
  engine::Handle<PlayerMain> hTarg(targ), hAtt(att);
  if (att && targ) {
    targ->NotifyBeHit(att, res);
    if (hAtt && hTarg) att->NotifyHitOther(targ, res);
  }
  if (!hTarg) return;
  if (att && !hAtt) att = nullptr;
  if (res.HitPro) {
    // The effect needs the model's anchor; the sound is played without it.
    if (HitAnchor(targ)) ProcHitEffect_Player(res);
    ProcHitAudio(att, targ, res.HitPro.get());
  }
  if (InBattle() && fnShowHitResult) fnShowHitResult(att, targ, res);
  if (InBattle() && att && fnOnPlayerDamage) fnOnPlayerDamage(att, targ, res);
  // The x slip alone decides, in either direction: -0.3 is applied, 0.05 is ignored.
  if (PlayerActTimeLine* tl = TimeLine(targ); tl && std::fabs(res.vTargSlip.x) > 0.1f)
    tl->SetHitSlip(res.vTargSlip, float(res.nTargSlipF));
  if (res.fTargHitLagDur > 0 && targ->mStateMgr && targ->mStateMgr->m_ActTiming)
    targ->mStateMgr->m_ActTiming->SetHitLag(res.fTargHitLagDur, res.fTargHitLagRate);
  if (att) {
    if (PlayerActTimeLine* tl = TimeLine(att); tl && std::fabs(res.vAttSlip.x) > 0.1f)
      tl->SetHitSlip(res.vAttSlip, float(res.nAttSlipF));
    if (res.fAttHitLagDur > 0 && att->mStateMgr && att->mStateMgr->m_ActTiming)
      att->mStateMgr->m_ActTiming->SetHitLag(res.fAttHitLagDur, res.fAttHitLagRate);
  }
  if (targ->IsHPZero()) targ->OnHPZero();
  if (!hTarg || (att && !hAtt)) return;
  _ProcDamageReboundAndHPSteal(res);
}

// ---- projectiles ---------------------------------------------------------------------

bool BattleDamage::PlayerHitByShoot(ShootObj* ShootSM, PlayerMain* TargetP, int nHitConfID, SkillItem* psk,
                                    engine::Transform* trHit, ShootAttackBox* ab) {
  // Projectile hits count in battle state 1 alone, and without the hook none do.
  if (!TargetP || !PlayerMain::fnBattleState || PlayerMain::fnBattleState() != 1) return false;
  PlayerHitProMgr::Row hitpro = LookUp(nHitConfID);
  if (!hitpro) return false;
  PlayerHitResult res;
  // May be null. The hit then has the normal damage type, deals the row's plain attack damage and
  // brings no MP.
  res.plAttacker = ShootSM && fnShoot.owner ? fnShoot.owner(ShootSM) : nullptr;
  res.plTarget = TargetP;
  res.HitPro = hitpro;
  engine::Handle<PlayerMain> hTarg(TargetP);
  if (PrecalcCanHit(res)) {
    std::string tip;
    // An owner released meanwhile leaves an owner-less hit: its handle reads as none.
    ProcHitUstate(hitpro.get(), res.plAttacker.Get(), TargetP, psk, true, tip);
    if (!hTarg) return false;
  }
  // Without an attack box and a transform, vHitPos keeps the record's default.
  if (ab)
    res.vHitPos = TargetP->GetBeHitPos();
  else if (trHit)
    res.vHitPos = trHit->position();
  res.trHit = trHit;
  res.skit = Item::SharedOf(psk);
  if (!CalcPlayerHitResult(res)) return false;
  // For a target with a be-hit override the hit ends here: PlayerHitByShoot_ProcResult is not run,
  // and the result just tells whether the type is other than none.
  if (PlayerActTimeLine* tl = TimeLine(TargetP); tl && tl->GetBehitOverride()) {
    CallActBehitOverride(TargetP, res);
    return res.eBeHitType != eBattlePlayerBeHitType::none;
  }
  PlayerHitByShoot_ProcResult(ShootSM, TargetP, res);
  return true;
}

bool BattleDamage::PlayerHitByShoot_ProcResult(ShootObj* ShootSM, PlayerMain* TargetP, PlayerHitResult& res) {
  engine::Handle<PlayerMain> hTarg(TargetP);
  ProcPlayerDamageResult_Shoot(ShootSM, TargetP, res);
  // The hit has already been applied, so a target released by it still returns true.
  if (!hTarg) return true;
  if (ShootSM && fnShoot.postProcHitPlayer) fnShoot.postProcHitPlayer(ShootSM, TargetP, res);
  if (!hTarg) return true;
  PostProcPlayerDamage(res);
  return true;
}

// ---- scene objects ---------------------------------------------------------------------

bool BattleDamage::PlayerHitSceneObj(PlayerMain* pl, SceneObj* so, int nHitConfID, engine::Vector3 vHitPos) {
  if (!so) return false;
  BattlePlayerHitSceneObjResult r;
  if (!_CalculatePlayerHitSceneObjResult(pl, so, nHitConfID, vHitPos, r) || r.bMiss) return false;
  // A hit of no damage goes on just for objects with forceOneDamage. Written as a negated test, it
  // also stops a NaN.
  if (!(r.fDamage > 0) && !(fnSceneObj.forceOneDamage && fnSceneObj.forceOneDamage(so))) return false;
  engine::Handle<PlayerMain> hpl(pl);
  if (fnSceneObj.notifyBeHit) fnSceneObj.notifyBeHit(so, pl, r);
  // The object has already been told of the hit, so the result is true; lag, effect and sound are
  // skipped.
  if (pl && !hpl) return true;
  if (pl) {
    PlayerActTimeLine* tl = TimeLine(pl);
    const PlayerActAttackBoxConf* box = tl ? tl->GetAttackBoxConf() : nullptr;
    // A time line implies a state manager, hence no test for it. The frame count is divided by 50,
    // so 5 frames give a duration of 0.1.
    if (box && box->m_HitLagConf && box->m_HitLagConf->nTargetEnable != 2 && pl->mStateMgr->m_ActTiming)
      pl->mStateMgr->m_ActTiming->SetHitLag(box->m_HitLagConf->fDurationFrame / 50.0f, box->m_HitLagConf->fTimeScale);
  }
  ProcHitEffect_PlayerSceneObj(r.HitPro.get(), pl, so);
  ProcHitAudio(pl, nullptr, r.HitPro.get());
  return true;
}

bool BattleDamage::ShootHitSceneObj(ShootObj* shoot, SceneObj* so, int nHitConfID, SkillItem* /*sk*/,
                                    engine::Vector3 vHitPos) {
  // A null owner is passed on; the damage is then 0, so the hit lands just on objects with
  // forceOneDamage.
  PlayerMain* owner = shoot && fnShoot.owner ? fnShoot.owner(shoot) : nullptr;
  return PlayerHitSceneObj(owner, so, nHitConfID, vHitPos);
}
