#pragma once
// Character constants shared across the character code: act frame rate, the duel's scale of
// item-trigger strength, the player classes and the target enumerations. Header only.
#include <array>
#include <cstdint>

class PlayerDef {
 public:
  // Act frames per second: act frame counts divided by it give seconds.
  static constexpr float PLAYER_ANM_FPS = 50.0f;
  static constexpr float BATTLE_DUEL_ITEM_TRIGGER_RATIO = 0.125f;
  static constexpr std::array<int32_t, 4> arPlayerClasses = {101, 102, 103, 104};

  static constexpr bool IsMainRoleClass(int32_t cls) { return cls >= 101 && cls <= 109; }

  enum class eTargFilter { enemy, noself, all };
  enum class eTargetSort { eDefault = 0, eNearest = 1, eRandom = 2 };
};
