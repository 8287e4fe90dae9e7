/*
 * Walks the stage forms by clicks and messages, keeping no state and looking each form up when it
 * is needed. Every step reads the result of the one before it immediately, so the calls rely on
 * the forms reacting at once and must keep their order. EnterThroughForm needs the stage form to
 * be on screen already, whereas SweepThroughForm opens it itself. Neither waits for the fight or
 * the sweep to end; that is left to the caller.
 */
#include "AutoStageEntry.h"

#include <string>

#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "features/social/UIFriendInvite.h"
#include "features/stages/UIBattleAutoPl.h"
#include "features/stages/UISelectBattle.h"
#include "features/stages/UISelectBattleDetail.h"
#include "lobby/Lobby.h"
#include "lobby/PlayerPVEHistory.h"
#include "lobby/UILobby.h"
#include "platform/widgets/Message.h"
#include "ui/UIList.h"
#include "ui/UIMessageBox.h"

namespace {
void StageLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoStageEntry: " + text); }

// The preferred stage wins only if its button is enabled. If it is locked, the first button that
// is active, has a stage and is enabled is taken, so the result can be a different stage; null
// when there is none.
UISelectBattleBtn* PickButton(UISelectBattlePage* page, int32_t preferred) {
  if (!page) return nullptr;
  if (UISelectBattleBtn* b = page->GetBtnByPveIdx(preferred); b && b->IsButtonEnabled()) return b;
  for (UISelectBattleBtn* b : page->Buttons())
    if (b->gameObject()->activeSelf() && b->mPveConf && b->IsButtonEnabled()) return b;
  return nullptr;
}

// The hub's too-hard warning, when it shows: its fight button enters anyway.
void GoOnPastTheWarning() {
  UILobby* hub = Lobby::UI();
  UIForm* tips = hub ? hub->mUIBattleFailTips.Get() : nullptr;
  // No warning is an ordinary case, not a failure, so the entry simply goes on.
  if (!tips || !tips->gameObject()->activeInHierarchy()) return;
  StageLog("the warning shows the stage is hard; fighting anyway");
  if (engine::Transform* fight = tips->transform()->Find("Fight")) widgets::Click(fight->gameObject());
}
}  // namespace

int32_t AutoStageEntry::EnterThroughForm(int32_t preferred) {
  UISelectBattle* form = UISelectBattle::Cur();
  UISelectBattleBtn* btn = PickButton(form ? form->CurPage() : nullptr, preferred);
  if (!btn) {
    StageLog("the stage form shows no open stage");
    return 0;
  }
  // Taken from the button, not from `preferred`, so the caller learns which stage was really asked
  // for.
  const int32_t stage = btn->mPveConf->idx();
  StageLog("tapping stage " + std::to_string(stage) + " on the page of " +
           (form->CurChapter() ? form->CurChapter()->row.name() : std::string("?")));
  widgets::Click(btn->gameObject());
  UISelectBattleDetail* detail = form->mBattleDetail.Get();
  if (!detail || !detail->mPveConf) return 0;
  StageLog("the detail shows " + detail->mPveConf->name() + "; pressing start");
  widgets::SendMessage(detail->gameObject(), "OnInviteFriend");
  GoOnPastTheWarning();
  // Comes after the warning has been answered. Its result is ignored, because a stage that shows
  // no invitation is fine too.
  TakeMateAlong();
  return stage;
}

bool AutoStageEntry::TakeMateAlong() {
  UIFriendInvite* mate = UIFriendInvite::Instance();
  if (!mate || !mate->gameObject()->activeInHierarchy()) return false;
  UIList* rows = mate->uilstFr.Get();
  auto* first = rows && rows->ActiveCount() > 0 ? dynamic_cast<UIFriendInviteItem*>(rows->At(0)) : nullptr;
  if (!first || !first->mPlayer) {
    StageLog("the mate invitation lists no friend; going alone");
    mate->OnBtnSingle();
    // Going alone may raise a message box; it is confirmed so that it does not hold up the entry.
    if (UIMessageBox* box = UIMessageBox::mInstance.Get(); box && UIMessageBox::IsActive()) box->OnBtnOK();
    return true;
  }
  StageLog("the mate invitation lists " + std::to_string(mate->mLstPlayer.size()) + " friend(s); taking " +
           first->mPlayer->buddy().name() + " (level " + std::to_string(first->mPlayer->buddy().lvl()) + ", " +
           (first->txtLastTimes ? first->txtLastTimes->text() : std::string()) + ")");
  // The row is clicked before the go message; the same OnBtnSingle also serves for going alone, so
  // the pick has to be made first.
  widgets::Click(first->gameObject());
  widgets::SendMessage(mate->gameObject(), "OnBtnSingle");
  return true;
}

bool AutoStageEntry::SweepThroughForm(int32_t stage) {
  UILobby* hub = Lobby::UI();
  if (!hub) return false;
  FunctionParamSet fps;
  fps.Set("scene", stage);
  hub->InvokeBattleSelect(&fps);
  UISelectBattle* form = UISelectBattle::Cur();
  UISelectBattleBtn* btn = form && form->CurPage() ? form->CurPage()->GetBtnByPveIdx(stage) : nullptr;
  if (!btn) {
    StageLog("stage " + std::to_string(stage) + " is not on the form's page");
    // Closed before reporting failure, because AutoSweep then opens the hub's report form instead.
    CloseForm();
    return false;
  }
  widgets::Click(btn->gameObject());
  UISelectBattleDetail* detail = form->mBattleDetail.Get();
  UIBattleAutoPl* pl = detail ? detail->uiBattleAuto.Get() : nullptr;
  if (!pl || !pl->gameObject()->activeInHierarchy()) {
    StageLog("stage " + std::to_string(stage) + " offers no sweep (fewer than three stars)");
    CloseForm();
    return false;
  }
  StageLog("sweeping stage " + std::to_string(stage) + " once from its sweep panel");
  widgets::SendMessage(pl->gameObject(), "OnAutoBattle1");
  // True means only that the sweep was asked for. The stage form stays open, and AutoSweep closes
  // it once the report has ended.
  return true;
}

void AutoStageEntry::CloseForm() {
  if (UISelectBattle* form = UISelectBattle::Cur()) widgets::SendMessage(form->gameObject(), "OnClose");
}

int32_t AutoStageEntry::StarsOf(int32_t stage) {
  // No history entry and an entry with zero stars both give 0, so the result cannot tell them
  // apart.
  const Def::Level* h = PlayerPVEHistory::Instance().FindByScene(stage);
  return h ? h->star() : 0;
}
