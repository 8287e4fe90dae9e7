/*
 * Feeds each incoming log into two stores: a per-id list with an index of positions, and the
 * diary, which takes non-guild logs. The queries copy unexpired entries out of the per-id list and
 * build on one another, from kind to guild logs to applications. Expiry is judged against server
 * time at each query, so the per-id list itself keeps old entries until Clear.
 */
#include "data/EventLogMgr.h"

#include <algorithm>

#include "Def/Common.pb.h"
#include "core/GameTime.h"

void EventLogMgr::AddListener(Listener* lsn) { mListeners.Add(lsn); }

void EventLogMgr::RemoveListener(Listener* lsn) { mListeners.Remove(lsn); }

void EventLogMgr::RemoveAllListener() { mListeners.Clear(); }

void EventLogMgr::UpdateEventLog(const Def::Event* evt) {
  if (!evt) return;
  auto it = mMapIndex.find(evt->id());
  if (it == mMapIndex.end()) {
    // The size before the push is the new log's position, so the index entry must be made first.
    mMapIndex.emplace(evt->id(), mMapLogs.size());
    mMapLogs.push_back(*evt);
  } else {
    // The last arrival wins whatever its stamp, and the id keeps its original place in the list.
    mMapLogs[it->second] = *evt;
  }
  // The diary does not match ids, so a log sent twice appears twice.
  if (evt->event() != Def::EVENT_OPER_GUILD) lstEvents.push_back(*evt);
  mListeners.Notify([evt](Listener& l) { l.OnEventLogUpdate(*evt); });
}

std::vector<Def::Event>& EventLogMgr::lstRoleEvents() {
  std::erase_if(lstEvents, [](const Def::Event& e) { return IsExpireLog(&e); });
  return lstEvents;
}

bool EventLogMgr::IsExpireLog(const Def::Event* evt) {
  // An age of 604799 seconds is still valid and 604800 is expired. The subtraction is done in 64
  // bits.
  return !evt || int64_t{GameTime::CurServerTime()} - evt->stamp() > nSevenDaysSecond - 1;
}

std::vector<Def::Event> EventLogMgr::GetValidLogs() const {
  std::vector<Def::Event> out;
  for (const Def::Event& e : mMapLogs)
    if (!IsExpireLog(&e)) out.push_back(e);
  return out;
}

std::vector<Def::Event> EventLogMgr::GetEventLogsByType(int32_t kind) const {
  std::vector<Def::Event> out;
  for (const Def::Event& e : mMapLogs)
    if (!IsExpireLog(&e) && e.event() == kind) out.push_back(e);
  return out;
}

std::vector<Def::Event> EventLogMgr::GetGuildLogs() const {
  std::vector<Def::Event> out = GetEventLogsByType(Def::EVENT_OPER_GUILD);
  std::stable_sort(out.begin(), out.end(), [](const Def::Event& a, const Def::Event& b) { return a.id() < b.id(); });
  // Without a guild model or a current guild nothing is filtered, and the guild logs of every
  // guild are returned.
  if (const Def::Guild* cur = pGuild ? pGuild->CurGuild() : nullptr) {
    const int64_t gid = cur->id();
    std::erase_if(out, [gid](const Def::Event& e) { return e.role_b() != gid; });
  }
  return out;
}

std::vector<Def::Event> EventLogMgr::GetGuildApplications() const {
  std::vector<Def::Event> out = GetGuildLogs();
  std::erase_if(out, [](const Def::Event& e) { return e.type() != Def::EVENT_GUILD_APPLY; });
  return out;
}

std::optional<Def::Event> EventLogMgr::GetEventLog(int32_t kind, int64_t a, int64_t b) const {
  std::optional<Def::Event> best;
  // The list is a temporary, so the best log is kept as a copy. On equal stamps the first one
  // stays.
  for (const Def::Event& e : GetEventLogsByType(kind))
    if (e.role_a() == a && e.role_b() == b && (!best || e.stamp() > best->stamp())) best = e;
  return best;
}

void EventLogMgr::GetGuildMember(const Def::Event& evt) {
  if (!pGuild) return;
  GuildView& guild = *pGuild;
  bool ask = false;
  switch (evt.type()) {
    case Def::EVENT_GUILD_CREATE:
    case Def::EVENT_GUILD_ACCEPT:
    case Def::EVENT_GUILD_TITLE:
    case Def::EVENT_GUILD_MASTER:
    case Def::EVENT_GUILD_REMOVE:
    case Def::EVENT_GUILD_QUIT:
      ask = true;
      break;
    case Def::EVENT_GUILD_APPLY: {
      const int32_t title = guild.GetGuildTitle();
      // Applications matter only to holders of titles 1 and 2; other roles send no request.
      ask = title == 1 || title == 2;
      break;
    }
    default:
      break;
  }
  if (ask) guild.SendOperGuild(Def::EVENT_GUILD_GET);
}

int EventLogMgr::CompareById(const Def::Event* a, const Def::Event* b) {
  if (!a || !b || a == b) return 0;
  return a->id() > b->id() ? 1 : -1;
}

void EventLogMgr::Clear() {
  lstEvents.clear();
  // The list and its index must be emptied together, as the index holds positions in the list.
  // Listeners and pGuild stay registered.
  mMapLogs.clear();
  mMapIndex.clear();
}
