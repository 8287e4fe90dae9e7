#pragma once
// Two switches of the fight's performance panel: characters start no act effects, and no
// hit effects are added for characters or scene objects. Process-wide; main thread only.
#include "core/Singleton.h"

class BattleDebug : public Singleton<BattleDebug> {
 public:
  bool bHideActEff = false;
  bool bHideHitEff = false;
};
