#include "AutoSweep.h"

#include <algorithm>
#include <functional>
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

bool AutoSweep::Ready() const {
  // The report hides the town's gain icons while shown: the mail's gains come first. It waits
  // for any other modal form (an unlock announcement) to be gone, as a player would.
  const UILobby* hub = Lobby::UI();
  return RoadInTown() && ItemPackage::Cur() && hub && !hub->GetActiveModalForm();
}

engine::Routine AutoSweep::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoSweep";
  const auto& passed = PlayerPVEHistory::Instance().lstPassedLevel;
  const ItemPackage* bag = ItemPackage::Cur();
  UILobby* hub = Lobby::UI();
  if (!bag || !hub) {
    run->GiveUp("left the town");
    co_return;
  }
  if (passed.empty()) {
    SweepLog("no passed level to sweep");
    co_return;
  }
  const int32_t ticketsBefore = bag->GetItemNum(kTicketItem);
  AutoBattleStartParam param;
  param.nSceneIdx = passed.front().scene();
  param.nTicket = std::min(ticketsBefore, kClears);
  param.nYB = std::max(0, kClears - ticketsBefore);
  SweepLog("sweeping level " + std::to_string(param.nSceneIdx) + " " + std::to_string(kClears) + " time(s), " +
           std::to_string(ticketsBefore) + " ticket(s) held");
  // The stage form's sweep panel, as a player sweeps; a stage of fewer than three stars
  // has none, and is swept through the hub's report form.
  if (!AutoStageEntry::SweepThroughForm(param.nSceneIdx)) hub->InvokeUIBattleAutoProc(param);
  const std::function<bool()> ended = [] {
    const UIBattleAutoProcess* form = SweepForm();
    return !form || !form->IsRunning();
  };
  co_await RoadWait(*run, ended);
  UIBattleAutoProcess* form = SweepForm();
  const bool done = ended();
  bag = ItemPackage::Cur();
  SweepLog(std::string(done ? "report ended" : "no end, given up") + " with " + std::to_string(form ? form->nRows : 0) +
           " clear(s) reported; tickets " + std::to_string(ticketsBefore) + " -> " +
           std::to_string(bag ? bag->GetItemNum(kTicketItem) : 0));
  if (UILobby* h = Lobby::UI(); h && form && form->eStatus() == UIForm::show) h->HideForm(form);
  AutoStageEntry::CloseForm();
  if (!done) run->sGaveUp = "the sweep report did not end";
}
