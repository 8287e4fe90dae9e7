#pragma once
// The world boss's rank lookups over the held rank lists: the top list of boss damage, the
// main role's own record, a hero's record by role, and whether the hero hall is open (the boss
// died today or yesterday). Main thread only.
#include <cstdint>
#include <optional>

#include "Def/Rank.pb.h"
#include "Def/Role.pb.h"
#include "features/quest/RankListMgr.h"

class WorldBossMgr {
 public:
  static constexpr int32_t RANK_DAM_BOSS = 8;
  static constexpr int32_t RANK_TOP_DAM_BOSS = 16384 + RANK_DAM_BOSS;
  static constexpr int32_t VARIABLE_WORLD_BOSS_DIETIME = 805100;

  // The top list of boss damage, or none.
  static RankListMgr::RankListPtr getRank();
  // None before any rank data or without damage.
  static std::optional<Def::Rank> getMyRank();
  // The first top-list entry whose role record is that role's; none without a match.
  static std::optional<Def::Rank> getSelfRankByRole(const Def::Role* role);
  static std::optional<Def::Rank> getSelfRankByRoleId(int64_t roleId);
  static bool IsDragonDie();
};
