/*
 * Plays its step as a coroutine that sends requests and sleeps on flags set by the listener
 * callbacks. mAwait names the answers wanted now, and each callback drops what does not fit it, so
 * updates asked for elsewhere do not disturb the step. Both list flags must be up before
 * _OpenEntry looks for a row to open. Without a link or another player in the list the step ends
 * as done; an answer that fails to come in time gives it up.
 */
#include "AutoRank.h"

#include <functional>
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

engine::Routine AutoRank::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoRank";
  // The damage board's pair of requests: the top list, then the own ranks.
  mAwait = Awaiting::lists;
  // A failed first send skips the second. mAwait is already lists here, so an answer that came
  // during the call would still count.
  if (!RankListMgr::SendGetRanks(kListType) || !RankListMgr::SendGetRanks(RankListMgr::RANK_SELF)) {
    mAwait = Awaiting::none;
    RankLog("no game link, ranks skipped");
    co_return;
  }
  RankLog("asking for rank list " + std::to_string(kListType) + " and the own ranks");
  const std::function<bool()> lists = [this] { return bList && bOwn; };
  co_await RoadAwait(*run, lists, "no rank answer");
  mAwait = Awaiting::none;
  if (run->GaveUp() || !_OpenEntry()) co_return;
  mAwait = Awaiting::role;
  const std::function<bool()> record = [this] { return bRole; };
  co_await RoadAwait(*run, record, "no role record");
  mAwait = Awaiting::none;
}

void AutoRank::OnRankUpdate(int32_t type) {
  if (mAwait != Awaiting::lists || type != kListType) return;
  RankListMgr::RankListPtr list = RankListMgr::Instance().GetRankListByType(type);
  // Without a list bList stays down, and Play waits on until its timeout.
  if (!list) return;
  std::string s;
  for (const Def::Rank& r : list->lstRank) s += (s.empty() ? "" : ", ") + Entry(r);
  RankLog("rank list " + std::to_string(type) + ": " + (s.empty() ? "empty" : s));
  bList = true;
}

void AutoRank::OnSelfRankUpdate() {
  if (mAwait != Awaiting::lists) return;
  // Having no own rank is an answer too: it is logged as none and still ends the wait.
  auto mine = RankListMgr::Instance().GetMyRank(kOwnType);
  RankLog(mine ? "own rank " + std::to_string(kOwnType) + ": " + Entry(*mine) : "own rank " + std::to_string(kOwnType) + ": none");
  bOwn = true;
}

bool AutoRank::_OpenEntry() {
  RankListMgr::RankListPtr list = RankListMgr::Instance().GetRankListByType(kListType);
  auto mine = RankListMgr::Instance().GetMyRank(kOwnType);
  for (const Def::Rank& r : list ? list->lstRank : std::vector<Def::Rank>{}) {
    // Skips the own row: with own rid 7 and rows 7, 12, 9 it opens 12. Without an own rank the
    // first row is taken.
    if (mine && r.rid() == mine->rid()) continue;
    nRoleAsked = r.rid();
    RankLog("opening the entry of " + r.role().name());
    RoleRequestMgr::SendReqRole(nRoleAsked);
    return true;
  }
  return false;
}

void AutoRank::OnRecvRole(const Def::Role& role) {
  if (mAwait != Awaiting::role || role.id() != nRoleAsked) return;
  RankLog("role record of " + role.name() + ": class " + std::to_string(role.cls()) + ", level " +
          std::to_string(role.lvl()) + ", combat " + std::to_string(role.combat()));
  bRole = true;
}
