#pragma once
// Camera shakes. Stand-in until the camera managers land.
#include "core/Singleton.h"

class CamShakeMgr : public Singleton<CamShakeMgr> {
 public:
  void Update() {}
};
