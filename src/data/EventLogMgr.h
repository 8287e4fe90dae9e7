#pragma once
// The event logs: the role's diary (every log but guild logs, in arrival order) and the
// latest log per id, guild logs included. Logs seven days old or older count as expired:
// map queries pass over them and reading the diary drops them. Filled by the event-log
// responses; emptied when the client clears the role's data. One instance for the process;
// main thread only.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Def/Event.pb.h"
#include "Def/Guild.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"

class EventLogMgr : public Singleton<EventLogMgr> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnEventLogUpdate(const Def::Event& evt) = 0;
  };

  // The role's guild as the logs need it; the guild model registers itself (pGuild).
  class GuildView {
   public:
    virtual ~GuildView() = default;
    virtual const Def::Guild* CurGuild() const = 0;
    virtual int32_t GetGuildTitle() const = 0;
    virtual void SendOperGuild(int32_t oper) = 0;
  };

  static constexpr int32_t nSevenDaysSecond = 604800;

  // The logged-in role's guild model; null without one.
  GuildView* pGuild = nullptr;

  void AddListener(Listener* lsn);
  // Safe while a notice runs.
  void RemoveListener(Listener* lsn);
  void RemoveAllListener();

  // Null is ignored.
  void UpdateEventLog(const Def::Event* evt);
  // The diary itself, its expired logs removed first.
  std::vector<Def::Event>& lstRoleEvents();
  static bool IsExpireLog(const Def::Event* evt);
  // The logs by id that are not expired, in the order their ids first arrived.
  std::vector<Def::Event> GetValidLogs() const;
  std::vector<Def::Event> GetEventLogsByType(int32_t kind) const;
  // Guild logs by id; only those of the current guild while the role is in one.
  std::vector<Def::Event> GetGuildLogs() const;
  std::vector<Def::Event> GetGuildApplications() const;
  // The newest valid log of that kind and role pair; none when there is none.
  std::optional<Def::Event> GetEventLog(int32_t kind, int64_t a, int64_t b) const;
  // Asks for the guild again after a log that changes its members.
  void GetGuildMember(const Def::Event& evt);
  // By id ascending: 1 when a's id is larger, else -1; 0 for a null or the same record.
  static int CompareById(const Def::Event* a, const Def::Event* b);
  void Clear();

  // The listeners in registration order (entries removed during a notice read as null).
  const std::vector<Listener*>& lstListener() const { return mListeners.Items(); }
  std::vector<Def::Event> lstEvents;

 private:
  // The map of logs by id, kept in the order each id first arrived.
  std::vector<Def::Event> mMapLogs;
  std::unordered_map<int64_t, size_t> mMapIndex;
  // One added during a notice hears it.
  ListenerList<Listener, ListenerDuplicates::Ignored, ListenerJoin::ThisNotice> mListeners;
};
