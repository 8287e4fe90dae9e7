#pragma once
// The hub's message-tip button. Stand-in until the hub panels land: it counts the refreshes it
// is asked for. Template type of its name; owned by its object; main thread.
#include "platform/engine/Component.h"

class UILobbyMessageTipBtn : public engine::Component {
 public:
  int nRefresh = 0;
  void Refresh() { ++nRefresh; }
};
