/*
 * Registers the skill form's component types, each under a key equal to its class name.
 */
#include "features/skill/SkillComponents.h"

#include "features/skill/UISkill.h"
#include "features/skill/UISkillBtn.h"
#include "features/skill/UISkillChainPanel.h"
#include "features/skill/UISkillDragDrop.h"
#include "features/skill/UISkillListPanel.h"
#include "features/skill/UISkillSelectFromList.h"
#include "features/skill/UISkillSlot.h"

void RegisterSkillComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UISkill>("UISkill");
  // This type, like UISkillBtnForEdit, UISkillBtnInList and UISkillStarSelBtn, has no include
  // bearing its own name; its declaration arrives through one of the headers above, so check for
  // such dependents before dropping an include.
  reg.RegisterWithFields<UISkillEditScene>("UISkillEditScene");
  reg.RegisterWithFields<UISkillListPanel>("UISkillListPanel");
  reg.RegisterWithFields<UISkillChainPanel>("UISkillChainPanel");
  reg.RegisterWithFields<UISkillBtn>("UISkillBtn");
  reg.RegisterWithFields<UISkillBtnForEdit>("UISkillBtnForEdit");
  reg.RegisterWithFields<UISkillBtnInList>("UISkillBtnInList");
  reg.RegisterWithFields<UISkillStarSelBtn>("UISkillStarSelBtn");
  reg.RegisterWithFields<UISkillSelectFromList>("UISkillSelectFromList");
  reg.RegisterWithFields<UISkillSlot>("UISkillSlot");
  reg.RegisterWithFields<UISkillDragDrop>("UISkillDragDrop");
}
