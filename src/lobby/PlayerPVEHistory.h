#pragma once
// The passed-level history of the logged-in role. Stand-in until the lobby lands.
#include "core/Singleton.h"

class PlayerPVEHistory : public Singleton<PlayerPVEHistory> {
 public:
  void Clear() {}
};
