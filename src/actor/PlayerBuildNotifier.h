#pragma once
// Tells its listeners (every game mode) when a character's build is complete; a rebuild for
// an equipment change is not told. One instance for the process; listeners are told in
// registration order over a snapshot of the list. Main thread only.
#include <vector>

#include "core/ListenerList.h"
#include "core/Singleton.h"

class Player;

class PlayerBuildNotifier : public Singleton<PlayerBuildNotifier> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnPlayerComplete(Player* player) = 0;
  };

  // A duplicate is ignored.
  void RegisterListener(Listener* l) { m_listeners.Add(l); }
  void RemoveListener(Listener* l) { m_listeners.Remove(l); }
  void RemoveAllListeners() { m_listeners.Clear(); }
  void NotifyPlayerBuild(Player* player, bool bChangeEquipBuild) {
    if (bChangeEquipBuild) return;
    m_listeners.Notify([&](Listener& l) { l.OnPlayerComplete(player); });
  }

  const std::vector<Listener*>& lstListener() const { return m_listeners.Items(); }

 private:
  ListenerList<Listener> m_listeners;
};
