#pragma once
// The current events by kind (flowers, escorts, domination results ...): per kind at most
// one event per (role_a, role_b) pair, the newest by stamp. Listeners hear every received
// event, also one older than the one kept. Filled by the event responses and by successful
// escort set-event answers; emptied when the client clears the role's data. One instance for
// the process; main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "Def/Event.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"
#include "data/SetEventNotifier.h"

class EventMgr : public Singleton<EventMgr>, public SetEventNotifier::Listener {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnEventUpdate(const Def::Event& evt) = 0;
  };

  // Registers itself with the set-event notifier.
  EventMgr();

  void AddListener(Listener* lsn);
  // Safe while a notice runs.
  void RemoveListener(Listener* lsn);
  void RemoveAllListener();

  void UpdateEvents(const Def::Event& evt);
  // The stored list of the kind itself; null when the kind was never stored.
  std::vector<Def::Event>* GetEvents(int32_t kind);
  // The kind's event of that role pair with the largest stamp; null when none.
  const Def::Event* GetEvent(int32_t kind, int64_t a, int64_t b) const;
  // The kind's events whose role_a is `id`; none when the kind was never stored.
  std::optional<std::vector<Def::Event>> GetEventOfSelf(int32_t kind, int64_t id) const;
  // Removes the kind's events whose role_a is `id`; no notice.
  void RemoveEvents(int32_t kind, int64_t id);
  void RecvEvent(const Def::Event& evt);
  // The domination results (207001, 207002, 207003 in that order), newest first.
  std::vector<Def::Event> GetRulingBattleEvents() const;
  // Newest first: -1 when a's stamp is larger, else 1; 0 for a null or the same record.
  static int CompareStamp(const Def::Event* a, const Def::Event* b);

  void OnSetEvent(const Msg::SetEvent::Res& res) override;

  // The listeners in registration order (entries removed during a notice read as null).
  const std::vector<Listener*>& lstListener() const { return mListeners.Items(); }
  std::map<int32_t, std::vector<Def::Event>> mapEvents;

 private:
  // One added during a notice hears it.
  ListenerList<Listener, ListenerDuplicates::Ignored, ListenerJoin::ThisNotice> mListeners;
};
