#include "ui/UIFormEventNotifier.h"

#include <algorithm>

#include "script/ScriptMgr.h"
#include "ui/UIForm.h"
#include "ui/UILuaBinding.h"

void UIFormEventNotifier::AddListener(FormChangeListener* lsn) {
  if (lsn && std::find(lstListeners.begin(), lstListeners.end(), lsn) == lstListeners.end())
    lstListeners.push_back(lsn);
}

void UIFormEventNotifier::RemoveListener(FormChangeListener* lsn) {
  auto it = std::find(lstListeners.begin(), lstListeners.end(), lsn);
  if (it == lstListeners.end() || !lsn) return;
  if (mNotifying > 0) *it = nullptr;  // compacted when the notice ends
  else lstListeners.erase(it);
}

void UIFormEventNotifier::RemoveAllListener() {
  if (mNotifying > 0) std::fill(lstListeners.begin(), lstListeners.end(), nullptr);
  else lstListeners.clear();
}

void UIFormEventNotifier::NotifyFormChange(bool bModal, UIForm* frOld, UIForm* frNew) {
  struct Depth {
    UIFormEventNotifier& n;
    explicit Depth(UIFormEventNotifier& self) : n(self) { ++n.mNotifying; }
    ~Depth() {
      if (--n.mNotifying == 0) std::erase(n.lstListeners, nullptr);
    }
  } depth(*this);
  // The count is read afresh at each step.
  for (size_t i = 0; i < lstListeners.size(); ++i)
    if (FormChangeListener* l = lstListeners[i]) l->OnActiveFormChanged(ActiveFormChangedEvent(bModal, frOld, frNew));
  ScriptMgr::Instance().ScriptStaticCall("FormEvent.OnActiveFormChange",
                                         {UILuaBinding::Obj(frOld), UILuaBinding::Obj(frNew)});
}
