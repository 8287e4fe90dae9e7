/*
 * Hands each result to the listeners by reference; one that needs it after the call must copy it.
 */
#include "data/SetEventNotifier.h"

void SetEventNotifier::AddListener(Listener* lsn) { mListeners.Add(lsn); }

void SetEventNotifier::RemoveListener(Listener* lsn) { mListeners.Remove(lsn); }

void SetEventNotifier::RemoveAllListener() { mListeners.Clear(); }

void SetEventNotifier::NotifySetEvent(const Msg::SetEvent::Res& res) {
  mListeners.Notify([&res](Listener& l) { l.OnSetEvent(res); });
}
