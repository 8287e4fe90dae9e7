#include "features/quest/WorldBossMgr.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "features/quest/RankListMgr.h"

std::optional<Def::Rank> WorldBossMgr::getMyRank() {
  const MainRole* me = PlayerManager::CurMainRole();
  const int64_t myId = me ? me->i64ID() : 0;
  if (RankListMgr::RankListPtr top = RankListMgr::Instance().GetRankListByType(RANK_TOP_DAM_BOSS); top && myId != 0)
    for (const Def::Rank& r : top->lstRank)
      if (r.rid() == myId) return r;
  std::optional<Def::Rank> own = RankListMgr::Instance().GetMyRank(RANK_DAM_BOSS);
  if (own && own->cur_val() != 0) return own;
  return std::nullopt;
}
