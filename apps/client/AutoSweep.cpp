#include "AutoSweep.h"

#include <algorithm>
#include <string>

#include "AutoStageEntry.h"
#include "core/LogMgr.h"
#include "features/pve/AutoBattleStartParam.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/PlayerPVEHistory.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"

namespace {
void SweepLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoSweep: " + text); }

UIBattleAutoProcess* SweepForm() {
  UILobby* hub = Lobby::UI();
  return hub ? dynamic_cast<UIBattleAutoProcess*>(hub->mUIBattleAutoProc.Get()) : nullptr;
}
}  // namespace

void AutoSweep::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      // The report hides the town's gain icons while shown: the mail's gains come first.
      Lobby* town = Lobby::Cur();
      UILobby* hub = Lobby::UI();
      ItemPackage* bag = ItemPackage::Cur();
      // The report is a modal form: it waits for the town's steps and for any other modal form
      // (an unlock announcement) to be gone, as a player would.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub || !bag ||
          hub->GetActiveModalForm()) {
        mTime = 0;
        return;
      }
      const auto& passed = PlayerPVEHistory::Instance().lstPassedLevel;
      if (passed.empty()) {
        SweepLog("no passed level to sweep");
        mStage = Stage::done;
        return;
      }
      nTicketsBefore = bag->GetItemNum(kTicketItem);
      AutoBattleStartParam param;
      param.nSceneIdx = passed.front().scene();
      param.nTicket = std::min(nTicketsBefore, kClears);
      param.nYB = std::max(0, kClears - nTicketsBefore);
      SweepLog("sweeping level " + std::to_string(param.nSceneIdx) + " " + std::to_string(kClears) + " time(s), " +
               std::to_string(nTicketsBefore) + " ticket(s) held");
      // The stage form's sweep panel, as a player sweeps; a stage of fewer than three stars
      // has none, and is swept through the hub's report form.
      if (!AutoStageEntry::SweepThroughForm(param.nSceneIdx)) Lobby::UI()->InvokeUIBattleAutoProc(param);
      mStage = Stage::sweeping;
      mTime = 0;
      return;
    }
    case Stage::sweeping: {
      UIBattleAutoProcess* form = SweepForm();
      const bool ended = !form || !form->IsRunning();
      if (!ended && mTime < kEndSeconds) return;
      const ItemPackage* bag = ItemPackage::Cur();
      SweepLog(std::string(ended ? "report ended" : "no end, given up") + " with " +
               std::to_string(form ? form->nRows : 0) + " clear(s) reported; tickets " + std::to_string(nTicketsBefore) +
               " -> " + std::to_string(bag ? bag->GetItemNum(kTicketItem) : 0));
      if (UILobby* hub = Lobby::UI(); hub && form && form->eStatus() == UIForm::show) hub->HideForm(form);
      AutoStageEntry::CloseForm();
      mStage = Stage::done;
      return;
    }
    case Stage::done:
      return;
  }
}
