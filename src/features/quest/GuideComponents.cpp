/*
 * Adds the five component types of the guide to the given registry, each under a string equal to
 * its class name, including the mask and task panel used beside the larger ones.
 */
#include "features/quest/GuideComponents.h"

#include "features/quest/UIGuideCtrls.h"
#include "features/quest/UIOpGuideBlocker.h"
#include "features/quest/UIQuestGuidePanel.h"

void RegisterGuideComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIOpGuideBlocker>("UIOpGuideBlocker");
  reg.RegisterWithFields<UIQuestGuidePanel>("UIQuestGuidePanel");
  reg.RegisterWithFields<UIGuideCtrls>("UIGuideCtrls");
  reg.RegisterWithFields<UIGuideMask>("UIGuideMask");
  reg.RegisterWithFields<UITaskInfoPanel>("UITaskInfoPanel");
}
