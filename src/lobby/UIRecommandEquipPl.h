#pragma once
// The hub's recommended-equipment panel. Stand-in until the hub panels land: it counts the
// refreshes it is asked for. Template type of its name; owned by its object; main thread.
#include "platform/engine/Component.h"

class UIRecommandEquipPl : public engine::Component {
 public:
  int nEnterLobby = 0, nReCheck = 0;
  void EnterLobby() { ++nEnterLobby; }
  void ReCheck() { ++nReCheck; }
};
