/*
 * Ties the gem, combine and badge types to their registered names.
 */
#include "features/equip/GemComponents.h"

#include "features/equip/UIEquipGemSlot.h"
#include "features/equip/UIFightBadgeStr.h"
#include "features/equip/UIGem.h"
#include "features/equip/UIGemCombine.h"

void RegisterGemComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIGem>("UIGem");
  reg.RegisterWithFields<UIEquipGemSlot>("UIEquipGemSlot");
  // The gem button, the rule button and the combine animation types are declared in the included
  // headers of other types, so those includes serve several lines.
  reg.RegisterWithFields<UIGemItemButton>("UIGemItemButton");
  reg.RegisterWithFields<UIGemCombine>("UIGemCombine");
  reg.RegisterWithFields<UIGemCombineRuleBtn>("UIGemCombineRuleBtn");
  reg.RegisterWithFields<UIGemCombineAnm>("UIGemCombineAnm");
  reg.RegisterWithFields<UIFightBadgeStr>("UIFightBadgeStr");
}
