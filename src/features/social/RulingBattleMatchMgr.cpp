/*
 * Works out the player's own points and place from the rank data held by RankListMgr, with the
 * main role's counter as the fallback for points.
 */
#include "features/social/RulingBattleMatchMgr.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"

int32_t RulingBattleMatchMgr::GetMyPoint() const {
  if (std::optional<Def::Rank> own = RankListMgr::Instance().GetMyRank(RANK_DOMINATION_POINT)) return own->cur_val();
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(COUNTER_DOMINATION_POINT, 0) : 0;
}

int32_t RulingBattleMatchMgr::getMyRank() const {
  RankListMgr::RankListPtr list = getRank();
  // Without a filled top list the place is 0, even when an own record exists.
  if (!list || list->lstRank.empty()) return 0;
  const MainRole* me = PlayerManager::CurMainRole();
  // Id 0 stands for no main role, and the loop refuses to match it.
  const int64_t myId = me ? me->i64ID() : 0;
  for (size_t i = 0; i < list->lstRank.size(); ++i)
    if (myId != 0 && list->lstRank[i].rid() == myId) return static_cast<int32_t>(i + 1);
  std::optional<Def::Rank> own = RankListMgr::Instance().GetMyRank(RANK_DOMINATION_POINT);
  return own && own->cur_val() != 0 ? own->cur_rank() : 0;
}

RankListMgr::RankListPtr RulingBattleMatchMgr::getRank() const {
  return RankListMgr::Instance().GetRankListByType(RankListMgr::RANK_TOP + RANK_DOMINATION_POINT);
}
