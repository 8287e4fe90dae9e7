#include "data/SetEventNotifier.h"

#include <algorithm>

void SetEventNotifier::AddListener(Listener* lsn) {
  if (!lsn || std::find(lstListener.begin(), lstListener.end(), lsn) != lstListener.end()) return;
  lstListener.push_back(lsn);
}

void SetEventNotifier::RemoveListener(Listener* lsn) {
  auto it = std::find(lstListener.begin(), lstListener.end(), lsn);
  if (it == lstListener.end() || !lsn) return;
  if (mNotifying) *it = nullptr;
  else lstListener.erase(it);
}

void SetEventNotifier::RemoveAllListener() {
  if (mNotifying) std::fill(lstListener.begin(), lstListener.end(), nullptr);
  else lstListener.clear();
}

void SetEventNotifier::NotifySetEvent(const Msg::SetEvent::Res& res) {
  ++mNotifying;
  struct Guard {
    SetEventNotifier* m;
    ~Guard() {
      if (--m->mNotifying == 0) std::erase(m->lstListener, nullptr);
    }
  } guard{this};
  for (size_t i = 0; i < lstListener.size(); ++i)
    if (Listener* l = lstListener[i]) l->OnSetEvent(res);
}
