/*
 * Merges incoming quests into one list, claims finished ones that have nothing to show, and
 * answers queries by scanning the list in order. AddUpdate stores the quest first, then settles
 * its claim mark, then lets _PostProcQuestChange decide on a claim, and DoUpdate later turns the
 * raised flag into one notice. Queries that return a pointer point into lstQuest itself, so adding
 * or removing quests can leave them dangling.
 */
#include "features/quest/RoleQuestMgr.h"

#include <algorithm>

#include "Def/Common.pb.h"
#include "Msg/SetQuest.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "net/NetworkManager.h"
#include "scene/SceneConfMgr.h"

namespace {
constexpr int32_t kMonthCardQuest = 20010;

// has tells a missing role from one at level 0. The callers treat a missing role differently:
// GetTopmostQuest gives no quest, CanDoQuest applies no level limit.
int32_t MainRoleLevel(bool& has) {
  MainRole* me = PlayerManager::CurMainRole();
  has = me != nullptr;
  return me ? me->mRoleInfo.lvl() : 0;
}

// The result points into l, so l must be the live list and not a temporary.
template <class Pred>
const RoleQuest* First(const std::vector<RoleQuest>& l, Pred p) {
  for (const RoleQuest& q : l)
    if (p(q)) return &q;
  return nullptr;
}

template <class Pred>
std::vector<RoleQuest> All(const std::vector<RoleQuest>& l, Pred p) {
  std::vector<RoleQuest> out;
  for (const RoleQuest& q : l)
    if (p(q)) out.push_back(q);
  return out;
}
}  // namespace

bool RoleQuestMgr::AddUpdate(const RoleQuest& qst, bool bNotify_) {
  const int32_t idx = qst.src.idx();
  auto held = std::find_if(lstQuest.begin(), lstQuest.end(), [idx](const RoleQuest& q) { return q.src.idx() == idx; });
  // Quests from m_Division up skip this shortcut, so a change in their progress is stored even
  // when status and arg stay the same.
  if (held != lstQuest.end() && held->src.status() == qst.src.status() && held->src.arg() == qst.src.arg() &&
      idx < RoleQuest::m_Division)
    return false;
  // Overwriting in place keeps the quest's position, which decides the answer of the first-match
  // queries.
  if (held != lstQuest.end()) *held = qst;
  else lstQuest.push_back(qst);
  // A quest that left the finished state needs no claim any more.
  if (qst.src.status() != Def::QUEST_STATUS_SUCCESS) setClaimPending.erase(idx);
  // Must follow the erase above: a quest that finishes again after leaving the finished state can
  // then be claimed anew, while one still finished keeps its mark and is not claimed twice.
  _PostProcQuestChange(qst);
  // The flag is only raised here, so a silent update does not cancel a notice an earlier one asked
  // for.
  if (bNotify_) bPushNotify = true;
  return true;
}

const RoleQuest* RoleQuestMgr::FindByIndex(int32_t idx) const {
  return First(lstQuest, [idx](const RoleQuest& q) { return q.src.idx() == idx; });
}

void RoleQuestMgr::DoUpdate() {
  if (!bPushNotify) return;
  // Lowered before the listeners run: if one of them causes another update, the flag it raises
  // survives for the next DoUpdate.
  bPushNotify = false;
  NotifyChange();
}

void RoleQuestMgr::NotifyChange() {
  lstListener.Notify([](Listener& l) { l.OnQuestChanged(); });
}

void RoleQuestMgr::Clear() {
  lstQuest.clear();
  setClaimPending.clear();
  // Drops a notice still waiting, so listeners are not told about the emptied list.
  bPushNotify = false;
}

// Zero is a wildcard for either argument, so 0 and 0 return the whole list.
std::vector<RoleQuest> RoleQuestMgr::GetQuestByTypeStatus(int32_t nType, int32_t nStatus) const {
  return All(lstQuest, [=](const RoleQuest& q) {
    return (nType == 0 || q.src.type() == nType) && (nStatus == 0 || q.src.status() == nStatus);
  });
}

std::vector<RoleQuest> RoleQuestMgr::GetQuestByTypeBeyondStatus(int32_t nType, int32_t nStatus) const {
  return All(lstQuest, [=](const RoleQuest& q) {
    // The comparison goes by number and includes nStatus itself: asking for 3 also brings failed
    // quests, whose status is 4.
    return (nType == 0 || q.src.type() == nType) && (nStatus == 0 || q.src.status() >= nStatus);
  });
}

namespace {
// The single-quest queries: the month-card quest is either the only answer or never one.
const RoleQuest* OneQuest(const std::vector<RoleQuest>& l, int32_t nType, int32_t nStatus, bool month) {
  if (nType == 0 && nStatus == 0) return l.empty() ? nullptr : &l.front();
  // With no type given, the chapter-star and role-level quests are passed over. month is not read
  // here or in the type-only case, so both callers get the same answer there.
  if (nType == 0)
    return First(l, [=](const RoleQuest& q) {
      return q.src.status() == nStatus && q.src.type() != Def::QUEST_CHAPTER_STAR && q.src.type() != Def::QUEST_ROLE_LEVEL;
    });
  if (nStatus == 0) return First(l, [=](const RoleQuest& q) { return q.src.type() == nType; });
  return First(l, [=](const RoleQuest& q) {
    return q.src.type() == nType && q.src.status() == nStatus && (q.src.idx() == kMonthCardQuest) == month;
  });
}
}  // namespace

const RoleQuest* RoleQuestMgr::GetAQuestByTypeStatus(int32_t nType, int32_t nStatus) const {
  return OneQuest(lstQuest, nType, nStatus, false);
}

const RoleQuest* RoleQuestMgr::GetMonthQuestByTypeStatus(int32_t nType, int32_t nStatus) const {
  return OneQuest(lstQuest, nType, nStatus, true);
}

std::vector<RoleQuest> RoleQuestMgr::GetQuestByTypeBeyondStatusBeyongLvl(int32_t nType, int32_t nStatus, int32_t lvl,
                                                                         int32_t exp) const {
  std::vector<RoleQuest> out = GetQuestByTypeBeyondStatus(nType, nStatus);
  // The level is an upper bound, but exp must match exactly. Quests without a detail row drop out.
  std::erase_if(out, [=](const RoleQuest& q) { return !q.detail || q.detail->level() > lvl || q.detail->exp() != exp; });
  return out;
}

std::vector<RoleQuest> RoleQuestMgr::GetQuestOfLevel(int32_t nType) const {
  return All(lstQuest,
             [=](const RoleQuest& q) { return q.src.type() == nType && q.detail && !q.detail->ext_arg().empty(); });
}

void RoleQuestMgr::RemoveAllQuestByType(int32_t nType) {
  // Matches the configured type, not the one in the record, so quests without a detail row stay.
  // Claim marks and the notify flag are left alone.
  std::erase_if(lstQuest, [=](const RoleQuest& q) { return q.detail && q.detail->type() == nType; });
}

// Picks the story quest to show in three steps: the accepted one with the lowest idx, else the
// first inactive one the role's level allows, else the first inactive one at all. With 1005 and
// 1002 both accepted, 1002 wins whatever their order in the list.
const RoleQuest* RoleQuestMgr::GetTopmostQuest() const {
  bool hasRole = false;
  const int32_t lvl = MainRoleLevel(hasRole);
  if (!hasRole) return nullptr;
  auto story = [](const RoleQuest& q) { return q.detail && q.detail->type() == Def::QUEST_STORY; };
  const RoleQuest* best = nullptr;
  for (const RoleQuest& q : lstQuest)
    if (q.src.type() == Def::QUEST_STORY && q.src.status() == Def::QUEST_STATUS_ACCEPTED && story(q) &&
        (!best || q.src.idx() < best->src.idx()))
      best = &q;
  if (best) return best;
  auto inactive = [&](const RoleQuest& q) {
    return q.src.type() == Def::QUEST_STORY && q.src.status() == Def::QUEST_STATUS_INACTIVE && story(q);
  };
  // inactive has already checked detail through story, so reading the level after it cannot hit a
  // null row.
  if (const RoleQuest* q = First(lstQuest, [&](const RoleQuest& r) { return inactive(r) && r.detail->level() <= lvl; }))
    return q;
  return First(lstQuest, inactive);
}

bool RoleQuestMgr::CanDoQuest(const RoleQuest* rq) const {
  if (!rq || !rq->detail) return false;
  // Only quests that end by passing a scene carry a level limit. An unknown scene sets none.
  if (rq->detail->end_evt() != Def::EVENT_SCENE_PASS) return true;
  const auto* scene = SceneConfMgr::Instance().GetSceneConf(rq->detail->end_arg_a());
  if (!scene) return true;
  bool hasRole = false;
  const int32_t lvl = MainRoleLevel(hasRole);
  // With a limit of 30, level 29 is refused and level 30 may go.
  return !(hasRole && lvl < scene->rolelv_limit());
}

void RoleQuestMgr::_SendClaim(int32_t idx) {
  // The insert is both test and mark: when idx is already there, a claim is out and no second one
  // is sent. The mark is set even when no network manager exists to send it.
  if (!setClaimPending.insert(idx).second) return;
  Msg::SetQuest::Req req;
  req.set_idx(idx);
  req.set_status(Def::QUEST_STATUS_DONE);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "quest " + std::to_string(idx) + " claimed");
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetQuest.Req", req);
}

void RoleQuestMgr::_PostProcQuestChange(const RoleQuest& qst) {
  // Without a detail row the rewards are unknown, so the quest is not claimed automatically.
  if (qst.src.status() != Def::QUEST_STATUS_SUCCESS || !qst.detail) return;
  if (qst.detail->type() == Def::QUEST_INVISIBLE || !qst.HasReward()) _SendClaim(qst.src.idx());
}

// Needs neither a detail row nor an absence of rewards, but goes through the same pending set, so
// it cannot double a claim already out.
void RoleQuestMgr::AutoPostProcQuestChange(const RoleQuest* qst) {
  if (qst && qst->src.status() == Def::QUEST_STATUS_SUCCESS) _SendClaim(qst->src.idx());
}

void RoleQuestMgr::OnSetQuestAnswer(int32_t code) {
  // The code does not say which quest was refused, so every mark goes. After a success the mark
  // stays until AddUpdate sees the quest leave the finished state.
  if (code != 0) setClaimPending.clear();
}
