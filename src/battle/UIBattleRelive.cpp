/*
 * A purchase runs in two halves: OnBuy only sends the request, and OnCounterUpdate answers
 * cbResult once the raised counter comes back. nCurRelive, read in _OnShow, links them, as the
 * base of the request and the mark an update must exceed. Separately, OnSecond drives a count-down
 * that restarts whenever somebody is alive.
 */
#include "battle/UIBattleRelive.h"

#include <string>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_PVE.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "platform/engine/GameObject.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/UIView.h"
#include "ui/UIWaitBlock.h"

namespace {
int32_t ReliveCounter(int32_t type) {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(type, 0) : 0;
}

bool ReliveAnyoneAlive() {
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return false;
  // The list is a local copy, so adding the main role leaves the manager's own list alone. A
  // player without a PlayerMain component counts as not alive.
  std::vector<Player*> all = players->GetAllPlayerExceptMainRole();
  if (players->m_MainRole) all.push_back(players->m_MainRole);
  for (Player* p : all)
    if (PlayerMain* c = p ? p->PlayerComponent() : nullptr; c && !c->IsHPZero()) return true;
  return false;
}
}  // namespace

// tgHP is never compared: no selection, or a missing toggle group, also ends as 3.
int32_t UIBattleRelive::Choice() const {
  const widgets::Toggle* cur = tggSel.Get() ? tggSel->GetSelection() : nullptr;
  if (cur && cur == tgAtt.Get()) return 1;
  if (cur && cur == tgDef.Get()) return 2;
  return 3;
}

void UIBattleRelive::Start() {
  const Battle* b = Battle::Cur();
  const auto* row = b ? b->SceneConf() : nullptr;
  const int32_t cate = row ? row->cate() : 0;
  if (cate == 50 || cate == 51 || cate == 53) InvokeRepeating("OnSecond", 1, 1, [this] { OnSecond(); });
}

void UIBattleRelive::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  mShown.JoinInstance<MainRoleNotifier>(this);
  if (tggSel.Get() && tgAtt.Get()) tggSel->SetSelection(tgAtt.Get(), false);
  const CounterConf& conf = CounterConf::Instance();
  // The price row is looked up only below the limit. With a limit of 3 and 1 relive used, the row
  // for 1 is priced and 2 remain; at 3 used, the dialog closes at once. OnClose reads cbResult, so
  // it has to be set before the form is shown.
  const int32_t limit = conf.GetCounterValue(COUNTER_TIMES_RELIVE, 0);
  nCurRelive = ReliveCounter(COUNTER_TIMES_RELIVE);
  const auto* inc = nCurRelive < limit ? conf.GetCounterIncConf(COUNTER_TIMES_RELIVE, nCurRelive) : nullptr;
  if (!inc) {
    // Nothing left to buy: the fight is over for this player.
    OnClose();
    return;
  }
  if (txtRemainTimes.Get()) txtRemainTimes->SetText(TextFormat::Format(GameLang::GetText(149), limit - nCurRelive));
  if (txtCost.Get()) txtCost->SetText(std::to_string(inc->cost_num()));
  if (txtCountDown.Get()) txtCountDown->SetText("");
}

void UIBattleRelive::_OnHide() {
  mShown.LeaveAll();
  UIForm::_OnHide();
}

void UIBattleRelive::OnDestroy() {
  mShown.LeaveAll();
  UIForm::OnDestroy();
}

void UIBattleRelive::OnClose() {
  // A single-player level given up is reported lost, so that the server hears the level's end
  // and the defeat form follows (its result also hides this dialog); leaving without it would
  // leave the level open there.
  const Battle_PVE* pve = Battle_PVE::Cur();
  if (pve && pve->MultiplayerMode() == Battle::eBattleMultiPlayerMode::none && pve->mState != Battle::State::end &&
      cbResult) {
    LogMgr::Log(LogMgr::LOG_UI, "UIBattleRelive: no relive taken; the level is lost");
    // The call runs on a copy because the answer hides this dialog and may replace or release the
    // member while it is still executing. 0 is a value Choice never returns, which keeps giving up
    // apart from the three boosts.
    CBResult cb = cbResult;
    cb(0);
    return;
  }
  if (Battle::fnReturnToLastLobby) Battle::fnReturnToLastLobby();
}

void UIBattleRelive::OnBuy() {
  UIWaitBlock::ShowUI(GameLang::GetText(151));
  ScriptInterface::MainRoleScriptInterface::SendCounter(COUNTER_TIMES_RELIVE, nCurRelive + 1);
}

void UIBattleRelive::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  // Opened at 2 relives, an update to 2 is ignored and one to 3 is taken as the purchase.
  if (cnt.type() != COUNTER_TIMES_RELIVE || cnt.num() <= nCurRelive) return;
  if (cbResult) cbResult(Choice());
  if (UIView* v = UIView::Cur()) v->HideForm(this);
  else DoHideUI(true);
}

void UIBattleRelive::OnSecond() {
  if (!ReliveAnyoneAlive()) {
    // Set before _Tick, since the text it writes depends on this flag.
    bShowCountDown = true;
    _Tick();
    return;
  }
  bShowCountDown = false;
  // A single living player restores the full 10, so only an unbroken stretch with nobody alive
  // reaches 0.
  nCountDown = kCountDownSeconds;
  if (txtCountDown.Get()) txtCountDown->SetText("");
}

void UIBattleRelive::_Tick() {
  // The decrement comes first: from 10, the first tick shows 9 and the tenth reaches 0, blanks the
  // label and leaves.
  if (--nCountDown <= 0) {
    bShowCountDown = false;
    nCountDown = 0;
    // Once is enough: the town is asked for and the scene goes.
    CancelInvoke("OnSecond");
    if (Battle::fnReturnToLastLobby) Battle::fnReturnToLastLobby();
  }
  _SetCountDownText();
}

void UIBattleRelive::_SetCountDownText() {
  if (txtCountDown.Get()) txtCountDown->SetText(bShowCountDown ? GameLang::GetText(150) + std::to_string(nCountDown) : "");
}

bool UIBattleRelive::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBuy") OnBuy();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
