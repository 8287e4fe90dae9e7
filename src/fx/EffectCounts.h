#pragma once
// What the act and persistent effects did since the last reset: objects made from
// templates, pooled objects started again, and effect objects destroyed. The fight resets it
// when it is made and logs it when it is left. Process-wide; main thread only.
#include "core/Singleton.h"

class EffectCounts : public Singleton<EffectCounts> {
 public:
  int nSpawned = 0;
  int nReused = 0;
  int nDestroyed = 0;
  void Reset() { nSpawned = nReused = nDestroyed = 0; }
};
