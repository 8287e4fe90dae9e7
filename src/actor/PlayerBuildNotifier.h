#pragma once
// Tells its listeners (every game mode) when a character's build is complete. Stand-in until
// the character builder lands: the listener list only. Main thread only.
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
  void RegisterListener(Listener* l) { mListeners.Add(l); }
  void RemoveListener(Listener* l) { mListeners.Remove(l); }

  const std::vector<Listener*>& lstListener() const { return mListeners.Items(); }

 private:
  ListenerList<Listener> mListeners;
};
