// What a landed hit does to both bodies and what it shows: unit states, facing, state,
// knock-back and push-back, passive speed, hit lags, body shake, effects, camera, sound.
#include <cmath>
#include <limits>

#include "actor/MainRole.h"
#include "actor/act/PlayerActTiming.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerModel.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "combat/BattleDamage.h"
#include "combat/BattleDamageParts.h"
#include "combat/PlayerHitProMgr.h"
#include "core/ClientSettings.h"
#include "core/PlayerHitAudioConfMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/RandomCached.h"
#include "data/ConfigMgr.h"
#include "item/SkillItem.h"
#include "platform/engine/Transform.h"
#include "scene/CamShakeMgr.h"
#include "scene/GameScene.h"
#include "scene/CamSlowMotionMgr.h"

using namespace hitparts;

namespace {

// Divisor that turns the frame counts of an attack box into seconds: 5 frames give 5 / 50 = 0.1 s
// of hit lag or shake.
constexpr float kActFps = 50.0f;

RandomCached& Rand() {
  if (RandomCached* r = RandomCached::InstInMode()) return *r;
  static RandomCached fallback;
  return fallback;
}

bool InBattle() { return PlayerMain::fnIsBattleCurrent && PlayerMain::fnIsBattleCurrent(); }

PlayerMain* LocalCharacter() {
  PlayerManager* pm = PlayerManager::Cur();
  return pm && pm->m_MainRole ? pm->m_MainRole->PlayerComponent() : nullptr;
}

// The hit-sound tables, read from the configuration texts on the first hit sound.
const PlayerHitAudioConfMgr& HitAudioTables() {
  // Built on first use and then kept, so later changes of the two texts are not picked up. The
  // optionals a and b must outlive the constructor call, because the views passed to it point into
  // them.
  static std::unique_ptr<PlayerHitAudioConfMgr> tables;
  if (!tables) {
    const std::optional<std::string> a = ConfigMgr::Instance().GetConfigString("HitSound");
    const std::optional<std::string> b = ConfigMgr::Instance().GetConfigString("HitSoundRef");
    tables = std::make_unique<PlayerHitAudioConfMgr>(a ? std::optional<std::string_view>(*a) : std::nullopt,
                                                     b ? std::optional<std::string_view>(*b) : std::nullopt);
  }
  return *tables;
}

int ClassOf(const PlayerMain* pl) { return pl && pl->mOwner ? pl->mOwner->mRoleInfo.cls() : 0; }

PlayerActTiming* Timing(const PlayerMain* pl) {
  return pl && pl->mStateMgr ? pl->mStateMgr->m_ActTiming.get() : nullptr;
}

const PlayerActAttackBoxConf* CurAttackBox(const PlayerMain* pl) {
  PlayerActTimeLine* tl = TimeLine(pl);
  return tl ? tl->GetAttackBoxConf() : nullptr;
}

// Room between the target and the movable bounds' side in the facing direction; without a
// scene there is no side to be pinned at.
float CanMoveDistance(const PlayerMain* targ, int face) {
  GameScene* scene = GameScene::CurScene ? GameScene::CurScene() : nullptr;
  if (!scene) return std::numeric_limits<float>::max();
  const engine::Bounds b = scene->GetMovableBounds();
  const engine::Vector3 vMin = b.min(), vMax = b.max();
  const float x = targ->GetPos().x;
  if (face == 2) return vMax.x - x;
  if (face == 1) return x - vMin.x;
  // For any other face the room is 0, as if the target already stood at the side.
  return 0;
}

// The hit's state on the target; a computed state of 0 leaves it for projectiles.
int ApplyState(PlayerHitResult& res, const PlayerHitProSub& sub, bool bKeepOnZero) {
  PlayerMain* targ = res.plTarget.Get();
  // The record's override wins, then the configured parameter, then one built from state and
  // level: state 30 with level 2 gives 30 * 10 + 2 = 302, and 302 / 10 gives 30 back. An override
  // below 1 counts as unset.
  int param = res.nHurtStateParamOverride >= 1 ? res.nHurtStateParamOverride
              : sub.m_nTargetDestStateParam != 0 ? sub.m_nTargetDestStateParam
                                                 : sub.m_eTargetDestState * 10 + sub.m_nTargetHurtLevel;
  const int state = param / 10;
  // Leaving before the record is written keeps its nDestStateParam as it was. A param such as 7
  // also ends here, since 7 / 10 is 0.
  if (bKeepOnZero && state == 0) return 0;
  res.nDestStateParam = param;
  if (!targ->mStateMgr) return state;
  // A dead target that would only be knocked back goes to the dead state, or to hurtfly when that
  // change is refused. The record and the return value still carry the configured state, not the
  // one set here.
  if (state == ePlayerState::hurtback && res.bIsDead) {
    if (!targ->mStateMgr->SetStateByTypeParam(ePlayerState::dead, 331))
      targ->mStateMgr->SetStateByTypeParam(ePlayerState::hurtfly, 310);
  } else {
    targ->mStateMgr->SetStateByTypeParam(state, param);
  }
  return state;
}

// The target is turned against the attack's facing; bInverseFace flips it once more, so it looks
// the same way as the attack. A resistance that fixes position or face prevents the turn.
void TurnTarget(PlayerMain* targ, const PlayerHitProSub& sub, int attFace) {
  if (sub.nHitTurn != 1 || targ->mResistance.bFixPosition || targ->mResistance.bFixFace) return;
  int f = OppositeFace(attFace);
  if (sub.bInverseFace) f = OppositeFace(f);
  targ->SetFace(f);
}

void PassiveSpeed(PlayerMain* targ, int state, const PlayerHitProSub& sub) {
  if (!PlayerStateMgr::IsPassiveState(state)) return;
  if (PlayerActTimeLine* tl = TimeLine(targ)) tl->SetStateTimeScale(sub.m_fPassiveTimeScale);
}

// Starts the lags stored in the record by _CalcPlayerHitLag. A duration of 0 or less leaves that
// side's timing alone, so either body can lag without the other.
void HitLags(const PlayerHitResult& res, PlayerMain* att) {
  if (att && res.fAttHitLagDur > 0)
    if (PlayerActTiming* t = Timing(att)) t->SetHitLag(res.fAttHitLagDur, res.fAttHitLagRate);
  if (res.fTargHitLagDur > 0)
    if (PlayerActTiming* t = Timing(res.plTarget.Get())) t->SetHitLag(res.fTargHitLagDur, res.fTargHitLagRate);
}

}  // namespace

// Adds the hit's unit states for one of two passes: bIsPreProc picks the entries whose own flag
// matches, so an entry belongs to one pass only. The tip is cleared before any check, then takes
// the first non-empty spawn type among the states added.
void BattleDamage::ProcHitUstate(const PlayerHitPro* hitpro, PlayerMain* AttackerP, PlayerMain* TargetP,
                                 SkillItem* psk_attacker, bool bIsPreProc, std::string& sUstateSpawnTip) {
  sUstateSpawnTip.clear();
  if (!hitpro || !TargetP || !TargetP->mUstateMgr) return;
  const int skIdx = AttackerP && AttackerP->mBattleSkills && psk_attacker ? psk_attacker->src.idx() : 0;
  engine::Handle<PlayerMain> hTarg(TargetP);
  auto add = [&](int id, float dur, float str) {
    if (!hTarg || !TargetP->mUstateMgr) return;
    UstateStartParam p;
    p.nUstateID = id;
    p.fDuration = dur;
    p.fStrength = str;
    p.nOverlap = 1;
    p.Caster = AttackerP;
    p.nSkillIdx = skIdx;
    Ustate* us = TargetP->mUstateMgr->AddUstate(p);
    if (us && sUstateSpawnTip.empty() && us->mConfig) sUstateSpawnTip = us->mConfig->DisplayConf.sSpawnType;
  };
  for (size_t i = 0; i < hitpro->m_arUstateHit.size(); ++i) {
    const PlayerHitUstateConf& c = hitpro->m_arUstateHit[i];
    if (c.bPreProc == bIsPreProc) add(c.nID, c.fDuration, c.fStrength);
  }
  if (!psk_attacker) return;
  for (size_t i = 0; i < hitpro->m_arUstateSkHit.size(); ++i) {
    const PlayerSkHitUstateConf& c = hitpro->m_arUstateSkHit[i];
    std::optional<SkillItem::Ustate> u = psk_attacker->GetHitUstate(c.nIndex);
    if (!u || c.bPreProc != bIsPreProc) continue;
    // States from the skill are added by chance, unlike the hit's own above: with prob 0.3 a draw
    // of 0.25 adds the state and a draw of 0.3 does not.
    if (Rand().value() < u->prob) add(u->idx, u->dur, u->str);
  }
}

// Carries out a resolved hit between characters. Damage is dealt before the IsHPZero test that
// chooses the kind of reaction, and the state is set before the slip, which needs a current state.
// The slips and their frame counts go back into the record. A missing target or reaction ends the
// call at once, with true like every other exit.
bool BattleDamage::ProcPlayerDamageResult(PlayerHitResult& res) {
  PlayerMain* att = res.plAttacker.Get();
  PlayerMain* targ = res.plTarget.Get();
  if (!targ || !res.HitProSub) return true;
  // Held for the whole call: the scripts that the unit states run may replace the record's.
  const std::shared_ptr<const PlayerHitPro> hitpro = res.HitPro;
  const std::shared_ptr<const PlayerHitProSub> held = res.HitProSub;
  engine::Handle<PlayerMain> hTarg(targ), hAtt(att);
  ProcHitDamage(res.fDamage, att, targ, res);
  if (targ->mTargetMgr) targ->mTargetMgr->SetLastAttacker(att);
  SkillItem* last = att && att->mBattleSkills ? att->mBattleSkills->GetLastSkill().get() : nullptr;
  ProcHitUstate(hitpro.get(), att, targ, last, false, res.sUstateTip);
  // Either character may be gone after the unit states have run. Without the target nothing is
  // left to react, while a lost attacker is treated as none.
  if (!hTarg) return true;
  if (att && !hAtt) att = nullptr;
  const PlayerHitProSub& sub = *held;
  const int attFace = att ? att->GetFace() : 0;
  const engine::Vector3 fwd = Forward(attFace);
  // Scales the horizontal knock-back alone: an added ratio of 0.5 turns a slip of 2 into 3, and
  // the vertical part stays as it is.
  const float xRatio = 1 + UsAttrOrZero(targ).fHitBackXRatioAdd;

  // A bati target keeps its state and facing and only slides, but at zero HP it takes the full
  // reaction like any other.
  if (res.eBeHitType != eBattlePlayerBeHitType::bati || targ->IsHPZero()) {
    TurnTarget(targ, sub, attFace);
    const int state = ApplyState(res, sub, false);
    if (!hTarg) return true;
    if (!NoHitBack(targ)) {
      engine::Vector3 v;
      if ((sub.m_fHitSlip != 0 || sub.m_fHitSlipY != 0) && HasCurState(targ)) {
        v = fwd * sub.m_fHitSlip;
        v.y += sub.m_fHitSlipY;
      }
      // Shifts the slip by the target's offset from a point at the desired distance in front of
      // the attacker. With the attacker at x 10, forward positive and distance 2, the point is 12;
      // a target at 11 with scale 0.5 gets 0.5 added to v.x. Without an attacker the target's own
      // position is the base.
      if (sub.m_fHitSlipAdjustScale != 0 || sub.m_fHitSlipAdjustScaleY != 0) {
        const engine::Vector3 p = att ? att->GetPos() : targ->GetPos();
        RandomCached& rnd = Rand();
        const float dx = rnd.Range(sub.m_fHitSlipAdjustDesiredDist.v1, sub.m_fHitSlipAdjustDesiredDist.v2);
        const float x = fwd.x < 0 ? p.x - dx : p.x + dx;
        const float dy = rnd.Range(sub.m_fHitSlipAdjustDesiredDistY.v1, sub.m_fHitSlipAdjustDesiredDistY.v2);
        const engine::Vector3 d = engine::Vector3(x, p.y + dy, p.z) - targ->GetPos();
        v.x += d.x * sub.m_fHitSlipAdjustScale;
        v.y += d.y * sub.m_fHitSlipAdjustScaleY;
      }
      v.x *= xRatio;
      // Compares the squared length, so slips of about 0.1 or shorter are dropped and the record's
      // slip fields stay untouched.
      if (v.x * v.x + v.y * v.y + v.z * v.z > 0.01f) {
        engine::Vector3 vAtt;
        _ProcPlayerHitSlip(att, targ, v, 8, true, vAtt);
        res.vTargSlip = v;
        res.nTargSlipF = 8;
        res.vAttSlip = vAtt;
        res.nAttSlipF = 8;
      }
    }
    PassiveSpeed(targ, state, sub);
  } else if (HasCurState(targ) && !NoHitBack(targ)) {
    // This slide runs along x only, over 5 frames instead of 8, with no state change and no
    // vertical part.
    float a = fwd.x * sub.m_fHitSlip;
    if (sub.m_fHitSlipAdjustScale != 0) {
      const float dx = Rand().Range(sub.m_fHitSlipAdjustDesiredDist.v1, sub.m_fHitSlipAdjustDesiredDist.v2);
      const float ax = att ? att->GetPos().x : targ->GetPos().x;
      const float x = fwd.x < 0 ? ax - dx : ax + dx;
      a += (x - targ->GetPos().x) * sub.m_fHitSlipAdjustScale;
    }
    if (a != 0) {
      const engine::Vector3 v(a * xRatio * ClientSettings::fBatiSlipRatio, 0, 0);
      engine::Vector3 vAtt;
      _ProcPlayerHitSlip(att, targ, v, 5, true, vAtt);
      res.vTargSlip = v;
      res.nTargSlipF = 5;
      res.vAttSlip = vAtt;
      res.nAttSlipF = 5;
    }
  }
  HitLags(res, att);
  if (att && (res.eBeHitType == eBattlePlayerBeHitType::normalhit || res.eBeHitType == eBattlePlayerBeHitType::bati)) {
    const PlayerActAttackBoxConf* box = CurAttackBox(att);
    if (box && box->m_HitShakeConf) _ProcPlayerHitShake(att, targ, box);
  }
  return true;
}

// The projectile counterpart of ProcPlayerDamageResult. Direction and skill come from the fnShoot
// hooks instead of the attacker's facing and last skill, and the attacker is not pushed, so
// vAttSlip is written as zero. Without an owner the target's last attacker stays as it was.
bool BattleDamage::ProcPlayerDamageResult_Shoot(ShootObj* ShootSM, PlayerMain* TargetP, PlayerHitResult& res) {
  PlayerMain* owner = res.plAttacker.Get();
  if (!TargetP || !res.HitProSub) return true;
  const std::shared_ptr<const PlayerHitPro> hitpro = res.HitPro;
  const std::shared_ptr<const PlayerHitProSub> held = res.HitProSub;
  engine::Handle<PlayerMain> hTarg(TargetP), hOwner(owner);
  if (owner && TargetP->mTargetMgr) TargetP->mTargetMgr->SetLastAttacker(owner);
  ProcHitDamage(res.fDamage, owner, TargetP, res);
  SkillItem* sk = ShootSM && fnShoot.skill ? fnShoot.skill(ShootSM) : nullptr;
  ProcHitUstate(hitpro.get(), owner, TargetP, sk, false, res.sUstateTip);
  if (!hTarg) return true;
  if (owner && !hOwner) owner = nullptr;
  const PlayerHitProSub& sub = *held;
  const engine::Vector3 dir = ShootSM && fnShoot.attackDir ? fnShoot.attackDir(ShootSM, TargetP) : engine::Vector3();
  const bool bati = res.eBeHitType == eBattlePlayerBeHitType::bati;
  // The attack direction stands in for a facing: x below 0 is face 1, anything else, zero
  // included, is face 2. A bati target is not turned here, even at zero HP.
  if (!bati) TurnTarget(TargetP, sub, dir.x < 0 ? 1 : 2);
  const bool noHitBack = NoHitBack(TargetP);
  if (!bati || TargetP->IsHPZero()) {
    const int state = ApplyState(res, sub, true);
    if (!hTarg) return true;
    if (((!noHitBack && sub.m_fHitSlip != 0) || sub.m_fHitSlipY != 0) && HasCurState(TargetP)) {
      engine::Vector3 v = dir * sub.m_fHitSlip;
      v.y += sub.m_fHitSlipY;
      engine::Vector3 vAtt;
      _ProcPlayerHitSlip(owner, TargetP, v, 8, false, vAtt);
      res.vTargSlip = v;
      res.nTargSlipF = 8;
      res.vAttSlip = engine::Vector3();
      res.nAttSlipF = 8;
    }
    PassiveSpeed(TargetP, state, sub);
  } else if (!noHitBack && HasCurState(TargetP)) {
    // A bati target slides by one global amount, whatever slip the reaction configures, scaled by
    // its own ratio: 0.4 with an added 0.5 gives 0.6.
    const engine::Vector3 v = dir * (ClientSettings::fBatiShootSlip * (1 + UsAttrOrZero(TargetP).fHitBackXRatioAdd));
    engine::Vector3 vAtt;
    _ProcPlayerHitSlip(owner, TargetP, v, 5, false, vAtt);
    res.vTargSlip = v;
    res.nTargSlipF = 5;
    res.vAttSlip = engine::Vector3();
    res.nAttSlipF = 5;
  }
  HitLags(res, owner);
  return true;
}

// Slides the target and, when it has too little room, passes the rest of the slide to the
// attacker. That needs a battle and an attacker whose time line is not doing a hit motion;
// vSlipAtt_out stays zero unless the attacker is really pushed.
void BattleDamage::_ProcPlayerHitSlip(PlayerMain* att, PlayerMain* targ, engine::Vector3 vSlip, float frame,
                                      bool bPushAttacker, engine::Vector3& vSlipAtt_out) {
  vSlipAtt_out = engine::Vector3();
  if (PlayerActTimeLine* tl = TimeLine(targ)) tl->SetHitSlip(vSlip, frame);
  if (!bPushAttacker || !att || !InBattle()) return;
  PlayerActTimeLine* atl = TimeLine(att);
  if (!atl || atl->IsDoingHitMotion()) return;
  // With the target 1 away from the side and a margin of 0.5 the room is 0.5. A slip of 2 then
  // leaves an excess of 1.5, and the attacker gets -1.5, against the slip. An excess up to 0.1 is
  // ignored.
  const float room = CanMoveDistance(targ, att->GetFace()) - ClientSettings::fMoveBoundsMargin;
  const float ax = std::fabs(vSlip.x);
  const float excess = ax >= room ? ax - room : 0;
  if (std::fabs(excess) > 0.1f) {
    vSlipAtt_out = engine::Vector3(vSlip.x > 0 ? -excess : excess, 0, 0);
    atl->SetHitSlip(vSlipAtt_out, frame);
  }
}

void BattleDamage::_ProcPlayerHitShake(PlayerMain* /*AttackerP*/, PlayerMain* TargetP, const PlayerActAttackBoxConf* aabc) {
  if (!aabc || !aabc->m_HitShakeConf || !TargetP || !(aabc->m_HitShakeConf->fDurationFrame > 0)) return;
  TargetP->ShakeBody(aabc->m_HitShakeConf->fDurationFrame / kActFps, aabc->m_HitShakeConf->x, 0.01f);
}

// Both durations are cleared first, so a reused record cannot keep the lag of an earlier hit. The
// rates may stay, since HitLags ignores them when the duration is 0.
void BattleDamage::_CalcPlayerHitLag_HitByPlayer(PlayerHitResult& res) {
  res.fAttHitLagDur = 0;
  res.fTargHitLagDur = 0;
  const bool landed = res.eBeHitType == eBattlePlayerBeHitType::normalhit || res.eBeHitType == eBattlePlayerBeHitType::bati;
  PlayerMain* att = res.plAttacker.Get();
  if (!landed || !att) return;
  const PlayerActAttackBoxConf* box = CurAttackBox(att);
  if (box && box->m_HitLagConf) _CalcPlayerHitLag(att, res.plTarget.Get(), &*box->m_HitLagConf, res);
}

void BattleDamage::_CalcPlayerHitLag(PlayerMain* AttackerP, PlayerMain* TargetP, const PlayerActHitLagConf* HitLagConf,
                                     PlayerHitResult& res) {
  if (!HitLagConf) return;
  // A value of 2 lags only the target and 3 only the attacker; any other value lags both.
  if (HitLagConf->nTargetEnable != 2 && AttackerP) {
    res.fAttHitLagDur = HitLagConf->fDurationFrame / kActFps;
    res.fAttHitLagRate = HitLagConf->fTimeScale;
  }
  if (HitLagConf->nTargetEnable == 3) return;
  if (TargetP) {
    res.fTargHitLagDur = HitLagConf->fDurationFrame / kActFps;
    res.fTargHitLagRate = HitLagConf->fTimeScale;
  }
}

void BattleDamage::ProcHitEffect_Player(const PlayerHitResult& res) {
  if (!InBattle() || !res.HitPro) return;
  PlayerMain* att = res.plAttacker.Get();
  PlayerMain* targ = res.plTarget.Get();
  const std::shared_ptr<const PlayerHitPro> hitpro = res.HitPro;  // the effects below may run scripts
  const PlayerHitProEffect& eff = hitpro->m_Effect;
  if (fnAddHitEffect_Player)
    for (const PlayerHitProEffectObjConf& o : eff.arEffObj) fnAddHitEffect_Player(o, att, targ, res.trHit.Get());
  if (eff.m_CamShake && targ) {
    PlayerMain* me = LocalCharacter();
    // A shake marked bHideFromOther plays only when the local character is one of the two, so
    // without a local character it is skipped.
    if (!eff.m_CamShake->bHideFromOther || (me && (me == att || me == targ)))
      CamShakeMgr::Instance().AddCamShake(eff.m_CamShake->vShakeDir, eff.m_CamShake->fShakeDuration, targ->GetPos());
  }
  if (eff.m_SlowMotion)
    CamSlowMotionMgr::Instance().SetSlowMotionSimple(eff.m_SlowMotion->m_fDurationSec, eff.m_SlowMotion->m_fSlowRate,
                                                     eff.m_SlowMotion->m_bSmoothFade);
  if (eff.m_Blur) {
    const PlayerActBlurConf& b = *eff.m_Blur;
    using M = PlayerActBlurConf::eBlurMode;
    if (b.eMode == M::horizontal) {
      // The face gives the blur its sign: 1 plays -fBlurRange and 2 plays +fBlurRange. Without an
      // attacker there is no horizontal blur.
      const int f = att ? att->GetFace() : 0;
      if ((f == 1 || f == 2) && fnPlayPostBlurHorizontal)
        fnPlayPostBlurHorizontal(f == 1 ? -b.fBlurRange : b.fBlurRange, b.fTimeLengthIn, b.fTimeLengthOut);
    } else if ((b.eMode == M::radial_in || b.eMode == M::radial_out) && targ && fnPlayPostBlurRadial) {
      engine::Transform* anchor = targ->mModel ? targ->mModel->GetTagPointByName(b.sTargetBindPt) : nullptr;
      if (!anchor) anchor = targ->transform();
      fnPlayPostBlurRadial(b.eMode == M::radial_out, anchor, b.bIsFollow, b);
    }
  }
}

// Effect objects need an attacker, but the shake can play without one unless it is hidden from
// others. Slow motion and blur are not played for scene objects.
void BattleDamage::ProcHitEffect_PlayerSceneObj(const PlayerHitPro* hitpro, PlayerMain* plAtt, SceneObj* so) {
  if (!InBattle() || !hitpro || !so) return;
  const PlayerHitProEffect& eff = hitpro->m_Effect;
  if (fnAddHitEffect_PlayerSceneObj && plAtt)
    for (const PlayerHitProEffectObjConf& o : eff.arEffObj) fnAddHitEffect_PlayerSceneObj(o, plAtt, so);
  if (eff.m_CamShake) {
    PlayerMain* me = LocalCharacter();
    if (!eff.m_CamShake->bHideFromOther || (me && me == plAtt)) {
      const engine::Vector3 p = fnSceneObj.pos ? fnSceneObj.pos(so) : engine::Vector3();
      CamShakeMgr::Instance().AddCamShake(eff.m_CamShake->vShakeDir, eff.m_CamShake->fShakeDuration, p);
    }
  }
}

void BattleDamage::LoadHitTables() {
  (void)PlayerHitProMgr::Instance();
  (void)HitAudioTables();
}

// The hit's own sound wins; otherwise the table is asked with the classes of both characters,
// where a missing character counts as class 0. No entry means no sound.
void BattleDamage::ProcHitAudio(PlayerMain* AttackerP, PlayerMain* TargP, const PlayerHitPro* hitpro) {
  const BattleAudioConf* a = hitpro && hitpro->m_Effect.m_Audio ? &*hitpro->m_Effect.m_Audio : nullptr;
  if (!a) a = HitAudioTables().GetHitAudio(ClassOf(AttackerP), ClassOf(TargP));
  if (!a) return;
  if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->PlayBattleSound(*a);
}
