#pragma once
// Camera slow motion. Stand-in until the camera managers land.
#include "core/Singleton.h"

class CamSlowMotionMgr : public Singleton<CamSlowMotionMgr> {
 public:
  void Update() {}
};
