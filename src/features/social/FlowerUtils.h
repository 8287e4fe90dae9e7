#pragma once
// The gift helpers shared by the gift form, the friends form and the gift journals: the text,
// amount and colour of a flower or egg gift event (left in static state, read right after the
// call), the rewarded flower gifts the main role has left today, and elapsed-time texts.
// Main thread only.
#include <cstdint>
#include <string>

#include "Def/Event.pb.h"
#include "platform/engine/Math.h"

class FlowerUtils {
 public:
  static constexpr int32_t EVENT_OPER_FLOWER = 100701, EVENT_OPER_EGG = 100702;
  static constexpr int32_t CONST_EVENT_FLOWER_1 = 506001, CONST_EVENT_FLOWER_2 = 506002, CONST_EVENT_FLOWER_3 = 506003;
  static constexpr int32_t CONST_EVENT_EGG_1 = 506011, CONST_EVENT_EGG_2 = 506012, CONST_EVENT_EGG_3 = 506013;
  static constexpr int32_t COUNTER_TIMES_FLOWER = 15010;

  static inline std::string mStrMyJournal, mStrJournal, mFlowerInfo;
  static inline int32_t mChangedNum = 0;
  static inline engine::Color mColor{1, 1, 1, 1};
  static constexpr engine::Color fuBlue{0.25f, 0.98f, 0.98f, 1};
  static constexpr engine::Color fuYellow{1, 0.92f, 0.016f, 1};

  // Fills the static state from the event's gift constant; any other constant empties the
  // texts and leaves mChangedNum as it was.
  static void GetFlowerInfo(const Def::Event& evt);
  // The VIP-dependent daily limit less the gifts made today; may be negative.
  static int32_t GetFlowerTimes();
  // "just now", minutes, hours, days or "a week or more" since the server second `outtime`.
  static std::string GetEventTimeOfString(int32_t outtime);
  // The same for an elapsed time `e` in seconds.
  static std::string ElapsedText(int64_t e);
  // A limited gift is one per target and day (all but the 99 flowers and the third egg).
  static bool IsLimited(int32_t counterType) {
    return counterType != CONST_EVENT_FLOWER_3 && counterType != CONST_EVENT_EGG_3;
  }
};
