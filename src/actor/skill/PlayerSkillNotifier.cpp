#include "actor/skill/PlayerSkillNotifier.h"

PlayerSkillNotifier& PlayerSkillNotifier::Instance() {
  static PlayerSkillNotifier inst;
  return inst;
}

void PlayerSkillNotifier::OnSkillAdd(const std::shared_ptr<SkillItem>& sk) {
  lstListener.Notify([&](Listener& l) { l.OnSkillAdd(sk); });
}

void PlayerSkillNotifier::OnSkillUpdate(const std::shared_ptr<SkillItem>& sk_old,
                                        const std::shared_ptr<SkillItem>& sk) {
  lstListener.Notify([&](Listener& l) { l.OnSkillUpdate(sk_old, sk); });
}
