#pragma once
// Batched particle and sprite emitters. Stand-in until the effects land.
#include "core/Singleton.h"

class BatchPSMgr : public Singleton<BatchPSMgr> {
 public:
  void ResetOnPreSceneBuild() {}
};
