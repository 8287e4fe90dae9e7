#pragma once
// What a sweep is asked to do: the level, and how many of its clears are paid with sweep
// tickets and how many with premium currency. Carried in the hub's sweep opener's parameter.
#include <cstdint>

struct AutoBattleStartParam {
  int32_t nSceneIdx = 0;
  int32_t nTicket = 0;
  int32_t nYB = 0;
};
