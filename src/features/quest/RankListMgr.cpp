/*
 * Stores the server's rank answers and serves them to forms. SetRankList splits answers into the
 * role's own entries and per-type lists, stores them and then notifies listeners. The friends'
 * tower ranking is not read from the stored lists but put together on request from friend records
 * and the role's own entry.
 */
#include "features/quest/RankListMgr.h"

#include <algorithm>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/RoleUtils.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"

namespace {
// With no engine running the clock reads 0 instead of failing.
float RealNow() {
  engine::Engine* e = engine::Engine::Current();
  return e ? static_cast<float>(e->time().realtimeSinceStartup) : 0.f;
}
}  // namespace

float RankListMgr::RankList::EllapsSinceUpdate() const { return RealNow() - fRefreshTime; }

bool RankListMgr::SendGetRanks(int32_t type) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return false;
  Msg::GetRanks::Req req;
  req.set_type(type);
  net->SendPack("Msg.GetRanks.Req", req);
  return true;
}

void RankListMgr::SetRankList(const Msg::GetRanks::Res& res) {
  // This is a bit test, not a comparison: 8195 (8192 + 3) also counts as an own-rank answer.
  if (res.type() & RANK_SELF) {
    _SetSelfRank(res);
    return;
  }
  // Only a held list is replaced: type 3 reads the friends, so earlier type-3 lists stay.
  if (res.type() != RANK_BUDDY_TOWER)
    std::erase_if(lstRankTypes, [&](const RankListPtr& l) { return l->nRankType == res.type(); });
  // Filled while still mutable, then stored as a pointer to const, so a list already handed out is
  // not altered through the manager.
  auto list = std::make_shared<RankList>();
  list->nRankType = res.type();
  list->lstRank.assign(res.rank().begin(), res.rank().end());
  list->fRefreshTime = RealNow();
  for (Def::Rank& r : list->lstRank) {
    // Entries that came with a role card keep it; only the others get one from the hook or a bare
    // id.
    if (r.has_role()) continue;
    if (fnGetArenaRoleTip) *r.mutable_role() = fnGetArenaRoleTip(r.id());
    else r.mutable_role()->set_id(r.id());
  }
  lstRankTypes.push_back(std::move(list));
  const int32_t type = res.type();
  // Notified after the list is stored, so a listener that calls GetRankListByType at once finds
  // the new one.
  lstListener.Notify([type](Listener& l) { l.OnRankUpdate(type); });
}

// The first answer is taken whole; later ones overwrite only the entry of the same type and leave
// the rest standing.
void RankListMgr::_SetSelfRank(const Msg::GetRanks::Res& res) {
  if (!lstSelfRank) {
    lstSelfRank.emplace(res.rank().begin(), res.rank().end());
  } else {
    // A kind the own entries lack is not added until they are cleared.
    for (const Def::Rank& r : res.rank()) {
      auto it = std::find_if(lstSelfRank->begin(), lstSelfRank->end(),
                             [&](const Def::Rank& own) { return own.type() == r.type(); });
      if (it != lstSelfRank->end()) *it = r;
    }
  }
  lstListener.Notify([](Listener& l) { l.OnSelfRankUpdate(); });
}

RankListMgr::RankListPtr RankListMgr::GetRankListByType(int32_t tp) const {
  if (tp != RANK_BUDDY_TOWER) {
    for (const RankListPtr& l : lstRankTypes)
      if (l->nRankType == tp) return l;
    return nullptr;
  }
  auto list = std::make_shared<RankList>();
  if (fnGetFriends) {
    for (const Def::Buddy& fr : fnGetFriends()) {
      const Def::Rank* r = FindRankByType(fr.rank(), RANK_BABEL_SERVER);
      if (!r || r->cur_val() <= 0) continue;
      // Copied because r points into a friend record that lives only as long as this loop.
      Def::Rank entry = *r;
      *entry.mutable_role() = fr.buddy();
      list->lstRank.push_back(std::move(entry));
    }
  }
  // GetMyRank returns a copy, so setting the role and moving the entry out leaves the stored own
  // entries untouched.
  if (auto mine = GetMyRank(RANK_BABEL_SERVER); mine && mine->cur_val() > 0) {
    if (MainRole* me = PlayerManager::CurMainRole()) *mine->mutable_role() = RoleUtils::RoleToRoleTip(me->mRoleInfo);
    list->lstRank.push_back(std::move(*mine));
  }
  // The stable sort keeps ties in insertion order, with the own entry last: friends at 12 and 30
  // and the role at 12 give 30, friend 12, own 12.
  std::stable_sort(list->lstRank.begin(), list->lstRank.end(),
                   [](const Def::Rank& a, const Def::Rank& b) { return a.cur_val() > b.cur_val(); });
  return list;
}

std::optional<Def::Rank> RankListMgr::GetMyRank(int32_t tp) const {
  if (!lstSelfRank) return std::nullopt;
  for (const Def::Rank& r : *lstSelfRank)
    if (r.type() == tp) return r;
  return std::nullopt;
}

// An empty vector means the list exists but nobody stands on that level.
std::optional<std::vector<Def::Rank>> RankListMgr::GetBuddyRankByTowerLevel(int32_t type, int32_t level) const {
  RankListPtr list = GetRankListByType(type);
  if (!list) return std::nullopt;
  std::vector<Def::Rank> out;
  for (const Def::Rank& r : list->lstRank)
    if (r.cur_val() == level) out.push_back(r);
  return out;
}

const Def::Rank* RankListMgr::FindRankByType(const google::protobuf::RepeatedPtrField<Def::Rank>& lst, int32_t type) {
  for (const Def::Rank& r : lst)
    if (r.type() == type) return &r;
  return nullptr;
}

// Listeners stay registered and are not told; lists that forms still hold live on.
void RankListMgr::Clear() {
  lstRankTypes.clear();
  lstSelfRank.reset();
}
