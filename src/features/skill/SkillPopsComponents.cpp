/*
 * Registers the component types behind the skill pops, upgrade panels and preview scene, each
 * under a key equal to its class name.
 */
#include "features/skill/SkillPopsComponents.h"

#include "features/skill/SkillPreviewMiniScene.h"
#include "features/skill/UISkillInfoDetail.h"
#include "features/skill/UISkillInfoPop.h"
#include "features/skill/UISkillSpecPanel.h"
#include "features/skill/UISkillUpStarOP.h"
#include "features/skill/UISkillUpStarTip.h"
#include "features/skill/UISkillUpgradeOP.h"

void RegisterSkillPopsComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UISkillInfoDetail>("UISkillInfoDetail");
  reg.RegisterWithFields<UISkillInfoPop>("UISkillInfoPop");
  // Several types here have no include bearing their own name, such as this one, UISkillUpRankOP
  // and UISkillUltraPanel. They are declared through the headers above, so removing an include can
  // break more than the type it is named after.
  reg.RegisterWithFields<UISkillInfoPopNotHave>("UISkillInfoPopNotHave");
  reg.RegisterWithFields<UISkillStarListInfoPanel>("UISkillStarListInfoPanel");
  reg.RegisterWithFields<UISkillUpgradeOP>("UISkillUpgradeOP");
  reg.RegisterWithFields<UISkillUpStarOP>("UISkillUpStarOP");
  reg.RegisterWithFields<UISkillUpRankOP>("UISkillUpRankOP");
  reg.RegisterWithFields<UISkillUpStarTip>("UISkillUpStarTip");
  reg.RegisterWithFields<UISkillSpecPanel>("UISkillSpecPanel");
  reg.RegisterWithFields<UISkillUltraPanel>("UISkillUltraPanel");
  reg.RegisterWithFields<UISkillSlotPanelOpener>("UISkillSlotPanelOpener");
  reg.RegisterWithFields<SkillPreviewMiniScene>("SkillPreviewMiniScene");
}
