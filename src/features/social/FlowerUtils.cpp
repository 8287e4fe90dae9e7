/*
 * Translates a gift event into texts, an amount and a colour through one fixed table, and turns
 * counters and times into what the gift views show. GetFlowerInfo leaves its result in shared
 * static members that the next call overwrites, so a caller must read them before asking about
 * another event. The remaining functions return their result and leave that state alone.
 */
#include "features/social/FlowerUtils.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/GameTime.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "ui/UIUtils.h"

void FlowerUtils::GetFlowerInfo(const Def::Event& evt) {
  struct Kind {
    int32_t type;
    const char* count;
    int32_t nameText, row;
    bool plus;
    engine::Color color;
    int32_t journalText;
  };
  // One row per gift constant. For CONST_EVENT_FLOWER_3 the own journal text is "99" followed by
  // text 409, and if event row 3 holds 10 the amount text is "+10"; the egg rows get a minus sign.
  static const Kind kKinds[] = {
      {CONST_EVENT_FLOWER_1, "1", 409, 1, true, UIUtils::COLOR_CAN_DO, 412},
      {CONST_EVENT_FLOWER_2, "9", 409, 2, true, fuBlue, 413},
      {CONST_EVENT_FLOWER_3, "99", 409, 3, true, fuYellow, 414},
      {CONST_EVENT_EGG_1, "1", 410, 4, false, UIUtils::COLOR_CANT_DO, 415},
      {CONST_EVENT_EGG_2, "4", 410, 5, false, UIUtils::COLOR_CANT_DO, 416},
      {CONST_EVENT_EGG_3, "1", 411, 6, false, UIUtils::COLOR_CANT_DO, 417},
  };
  for (const Kind& k : kKinds) {
    if (k.type != evt.type()) continue;
    mStrMyJournal = k.count + GameLang::GetText(k.nameText);
    const auto* row = RoleInfoMgr::Instance().FindRoleEventInfo(k.row);
    // A missing event row gives an amount of 0, while the texts and colour are still set.
    mChangedNum = row ? row->evt_b_arg_b() : 0;
    mFlowerInfo = TextFormat::FormatData(k.plus ? "+{0}" : "-{0}", mChangedNum);
    mColor = k.color;
    mStrJournal = GameLang::GetText(k.journalText);
    return;
  }
  mStrMyJournal.clear();
  mFlowerInfo.clear();
  mStrJournal.clear();
  mColor = {1, 1, 1, 1};
}

int32_t FlowerUtils::GetFlowerTimes() {
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return 0;
  return me->GetCounterConfNumWVIP(COUNTER_TIMES_FLOWER, 5) - me->GetCounterNum(COUNTER_TIMES_FLOWER, 0);
}

// Division rounds down: 86399 seconds give 23 hours and 604799 give 6 days, while 604800 gives
// text 419. A negative time, as from a stamp ahead of the server clock, lands in the
// under-a-minute case. The last line is reached only from 60 to 3599 seconds.
std::string FlowerUtils::ElapsedText(int64_t e) {
  if (e >= 86400 && e <= 604799) return std::to_string(e / 86400) + GameLang::GetText(418);
  if (e > 604799) return GameLang::GetText(419);
  if (e >= 3600 && e < 86400) return std::to_string(e / 3600) + GameLang::GetText(420);
  if (e < 60) return GameLang::GetText(422);
  return std::to_string(e / 60) + GameLang::GetText(421);
}

std::string FlowerUtils::GetEventTimeOfString(int32_t outtime) {
  // Widening the first operand makes the subtraction 64-bit, so distant stamps cannot overflow it.
  return ElapsedText(int64_t{GameTime::CurServerTime()} - outtime);
}
