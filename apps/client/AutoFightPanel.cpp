#include "AutoFightPanel.h"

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

void AutoFightPanel::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub) {
        mTime = 0;
        return;
      }
      // Another step's form is waited for a while; a form left open gives the look up.
      if (UIForm* up = hub->GetActiveForm()) {
        if (mTime < kRoadAnswerSeconds) return;
        sGaveUp = "the hub still shows " + up->gameObject()->name();
        FightPanelLog(sGaveUp);
        mStage = Stage::done;
        return;
      }
      if (!hub->goFightBtn) {
        FightPanelLog("the hub has no fight button");
        mStage = Stage::done;
        return;
      }
      FightPanelLog("tapping the hub's fight button");
      widgets::Click(hub->goFightBtn.Get());
      mStage = Stage::opening;
      mTime = 0;
      return;
    }
    case Stage::opening: {
      auto* panel = hub ? dynamic_cast<UILobbyFight*>(hub->mUILobbyFight.Get()) : nullptr;
      if (!panel || panel->eStatus() != UIForm::show) {
        if (mTime < kShowSeconds) return;
        FightPanelLog("the fight panel did not show");
        mStage = Stage::done;
        return;
      }
      std::string open, locked;
      for (const auto& h : panel->lstBtns)
        if (const UILobbyFightSysBtn* b = h.Get()) {
          const bool isLocked = b->goLock && b->goLock->activeSelf();
          (isLocked ? locked : open) += std::string((isLocked ? locked : open).empty() ? "" : " ") + std::to_string(b->nFuncSys);
        }
      FightPanelLog("the fight panel shows features " + (open.empty() ? std::string("none") : open) + " open, " +
                    (locked.empty() ? std::string("none") : locked) + " locked; closing it");
      panel->OnClose();
      mStage = Stage::done;
      return;
    }
    case Stage::done:
      return;
  }
}
