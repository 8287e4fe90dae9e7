#pragma once
// The ruling-battle matchmaking model: its listeners hear that the match state changed after
// every matchmaking answer. Stand-in until the matchmaking managers land: it neither joins
// nor leaves a queue. Process-wide single instance; main thread only.
#include "Msg/MatchMaking.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"

class RulingBattleMatchMgr : public Singleton<RulingBattleMatchMgr> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnMatchUpdate() = 0;
    virtual void OnRoleDataOK() = 0;
  };

  void AddListener(Listener* ls) { mListeners.Add(ls); }
  void RemoveListener(Listener* ls) { mListeners.Remove(ls); }
  // A successful answer; the estimated wait is not passed on.
  void OnOperTeam(const Msg::MatchMaking::Res& /*res*/) {
    mListeners.Notify([](Listener& l) { l.OnMatchUpdate(); });
  }

 private:
  ListenerList<Listener> mListeners;
};
