/*
 * A two-state machine stepped with the frame's time: manual play measures how long the main role
 * has been standing and then passes to the AI, and AI play ends when the option goes off or the
 * player touches a control. DoUpdate changes state through SetStatus, and _Apply turns the state
 * into action by starting or stopping the role's AI.
 */
#include "battle/UIBattlePVEAISwitcher.h"

#include <string>

#include "actor/MainRole.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/BattleUISkill.h"
#include "battle/BattleUISkillBtn.h"
#include "battle/UIBattle.h"
#include "combat/ai/PlayerAI.h"
#include "core/Joystick5.h"
#include "core/LogMgr.h"

void UIBattlePVEAISwitcher::DoUpdate(float t) {
  switch (est) {
    case eStatus::manual: {
      // With the option off the wait is zeroed, so switching it on later begins a full wait.
      if (!bOpenOnUI) {
        fWaitAIEllaps = 0;
        return;
      }
      PlayerMain* me = PlayerManager::CurMainRoleComponent();
      if (!me) return;
      if (me->mStateMgr && me->mStateMgr->GetCurState() == static_cast<int>(ePlayerState::stand)) {
        fWaitAIEllaps += t;
        // The limit must be exceeded: steps of 0.05 s reach 0.1 after two, and the third hands
        // over.
        if (fWaitAIEllaps > kWaitAISeconds) SetStatus(eStatus::ai);
      } else {
        fWaitAIEllaps = 0;
      }
      return;
    }
    case eStatus::ai:
      if (!bOpenOnUI || _PlayerTakesOver()) SetStatus(eStatus::manual);
      return;
  }
}

bool UIBattlePVEAISwitcher::_PlayerTakesOver() const {
  const UIBattle* owner = mOwner.Get();
  if (!owner) return false;
  if (const BattleUISkill* panel = owner->mUISkill.Get())
    for (const BattleUISkillBtn* btn : panel->AllButtons())
      if (btn && btn->IsPressing()) return true;
  const Joystick5* js = owner->mJs5.Get();
  return js && js->bIsPressed;
}

void UIBattlePVEAISwitcher::SetStatus(eStatus st) {
  if (st == est) return;
  est = st;
  _Apply();
}

// Applies the current state again, which SetStatus would skip because est has not changed.
void UIBattlePVEAISwitcher::ForceResetStatus() { _Apply(); }

void UIBattlePVEAISwitcher::_Apply() {
  MainRole* role = PlayerManager::CurMainRole();
  PlayerMain* me = role ? role->PlayerComponent() : nullptr;
  if (!me) return;
  if (est == eStatus::ai) {
    me->StartAI("s/PVEAI" + std::to_string(role->mRoleInfo.cls()));
    if (me->mAI) me->mAI->m_fUpdateInterval = kAIUpdateInterval;
    LogMgr::Log(LogMgr::LOG_UI, "hud: auto battle plays");
  } else {
    fWaitAIEllaps = 0;
    me->StopAI();
    // The hand-back frame moves nothing: the AI's last direction is dropped too.
    if (me->mInput) me->mInput->ClearOnce();
    LogMgr::Log(LogMgr::LOG_UI, "hud: auto battle hands back");
  }
}
