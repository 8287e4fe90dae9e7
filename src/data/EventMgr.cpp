/*
 * Merges received events into per-kind lists and then passes each one on to the listeners. Events
 * come in through UpdateEvents, either directly or from OnSetEvent, which the constructor's
 * registration makes reachable. Storing comes before the notice, so a listener that queries this
 * object sees the updated list.
 */
#include "data/EventMgr.h"

#include <algorithm>

#include "Def/Common.pb.h"

EventMgr::EventMgr() { SetEventNotifier::Instance().AddListener(this); }

void EventMgr::AddListener(Listener* lsn) { mListeners.Add(lsn); }

void EventMgr::RemoveListener(Listener* lsn) { mListeners.Remove(lsn); }

void EventMgr::RemoveAllListener() { mListeners.Clear(); }

void EventMgr::UpdateEvents(const Def::Event& evt) {
  auto it = mapEvents.find(evt.event());
  if (it == mapEvents.end()) {
    mapEvents[evt.event()].push_back(evt);
  } else {
    std::vector<Def::Event>& list = it->second;
    // Points into `list` itself, which is what lets the subtraction below turn it into a position.
    const Def::Event* cur = GetEvent(evt.event(), evt.role_a(), evt.role_b());
    if (!cur) {
      list.push_back(evt);
    } else if (evt.stamp() >= cur->stamp()) {
      // An equal stamp also replaces: with 100 stored, another 100 overwrites it, while 99 leaves
      // it alone.
      list[static_cast<size_t>(cur - list.data())] = evt;
    }
  }
  RecvEvent(evt);
}

std::vector<Def::Event>* EventMgr::GetEvents(int32_t kind) {
  auto it = mapEvents.find(kind);
  return it == mapEvents.end() ? nullptr : &it->second;
}

const Def::Event* EventMgr::GetEvent(int32_t kind, int64_t a, int64_t b) const {
  auto it = mapEvents.find(kind);
  if (it == mapEvents.end()) return nullptr;
  const Def::Event* best = nullptr;
  for (const Def::Event& e : it->second)
    if (e.role_a() == a && e.role_b() == b && (!best || e.stamp() > best->stamp())) best = &e;
  // The pointer leads into the stored list, so it must not be held across a change to that kind's
  // events.
  return best;
}

std::optional<std::vector<Def::Event>> EventMgr::GetEventOfSelf(int32_t kind, int64_t id) const {
  auto it = mapEvents.find(kind);
  if (it == mapEvents.end()) return std::nullopt;
  std::vector<Def::Event> out;
  for (const Def::Event& e : it->second)
    if (e.role_a() == id) out.push_back(e);
  // May be an empty list, which tells a stored kind without matches from a kind never stored.
  return out;
}

void EventMgr::RemoveEvents(int32_t kind, int64_t id) {
  auto it = mapEvents.find(kind);
  if (it == mapEvents.end()) return;
  // The kind keeps its map entry even when its list becomes empty, so GetEvents then returns an
  // empty list and not null.
  std::erase_if(it->second, [id](const Def::Event& e) { return e.role_a() == id; });
}

void EventMgr::RecvEvent(const Def::Event& evt) {
  mListeners.Notify([&evt](Listener& l) { l.OnEventUpdate(evt); });
}

std::vector<Def::Event> EventMgr::GetRulingBattleEvents() const {
  std::vector<Def::Event> out;
  for (int32_t kind : {Def::EVENT_DOMINATION_WIN, Def::EVENT_DOMINATION_WIN_TERM, Def::EVENT_DOMINATION_LOSE_TERM}) {
    auto it = mapEvents.find(kind);
    if (it != mapEvents.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  }
  // The stable sort leaves events with equal stamps in the order of the kinds listed above.
  std::stable_sort(out.begin(), out.end(), [](const Def::Event& a, const Def::Event& b) { return a.stamp() > b.stamp(); });
  return out;
}

int EventMgr::CompareStamp(const Def::Event* a, const Def::Event* b) {
  if (!a || !b || a == b) return 0;
  return a->stamp() > b->stamp() ? -1 : 1;
}

void EventMgr::OnSetEvent(const Msg::SetEvent::Res& res) {
  // Failed answers and other operations are ignored; an accepted one takes the normal path,
  // including the notice.
  if (res.code() == 0 && res.evt() == Def::EVENT_OPER_ESCORT) UpdateEvents(res.event());
}
