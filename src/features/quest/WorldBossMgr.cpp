/*
 * Answers from rank lists and a server variable held elsewhere and keeps no state of its own, so a
 * result reflects the data at the time of the call.
 */
#include "features/quest/WorldBossMgr.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/GameTime.h"
#include "data/ServerVariableMgr.h"

RankListMgr::RankListPtr WorldBossMgr::getRank() { return RankListMgr::Instance().GetRankListByType(RANK_TOP_DAM_BOSS); }

std::optional<Def::Rank> WorldBossMgr::getMyRank() {
  const MainRole* me = PlayerManager::CurMainRole();
  const int64_t myId = me ? me->i64ID() : 0;
  // Matches by the entry's rid, while getSelfRankByRoleId matches by the id of the attached role
  // record.
  if (RankListMgr::RankListPtr top = getRank(); top && myId != 0)
    for (const Def::Rank& r : top->lstRank)
      if (r.rid() == myId) return r;
  std::optional<Def::Rank> own = RankListMgr::Instance().GetMyRank(RANK_DAM_BOSS);
  if (own && own->cur_val() != 0) return own;
  return std::nullopt;
}

std::optional<Def::Rank> WorldBossMgr::getSelfRankByRole(const Def::Role* role) {
  if (!role) return std::nullopt;
  return getSelfRankByRoleId(role->id());
}

std::optional<Def::Rank> WorldBossMgr::getSelfRankByRoleId(int64_t roleId) {
  RankListMgr::RankListPtr top = getRank();
  if (!top) return std::nullopt;
  for (const Def::Rank& r : top->lstRank)
    if (r.has_role() && r.role().id() == roleId) return r;
  return std::nullopt;
}

bool WorldBossMgr::IsDragonDie() {
  const int32_t stamp = ServerVariableMgr::Instance().GetStamp(VARIABLE_WORLD_BOSS_DIETIME, 0);
  // Compares day numbers, not elapsed hours: a death on day 100 gives true on days 100 and 101 and
  // false from day 102.
  return GameTime::GetDay(GameTime::CurServerTime()) - GameTime::GetDay(stamp) < 2;
}
