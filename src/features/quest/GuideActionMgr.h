#pragma once
// The new-player guide queue. Stand-in until the guide lands.
#include "core/Singleton.h"

class GuideActionMgr : public Singleton<GuideActionMgr> {
 public:
  void ClearOnLogout() {}
};
