/*
 * Turns the character's logic frames into AI steps: DoUpdate gathers time, _UpdateAI runs the
 * action queue, and once that is empty the brain is asked for Idle and may answer by pushing new
 * actions into the same queue. CreateFor must link the component to PlayerMain::mAI before
 * StartAI, because the brain finds its queue through that pointer. m_bAIInitOK gates steps, state
 * calls and hits; Release only lowers it, so brain and queue stay until the component goes.
 */
#include "combat/ai/PlayerAI.h"

#include "actor/MainRole.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "combat/UstateMgr.h"
#include "combat/ai/AIActionQueue.h"
#include "combat/ai/AIParam.h"
#include "combat/ai/AIParamMgr.h"
#include "combat/ai/AIUtil.h"
#include "combat/ai/PlayerAIBrain.h"
#include "combat/ai/PlayerAIBrainManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

PlayerAI::PlayerAI() = default;
PlayerAI::PlayerAI(PlayerMain* player) : m_Player(player) {}
PlayerAI::~PlayerAI() = default;

void PlayerAI::Awake() {
  SetEngineStepped(false);  // stepped by its character's logic step
  if (!m_Player && gameObject()) m_Player = gameObject()->GetComponent<PlayerMain>();
  mPlayerHandle = m_Player;
  // The script operations, ForceUpdate and Clear use the queue without a test, so they need Awake
  // to have run.
  if (!m_ActionQueue) m_ActionQueue = std::make_unique<AIActionQueue>(this);
  _OnAwake();
}

void PlayerAI::OnDestroy() {
  // A character that already holds another AI keeps it; only a pointer to this component is
  // cleared.
  if (PlayerMain* pl = mPlayerHandle.Get(); pl && pl->mAI == this) pl->mAI = nullptr;
}

void PlayerAI::StartAI() {
  if (m_bAIInitOK || !m_AIParam) return;
  sAIID = m_AIParam->id;
  if (m_AIParam->brain.empty()) return;
  m_AIBrain = PlayerAIBrainManager::GetInstance().CreatePlayerAI(m_AIParam->brain);
  // The remembered brain is compared by address, and a new brain may get a freed one's address;
  // without the reset its frame step could be skipped.
  mBrainWithoutFrameStep = nullptr;
  if (!m_AIBrain) return;
  m_bAIInitOK = true;
  m_AIBrain->Start(m_Player, m_AIParam);
  if (m_AIParam->fUpdateInterval > 0) m_fUpdateInterval = m_AIParam->fUpdateInterval;
}

void PlayerAI::Release() { m_bAIInitOK = false; }

void PlayerAI::DoUpdate(float delta) {
  DoUpdate(delta, PlayerMain::fnIsBattleCurrent && PlayerMain::fnIsBattleCurrent() && PlayerMain::fnBattleHoldsLogic &&
                      PlayerMain::fnBattleHoldsLogic());
}

void PlayerAI::DoUpdate(float delta, bool bFightHoldsLogic) {
  if (!enabled() || bFightHoldsLogic) return;
  if (!m_Player || m_Player->eInSceneState != ePlayerInSceneState::normal || m_Player->IsSyncPassive()) return;
  if (delta <= 0) return;
  m_fTimeEllaps += delta;
  m_fTimeEllapsSinceLastUpdate += delta;
  // The test is strict and the surplus is dropped: with interval 0.2 and frames of 0.06, the
  // fourth frame reaches 0.24, one step of 0.2 runs and counting restarts at 0. The start value
  // 999 makes the first frame step at once.
  if (m_fTimeEllapsSinceLastUpdate > m_fUpdateInterval) {
    m_fTimeEllapsSinceLastUpdate = 0;
    _UpdateAI(m_fUpdateInterval);
  }
  // A released AI's brain rests too: a dead character's brain has nothing to steer.
  if (m_AIBrain && m_bAIInitOK && m_AIBrain.get() != mBrainWithoutFrameStep) {
    m_AIBrain->UpdatePerFrame();
    if (m_AIBrain && m_AIBrain->mNoFrameStep) mBrainWithoutFrameStep = m_AIBrain.get();
  }
}

void PlayerAI::_UpdateAI(float fInterval) {
  if (!m_bAIInitOK || !m_Player) return;
  // A passive character pauses its plan here; the queue and the idle time stay as they are.
  if (m_Player->mStateMgr && m_Player->mStateMgr->IsCurPassive()) return;
  if (UstateMgr* us = m_Player->mUstateMgr; us && (us->mUstateAttr.bStun || us->mUstateAttr.bGrab)) return;
  if (!m_ActionQueue->IsEmpty()) m_ActionQueue->Update(fInterval);
  if (m_AIBrain && m_ActionQueue->IsEmpty()) {
    // With interval 0.2 the first empty step gives 0.2, which is not above the limit, and the
    // second gives 0.4 and calls Idle.
    m_fIdleTime += m_fUpdateInterval;
    if (m_fIdleTime > 0.2f) {
      m_fIdleTime = 0;
      m_AIBrain->CallAIState("Idle");
    }
    return;
  }
  m_fIdleTime = 0;
}

bool PlayerAI::CallAIState(const std::string& sFunc) {
  if (!m_bAIInitOK || !m_AIBrain) return false;
  m_AIBrain->CallAIState(sFunc);
  return true;
}

void PlayerAI::CallAIEvent(const std::string& /*sFunc*/, const FunctionParamSet& /*fps*/) {}

void PlayerAI::OnBeHit(PlayerMain* plAttacker, const PlayerHitResult& hit_result) {
  if (!m_Player || m_Player->IsSyncPassive() || !m_bAIInitOK || !m_AIBrain) return;
  // Clearing comes before the brain's reaction, so that the actions the brain pushes survive.
  if (m_Player->mStateMgr && m_Player->mStateMgr->IsCurPassive()) m_ActionQueue->Clear();
  m_AIBrain->OnBeHit(plAttacker, hit_result);
}

void PlayerAI::AddLog(const std::string& sLog) {
  lstLog.push_front(sLog);
  if (lstLog.size() > kMaxLog) lstLog.pop_back();
}

// Skips the passive, stun and grab tests of _UpdateAI, so a forced reaction can start in the
// middle of a hit.
void PlayerAI::ForceUpdate() { m_ActionQueue->Update(m_fUpdateInterval); }

void PlayerAI::Clear() { m_ActionQueue->Clear(); }

// ---- script operations ---------------------------------------------------------

void PlayerAI::PushActionWait(float fDuration) { m_ActionQueue->Emplace<AIAction_Wait>(fDuration); }

void PlayerAI::PushActionMove(float x, float z, float fDuration) {
  m_ActionQueue->Emplace<AIAction_MoveToPoint>(AIUtil::ClipMoveDestX(x), z, fDuration);
}

void PlayerAI::PushActionFollowMove(PlayerMain* targ, float offsetx, float rangez, float fDuration) {
  if (!targ || !targ->gameObject()) return;
  m_ActionQueue->Emplace<AIAction_MoveToPlayer>(targ->transform(), offsetx, rangez, fDuration);
}

void PlayerAI::PushActionTurnToTarget() { m_ActionQueue->Emplace<AIAction_TurnToTarget>(); }

void PlayerAI::PushActionState(const std::string& s) { m_ActionQueue->Emplace<AIAction_State>(s); }

void PlayerAI::PushActionAttack(int param, float duration) {
  m_ActionQueue->Emplace<AIAction_Attack>(param, duration);
}

void PlayerAI::PushActionAttackForce(int param, float duration) {
  m_ActionQueue->Emplace<AIAction_Attack>(param, duration, true);
}

void PlayerAI::PushActionAddLog(const std::string& sMsg) { m_ActionQueue->Emplace<AIAction_Log>(sMsg); }

void PlayerAI::PushActionSkill(int chain) { m_ActionQueue->Emplace<AIAction_Skill>(chain); }

// ---- the character's start-AI ----------------------------------------------------

void PlayerAI::DestroyOf(PlayerMain* pl) {
  PlayerAI* ai = pl ? pl->mAI : nullptr;
  if (!ai) return;
  ai->Release();
  pl->mAI = nullptr;
  ai->engine().Destroy(ai);
}

bool PlayerAI::CreateFor(PlayerMain* pl, const std::string& sName) {
  if (!pl || !pl->gameObject()) return false;
  DestroyOf(pl);
  PlayerAI* ai = nullptr;
  if (sName.starts_with("s/")) {
    if (!fnCreateScriptAI) return false;
    ai = fnCreateScriptAI(pl, sName.substr(2));
    if (!ai) return false;
  } else {
    std::shared_ptr<AIParam> aip = AIParamMgr::Instance().Find(sName);
    if (!aip) return false;
    ai = pl->gameObject()->AddComponent<PlayerAI>(pl);
    ai->m_AIParam = std::move(aip);
  }
  pl->mAI = ai;
  ai->SetEnabled(true);
  ai->StartAI();
  // Set after StartAI, which may have taken the parameter set's interval; a main role's character
  // gets 0.1 whatever that says.
  if (dynamic_cast<MainRole*>(pl->mOwner)) ai->m_fUpdateInterval = 0.1f;
  return true;
}
