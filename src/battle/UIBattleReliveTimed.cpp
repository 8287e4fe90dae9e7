/*
 * The wait running out and a counter update both end in _Answer, which hides the form and then
 * calls cbResult. Subclasses supply only the counter, the starting seconds and the text ids.
 */
#include "battle/UIBattleReliveTimed.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "platform/engine/GameObject.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/UIView.h"
#include "ui/UIWaitBlock.h"

int UIBattleReliveBreakThrough::_StartSeconds() const { return ClientSettings::Instance().nWorldBossPlayerReborn; }

void UIBattleReliveTimed::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  mShown.JoinInstance<MainRoleNotifier>(this);
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t nTime = me ? me->GetCounterNum(_Counter(), 0) : 0;
  const auto* inc = CounterConf::Instance().GetCounterIncConf(_Counter(), nTime);
  if (txtCost.Get()) txtCost->SetText(inc ? std::to_string(inc->cost_num()) : "1");
  nCountDown = _StartSeconds();
  // The repeat is set up before the first tick because a start of 1 or less answers inside that
  // tick, and the hide must find a repeat to cancel. The immediate tick also uses up one second:
  // from 15, the label opens at 14 and the answer comes about 14 seconds later.
  InvokeRepeating("OnSecond", 1, 1, [this] { OnSecond(); });
  OnSecond();
}

void UIBattleReliveTimed::_OnHide() {
  CancelInvoke("OnSecond");
  mShown.LeaveAll();
  UIForm::_OnHide();
}

void UIBattleReliveTimed::OnDestroy() {
  mShown.LeaveAll();
  UIForm::OnDestroy();
}

void UIBattleReliveTimed::OnSecond() {
  if (--nCountDown <= 0) {
    nCountDown = 0;
    _Answer();
    return;
  }
  if (txtCountDown.Get()) txtCountDown->SetText(std::to_string(nCountDown) + GameLang::GetText(_CountDownText()));
}

void UIBattleReliveTimed::OnBuy() {
  UIWaitBlock::ShowUI(GameLang::GetText(_WaitText()));
  ScriptInterface::MainRoleScriptInterface::SendCounter(_Counter(), 0);
}

void UIBattleReliveTimed::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  // The new value isn't compared with the old one; an update of this counter is enough.
  if (cnt.type() == _Counter()) _Answer();
}

void UIBattleReliveTimed::_Answer() {
  // Hidden first: the answer may bring the character back, and nothing may tick again.
  if (UIView* v = UIView::Cur()) v->HideForm(this);
  else DoHideUI(true);
  if (cbResult) cbResult();
}

bool UIBattleReliveTimed::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnBuy") return false;
  OnBuy();
  return true;
}
