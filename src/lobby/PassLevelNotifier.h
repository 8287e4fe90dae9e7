#pragma once
// Tells its listeners of every level result with the items it gained, in registration order,
// each listener once. The gains are a display-only container the caller owns for the call.
// Lives for the process; main thread only.
#include "Msg/PassLevel.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"
#include "item/ItemContainer.h"

class PassLevelNotifier : public Singleton<PassLevelNotifier> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) = 0;
  };

  void AddListener(Listener* lsn) { lstListener.Add(lsn); }
  void RemoveListener(Listener* lsn) { lstListener.Remove(lsn); }
  void RemoveAllListener() { lstListener.Clear(); }
  void NotifyLevelPassed(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) {
    lstListener.Notify([&](Listener& l) { l.OnPassLevel(res, lstItemGain); });
  }

 private:
  ListenerList<Listener> lstListener;
};
