#pragma once
// The small pop that tells the player a skill is still cooling down: shown by the skill
// manager's refusal, hidden again after its fade time, not shown twice within it. Template
// type "UIBattleSkillCDPop"; main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

namespace widgets {
class Animator;
}

class UIBattleSkillCDPop : public engine::Component {
 public:
  engine::Handle<widgets::Animator> antTip;
  engine::Handle<engine::GameObject> goContent;
  float mControlFadeTime = 0.1f;
  float mLastInvokeEllaps = 999;
  // How often it was shown, for the fight's closing line.
  int nShown = 0;

  void ShowSkillActivateFail();
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleSkillCDPop>& b);

 protected:
  void Start() override;
  void Update() override;
};
