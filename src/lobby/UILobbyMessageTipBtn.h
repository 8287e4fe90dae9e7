#pragma once
// The hub's message-tip button: shown while today's role event logs hold a flower, an egg, an
// arena message or an accepted friendship addressed to the main role. A day runs from 06:00
// to 06:00 UTC of the server clock. What the button opens is the template's binding. Template
// type "UILobbyMessageTipBtn"; owned by its object; main thread.
#include <cstdint>

#include "platform/engine/Component.h"

class UILobbyMessageTipBtn : public engine::Component {
 public:
  static constexpr int32_t EVENT_OPER_FLOWER = 100701, EVENT_OPER_EGG = 100702, EVENT_OPER_ARENA = 100703,
                           EVENT_BUDDY_ACCEPT = 100403;
  // The day number of a server time: (t - 21600) / 86400, in 64 bits for a stamp near the
  // range's start.
  static int32_t DayOf(int32_t t) { return static_cast<int32_t>((int64_t{t} - 21600) / 86400); }
  void Refresh();
};
