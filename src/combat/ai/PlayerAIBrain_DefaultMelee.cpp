/*
 * Fights as a cycle of short plans: Idle roams and looks for a target, Alarm draws what to do
 * about it, Approach closes in, and Attack swings and hands back to Alarm. The routines talk
 * through stAttackParam, bAttackToRight and bFirstStepApproach, which Alarm sets and a later queue
 * step reads. Each plan replaces the queue's content; one that names no next routine simply runs
 * dry, after which PlayerAI asks for Idle. OnBeHit cuts across the cycle and puts its own plan in
 * place.
 */
#include "combat/ai/PlayerAIBrain_DefaultMelee.h"

#include "actor/PlayerAttr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "combat/UstateMgr.h"
#include "combat/ai/AIActionQueue.h"
#include "combat/ai/AIUtil.h"
#include "combat/ai/PlayerAI.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"

namespace {

float R() { return AIUtil::RandomValue(); }
bool P(float p) { return AIUtil::Probability(p); }

// Out of line and by value (a state name decays to a pointer): one copy per action type
// instead of the pool's allocation inlined at every push, which made each decision several
// pages of code.
template <class A, class... Args>
[[gnu::noinline]] void Push(AIActionQueue* q, Args... args) {
  q->Emplace<A>(args...);
}

}  // namespace

void PlayerAIBrain_DefaultMelee::_SetStatus(int nText) {
  // Written in place: a brain decides every few frames, and a fresh text each time would allocate.
  if (mActionQueue && mActionQueue->mOwner) GameLang::GetText(nText, mActionQueue->mOwner->m_AIOutput);
}

PlayerMain* PlayerAIBrain_DefaultMelee::_Target() const {
  return mPlayer && mPlayer->mTargetMgr ? mPlayer->mTargetMgr->GetDefaultTarget() : nullptr;
}

void PlayerAIBrain_DefaultMelee::Start(PlayerMain* pl, std::shared_ptr<AIParam> aip) {
  PlayerAIBrain::Start(pl, std::move(aip));
  if (!mPlayer || !mParam || !mActionQueue) return;
  // Room for a count-down per attack of the set, a target and a few hits, so that the first
  // decisions and swings in a fight allocate nothing.
  mPlayer->lstCountDown.reserve(mParam->arAttParam.size() + 1);
  if (mPlayer->mTargetMgr) mPlayer->mTargetMgr->m_listTarget.reserve(1);
  if (mPlayer->mStateMgr) mPlayer->mStateMgr->ReserveHitHistory(kHitRoom);
  const engine::Vector3 pos = mPlayer->GetPos();
  BornPosx = pos.x;
  BornPosz = pos.z;
  mActionQueue->Clear();
  if (mParam->nBornState != 0) {
    Push<AIAction_Attack>(mActionQueue, mParam->nBornState, 0.0f);
    Push<AIAction_State>(mActionQueue, "Idle");
  } else {
    Idle();
  }
  stAttackParam.nActParam = 0;
  nBeHitTimes = 0;
}

void PlayerAIBrain_DefaultMelee::CallAIState(const std::string& sInput) {
  if (sInput == "Idle") Idle();
  else if (sInput == "Alarm") Alarm();
  else if (sInput == "Approach") Approach();
  else if (sInput == "Attack") Attack();
  else LogMgr::LogWarning(LogMgr::LOG_DEBUG, "Method state not exist." + sInput);
}

void PlayerAIBrain_DefaultMelee::Idle() {
  if (!mPlayer || !mParam || !mActionQueue) return;
  const AIParam::IdleParam& ip = mParam->mIdleParam;
  if (mPlayer->mTargetMgr) mPlayer->mTargetMgr->ScanTarget(0, 0, ip.AlarmRange.x, ip.AlarmRange.y, "");
  mActionQueue->Clear();
  if (_Target()) {
    Push<AIAction_State>(mActionQueue, "Alarm");
    return;
  }
  Push<AIAction_Wait>(mActionQueue, R() * 0.3f);
  // Roaming is measured from the birth spot, so repeated walks do not drift: born at x 10 with
  // range 4, a draw of 0.75 gives 10 + 0.25 * 2 * 4 = 12 before clipping.
  const float x = AIUtil::ClipMoveDestX(BornPosx + (R() - 0.5f) * 2 * ip.RoamRange.x);
  const float z = BornPosz + (R() - 0.5f) * 2 * ip.RoamRange.y;
  // With WaitProb 0.3 a draw of 0.8 ends here with only the short wait queued; Idle comes round
  // again once that has run out.
  if (R() >= 1 - ip.WaitProb) return;
  _SetStatus(842);
  Push<AIAction_MoveToPoint>(mActionQueue, x, z, ip.WaitTime);
}

void PlayerAIBrain_DefaultMelee::Alarm() {
  if (!mPlayer || !mParam || !mActionQueue) return;
  const AIParam::AlarmParam& ap = mParam->mAlarmParam;
  PlayerMain* target = _Target();
  if (target && !AIUtil::PlayerIsNear(mPlayer, target, ap.LostAlarmRange.x, ap.LostAlarmRange.y)) {
    mPlayer->mTargetMgr->SetTarget(static_cast<PlayerMain*>(nullptr));
    target = nullptr;
  }
  if (!target) {
    _SetStatus(843);
    mActionQueue->Clear();
    Push<AIAction_Wait>(mActionQueue, 1.0f);
    return;
  }
  // The list order is the order of the case labels below; index 4, like any other result outside 0
  // to 3, lands in default and attacks.
  const int a = AIUtil::MultiProbability(
      {ap.RandomMoveProb, ap.WaitProb, ap.MoveToPlayerProb, ap.MoveToPlayerBackProb, ap.AttackProb});
  switch (a) {
    case 0: {
      _SetStatus(844);
      const engine::Vector3 p = mPlayer->GetPos();
      const float x = p.x + (R() - 0.5f) * 2 * ap.RandomMoveRange.x;
      const float z = p.z + (R() - 0.5f) * 2 * ap.RandomMoveRange.y;
      mActionQueue->Clear();
      Push<AIAction_MoveToPoint>(mActionQueue, x, z, ap.RandomMoveTime);
      Push<AIAction_State>(mActionQueue, "Alarm");
      break;
    }
    case 1:
      _SetStatus(845);
      mActionQueue->Clear();
      Push<AIAction_Wait>(mActionQueue, ap.WaitTime);
      Push<AIAction_State>(mActionQueue, "Alarm");
      break;
    case 2:
    case 3:
      stAttackParam = _RandomAttackParamForApproach();
      if (stAttackParam.nActParam < 1) {
        mActionQueue->Clear();
        Push<AIAction_Wait>(mActionQueue, 0.5f);
        Push<AIAction_State>(mActionQueue, "Idle");
        break;
      }
      // True means attacking rightwards from the target's left side. Self at 2 and target at 5
      // give true, so a distance of 1.5 leads to 3.5; case 3 flips it and leads round to 6.5.
      bAttackToRight = target->GetPos().x > mPlayer->GetPos().x;
      if (a == 3) bAttackToRight = !bAttackToRight;
      mActionQueue->Clear();
      bFirstStepApproach = true;
      Push<AIAction_State>(mActionQueue, "Approach");
      break;
    default:
      stAttackParam = _RandomAttackParamForApproach();
      mActionQueue->Clear();
      if (stAttackParam.nActParam >= 1) {
        Attack();
      } else {
        Push<AIAction_Wait>(mActionQueue, 0.5f);
        Push<AIAction_State>(mActionQueue, "Idle");
      }
      break;
  }
}

// Prefers the low-HP special, then walks the list in order with a separate draw for each usable
// attack, so earlier entries come first: two at 0.5 are picked with 0.5 and 0.25, and 0.25 remains
// for none. Callers read nActParam below 1 as no attack.
AIParam::AttackParam PlayerAIBrain_DefaultMelee::_RandomAttackParamForApproach() {
  const AIParam::PreSpecAttackParam& sp = mParam->mPreSpecAttackParam;
  if (sp.AttParam.nActParam > 0 && mPlayer->mPlayerAttr) {
    const PlayerAttr& at = *mPlayer->mPlayerAttr;
    // A character without maximum HP has no ratio to compare.
    const float hpmax = at.BattleAttr() ? at.GetMaxHp() : 0;
    // The ratio is inclusive: 25 of 100 HP meets an fHPRatio of 0.25. Whether the character has a
    // state for the special is tested later, in Attack.
    if (hpmax > 0 && at.GetHP() / hpmax <= sp.fHPRatio && !(mPlayer->GetCountDown(sp.AttParam.nActParam) > 0) &&
        P(sp.AttParam.fProb))
      return sp.AttParam;
  }
  for (const AIParam::AttackParam& ap : mParam->arAttParam) {
    if (mPlayer->GetCountDown(ap.nActParam) > 0 || ap.nActParam <= 0) continue;
    if (!P(ap.fProb)) continue;
    if (mPlayer->mStateMgr && mPlayer->mStateMgr->HasStateForParam(ap.nActParam)) return ap;
  }
  return {};
}

// A row of guards that each leave a short pause in the queue, then the real plan. The abort draw
// returns to Alarm, which can choose again; the other guards name no routine and so end in Idle.
void PlayerAIBrain_DefaultMelee::Attack() {
  if (!mPlayer || !mParam || !mActionQueue) return;
  if (stAttackParam.nActParam < 1) {
    _SetStatus(846);
    mActionQueue->Clear();
    Push<AIAction_Wait>(mActionQueue, 0.5f);
    return;
  }
  const AIParam::PreAttackParam& pp = mParam->mPreAttackParam;
  if (P(pp.AbortProb)) {
    _SetStatus(847);
    mActionQueue->Clear();
    Push<AIAction_Wait>(mActionQueue, 0.5f);
    Push<AIAction_State>(mActionQueue, "Alarm");
    return;
  }
  if (!_Target()) {
    _SetStatus(848);
    mActionQueue->Clear();
    Push<AIAction_Wait>(mActionQueue, 0.5f);
    return;
  }
  if (!mPlayer->mStateMgr || !mPlayer->mStateMgr->HasStateForParam(stAttackParam.nActParam)) {
    _SetStatus(849);
    mActionQueue->Clear();
    Push<AIAction_Wait>(mActionQueue, 0.5f);
    return;
  }
  _SetStatus(850);
  mActionQueue->Clear();
  Push<AIAction_TurnToTarget>(mActionQueue);
  if (P(pp.WaitProb)) Push<AIAction_Wait>(mActionQueue, pp.WaitTime);
  Push<AIAction_Attack>(mActionQueue, stAttackParam.nActParam, 0.0f);
  Push<AIAction_State>(mActionQueue, "Alarm");
  // The count-down starts when the swing is planned, not when it lands, so a plan broken off by a
  // hit still uses it up.
  mPlayer->SetCountDown(stAttackParam.nActParam, stAttackParam.fCD);
}

// The two approaches' common start: attack when in range; a later step may give up (status
// nGiveUpText, back to Alarm). True when the step is decided; else it goes on moving.
bool PlayerAIBrain_DefaultMelee::_AttackOrGiveUp(PlayerMain* target, int nGiveUpText) {
  const AIParam::AttackParam& at = stAttackParam;
  // Attack fills the queue whether it swings or backs out, so the step counts as decided either
  // way.
  if (AIUtil::PlayerInAttackRange(mPlayer, target, at.AttackDist.v1, at.AttackDist.v2, at.AttackDistZ)) {
    Attack();
    return true;
  }
  // Alarm raises bFirstStepApproach, so the first step after a choice cannot give up; later steps
  // draw each time.
  if (!bFirstStepApproach && P(mParam->mApproachParam.MoveStopProb)) {
    _SetStatus(nGiveUpText);
    mActionQueue->Clear();
    Push<AIAction_State>(mActionQueue, "Alarm");
    return true;
  }
  bFirstStepApproach = false;
  return false;
}

void PlayerAIBrain_DefaultMelee::Approach() {
  if (!mPlayer || !mParam || !mActionQueue) return;
  PlayerMain* target = _Target();
  if (stAttackParam.nActParam < 1 || !target) {
    _SetStatus(stAttackParam.nActParam < 1 ? 851 : 852);
    mActionQueue->Clear();
    Push<AIAction_Wait>(mActionQueue, 0.5f);
    Push<AIAction_State>(mActionQueue, "Idle");
    return;
  }
  const AIParam::AttackParam& at = stAttackParam;
  if (_AttackOrGiveUp(target, 853)) return;
  const float d = at.AttackDist.RandValue();
  _SetStatus(855);
  mActionQueue->Clear();
  // The follow is given CheckTime as its duration, then the State action runs Approach again,
  // which tests the range anew and, if it goes on, draws a new distance.
  Push<AIAction_MoveToPlayer>(mActionQueue, target->gameObject()->transform(), bAttackToRight ? -d : d,
                              at.AttackDistZ, mParam->mApproachParam.CheckTime);
  Push<AIAction_State>(mActionQueue, "Approach");
}

void PlayerAIBrain_DefaultMelee2::Approach() {
  if (!mPlayer || !mParam || !mActionQueue) return;
  PlayerMain* target = _Target();
  if (!target) {
    _SetStatus(856);
    mActionQueue->Clear();
    Push<AIAction_Wait>(mActionQueue, 1.0f);
    Push<AIAction_State>(mActionQueue, "Idle");
    return;
  }
  const AIParam::AttackParam& at = stAttackParam;
  if (_AttackOrGiveUp(target, 857)) return;
  const engine::Vector3 p = target->GetPos();
  const float d = at.AttackDist.RandValue();
  _SetStatus(859);
  mActionQueue->Clear();
  // The spot is fixed from the target's present position and Attack follows without another range
  // test, so a target that walks off is swung at from there.
  Push<AIAction_MoveToPoint>(mActionQueue, bAttackToRight ? p.x - d : p.x + d, p.z, mParam->mApproachParam.CheckTime);
  Push<AIAction_State>(mActionQueue, "Attack");
}

// Tries reactions in order of priority: the hit counter, an instant attack or ustate, a standing
// attack, a wait. Later draws are made only if the earlier reactions did not happen: with
// InstantAttackProb 0.2 and StandAttackProb 0.5 on the ground, the standing attack comes in 0.8 *
// 0.5 = 0.4 of the cases.
void PlayerAIBrain_DefaultMelee::OnBeHit(PlayerMain* plAttacker, const PlayerHitResult& /*hit_result*/) {
  if (!mPlayer || !mParam || !mActionQueue || !mPlayer->mStateMgr) return;
  ++nBeHitTimes;
  PlayerStateMgr& sm = *mPlayer->mStateMgr;
  // Hits taken during a swing are counted but not answered; with a counter of 3, a third hit
  // inside the swing leaves the counter reaction to the next hit outside one.
  if (PlayerStateMgr::IsAttackState(sm.GetCurState())) return;
  const AIParam::HitProcParam& hp = mParam->mHitProcParam;
  auto addUstate = [&](const AIParam::UstateParam& u) {
    if (mPlayer->mUstateMgr) mPlayer->mUstateMgr->AddUstate(u.GetUsStartParam());
  };
  auto clearInput = [&] {
    if (mPlayer->mInput) mPlayer->mInput->ClearOnce();
  };
  // A forced reaction starts within the hit: the queue runs once at once.
  auto forcedAttack = [&](int nParam) {
    mActionQueue->Clear();
    Push<AIAction_Attack>(mActionQueue, nParam, 0.0f, true);
    Push<AIAction_State>(mActionQueue, "Alarm");
    clearInput();
    // The AI step does nothing while the character is passive, so waiting for it would delay the
    // attack. Input is cleared before this, so whatever the started attack enters is kept.
    if (mActionQueue->mOwner) mActionQueue->mOwner->ForceUpdate();
    else mActionQueue->Update(0);
  };
  if (hp.HitCountCounter > 0 && nBeHitTimes >= hp.HitCountCounter) {
    if (mPlayer->mTargetMgr) mPlayer->mTargetMgr->SetTarget(plAttacker);
    nBeHitTimes = 0;
    if (hp.HitCountCounterUstate.id > 0) addUstate(hp.HitCountCounterUstate);
    if (hp.HitCountCounterParam >= 1) forcedAttack(hp.HitCountCounterParam);
    return;
  }
  if (!sm.IsCurPassive()) return;
  if (mPlayer->mTargetMgr) mPlayer->mTargetMgr->SetTarget(plAttacker);
  if (sm.IsOffGround()) {
    if (P(hp.HitFlyInstantAttackProb)) {
      bool done = false;
      if (hp.HitFlyInstantAttackParam >= 1) {
        forcedAttack(hp.HitFlyInstantAttackParam);
        done = true;
      }
      if (hp.HitFlyInstantUstate.id > 0) {
        addUstate(hp.HitFlyInstantUstate);
        done = true;
      }
      // With neither an attack nor a ustate configured, the airborne case goes on to the standing
      // attack and the wait.
      if (done) return;
    }
  } else if (P(hp.InstantAttackProb)) {
    forcedAttack(hp.InstantAttackParam);
    return;
  }
  if (P(hp.StandAttackProb)) {
    mActionQueue->Clear();
    Push<AIAction_TurnToTarget>(mActionQueue);
    // Not forced, so it stays queued until the character is no longer passive and AI steps resume.
    Push<AIAction_Attack>(mActionQueue, hp.StandAttackParam, 0.0f);
    Push<AIAction_State>(mActionQueue, "Alarm");
    clearInput();
    return;
  }
  if (P(hp.WaitProb)) {
    mActionQueue->Clear();
    Push<AIAction_Wait>(mActionQueue, hp.WaitTime.RandValue());
    Push<AIAction_State>(mActionQueue, "Alarm");
    clearInput();
  }
}
