#pragma once
// The automatic guide's queue: runs the queued guide actions one at a time from the town's
// per-frame update, remembers the guided quest or item so the guide can resume after a lobby
// change, and hides the guide blocker once the queue runs empty. One instance for the process
// (Instance()); main thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "features/quest/GuideAction.h"
#include "features/quest/RoleQuest.h"
#include "item/Item.h"

class GuideActionMgr {
 public:
  static GuideActionMgr& Instance();

  void AddAction(std::unique_ptr<GuideAction> ga) { m_qActions.push_back(std::move(ga)); }
  bool IsGuiding() const { return !m_qActions.empty(); }
  bool IsEmpty() const { return m_qActions.empty(); }
  size_t ActionCount() const { return m_qActions.size(); }
  void OnUpdate(float fInterval);
  // Empties the queue and stops a guided walk; what is remembered stays.
  void Clear();
  void ClearOnLogout();
  void _OnActionFinished();
  // Remembers the quest; asks "OPGuide.InvokeQuest" when the role's level reaches the quest's.
  void InvokeQuestGuide(const RoleQuest* rq, bool IsInvokedFromTR);
  void InvokeGetItemGuide(const ItemPtr& itm, int32_t nSceneIdx);
  void SetChangeSceneFlag(bool flag) { bChangeSceneFlag = flag; }
  void SetFavorSceneIdx(int32_t idx);
  // The main role entered a town: restarts the remembered guide when the flag asks for it.
  void NotifyLobbyChange();
  void ReloadConf() {}

  // Copies: the quest's rows are shared with the delivered table, so a redelivery leaves them whole.
  std::optional<RoleQuest> mCurQuest;
  ItemPtr mCurItem;
  int32_t mFavorSceneIdx = 0;
  bool bChangeSceneFlag = false;

 private:
  GuideActionMgr() = default;
  // Shared, so that an action whose update clears the queue outlives its own update.
  std::deque<std::shared_ptr<GuideAction>> m_qActions;
};
