#pragma once
// The ruling (domination) battle's solo matchmaking: joins and leaves queue 1, hears every
// matchmaking answer for its listeners, caches other roles' records, and gives the domination
// result its own points, place and top list. Process-wide single instance; main thread only.
#include <cstdint>

#include "core/Singleton.h"
#include "features/quest/RankListMgr.h"
#include "features/social/MatchMgrBase.h"

class RulingBattleMatchMgr : public Singleton<RulingBattleMatchMgr>, public MatchMgrBase<RulingBattleMatchMgr> {
 public:
  static constexpr int32_t MATCH_DOMINATION_SOLO = 1;
  static constexpr int32_t RANK_DOMINATION_POINT = 10;
  static constexpr int32_t COUNTER_DOMINATION_POINT = 9980;

  RulingBattleMatchMgr() : MatchMgrBase(MATCH_DOMINATION_SOLO) {}

  // The own rank record's points, else the main role's counter; 0 without a role.
  int32_t GetMyPoint() const;
  // The own place in the top list (1-based), else the own record's place when it has points,
  // else 0. Held lists are shared with their readers and are not written.
  int32_t getMyRank() const;
  // The held top list of the ruling points, or none.
  RankListMgr::RankListPtr getRank() const;
};
