/*
 * Carries out the steps of the actions an AI queues. The base step runs an action's UpdateFirst
 * once and then advances its timer by the owner's interval; one-shot actions do all their work in
 * that first call. The two moves also steer on each step by writing a direction into the
 * character's PlayerInput, and the skill action polls its chain until it counts as over. Each
 * override of Update calls the base step first, because the checks after it use what UpdateFirst
 * and the timer have just set.
 */
#include "combat/ai/AIAction.h"

#include <cmath>

#include "actor/Player.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/skill/PlayerSkillChain.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "combat/ai/AIUtil.h"
#include "combat/ai/PlayerAI.h"
#include "data/GameLang.h"
#include "core/LogMgr.h"
#include "platform/engine/Transform.h"

namespace {

// A character without a state manager counts as not passive.
bool IsPassive(const PlayerMain* pl) { return pl->mStateMgr && pl->mStateMgr->IsCurPassive(); }

void SetOuterDir(PlayerInput& in, float x, float z) {
  in.mfDirXOuter = x;
  in.mfDirZOuter = z;
}

// The checks both moves make before steering: a missing character ends the move, a missing
// input only warns (text nWarnText) and keeps it, a run-out time limit ends it and stops the
// character. The input to steer with, or none when this step is done.
PlayerInput* MoveStepInput(PlayerMain* pl, bool& bEnded, float fTimer, float fTimeOut, int nWarnText) {
  if (!pl || pl->IsDestroyed()) {
    bEnded = true;
    return nullptr;
  }
  PlayerInput* in = pl->mInput.get();
  if (!in) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, GameLang::GetText(nWarnText));
    return nullptr;
  }
  if (fTimer > fTimeOut) {
    bEnded = true;
    // Overwrites the direction an earlier step left in the input.
    SetOuterDir(*in, 0, 0);
    return nullptr;
  }
  return in;
}

// Unit direction of d; (0, 0) for a zero vector.
engine::Vector2 Normalised(engine::Vector2 d) {
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  return len > 0 ? engine::Vector2{d.x / len, d.y / len} : engine::Vector2{};
}

}  // namespace

// Without an owner the interval is 0, so timers stand still after the first step.
float AIAction::_Interval() const { return mOwner ? mOwner->m_fUpdateInterval : 0; }

// The character is copied here, so a later change of the owner's m_Player does not reach this
// action.
void AIAction::SetOwner(PlayerAI* owner) {
  mOwner = owner;
  m_Player = owner ? owner->m_Player : nullptr;
}

void AIAction::Update() {
  // A timer at 0 marks the first call. The tiny value set afterwards keeps UpdateFirst from
  // running again even when the interval is 0. With an interval of 0.1 the timer reads about
  // 0.1001, then 0.2001.
  if (m_fActionTimer <= 0) {
    UpdateFirst();
    m_fActionTimer = 0.0001f;
  }
  m_fActionTimer += _Interval();
}

void AIAction_Wait::UpdateFirst() {
  if (m_Player && m_Player->mInput) m_Player->mInput->ClearOnce();
}

void AIAction_Attack::UpdateFirst() {
  m_bStartOK = true;
  if (m_Player && m_Player->mStateMgr && m_Player->CanStartSkill(bForceDo)) m_Player->mStateMgr->SetStateByParam(mParam);
}

// A positive duration alone decides the end. Otherwise the action lasts while the character is in
// an attack state, so an attack that did not start ends in the same step unless one was already
// running.
bool AIAction_Attack::IsEnd() {
  if (mDuration > 0) return m_fActionTimer >= mDuration;
  return !(m_Player && m_Player->mStateMgr && PlayerStateMgr::IsAttackState(m_Player->mStateMgr->CurStateType()));
}

void AIAction_MoveToPoint::UpdateFirst() {
  if (!m_Player) return;
  const engine::Vector3 p = m_Player->GetPos();
  vOriDelta = {m_fDestx - p.x, m_fDestz - p.z};
}

void AIAction_MoveToPoint::Update() {
  AIAction::Update();
  if (m_bEnded) return;
  PlayerInput* in = MoveStepInput(m_Player, m_bEnded, m_fActionTimer, m_fTimeOut, 840);
  if (!in) return;
  const engine::Vector3 p = m_Player->GetPos();
  const engine::Vector2 d{m_fDestx - p.x, m_fDestz - p.z};
  // The dot product with the starting offset turns negative once the point is passed, so a long
  // step cannot overshoot it unnoticed. Starting at x 0 for x 10 and now at 12: -2 * 10 = -20,
  // ended. Starting on the point gives 0 and ends at once.
  if (d.x * vOriDelta.x + d.y * vOriDelta.y <= 0) {
    m_bEnded = true;
    SetOuterDir(*in, 0, 0);
    return;
  }
  const engine::Vector2 n = Normalised(d);
  SetOuterDir(*in, n.x, n.y);
}

AIAction_MoveToPlayer::AIAction_MoveToPlayer(engine::Transform* trTarget, float fOffsetx, float fRangez, float fTimeOut)
    : m_trTarget(trTarget ? trTarget->gameObject() : nullptr),
      m_fOffsetx(fOffsetx),
      m_fRangez(fRangez),
      m_fTimeOut(fTimeOut) {}

void AIAction_MoveToPlayer::Update() {
  AIAction::Update();
  engine::GameObject* target = m_trTarget.Get();
  if (!target) {
    m_bEnded = true;
    return;
  }
  if (m_bEnded) return;
  PlayerInput* in = MoveStepInput(m_Player, m_bEnded, m_fActionTimer, m_fTimeOut, 841);
  if (!in) return;
  const engine::Vector3 t = target->transform()->position();
  const engine::Vector3 p = m_Player->GetPos();
  // The y of this vector holds the depth (z) difference. The offset is added before clipping, so
  // arrival is measured to the clipped place.
  const engine::Vector2 d{AIUtil::ClipMoveDestX(t.x + m_fOffsetx) - p.x, t.z - p.z};
  if (std::fabs(d.x) < 0.2f && std::fabs(d.y) < m_fRangez) {
    m_bEnded = true;
    SetOuterDir(*in, 0, 0);
    return;
  }
  const engine::Vector2 n = Normalised(d);
  SetOuterDir(*in, n.x, n.y);
}

void AIAction_TurnToTarget::UpdateFirst() {
  if (!m_Player || IsPassive(m_Player)) return;
  if (m_Player->mInput) m_Player->mInput->ClearOnce();
  PlayerMain* target = m_Player->mTargetMgr ? m_Player->mTargetMgr->GetDefaultTarget() : nullptr;
  if (target) m_Player->SetFaceToPlayer(target);
}

void AIAction_State::UpdateFirst() {
  // If the called state clears or refills the queue, the queue finds this action no longer at its
  // head and stops that run.
  if (mOwner) mOwner->CallAIState(mState);
}

void AIAction_Skill::UpdateFirst() {
  nState = STATE_NOTSTART;
  PlayerBattleSkillMgr* skm = m_Player ? m_Player->mBattleSkills.get() : nullptr;
  PlayerSkillChain* chain = skm && !IsPassive(m_Player) ? skm->GetChainByIndex(mSkillChain) : nullptr;
  if (chain && !chain->IsEmpty() && !(chain->GetCoolDownRemain() > 0) && m_Player->CanStartSkill(false)) {
    skm->InvokeSkillInput(chain);
    if (PlayerSkillChain::SkillPtr sk = chain->CurSkill(); sk && sk->skdetail) fDurationTotal = sk->skdetail->cd_onstart();
    nState = STATE_STARTED;
    fSkDur = 0;
    return;
  }
  // A chain that cannot start ends at once, so the queue goes on to the next action in the same
  // run.
  nState = STATE_END;
}

void AIAction_Skill::Update() {
  AIAction::Update();
  if (nState != STATE_STARTED || !m_Player || !m_Player->mBattleSkills) return;
  PlayerSkillChain* chain = m_Player->mBattleSkills->GetChainByIndex(mSkillChain);
  if (!chain) {
    nState = STATE_END;
    return;
  }
  // Time counts only on the chain's last skill: with a total of 0.25 and an interval of 0.1, the
  // third such step ends it. On earlier skills the action ends when the chain has no cooldown
  // left.
  if (chain->IsLastSkillOfChain()) {
    fSkDur += _Interval();
    if (fSkDur > fDurationTotal) nState = STATE_END;
  } else if (chain->GetCoolDownRemain() <= 0) {
    nState = STATE_END;
  }
}

void AIAction_Log::UpdateFirst() {
  if (mOwner) mOwner->AddLog(mMsg);
}

void AIAction_Msg::UpdateFirst() {
  if (mOwner) mOwner->m_AIOutput = mMsg;
}

void AIAction_ScanTarget::UpdateFirst() {
  if (!m_Player || !m_Player->mTargetMgr) return;
  PlayerTargetSelectParam p;
  // A character without an mOwner scans as team 0.
  p.nTeamBitMask = PlayerTargetSelectParam::TargetTeamToBitMask(m_Player->mOwner ? m_Player->mOwner->nTeam : 0, true);
  p.rcRange = mRegion;
  m_Player->mTargetMgr->ScanTarget(p);
}
