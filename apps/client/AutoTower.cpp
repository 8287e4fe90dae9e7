/*
 * Works through the tower forms as a timed state machine, with one stage per form or wait. The
 * wait and tower stages can be passed twice: the first visit starts a floor fight, the second
 * sweeps and claims the reward, and the lord tower follows. The fight and returning stages serve
 * both towers, and bLordFought tells them which one they are in. mTime counts from the entry into
 * a stage, and a stage that overruns its limit ends the whole step through _GiveUp.
 */
#include "AutoTower.h"

#include <string>

#include "AutoForms.h"
#include "AutoTownReturn.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "core/LogMgr.h"
#include "features/stages/UISelectBattleLordTower.h"
#include "features/stages/UISelectBattleTower.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"

namespace {
void TowerLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoTower: " + text); }

bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
}  // namespace

// Stage and clock change together, because the delays and time limits compare mTime with the
// moment of entry.
void AutoTower::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

// Either tower form may be up, so both are tried; without a hub, as during a fight, there is
// nothing to close.
void AutoTower::_GiveUp(const std::string& what) {
  TowerLog("giving up: " + what);
  if (UILobby* hub = Lobby::UI()) {
    _Close(ShownForm<UIForm>(hub->mUITower));
    _Close(ShownForm<UIForm>(hub->mUILoadTower));
  }
  _Next(Stage::done);
}

void AutoTower::_Close(UIForm* f) {
  if (UILobby* hub = Lobby::UI(); hub && f) hub->HideForm(f);
}

void AutoTower::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm() || hub->GetActiveModalForm()) {
        // The clock restarts whenever a form is up or the town is not ready, so the check below
        // asks for one unbroken second of bare hub.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      TowerLog("the hub opens the tower form");
      hub->InvokeUIBattleTower();
      _Next(Stage::tower);
      break;
    }
    case Stage::tower:
      if (hub && ShownForm<UISelectBattleTower>(hub->mUITower)) {
        if (mTime < 0.5f) return;  // the fade-in
        return _ReadTower();
      }
      if (mTime > kStepSeconds) _GiveUp("the tower form did not show");
      break;
    case Stage::sweeping: {
      auto* form = hub ? ShownForm<UISelectBattleTower>(hub->mUITower) : nullptr;
      if (!form) return _GiveUp("the tower form closed during the sweep");
      // The form sends the sweep-over event itself when its count-down ends; the mail follows.
      if (form->btnReward && form->btnReward->gameObject()->activeSelf()) {
        TowerLog("the sweep is over; the reward mail waits");
        // Asks the form for its reward panel, whose button the claim stage then presses.
        form->OnShowRewards();
        return _Next(Stage::claim);
      }
      if (mTime > kStepSeconds) _GiveUp("the sweep did not end");
      break;
    }
    case Stage::claim: {
      auto* form = hub ? ShownForm<UISelectBattleTower>(hub->mUITower) : nullptr;
      if (!form) return _GiveUp("the tower form closed before the claim");
      UISelectBattleTowerRewards* panel = form->mplRewards.Get();
      // True in the one frame in which the clock crosses half a second, so the claim is pressed
      // once. At 0.51 with a frame of 0.02 the clock stood at 0.49 before and the press is made; a
      // frame later both values are past 0.5.
      if (mTime > 0.5f && mTime - engine().time().deltaTime <= 0.5f && Active(panel)) {
        TowerLog("claiming the reward mail from the reward panel");
        panel->OnBtnGetRew();
      }
      // The reward button going away is taken as the sign that the mail was claimed.
      if (mTime > 0.5f && form->btnReward && !form->btnReward->gameObject()->activeSelf()) {
        TowerLog("the reward is claimed; the tower form closes");
        _Close(form);
        return _Next(Stage::lord);
      }
      if (mTime > kStepSeconds) _GiveUp("the reward mail was not claimed");
      break;
    }
    case Stage::lord:
      // The tower form's fade-out first.
      if (!hub || hub->GetActiveNonModalForm()) {
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      TowerLog("the hub opens the lord tower form");
      hub->InvokeUIsuzerain_Tower();
      _Next(Stage::lordShown);
      break;
    case Stage::lordShown:
      if (hub && ShownForm<UISelectBattleLordTower>(hub->mUILoadTower)) {
        if (mTime < 0.5f) return;
        return _ReadLord();
      }
      if (mTime > kStepSeconds) _GiveUp("the lord tower form did not show");
      break;
    case Stage::fight:
      if (Battle* b = Battle::Cur(); b && b->mState == Battle::State::run) {
        // Counted from the start request, not from the first running frame: a fight that runs
        // after 0.8 seconds is left at 2, one that took 6 to load is left at once.
        if (mTime < 2.0f) return;
        LeaveFightForTown(TowerLog, bLordFought ? "on the lord tower floor" : "on the tower floor");
        return _Next(Stage::returning);
      }
      if (mTime > kStepSeconds) _GiveUp("the floor fight did not start");
      break;
    case Stage::returning:
      if (BackInTown(TowerLog)) {
        // The lord tower fight comes last, so coming back from it ends the step.
        if (bLordFought) return _Next(Stage::done);
        // Back from the tower floor: the tower form again, for the sweep.
        return _Next(Stage::wait);
      }
      if (mTime > kStepSeconds) _GiveUp("no way back to the town");
      break;
    case Stage::done:
      break;
  }
}

// Called only after Update has found the form shown in the same frame, so neither the hub nor the
// form is tested for null again.
void AutoTower::_ReadTower() {
  auto* form = ShownForm<UISelectBattleTower>(Lobby::UI()->mUITower);
  const auto& st = form->mTowerStatus;
  TowerLog("the tower form shows " + std::to_string(form->lstBtnCached.size()) + " floor buttons; \"" +
           LabelText(form->txtMaxArchievedLevel) + "\", \"" + LabelText(form->txtResetRemain) + "\", sweep button \"" +
           (form->mBattleDetail ? LabelText(form->mBattleDetail->txtBtnSweep) : std::string()) + "\"");
  // Comes before the floor fight: with a mail already waiting, the run goes to the claim and on to
  // the lord tower, without a floor fight or a sweep.
  if (form->btnReward && form->btnReward->gameObject()->activeSelf()) {
    TowerLog("a reward mail waits already");
    return _Next(Stage::claim);
  }
  if (!bFloorFought) {
    // Set before the fight starts, so that the second visit to this form passes on to the sweep.
    bFloorFought = true;
    TowerLog("starting the next tower floor from the form's detail");
    form->OnStartBattle();
    return _Next(Stage::fight);
  }
  // A done time other than zero means a sweep is under way; it is waited for instead of pressing
  // the control again.
  if (st.nSweepDoneTime != 0) {
    TowerLog("a sweep runs already");
    return _Next(Stage::sweeping);
  }
  TowerLog("pressing the sweep control");
  form->OnSweepBattle();
  // st refers to the form's own status, so these are its values after the press. At level 12 with
  // sweeping allowed to 12 nothing is left; at level 5 there is a sweep to wait for.
  if (st.nCanSweepToLevelNum < 1 || st.nCurLevelNum >= st.nCanSweepToLevelNum) {
    TowerLog("nothing to sweep; the tower form closes");
    _Close(form);
    return _Next(Stage::lord);
  }
  _Next(Stage::sweeping);
}

// Relies on Update having just seen the form, as _ReadTower does.
void AutoTower::_ReadLord() {
  auto* form = ShownForm<UISelectBattleLordTower>(Lobby::UI()->mUILoadTower);
  TowerLog("the lord tower form shows " + std::to_string(form->lstBtnCached.size()) + " floor buttons; \"" +
           LabelText(form->txtResetRemain) + "\", boss " + LabelText(form->hpTxt) + ", sweep button \"" +
           (form->mBattleDetail ? LabelText(form->mBattleDetail->txtBtnSweep) : std::string()) + "\"");
  // Entries are what the resets already done leave of kEntries; once both are equal none is left.
  const bool entries = UISelectBattleLordTower::kEntries - form->mTowerStatus.nResetDoneCount > 0;
  TowerLog(entries ? "starting the next lord tower floor" : "no lord tower entries left");
  bLordFought = true;
  // Pressed in either case; without entries no fight is awaited and the form is closed.
  form->OnStartBattle();
  if (!entries) {
    _Close(form);
    return _Next(Stage::done);
  }
  _Next(Stage::fight);
}
