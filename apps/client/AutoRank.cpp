#include "AutoRank.h"

#include <string>

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"

namespace {
void RankLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoRank: " + text); }

std::string Entry(const Def::Rank& r) {
  const std::string name = r.role().name().empty() ? "role " + std::to_string(r.role().id()) : r.role().name();
  return "#" + std::to_string(r.cur_rank()) + " " + name + " " + std::to_string(r.cur_val());
}
}  // namespace

void AutoRank::Start() {
  RankListMgr::Instance().AddListener(this);
  RoleRequestMgr::Instance().AddListener(this);
}

void AutoRank::OnDestroy() {
  RankListMgr::Instance().RemoveListener(this);
  RoleRequestMgr::Instance().RemoveListener(this);
}

void AutoRank::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      if (Held()) {
        mTime = 0;
        return;
      }
      // The damage board's pair of requests: the top list, then the own ranks.
      if (!RankListMgr::SendGetRanks(kListType) || !RankListMgr::SendGetRanks(RankListMgr::RANK_SELF)) {
        RankLog("no game link, ranks skipped");
        mStage = Stage::done;
        return;
      }
      RankLog("asking for rank list " + std::to_string(kListType) + " and the own ranks");
      mStage = Stage::asked;
      mTime = 0;
      return;
    }
    case Stage::asked:
    case Stage::role:
      if (mTime > kRoadAnswerSeconds) {
        RankLog(mStage == Stage::asked ? "no rank answer, given up" : "no role record, given up");
        mStage = Stage::done;
      }
      return;
    case Stage::done:
      return;
  }
}

void AutoRank::OnRankUpdate(int32_t type) {
  if (mStage != Stage::asked || type != kListType) return;
  RankListMgr::RankListPtr list = RankListMgr::Instance().GetRankListByType(type);
  if (!list) return;
  std::string s;
  for (const Def::Rank& r : list->lstRank) s += (s.empty() ? "" : ", ") + Entry(r);
  RankLog("rank list " + std::to_string(type) + ": " + (s.empty() ? "empty" : s));
  bList = true;
  if (bOwn) _ListsShown();
}

void AutoRank::OnSelfRankUpdate() {
  if (mStage != Stage::asked) return;
  auto mine = RankListMgr::Instance().GetMyRank(kOwnType);
  RankLog(mine ? "own rank " + std::to_string(kOwnType) + ": " + Entry(*mine) : "own rank " + std::to_string(kOwnType) + ": none");
  bOwn = true;
  if (bList) _ListsShown();
}

void AutoRank::_ListsShown() {
  RankListMgr::RankListPtr list = RankListMgr::Instance().GetRankListByType(kListType);
  auto mine = RankListMgr::Instance().GetMyRank(kOwnType);
  for (const Def::Rank& r : list ? list->lstRank : std::vector<Def::Rank>{}) {
    if (mine && r.rid() == mine->rid()) continue;
    nRoleAsked = r.rid();
    RankLog("opening the entry of " + r.role().name());
    RoleRequestMgr::SendReqRole(nRoleAsked);
    mStage = Stage::role;
    mTime = 0;
    return;
  }
  mStage = Stage::done;
}

void AutoRank::OnRecvRole(const Def::Role& role) {
  if (mStage != Stage::role || role.id() != nRoleAsked) return;
  RankLog("role record of " + role.name() + ": class " + std::to_string(role.cls()) + ", level " +
          std::to_string(role.lvl()) + ", combat " + std::to_string(role.combat()));
  mStage = Stage::done;
}
