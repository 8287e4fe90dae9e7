/*
 * Hands the AI's decision points to members of one Lua object, which exists from StartAI until
 * Release. Each step runs the optional update member first, then the action queue, and calls Idle
 * once the queue has stayed empty long enough. The class name has to be set before StartAI, which
 * otherwise does nothing.
 */
#include "combat/ai/PlayerScriptAI.h"

#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "combat/ai/AIActionQueue.h"
#include "combat/ai/AILuaBinding.h"
#include "platform/engine/GameObject.h"
#include "script/ScriptMgr.h"

PlayerScriptAI::~PlayerScriptAI() {
  if (mScriptObj) mScriptObj->Release();
  // The script object was created with a raw pointer to this AI, so Lua must drop it before the
  // memory goes.
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->ForgetObject(this);
}

PlayerScriptAI* PlayerScriptAI::AddTo(PlayerMain* pl, const std::string& sClass) {
  if (!pl || !pl->gameObject()) return nullptr;
  PlayerScriptAI* ai = pl->gameObject()->AddComponent<PlayerScriptAI>(pl);
  ai->sClassName = sClass;
  return ai;
}

void PlayerScriptAI::_CreateScriptObj() {
  AILuaBinding::DescribeClasses();
  mScriptObj = std::make_shared<ScriptObject>(
      sClassName + ".new", lua::LuaValues{lua::LuaValue::Object(m_Player), lua::LuaValue::Object(this)});
}

void PlayerScriptAI::_CallMember(std::string_view sName) {
  // Held for the call: the member may release this AI (a kill inside the script).
  if (const std::shared_ptr<ScriptObject> obj = mScriptObj) obj->CallMember(sName, {});
}

void PlayerScriptAI::StartAI() {
  if (m_bAIInitOK || sClassName.empty()) return;
  _CreateScriptObj();
  // Set before the call, so a Start member that releases the AI leaves the flag false, and a
  // nested StartAI returns at once.
  m_bAIInitOK = true;
  _CallMember("Start");
}

void PlayerScriptAI::Release() {
  m_bAIInitOK = false;
  if (mScriptObj) mScriptObj->Release();
  mScriptObj.reset();
}

void PlayerScriptAI::_UpdateAI(float fInterval) {
  if (PlayerMain::fnIsBattleCurrent && PlayerMain::fnIsBattleCurrent() && PlayerMain::fnBattleHoldsLogic &&
      PlayerMain::fnBattleHoldsLogic())
    return;
  if (!sUpdateFunc.empty()) _CallMember(sUpdateFunc);
  // Tested after the update member, which may just have released the AI.
  if (!m_bAIInitOK) return;
  // Unlike a brain's step, stun and grab do not stop a script's: it may want to break free.
  if (m_Player && m_Player->mStateMgr && m_Player->mStateMgr->IsCurPassive()) return;
  if (!m_ActionQueue->IsEmpty()) m_ActionQueue->Update(fInterval);
  // Asked again because the update may have finished the last action. With m_fUpdateInterval at
  // 0.1, the third empty step calls Idle, as 0.2 is not above the limit.
  if (m_ActionQueue->IsEmpty()) {
    m_fIdleTime += m_fUpdateInterval;
    if (m_fIdleTime > 0.2f) {
      _CallMember("Idle");
      m_fIdleTime = 0;
    }
    return;
  }
  m_fIdleTime = 0;
}

bool PlayerScriptAI::CallAIState(const std::string& sFunc) {
  if (!mScriptObj) return false;
  _CallMember(sFunc);
  return true;
}

void PlayerScriptAI::CallAIEvent(const std::string& sFunc, const FunctionParamSet& fps) {
  // The script gets its own copy of the parameters, which can outlive the caller's set.
  if (const std::shared_ptr<ScriptObject> obj = mScriptObj)
    obj->CallMember(sFunc, {lua::LuaValue::Object(std::make_shared<FunctionParamSet>(fps))});
}

void PlayerScriptAI::OnBeHit(PlayerMain* /*plAttacker*/, const PlayerHitResult& /*hit_result*/) {
  if (!m_Player || m_Player->IsSyncPassive() || !m_bAIInitOK) return;
  const int st = m_Player->mStateMgr ? m_Player->mStateMgr->GetCurState() : ePlayerState::none;
  // A hit that leaves the character in a non-passive state keeps the queued actions.
  if (PlayerStateMgr::IsPassiveState(st)) m_ActionQueue->Clear();
  const char* sFunc = st == ePlayerState::hurtback                                   ? "OnHurtBack"
                      : st == ePlayerState::hurtfly || st == ePlayerState::hurtlie ? "OnHurtFly"
                                                                                     : "OnHurtBati";
  _CallMember(sFunc);
}
