#pragma once
// Passes every event-operation result ("Msg.SetEvent.Res", failures included) to its
// listeners in registration order, each listener at most once. Lives for the process; main
// thread only. A throwing listener stops the notice and reaches the caller.
#include <vector>

#include "Msg/SetEvent.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"

class SetEventNotifier : public Singleton<SetEventNotifier> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnSetEvent(const Msg::SetEvent::Res& result) = 0;
  };

  // The listeners in registration order (entries removed during a notice read as null).
  const std::vector<Listener*>& lstListener() const { return mListeners.Items(); }

  void AddListener(Listener* lsn);
  // Safe while a notice runs: the entry is emptied and passed over.
  void RemoveListener(Listener* lsn);
  void RemoveAllListener();
  void NotifySetEvent(const Msg::SetEvent::Res& res);

 private:
  // One added during a notice hears it.
  ListenerList<Listener, ListenerDuplicates::Ignored, ListenerJoin::ThisNotice> mListeners;
};
