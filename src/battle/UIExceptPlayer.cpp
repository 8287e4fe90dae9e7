/*
 * Reads the prefs key "WorldBossModelNum" into a radio group when the form opens and writes it
 * back when another entry is picked. Toggle events arrive by name in ReceiveMessage, which turns
 * the argument into a toggle and calls the matching handler. A pick also closes the form, through
 * the same OnClose as the close message.
 */
#include "battle/UIExceptPlayer.h"

#include "battle/BattleScene.h"
#include "battle/Battle_Dragon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "ui/UIFormManager.h"

void UIExceptPlayer::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  const int n = engine().prefs().GetInt("WorldBossModelNum", 3);
  // An unset key counts as 3, and a number other than 2 or 3 selects tgDisp1, so a stored 7 shows
  // as 1.
  widgets::Toggle* on = n == 3 ? tgDisp3.Get() : n == 2 ? tgDisp2.Get() : tgDisp1.Get();
  widgets::Toggle::SetSilently({tgDisp1.Get(), tgDisp2.Get(), tgDisp3.Get()}, on);
  if (UIToggleGroup* g = tggDispNum.Get(); g && on) g->tgCur = on;
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) a->Play("Show", 0, 0);
}

engine::Routine UIExceptPlayer::crHide() {
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("Hide", 0, 0);
    co_await engine::WaitForSeconds(0.1f);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UIExceptPlayer::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UIExceptPlayer::OnSwitchDispNum(widgets::Toggle* tg) {
  const int value = tg && tg == tgDisp2.Get() ? 2 : tg && tg == tgDisp3.Get() ? 3 : 1;
  // Without a current fight the pick is dropped and the form still closes. The number is stored
  // before the scene is told, because the scene reads it again then.
  if (Battle_Dragon* fight = Battle_Dragon::Cur()) {
    engine().prefs().SetInt("WorldBossModelNum", value);
    if (auto* scene = dynamic_cast<WorldBossBattleScene*>(fight->GetScene())) scene->NotifyModelNumSettingChanged();
  }
  OnClose();
}

void UIExceptPlayer::OnSwitchPuchNotify(bool checked) { engine().prefs().SetInt("PushNotify", checked ? 1 : 0); }

bool UIExceptPlayer::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* tg = dynamic_cast<widgets::Toggle*>(widgets::ArgOr<engine::Component*>(arg, nullptr));
  if (name == "OnClose") {
    OnClose();
  } else if (name == "OnSwitchDispNum") {
    // The radio member switched off says nothing; the one switched on is the choice.
    if (!tg || tg->value()) OnSwitchDispNum(tg);
  } else if (name == "OnSwitchPuchNotify") {
    OnSwitchPuchNotify(tg ? tg->value() : widgets::ArgOr<bool>(arg, false));
  } else {
    return false;
  }
  return true;
}
