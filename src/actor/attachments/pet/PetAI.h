#pragma once
// The pet's decision step: at most once a second, the first call at once. It decides nothing
// yet and nothing steps it. Main thread only.
#include "platform/engine/Object.h"

class PetMain;

class PetAI {
 public:
  explicit PetAI(PetMain* owner);
  virtual ~PetAI() = default;
  virtual void DoUpdate(float time);

  engine::Handle<PetMain> mOwner;
  float fLastUpdate = 9999;

 protected:
  virtual void _UpdateAI() {}
};
