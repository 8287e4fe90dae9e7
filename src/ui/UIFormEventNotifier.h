#pragma once
// Fans every change of the active form out to listeners, in registration order, and then
// to the Lua function "FormEvent.OnActiveFormChange"(old, new). The listener list lives for
// one scene: the form manager empties it on every scene load. A listener added during a
// notice is called by that notice; one removed during it is not called again. A listener's
// exception ends the notice (Lua is then not called) and reaches the caller. Process-wide
// single instance; main thread.
#include <vector>

#include "core/ListenerList.h"
#include "core/Singleton.h"

class UIForm;

class UIFormEventNotifier : public Singleton<UIFormEventNotifier> {
 public:
  struct ActiveFormChangedEvent {
    ActiveFormChangedEvent(bool bModal, UIForm* frOld, UIForm* frNew) : ismodal(bModal), old(frOld), active(frNew) {}
    bool ismodal;
    UIForm* old;     // may be null
    UIForm* active;  // may be null
  };

  class FormChangeListener {
   public:
    virtual ~FormChangeListener() = default;
    // The result is not used.
    virtual bool OnActiveFormChanged(ActiveFormChangedEvent evFormChange) = 0;
  };

  // A duplicate is ignored.
  void AddListener(FormChangeListener* lsn);
  void RemoveListener(FormChangeListener* lsn);
  void RemoveAllListener();
  void NotifyFormChange(bool bModal, UIForm* frOld, UIForm* frNew);

  // Listeners in registration order (entries removed during a notice read as null).
  const std::vector<FormChangeListener*>& lstListeners() const { return mListeners.Items(); }

 private:
  ListenerList<FormChangeListener, ListenerDuplicates::Ignored, ListenerJoin::ThisNotice> mListeners;
};
