#pragma once
// What the act and persistent effects did since the last reset: objects made from
// templates, pooled objects started again, and effect objects destroyed. The fight resets it
// when it starts and logs it when it ends. Process-wide; main thread only.
class EffectCounts {
 public:
  int nSpawned = 0;
  int nReused = 0;
  int nDestroyed = 0;
  static EffectCounts& Cur() {
    static EffectCounts c;
    return c;
  }
  void Reset() { *this = EffectCounts{}; }
};
