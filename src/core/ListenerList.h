#pragma once
// The ordered observer list of a notifying class: told in registration order, and a listener
// may add or remove itself or another one while it is told. Listeners are not owned; null is
// ignored. Owner's thread only. A listener's exception leaves Notify and the list stays usable.
//
// Two choices are fixed per list, because the notifying classes differ in them:
//  - ListenerDuplicates::Ignored: adding a registered listener again does nothing.
//    ListenerDuplicates::Kept: it gets one more entry and is told once per entry; Remove
//    drops its first entry.
//  - ListenerJoin::NextNotice: Notify walks the entries it started with and tells each one
//    still registered when its turn comes; one added meanwhile first hears the next notice.
//    ListenerJoin::ThisNotice: Notify walks the entries as they grow, so one added meanwhile
//    is told at the end of the same notice.
// An entry removed during a notice reads as null until the outermost notice ends.
#include <algorithm>
#include <cstddef>
#include <vector>

enum class ListenerDuplicates { Ignored, Kept };
enum class ListenerJoin { NextNotice, ThisNotice };

template <class L, ListenerDuplicates D = ListenerDuplicates::Ignored, ListenerJoin J = ListenerJoin::NextNotice>
class ListenerList {
  // "Still registered" cannot tell which of a listener's entries was removed.
  static_assert(D == ListenerDuplicates::Ignored || J == ListenerJoin::ThisNotice,
                "kept duplicates need a list that walks its entries as they grow");

 public:
  void Add(L* lsn) {
    if (!lsn || (D == ListenerDuplicates::Ignored && Contains(lsn))) return;
    mItems.push_back(lsn);
  }

  void Remove(L* lsn) {
    if (!lsn) return;
    auto it = std::find(mItems.begin(), mItems.end(), lsn);
    if (it == mItems.end()) return;
    // Emptied rather than erased while a notice runs, so the walk's positions hold.
    if (mNotifying > 0) *it = nullptr;
    else mItems.erase(it);
  }

  void Clear() {
    if (mNotifying > 0) std::fill(mItems.begin(), mItems.end(), nullptr);
    else mItems.clear();
  }

  bool Contains(const L* lsn) const { return lsn && std::find(mItems.begin(), mItems.end(), lsn) != mItems.end(); }

  // In registration order; entries removed during the running notice read as null.
  const std::vector<L*>& Items() const { return mItems; }

  // Calls `tell(listener)` on each listener whose turn comes as the join choice says.
  template <class F>
  void Notify(F&& tell) {
    Depth depth(*this);
    if constexpr (J == ListenerJoin::ThisNotice) {
      for (size_t i = 0; i < mItems.size(); ++i)
        if (L* l = mItems[i]) tell(*l);
    } else {
      const std::vector<L*> snapshot = mItems;
      for (L* l : snapshot)
        if (Contains(l)) tell(*l);
    }
  }

 private:
  struct Depth {
    ListenerList& list;
    explicit Depth(ListenerList& l) : list(l) { ++list.mNotifying; }
    ~Depth() {
      if (--list.mNotifying == 0) std::erase(list.mItems, nullptr);
    }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  };

  std::vector<L*> mItems;
  int mNotifying = 0;
};
