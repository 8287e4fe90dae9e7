/*
 * Leaves the list handling to ListenerList and turns a form change into a fresh event per
 * listener, so a listener that alters its copy doesn't affect the next; Lua gets the two forms
 * without the modal flag.
 */
#include "ui/UIFormEventNotifier.h"

#include "script/ScriptMgr.h"
#include "ui/UIForm.h"
#include "ui/UILuaBinding.h"

void UIFormEventNotifier::AddListener(FormChangeListener* lsn) { mListeners.Add(lsn); }

void UIFormEventNotifier::RemoveListener(FormChangeListener* lsn) { mListeners.Remove(lsn); }

void UIFormEventNotifier::RemoveAllListener() { mListeners.Clear(); }

void UIFormEventNotifier::NotifyFormChange(bool bModal, UIForm* frOld, UIForm* frNew) {
  mListeners.Notify([&](FormChangeListener& l) { l.OnActiveFormChanged(ActiveFormChangedEvent(bModal, frOld, frNew)); });
  ScriptMgr::Instance().ScriptStaticCall("FormEvent.OnActiveFormChange",
                                         {UILuaBinding::Obj(frOld), UILuaBinding::Obj(frNew)});
}
