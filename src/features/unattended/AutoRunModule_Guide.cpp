/*
 * Carries a battle from its start to its exit, one state per driver step. A battle HUD in the
 * newbie scene forces Newbie once, whatever the state was; otherwise Idle and EndGuide each use up
 * one step before AutoFight starts pressing. AutoFight ends when a result form is active, and
 * BattleExit closes that form and goes back to Idle for the next fight.
 */
#include "battle/Battle.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleWin.h"
#include "features/unattended/AutoRunLogger.h"
#include "features/unattended/AutoRunModule.h"
#include "platform/engine/GameObject.h"
#include "script/MainRoleScriptInterface.h"

namespace {
constexpr int32_t kFirstTutorialCounter = 1100, kLastTutorialCounter = 1300;

UIBattleWin* WinForm(UIBattle* hud) {
  UIBattleWin* win = hud ? hud->mUIWin.Get() : nullptr;
  return win && win->gameObject()->activeInHierarchy() ? win : nullptr;
}

UIBattleResultFail* FailForm(UIBattle* hud) {
  UIBattleResultFail* fail = hud ? hud->gameObject()->GetComponentInChildren<UIBattleResultFail>() : nullptr;
  return fail && fail->gameObject()->activeInHierarchy() ? fail : nullptr;
}
}  // namespace

void AutoRunModule_Guide::SkipAllCounter() {
  // Both ends are included, so one call sends 1300 - 1100 + 1 = 201 counters.
  for (int32_t idx = kFirstTutorialCounter; idx <= kLastTutorialCounter; ++idx)
    ScriptInterface::MainRoleScriptInterface::SendCounterAndUpdate(idx, 1);
}

void AutoRunModule_Guide::DoUpdate() {
  UIBattle* hud = Battle::UI();
  Battle* battle = Battle::Cur();
  // DoReset leaves isFirst alone, so a reset module does not pass the newbie fight again.
  if (hud && battle && battle->SceneIdx() == kNewbieScene && isFirst) {
    isFirst = false;
    state = GuideState::Newbie;
  }
  AutoRunLogger* log = Logger();
  switch (state) {
    case GuideState::Newbie:
      // The newbie fight is passed without fighting, and its tutorials are marked seen.
      if (auto* pve = dynamic_cast<Battle_PVE*>(battle)) pve->TriggerLevelPass(nullptr);
      state = GuideState::BattleExit;
      SkipAllCounter();
      if (log) log->LogTime("Newbie pass");
      return;
    case GuideState::Idle:
      state = GuideState::EndGuide;
      return;
    case GuideState::EndGuide:
      state = GuideState::AutoFight;
      return;
    case GuideState::AutoFight:
      // Without a battle HUD the state stays AutoFight, so the module waits here until the next
      // battle.
      if (!hud) return;
      hud->OnBtnAutoBattle_AutoRun();
      hud->OnBtnInstantKill();
      if (battle) battle->RemoveASceneObj("portal");
      if (WinForm(hud) || FailForm(hud)) state = GuideState::BattleExit;
      return;
    case GuideState::BattleExit:
      // With neither form active the state is kept and the next step looks again, as the result
      // form may come up later than the pass or the kill.
      if (UIBattleWin* win = WinForm(hud)) {
        win->OnBattleExit();
        state = GuideState::Idle;
        if (log) log->LogTime("Battle exit");
      } else if (UIBattleResultFail* fail = FailForm(hud)) {
        fail->OnBattleExit();
        state = GuideState::Idle;
        if (log) log->LogTime("Battle exit (failed)");
      }
      return;
  }
}
