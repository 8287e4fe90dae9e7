/*
 * Plays one look at the hub's fight panel as a coroutine: it waits for a hub with no active form,
 * clicks the fight button, waits until the panel is fully shown, then logs its features by lock
 * state and closes it. The waits poll small lambdas that look the hub up afresh, and a failure is
 * told to the shared RoadRun before the routine returns.
 */
#include "AutoFightPanel.h"

#include <functional>
#include <string>

#include "core/LogMgr.h"
#include "features/standings/UILobbyFight.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Message.h"

namespace {
void FightPanelLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoFightPanel: " + text); }
}  // namespace

engine::Routine AutoFightPanel::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoFightPanel";
  // Another step's form is waited for a while; a form left open gives the look up.
  const std::function<bool()> bare = [] {
    UILobby* hub = Lobby::UI();
    return hub && !hub->GetActiveForm();
  };
  co_await RoadWait(*run, bare);
  // The wait can end without a bare hub, so both conditions are tested again, each with its own
  // reason.
  UILobby* hub = Lobby::UI();
  if (!hub) {
    run->GiveUp("left the town");
    co_return;
  }
  if (UIForm* up = hub->GetActiveForm()) {
    run->GiveUp("the hub still shows " + up->gameObject()->name());
    co_return;
  }
  if (!hub->goFightBtn) {
    run->GiveUp("the hub has no fight button");
    co_return;
  }
  FightPanelLog("tapping the hub's fight button");
  widgets::Click(hub->goFightBtn.Get());
  const std::function<bool()> shown = [] {
    UILobby* h = Lobby::UI();
    auto* panel = h ? dynamic_cast<UILobbyFight*>(h->mUILobbyFight.Get()) : nullptr;
    return panel && panel->eStatus() == UIForm::show;
  };
  co_await RoadAwait(*run, shown, "the fight panel did not show");
  if (run->GaveUp()) co_return;
  // Fetched anew: the town may have been left while the routine was suspended, and the earlier
  // pointer would then dangle.
  hub = Lobby::UI();
  auto* panel = hub ? dynamic_cast<UILobbyFight*>(hub->mUILobbyFight.Get()) : nullptr;
  if (!panel) {
    run->GiveUp("left the town");
    co_return;
  }
  std::string open, locked;
  for (const auto& h : panel->lstBtns)
    if (const UILobbyFightSysBtn* b = h.Get()) {
      // With 3 and 5 open and 7 locked the line reads "3 5 open, 7 locked"; a button without a
      // lock object counts as open.
      const bool isLocked = b->goLock && b->goLock->activeSelf();
      (isLocked ? locked : open) += std::string((isLocked ? locked : open).empty() ? "" : " ") + std::to_string(b->nFuncSys);
    }
  FightPanelLog("the fight panel shows features " + (open.empty() ? std::string("none") : open) + " open, " +
                (locked.empty() ? std::string("none") : locked) + " locked; closing it");
  panel->OnClose();
}
