#include "app/Wiring.h"

#include "features/skill/UISkillUpStarTip.h"
#include "lobby/UILobby.h"

// The skill pops: the hub's star-up result form shows the risen skill.
void WireSkillPops() {
  UILobby::fnSkillUpStarShowSkill = [](UIForm* fr, const std::shared_ptr<SkillItem>& skit) {
    if (auto* tip = dynamic_cast<UISkillUpStarTip*>(fr)) tip->ShowSkill(skit);
  };
}
