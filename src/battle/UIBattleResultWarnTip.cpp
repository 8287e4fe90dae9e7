/*
 * Puts two power numbers on a form and routes its widget messages to the ways out of it. Showing
 * the form copies the parameters and fills the labels; ReceiveMessage turns each known name into a
 * call. Entering the level and closing the level forms go through static callbacks, and an unset
 * one is skipped.
 */
#include "battle/UIBattleResultWarnTip.h"

#include <string>

#include "battle/UIBattleResultParts.h"
#include "battle/UIBattleWin.h"
#include "script/ScriptMgr.h"
#include "ui/UIFormManager.h"

void UIBattleResultWarnTip::_OnShow(const FunctionParamSet* p) {
  UIForm::_OnShow(p);
  // Without parameters the copy is emptied, so nothing of an earlier show stays in it.
  fps = p ? *p : FunctionParamSet();
  if (p) ShowInfo(p->GetI("curbattleNum", 0), p->GetI("recommondBattleNum", 0));
}

void UIBattleResultWarnTip::ShowInfo(int32_t curPower, int32_t recommendPower) {
  if (curCombat.Get()) curCombat->SetText(std::to_string(curPower));
  if (curRecommondCombat.Get()) curRecommondCombat->SetText(std::to_string(recommendPower));
}

void UIBattleResultWarnTip::ShowResult() {
  // Entries reach this form through owner1, as owner is typed for the defeat form.
  UIBattleResultFail::FillAdvice(uilstRoles.Get(), grRoles.Get(), BattleRe,
                                 [this](UIBattleResultRewardItem& advice) { advice.owner1 = this; });
}

void UIBattleResultWarnTip::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
  else DoHideUI(true);
}

void UIBattleResultWarnTip::OnBattleExit() {
  OnClose();
  if (fnCloseLevelForms) fnCloseLevelForms();
  ScriptMgr::Instance().ScriptStaticCall("UILobbyEnterProc.EnterLobby", {});
}

void UIBattleResultWarnTip::OnExitToStrength() {
  if (fnEnterBattleScene) fnEnterBattleScene();
}

bool UIBattleResultWarnTip::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "ShowResult") ShowResult();
  else if (name == "OnBattleExit") OnBattleExit();
  else if (name == "OnExitToStrength") OnExitToStrength();
  else if (name == "OnClose" || name == "OnHideBattleFailUi") OnClose();
  else return false;
  return true;
}
