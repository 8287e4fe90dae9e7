#pragma once
// The ordered observer list of a link: duplicates ignored, told in registration order, and
// a listener may remove itself or another one while it is told. Owner's thread only.
#include <algorithm>
#include <vector>

template <class L>
class ListenerList {
 public:
  void Add(L* lsn) {
    if (lsn && std::find(mItems.begin(), mItems.end(), lsn) == mItems.end()) mItems.push_back(lsn);
  }
  void Remove(L* lsn) { std::erase(mItems, lsn); }
  void Clear() { mItems.clear(); }

  // Calls `tell(listener)` on each listener still registered when its turn comes.
  template <class F>
  void Notify(F&& tell) const {
    const std::vector<L*> snapshot = mItems;
    for (L* l : snapshot)
      if (std::find(mItems.begin(), mItems.end(), l) != mItems.end()) tell(*l);
  }

 private:
  std::vector<L*> mItems;
};
