/*
 * Shows a small content object on request and hides it after a fade time, with one elapsed counter
 * serving both the hiding and the refusal of repeats.
 */
#include "battle/UIBattleSkillCDPop.h"

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"

void UIBattleSkillCDPop::RegisterFields(engine::ComponentTypeBuilder<UIBattleSkillCDPop>& b) {
  b.Field("antTip", &UIBattleSkillCDPop::antTip)
      .Field("goContent", &UIBattleSkillCDPop::goContent)
      .Field("mControlFadeTime", &UIBattleSkillCDPop::mControlFadeTime);
}

void UIBattleSkillCDPop::Start() {
  if (engine::GameObject* c = goContent.Get()) c->SetActive(false);
}

void UIBattleSkillCDPop::ShowSkillActivateFail() {
  engine::GameObject* c = goContent.Get();
  if (!c || mLastInvokeEllaps < mControlFadeTime) return;
  mLastInvokeEllaps = 0;
  c->SetActive(true);
  if (widgets::Animator* a = antTip.Get()) a->Play("Play", 0, 0);
  ++nShown;
  LogMgr::Log(LogMgr::LOG_UI, "hud: the skill is still cooling down");
}

void UIBattleSkillCDPop::Update() {
  engine::GameObject* c = goContent.Get();
  // The counter runs only while the content is shown. Update hides the content once the counter
  // has passed the fade time, so it is already large enough for the next request to get through.
  if (!c || !c->activeSelf()) return;
  mLastInvokeEllaps += engine().time().deltaTime;
  if (mLastInvokeEllaps > mControlFadeTime) c->SetActive(false);
}
