#pragma once
// Tells its listeners (every game mode) when a character's build is complete. Stand-in until
// the character builder lands: the listener list only. Main thread only.
#include <algorithm>
#include <vector>

#include "core/Singleton.h"

class Player;

class PlayerBuildNotifier : public Singleton<PlayerBuildNotifier> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnPlayerComplete(Player* player) = 0;
  };

  void RegisterListener(Listener* l) {
    if (std::find(lstListener.begin(), lstListener.end(), l) == lstListener.end()) lstListener.push_back(l);
  }
  void RemoveListener(Listener* l) { std::erase(lstListener, l); }

  std::vector<Listener*> lstListener;
};
