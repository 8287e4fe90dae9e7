/*
 * Runs the queued guide actions in order and remembers what is being guided. OnUpdate drives the
 * front action and cleans up when the queue runs dry. The Invoke methods store the quest or item
 * first and then ask the guide script to act; NotifyLobbyChange repeats that call from the stored
 * state after a scene change.
 */
#include "features/quest/GuideActionMgr.h"

#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerInput.h"
#include "features/quest/UIOpGuideBlocker.h"
#include "script/ScriptMgr.h"

GuideActionMgr& GuideActionMgr::Instance() {
  static GuideActionMgr s_Instance;
  return s_Instance;
}

void GuideActionMgr::OnUpdate(float fInterval) {
  bool ran = false;
  // A finished action lets the next one start in the same frame; the loop stops at the first that
  // is still running.
  while (!m_qActions.empty()) {
    const std::shared_ptr<GuideAction> head = m_qActions.front();
    head->Update(fInterval);
    // The update may have cleared or refilled the queue.
    if (m_qActions.empty() || m_qActions.front() != head || head->IsEnd() != 1) return;
    m_qActions.pop_front();
    ran = true;
  }
  if (ran) _OnActionFinished();
}

void GuideActionMgr::Clear() {
  m_qActions.clear();
  MainRole* me = PlayerManager::CurMainRole();
  PlayerMain* comp = me ? me->PlayerComponent() : nullptr;
  if (comp && comp->mInput) comp->mInput->RemoveHelper();
}

void GuideActionMgr::ClearOnLogout() {
  Clear();
  mCurQuest.reset();
  mCurItem.reset();
  mFavorSceneIdx = 0;
}

// Forgets the quest but keeps the item and its scene.
void GuideActionMgr::_OnActionFinished() {
  mCurQuest.reset();
  Clear();
  UIOpGuideBlocker::HideUI();
}

void GuideActionMgr::InvokeQuestGuide(const RoleQuest* rq, bool IsInvokedFromTR) {
  // Stored before the checks, so a quest the role is still too low for is remembered although no
  // script is called.
  if (rq) mCurQuest = *rq;
  else mCurQuest.reset();
  mCurItem.reset();
  mFavorSceneIdx = 0;
  MainRole* me = PlayerManager::CurMainRole();
  if (!rq || !me || !rq->detail) return;
  if (me->mRoleInfo.lvl() < rq->detail->level()) return;
  ScriptMgr::Instance().ScriptStaticCall("OPGuide.InvokeQuest", {rq->ToLua(), lua::LuaValue(IsInvokedFromTR)});
}

void GuideActionMgr::InvokeGetItemGuide(const ItemPtr& itm, int32_t nSceneIdx) {
  mCurQuest.reset();
  mCurItem = itm;
  mFavorSceneIdx = nSceneIdx;
  if (!itm || nSceneIdx == 0) return;
  ScriptMgr::Instance().ScriptStaticCall("OPGuide.InvokeGetItem",
                                         {lua::LuaValue::Object(itm), lua::LuaValue(static_cast<int>(nSceneIdx))});
}

void GuideActionMgr::SetFavorSceneIdx(int32_t idx) {
  mFavorSceneIdx = idx;
  // NotifyLobbyChange prefers a quest over an item, so the quest must go for the chosen scene to
  // count.
  mCurQuest.reset();
}

void GuideActionMgr::NotifyLobbyChange() {
  if (!bChangeSceneFlag) return;
  // The restart may queue a new change; the flag of this one is spent first.
  bChangeSceneFlag = false;
  if (mCurQuest) {
    // A copy, because InvokeQuestGuide assigns mCurQuest and the script may reset it while the
    // argument is in use.
    const RoleQuest rq = *mCurQuest;
    InvokeQuestGuide(&rq, true);
  } else if (mCurItem && mFavorSceneIdx != 0) {
    InvokeGetItemGuide(mCurItem, mFavorSceneIdx);
  }
}
