/*
 * Ties four component names to their C++ classes, fields included; the string is the name each
 * class is registered under.
 */
#include "features/quest/QuestFormComponents.h"

#include "features/quest/UIQuest.h"
#include "features/quest/UIQuestBtn.h"

void RegisterQuestFormComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIQuest>("UIQuest");
  reg.RegisterWithFields<UIQuestBtn>("UIQuestBtn");
  reg.RegisterWithFields<UIQuestMonthCardBtn>("UIQuestMonthCardBtn");
  reg.RegisterWithFields<UIQuestInfoPanel>("UIQuestInfoPanel");
}
