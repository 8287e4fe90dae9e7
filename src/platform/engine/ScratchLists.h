#pragma once
// Lists that a walk fills and drops on every call (the objects an instantiation makes, the
// children a destroy visits), kept per nesting depth so that their room is reused: a walk
// that nests (a hook that instantiates or destroys) takes the list of the next depth.
// Main thread only, like the engine that keeps them.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class ScratchLists {
 public:
  // The list of one walk, empty while the walk holds it.
  class Lease {
   public:
    explicit Lease(ScratchLists& s) : mOwner(s), mList(s.Take()) {}
    ~Lease() {
      mList.clear();
      --mOwner.mDepth;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() { return mList; }
    std::vector<T>* operator->() { return &mList; }

   private:
    ScratchLists& mOwner;
    std::vector<T>& mList;
  };

 private:
  std::vector<T>& Take() {
    // A deque keeps the lists of outer walks in place while a nested walk adds a depth.
    if (mDepth == mLists.size()) mLists.emplace_back();
    return mLists[mDepth++];
  }

  std::deque<std::vector<T>> mLists;
  size_t mDepth = 0;
};

}  // namespace engine
