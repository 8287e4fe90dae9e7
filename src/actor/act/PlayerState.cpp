/*
 * Plays one act per state and picks the successor when the act ends or when input or health calls
 * for another. Every change of state goes through mOwner and takes effect at once: for an accepted
 * change, the old state's StateExit and the new one's StateEnter have run before the call returns.
 * Code after such a call may therefore be running in a state already left. A change can also be
 * refused, which is why many of them have a fallback.
 */
#include "actor/act/PlayerState.h"

#include "actor/act/PlayerActTimeLine.h"
#include "actor/PlayerAttr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "platform/engine/GameObject.h"
#include "scene/GroundSlopeCalc.h"

PlayerState::PlayerState(PlayerStateMgr* owner, int state)
    : eState(state), mOwner(owner), m_Player(owner ? owner->m_Player : nullptr),
      mTimeLine(std::make_unique<PlayerActTimeLine>(this)) {}

// Defaulted here because the header only forward-declares PlayerActTimeLine, and unique_ptr needs
// the complete type to delete it.
PlayerState::~PlayerState() = default;

void PlayerState::Reset(PlayerStateMgr* owner) {
  mOwner = owner;
  m_Player = owner ? owner->m_Player : nullptr;
  mTimeLine->Reset();
}

bool PlayerState::StateEnter(int nParam) { return mTimeLine->Start(nParam); }

// nParam is the act requested next, before any replacement, not the one that is ending.
void PlayerState::StateExit(int nParam) { mTimeLine->OnOwnerStateExit(nParam); }

void PlayerState::UpdateFrame(float /*fDeltaTime*/, float fActDeltaTime) {
  // Passive states are skipped because hurtfly and dead are passive themselves; without this test
  // a dying character would be thrown back into hurtfly on each step.
  if (!PlayerStateMgr::IsPassiveState(eState) && m_Player && m_Player->IsHPZero()) {
    mOwner->SetStateByTypeParam(ePlayerState::hurtfly, 310);
    // _SetState makes dead current before starting its act, so a missing act 331 returns false
    // with dead already current; entering hurtfly again gives the character an act to play.
    if (!mOwner->SetStateByTypeParam(ePlayerState::dead, 331)) mOwner->SetStateByTypeParam(ePlayerState::hurtfly, 310);
  }
  // This state's own timeline, even when the state has just been left.
  _TimelineStep(fActDeltaTime);
}

void PlayerState::_TimelineStep(float fActDeltaTime) { mTimeLine->UpdateFrame(fActDeltaTime); }

bool PlayerState::_HasInputDir() const {
  return m_Player && m_Player->mInput && (m_Player->mInput->mfDirX != 0 || m_Player->mInput->mfDirZ != 0);
}

void PlayerState::_PullUpFromGround() {
  if (!m_Player || !m_Player->gameObject()) return;
  const engine::Vector3 p = m_Player->GetPos();
  const float h = GroundSlopeCalc::Instance().CalcGroundHeight(p.x, p.z);
  // With the character at y -0.5 and ground at 0.2 the move is 0.7 upward; at or above the ground
  // nothing moves.
  if (p.y < h) mOwner->DeltaMove(engine::Vector3(0, h - p.y, 0));
}

void PlayerState::_KnockDownEnd() {
  if (m_Player && m_Player->IsHPZero()) {
    // 330 is the default act of dead (33 * 10); the zero-HP check in UpdateFrame asks for 331
    // instead.
    mOwner->SetStateByTypeParam(ePlayerState::dead, 330);
    return;
  }
  if (!mOwner->SetStateByType(ePlayerState::groundlie) && !mOwner->SetStateByType(ePlayerState::standup))
    mOwner->SetStateByType(ePlayerState::stand);
}

// ---- stand and move ------------------------------------------------------------

void PlayerState_Stand::UpdateFrame(float fDeltaTime, float fActDeltaTime) {
  // A stunned character ignores input and keeps its facing, but its act and the zero-HP check go
  // on.
  if (PlayerStateMgr::fnIsStunned && PlayerStateMgr::fnIsStunned(m_Player)) {
    PlayerState::UpdateFrame(fDeltaTime, fActDeltaTime);
    return;
  }
  if (_HasInputDir()) {
    mOwner->SetStateByType(ePlayerState::move);
    // Skips the base step, so the timeline of the state just left does not advance.
    return;
  }
  if (PlayerStateMgr::fnIsNPCPlayer && PlayerStateMgr::fnIsNPCPlayer(m_Player)) mOwner->SetFaceDirToAITarget();
  PlayerState::UpdateFrame(fDeltaTime, fActDeltaTime);
}

void PlayerState_Stand::OnTimelineEnd() {
  // Stand and pose alternate; a character without a pose act starts its stand act over.
  if (!mOwner->SetStateByType(ePlayerState::pose)) mOwner->SetStateByType(ePlayerState::stand);
}

void PlayerState_Pose::OnTimelineEnd() { mOwner->SetStateByType(ePlayerState::stand); }

namespace {
// Without attributes the speed is 0, yet DoMoveByInput still succeeds while a direction is held,
// so the character stays in move without travelling.
float MoveSpeed(PlayerMain* pl) { return pl && pl->mPlayerAttr ? pl->mPlayerAttr->GetMoveSpeed() : 0.0f; }
}  // namespace

void PlayerState_Move::UpdateFrame(float fDeltaTime, float fActDeltaTime) {
  const float speed = MoveSpeed(m_Player);
  // Uses the act's delta time, so hit lag and time scale affect walking as they do the act.
  // Failure means no direction, a stun or a grab.
  if (!mOwner->DoMoveByInput(speed, speed, fActDeltaTime)) {
    mOwner->SetStateByType(ePlayerState::stand);
    return;
  }
  mOwner->SetFaceDirToInputX();
  PlayerState::UpdateFrame(fDeltaTime, fActDeltaTime);
}

void PlayerState_NPCMove::UpdateFrame(float fDeltaTime, float fActDeltaTime) {
  const float speed = MoveSpeed(m_Player);
  if (!mOwner->DoMoveByInput(speed, speed, fActDeltaTime)) {
    mOwner->SetStateByType(ePlayerState::stand);
    return;
  }
  // A target within 0.5 along x counts as success and leaves the facing alone, so input turns the
  // character only when there is no usable target.
  if (!mOwner->SetFaceDirToAITarget()) mOwner->SetFaceDirToInputX();
  PlayerState::UpdateFrame(fDeltaTime, fActDeltaTime);
}

// ---- acts that end in stand or move --------------------------------------------

void PlayerState_Skill::OnTimelineEnd() { mOwner->SetStateByType(_HasInputDir() ? ePlayerState::move : ePlayerState::stand); }

void PlayerState_HurtBack::OnTimelineEnd() {
  mOwner->SetStateByType(_HasInputDir() ? ePlayerState::move : ePlayerState::stand);
}

void PlayerState_Win::OnTimelineEnd() { mOwner->SetStateByType(ePlayerState::stand); }
void PlayerState_Reborn::OnTimelineEnd() { mOwner->SetStateByType(ePlayerState::stand); }

// ---- knocked down --------------------------------------------------------------

bool PlayerState_HurtFly::StateEnter(int nParam) {
  const bool r = PlayerState::StateEnter(nParam);
  // Done after the timeline starts and whether or not the act exists; r still reports only the
  // act.
  _PullUpFromGround();
  return r;
}
void PlayerState_HurtFly::OnTimelineEnd() { _KnockDownEnd(); }

bool PlayerState_HurtLie::StateEnter(int nParam) {
  const bool r = PlayerState::StateEnter(nParam);
  _PullUpFromGround();
  return r;
}
void PlayerState_HurtLie::OnTimelineEnd() { _KnockDownEnd(); }

void PlayerState_GroundLie::OnTimelineEnd() {
  if (!mOwner->SetStateByType(ePlayerState::standup)) mOwner->SetStateByType(ePlayerState::stand);
}

void PlayerState_StandUp::OnTimelineEnd() { mOwner->SetStateByType(ePlayerState::stand); }

// ---- death ---------------------------------------------------------------------

void PlayerState_Dead::UpdateFrame(float /*fDeltaTime*/, float fActDeltaTime) { _TimelineStep(fActDeltaTime); }
void PlayerState_Dead::OnTimelineEnd() { mOwner->SetStateByTypeParam(ePlayerState::deadlie, 390); }

bool PlayerState_DeadLie::StateEnter(int nParam) {
  const bool r = PlayerState::StateEnter(nParam);
  // Runs even if the deadlie act is missing, so the end of death does not depend on that act.
  if (m_Player) m_Player->OnDeadOver();
  return r;
}
void PlayerState_DeadLie::UpdateFrame(float /*fDeltaTime*/, float fActDeltaTime) { _TimelineStep(fActDeltaTime); }

// ---- born ----------------------------------------------------------------------

bool PlayerState_Born::StateEnter(int nParam) {
  const bool r = PlayerState::StateEnter(nParam);
  if (!m_Player) return r;
  m_Player->eInSceneState = ePlayerInSceneState::born;
  // Without an act there is no act end to leave born by, so it moves on to stand right here,
  // nested inside the _SetState call that is entering born.
  if (!mTimeLine->GetActConf()) {
    m_Player->eInSceneState = ePlayerInSceneState::normal;
    mOwner->SetStateByType(ePlayerState::stand);
  }
  return r;
}

void PlayerState_Born::UpdateFrame(float fDeltaTime, float fActDeltaTime) {
  PlayerState::UpdateFrame(fDeltaTime, fActDeltaTime);
  if (!m_Player || !m_Player->gameObject()) return;
  // Alternates between two positions 0.00001 apart along z while being born.
  engine::Vector3 p = m_Player->transform()->position();
  // bTemp starts false, so the first step goes -0.00001 and the second +0.00001, cancelling out
  // after each pair. The position is set directly, bypassing DeltaMove and its collision check.
  p.z += bTemp ? 0.00001f : -0.00001f;
  m_Player->transform()->SetPosition(p);
  bTemp = !bTemp;
}

void PlayerState_Born::StateExit(int nParam) {
  PlayerState::StateExit(nParam);
  // Covers leaving born early, for example through the zero-HP check, when OnTimelineEnd is not
  // reached.
  if (m_Player) m_Player->eInSceneState = ePlayerInSceneState::normal;
}

void PlayerState_Born::Reset(PlayerStateMgr* owner) {
  PlayerState::Reset(owner);
  bTemp = false;
}

void PlayerState_Born::OnTimelineEnd() {
  if (m_Player) m_Player->eInSceneState = ePlayerInSceneState::normal;
  mOwner->SetStateByType(ePlayerState::stand);
}
