#include "actor/skill/PlayerBattleSkillNotifier.h"

PlayerBattleSkillNotifier& PlayerBattleSkillNotifier::Instance() {
  static PlayerBattleSkillNotifier inst;
  return inst;
}

void PlayerBattleSkillNotifier::OnSkillStart(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk) {
  lstListener.Notify([&](Listener& l) { l.OnSkillStart(sch, psk); });
}

void PlayerBattleSkillNotifier::OnSkillForceEnd(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk) {
  lstListener.Notify([&](Listener& l) { l.OnSkillForceEnd(sch, psk); });
}
