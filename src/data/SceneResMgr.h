#pragma once
// Release of the scene resources before a scene change. Stand-in until the resource managers
// land: no cache is held yet, so only the clean-up of the process root runs.
#include "core/GameSystem.h"

class SceneResMgr {
 public:
  static void ResRelease() { GameSystem::Instance().GCAtChangeScene(); }
};
