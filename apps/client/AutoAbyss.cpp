/*
 * Runs as a state machine: Update adds the frame time to mTime, acts on mStage, and _Next moves to
 * another stage and restarts the clock. Stages that open a form or start a battle poll for it on
 * later frames, so a slow scene load just costs more frames until the stage's time limit. The two
 * battle stages share _Fight for steering, but their normal end comes from OnPassLevel, which
 * selects the matching result stage. The abyss part runs first, and its return to the town leads
 * into the crusade part.
 */
#include "AutoAbyss.h"

#include <cmath>

#include "AutoForms.h"
#include "AutoMeleeSteer.h"
#include "AutoTownReturn.h"
#include "ResultFormExit.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/AbyssMgr.h"
#include "battle/Battle_PVE.h"
#include "core/LogMgr.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/social/UIFriendInvite.h"
#include "features/stages/UICrusade.h"
#include "features/stages/UISelectBattleAbyss.h"
#include "features/stages/UISelectBattleDetail.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "ui/UIMessageBox.h"

namespace {
// Also handed by name to LeaveFightForTown and BackInTown, so its signature has to keep suiting
// those helpers.
void AbyssLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoAbyss: " + text); }

}  // namespace

// Every stage change goes through here, so mTime always counts from the start of the current stage
// or from a later reset within it. Assigning mStage directly would let the new stage inherit a
// clock that may already be past its limit.
void AutoAbyss::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

// Releases held input first, because no later stage would do it once done is reached. Open forms
// are left as they are, so a caller that wants one closed hides it beforehand, as _EnterAbyss
// does.
void AutoAbyss::_GiveUp(const std::string& what) {
  mHUD.ReleaseAll();
  AbyssLog("giving up: " + what);
  _Next(Stage::done);
}

void AutoAbyss::OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer&) {
  // Results of other battles are ignored, and so is a second result for the same fight, since the
  // first one has already moved the stage on.
  if (mStage != Stage::fight && mStage != Stage::crusadeBattle) return;
  const bool crusade = mStage == Stage::crusadeBattle;
  AbyssLog(std::string(crusade ? "the crusade stage ends: " : "the abyss level ends: ") + ResultWord(res.status()));
  mHUD.ReleaseAll();
  // mPressed mirrors the attack button. After ReleaseAll it must be false, so that the next
  // fight's first tick in reach presses instead of releasing.
  mPressed = false;
  _Next(crusade ? Stage::crusadeResult : Stage::result);
}

void AutoAbyss::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub || !PlayerManager::CurMainRole() ||
          hub->GetActiveNonModalForm() || hub->GetActiveModalForm()) {
        // Zeroing the clock on every unready frame means the hub has to stay bare for a full
        // unbroken second; a form that pops up after 0.8 s starts the count again.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      AbyssLog("the hub opens the abyss form");
      hub->InvokeUIAbyssPVE();
      _Next(Stage::abyss);
      break;
    }
    case Stage::abyss:
      if (hub && ShownForm<UISelectBattleAbyss>(hub->mUIAbyss)) {
        if (mTime < 0.5f) return;
        return _EnterAbyss();
      }
      if (mTime > kStepSeconds) _GiveUp("the abyss form did not show");
      break;
    case Stage::entering:
      // A battle object can exist before its fight runs, so the state is checked as well as the
      // pointer.
      if (auto* pve = Battle_Abyss::Cur(); pve && pve->mState == Battle::State::run) {
        AbyssLog("the abyss fight starts in scene " + std::to_string(pve->SceneIdx()));
        _Next(Stage::fight);
        return;
      }
      // The half second lets the invitation settle and also spaces repeated presses, as mTime is
      // zeroed after each one. That reset gives the fight a fresh kStepSeconds to start. A message
      // box raised by the choice is confirmed in the same frame.
      if (UIFriendInvite* mate = UIFriendInvite::Instance(); mate && mate->gameObject()->activeInHierarchy() && mTime > 0.5f) {
        AbyssLog("the mate invitation opens; going alone");
        mate->OnBtnSingle();
        if (UIMessageBox* box = UIMessageBox::mInstance.Get(); box && UIMessageBox::IsActive()) box->OnBtnOK();
        mTime = 0;
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("the abyss fight did not start");
      break;
    case Stage::fight:
      if (auto* pve = Battle_Abyss::Cur()) _Fight(pve);
      // Fallback for a fight whose result never arrives; a result in time has already changed the
      // stage through OnPassLevel.
      if (mTime > kFightSeconds) {
        mHUD.ReleaseAll();
        LeaveFightForTown(AbyssLog, "the abyss fight did not end");
        _Next(Stage::returning);
      }
      break;
    case Stage::result: {
      std::string shown;
      // Polled each frame with the time since the result; the stage holds while the answer is
      // waiting, and either other outcome leads back to the town.
      const ResultExit how = LeaveByResultForm(mTime, shown);
      if (how == ResultExit::waiting) return;
      AbyssLog(shown + (how == ResultExit::byForm ? "; leaving by it" : "; returning to the town"));
      _Next(Stage::returning);
      break;
    }
    case Stage::returning:
      if (BackInTown(AbyssLog)) {
        // The town can stand while a form still covers it. The same kStepSeconds clock covers both
        // the trip back and the wait for that form to go.
        if (!hub || hub->GetActiveNonModalForm() || hub->GetActiveModalForm()) {
          if (mTime > kStepSeconds) _GiveUp("a form stays up in the town");
          return;
        }
        AbyssLog("the hub opens the crusade form");
        hub->InvokeUICrusade();
        _Next(Stage::crusade);
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("no way back to the town");
      break;
    case Stage::crusade:
      if (hub && ShownForm<UICrusade>(hub->mUICrusade)) {
        if (mTime < 0.5f) return;
        return _ReadCrusade();
      }
      if (mTime > kStepSeconds) _GiveUp("the crusade form did not show");
      break;
    case Stage::crusadeSweep: {
      if (!hub) return;
      UIForm* report = hub->mUIBattleAutoProc && hub->mUIBattleAutoProc->eStatus() == UIForm::show
                           ? hub->mUIBattleAutoProc.Get()
                           : nullptr;
      // A missing report is not fatal: after kStepSeconds the run returns to the crusade form and
      // goes on to the next stage.
      if (!report) {
        if (mTime <= kStepSeconds) return;
        AbyssLog("no sweep report came");
      } else {
        // The report shows one row per stage in turn, then reaches its end.
        auto* proc = dynamic_cast<UIBattleAutoProcess*>(report);
        // Shown for at least 1 s, then closed once bDone is set or the clock passes kStepSeconds.
        // A report finishing at 3 s closes at 3 s; one that never finishes closes just after 20 s.
        if (mTime < 1.0f || (proc && !proc->bDone && mTime <= kStepSeconds)) return;
        const int nodes = proc && proc->uilstNode ? proc->uilstNode->ActiveCount() : 0;
        AbyssLog("the sweep report shows " + std::to_string(nodes) + " stage run(s); closing it");
        if (proc) proc->OnClose();
        else hub->HideForm(report);
      }
      if (!ShownForm<UICrusade>(hub->mUICrusade)) hub->InvokeUICrusade();
      _Next(Stage::crusade);
      break;
    }
    case Stage::crusadeFight:
      if (auto* pve = Battle_Crusade::Cur(); pve && pve->mState == Battle::State::run) {
        AbyssLog("the crusade fight starts in scene " + std::to_string(pve->SceneIdx()));
        _Next(Stage::crusadeBattle);
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("the crusade fight did not start");
      break;
    case Stage::crusadeBattle:
      if (auto* pve = Battle_Crusade::Cur()) _Fight(pve);
      if (mTime > kFightSeconds) {
        mHUD.ReleaseAll();
        LeaveFightForTown(AbyssLog, "the crusade fight did not end");
        _Next(Stage::crusadeReturn);
      }
      break;
    case Stage::crusadeResult: {
      std::string shown;
      const ResultExit how = LeaveByResultForm(mTime, shown);
      if (how == ResultExit::waiting) return;
      AbyssLog(shown + (how == ResultExit::byForm ? "; leaving by it" : "; returning to the town"));
      _Next(Stage::crusadeReturn);
      break;
    }
    case Stage::crusadeReturn:
      // Unlike the abyss return, forms are not checked here, because the next stage expects the
      // crusade form to be up and closes it.
      if (BackInTown(AbyssLog)) return _Next(Stage::crusadeClose);
      if (mTime > kStepSeconds) _GiveUp("no way back from the crusade");
      break;
    case Stage::crusadeClose:
      // The town reopens the crusade form after its fight, once its hub stands.
      if (mTime < 1.5f) return;
      if (UICrusade* form = hub ? ShownForm<UICrusade>(hub->mUICrusade) : nullptr) {
        AbyssLog("the town shows the crusade form again: " + form->mCStatus.ToString() + "; closing it");
        hub->HideForm(form);
      }
      AbyssLog("done");
      _Next(Stage::done);
      break;
    case Stage::done:
      break;
  }
}

// Call only when the abyss form was found shown in the same frame, as Update does: hub and form
// are used without a null check.
void AutoAbyss::_EnterAbyss() {
  UILobby* hub = Lobby::UI();
  auto* form = ShownForm<UISelectBattleAbyss>(hub->mUIAbyss);
  if (!form->mCurGroup) {
    hub->HideForm(form);
    return _GiveUp("the abyss has no chapter");
  }
  const auto t = AbyssMgr::Instance().GetAbyssStatus();
  AbyssLog("the abyss form shows chapter " + std::to_string(form->mCurGroup->nSerial) + ", tickets " +
           LabelText(form->txtTimeRemain) + " (" + std::to_string(t.nTicketCount) + " held)");
  // The difficulty is chosen before the scene and drop rate are logged, so the log tells what the
  // hard start will use.
  form->OnSelDifficulty(form->tgDiffHard.Get());
  AbyssLog("hard difficulty, scene " + std::to_string(form->_CurAbyssSceneIdx()) + ", drop rate " +
           LabelText(form->txtDropRateForDiff));
  form->OnStartHard();
  _Next(Stage::entering);
}

// Runs once per frame. The stick goes fully toward the enemy unless it is within kReachX and
// faced. With dx = 0.8 and the role facing right the stick rests; with dx = -0.8 it is pushed
// left, which makes an enemy behind count as out of reach until the role turns.
void AutoAbyss::_Fight(Battle_PVE* pve) {
  PlayerMain* self = PlayerManager::CurMainRoleComponent();
  if (!self || self->IsHPZero() || pve->mState != Battle::State::run) {
    mHUD.ReleaseAll();
    mPressed = false;
    return;
  }
  PlayerMain* target = AutoMeleeSteer::NearestEnemy(self, pve);
  if (!target) {
    mHUD.ReleaseAll();
    return;
  }
  const float dx = target->GetPos().x - self->GetPos().x;
  const bool facing = (dx > 0) == (self->GetFaceX() > 0);
  const bool inReach = std::fabs(dx) <= kReachX && facing;
  mHUD.Stick(inReach ? 0.0f : (dx > 0 ? 1.0f : -1.0f), 0);
  // Button changes are limited to one per kPressSeconds, while the stick above is updated every
  // frame.
  if ((mPressTime -= engine().time().deltaTime) > 0) return;
  mPressTime = kPressSeconds;
  // Alternates press and release in reach, giving separate taps about every 0.2 s instead of one
  // long hold. Out of reach it becomes false, so the button is let go at the next tick.
  mPressed = inReach && !mPressed;
  mHUD.Hold(kAttackChain, mPressed);
}

// Reached once or twice: first it may start a sweep, and after the sweep stage it runs again to
// pick a stage. Like _EnterAbyss, it relies on Update having just found the form shown.
void AutoAbyss::_ReadCrusade() {
  UILobby* hub = Lobby::UI();
  auto* form = ShownForm<UICrusade>(hub->mUICrusade);
  AbyssLog("the crusade form: " + form->mCStatus.ToString() + ", hit points " + LabelText(form->txtMyHP) + ", " +
           LabelText(form->txtResetTip));
  if (!bSwept && form->_CanSweep()) {
    // Set before the request, so a sweep without a report is not tried again on the second pass.
    bSwept = true;
    AbyssLog("the crusade form offers a sweep (" + LabelText(form->txtResetBtn) + "); sweeping the best run");
    form->OnBtnReset();
    if (UIMessageBox* box = UIMessageBox::mInstance.Get(); box && UIMessageBox::IsActive()) {
      AbyssLog("the sweep asks: " + (box->mCurMsg ? box->mCurMsg->txt : std::string()) + "; yes");
      box->OnBtnOK();
    }
    return _Next(Stage::crusadeSweep);
  }
  const auto stages = form->StageButtons();
  // The number of passed stages is used as the zero-based index of the next one: with 3 passed,
  // stages[3] is the fourth button. When every stage is passed the index equals the size, no
  // button is found and the step ends. The sign is tested before the cast to size_t.
  const int32_t next = form->mCStatus.nPassedLevelCount;
  UICrusadePVEBtn* b = next >= 0 && size_t(next) < stages.size() ? stages[size_t(next)] : nullptr;
  UISelectBattleDetail* detail = form->mDetail.Get();
  if (!b || !b->mPveConf || !detail) {
    hub->HideForm(form);
    AbyssLog("no crusade stage to enter");
    return _Next(Stage::done);
  }
  form->OnClickBtnPve(b);
  AbyssLog("the stage detail shows " + LabelText(detail->txtPveName) + "; starting it");
  detail->OnEnterBattle();
  _Next(Stage::crusadeFight);
}
