#pragma once
// A small multicast event: subscribers run in subscription order; unsubscribing, also from
// inside a running notice, is safe.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;
  int Subscribe(Fn fn) {
    mSubs.push_back({++mNextId, std::move(fn)});
    return mNextId;
  }
  void Unsubscribe(int id) {
    for (auto& s : mSubs)
      if (s.id == id) s.fn = nullptr;
  }
  void Invoke(Args... args) {
    ++mDepth;
    for (size_t i = 0; i < mSubs.size(); ++i)
      if (mSubs[i].fn) {
        Fn f = mSubs[i].fn;  // copy: a subscriber may unsubscribe itself
        f(args...);
      }
    if (--mDepth == 0) std::erase_if(mSubs, [](const Sub& s) { return !s.fn; });
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& s : mSubs) n += s.fn ? 1 : 0;
    return n;
  }

 private:
  struct Sub {
    int id;
    Fn fn;
  };
  std::vector<Sub> mSubs;
  int mNextId = 0;
  int mDepth = 0;
};

}  // namespace engine
