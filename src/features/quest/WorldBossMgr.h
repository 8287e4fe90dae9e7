#pragma once
// The world boss's own damage rank as the result forms read it: the main role's record in
// the held top list of boss damage, else its own record of that type when it has damage.
// Main thread only.
#include <cstdint>
#include <optional>

#include "Def/Rank.pb.h"

class WorldBossMgr {
 public:
  static constexpr int32_t RANK_DAM_BOSS = 8;
  static constexpr int32_t RANK_TOP_DAM_BOSS = 16384 + RANK_DAM_BOSS;

  // None before any rank data or without damage.
  static std::optional<Def::Rank> getMyRank();
};
