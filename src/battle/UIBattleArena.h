#pragma once
// The arena fight's HUD: a UIBattle that remembers the role's arena rank at the start and
// plays the start effect, whose end starts the fight. Stand-in until the battle HUD lands:
// without the effect the fight starts at the HUD's next frame. Main thread only.
#include <cstdint>
#include <functional>

#include "battle/UIBattle.h"

class UIBattleArena : public UIBattle {
 public:
  // The HUD object "UIBattleArena" under the camera's transform.
  static UIBattleArena* Load(engine::Transform* parent);

  // Remembers the own rank and plays the start effect; its end calls BattleStart.
  void OnArenaBegin(int32_t nMyRank);

  // The start effect "UIBattleArenaEffect", told what to call when it has played.
  static inline std::function<void(UIBattleArena*, std::function<void()>)> fnPlayStartEffect;

  int32_t nMyRankAtBegin = -1;

 protected:
  void Update() override;

 private:
  void _StartBattle();
  bool bStartPending = false;
};
