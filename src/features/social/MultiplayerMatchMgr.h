#pragma once
// The multiplayer battle's solo matchmaking: joins and leaves queue 23, tells its listeners of
// match answers and caches other roles' records. Process-wide single instance; main thread.
#include <cstdint>

#include "core/Singleton.h"
#include "features/social/MatchMgrBase.h"

class MultiplayerMatchMgr : public Singleton<MultiplayerMatchMgr>, public MatchMgrBase<MultiplayerMatchMgr> {
 public:
  static constexpr int32_t MATCH_MULTIPLAYER = 23;
  MultiplayerMatchMgr() : MatchMgrBase(MATCH_MULTIPLAYER) {}
};
