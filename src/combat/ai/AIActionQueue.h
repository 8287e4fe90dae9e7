#pragma once
// An AI's first-in-first-out queue of actions; owns them. One run steps the head and goes
// on past every action that ends in that step; an action's step may clear or refill the
// queue, and the running action stays alive through its own step. Main thread only.
// Actions pushed with Emplace and the queue's own blocks come from a pool the queue keeps, so
// once warm an AI that decides again allocates nothing.
// A step runs on the action in place; what the queue drops while a run is under way is kept
// aside until the outermost run returns (a shared copy for every step cost two atomic adds).
#include <cstddef>
#include <deque>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

#include "combat/ai/AIAction.h"

class PlayerAI;

class AIActionQueue {
 public:
  explicit AIActionQueue(PlayerAI* owner) : mOwner(owner) {}

  bool IsEmpty() const { return m_qActions.empty(); }
  // Resets the action's timer and gives it the queue's owner and character.
  void PushAction(std::unique_ptr<AIAction> act);
  // Makes an action of type T from the queue's pool and pushes it as PushAction does.
  template <class T, class... Args>
  void Emplace(Args&&... args) {
    _Push(std::allocate_shared<T>(SlotAllocator<T>(&mSlots), std::forward<Args>(args)...));
  }
  // Drops every action without end work.
  void Clear();
  // Runs the queue once; the actions advance by the owner's interval, not by the argument.
  void Update(float fInterval);

  PlayerAI* mOwner = nullptr;

 private:
  void _Push(std::shared_ptr<AIAction> act);

  // Blocks of one size, each big enough for any action with its count, taken from the pool
  // and kept for reuse: every decision frees and makes a few actions, and the pool's search
  // for a free block and for the chunk of a block it gets back was a third of a decision.
  class Slots {
   public:
    static constexpr size_t kSize = 128;
    explicit Slots(std::pmr::memory_resource* upstream) : mUpstream(upstream) {}
    void* Take() {
      if (!mFree) _Grow();
      Node* n = mFree;
      mFree = n->next;
      return n;
    }
    void Give(void* p) { mFree = new (p) Node{mFree}; }
    std::pmr::memory_resource* Upstream() const { return mUpstream; }

   private:
    struct Node {
      Node* next;
    };
    void _Grow();
    Node* mFree = nullptr;
    std::pmr::memory_resource* mUpstream;
  };
  // What allocate_shared takes; a larger block than a slot goes to the pool.
  template <class T>
  struct SlotAllocator {
    using value_type = T;
    explicit SlotAllocator(Slots* s) : slots(s) {}
    template <class U>
    SlotAllocator(const SlotAllocator<U>& o) : slots(o.slots) {}  // NOLINT: rebinding
    static constexpr bool kFits = sizeof(T) <= Slots::kSize && alignof(T) <= alignof(std::max_align_t);
    T* allocate(size_t n) {
      if (kFits && n == 1) return static_cast<T*>(slots->Take());
      return static_cast<T*>(slots->Upstream()->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, size_t n) {
      if (kFits && n == 1) slots->Give(p);
      else slots->Upstream()->deallocate(p, n * sizeof(T), alignof(T));
    }
    template <class U>
    bool operator==(const SlotAllocator<U>& o) const { return slots == o.slots; }
    Slots* slots;
  };

  // Declared before the actions, so they outlive them; the slots' chunks go back with the pool.
  std::pmr::unsynchronized_pool_resource mPool;
  Slots mSlots{&mPool};
  // Runs under way (a step may run the queue again), and what left the queue meanwhile.
  int mRunDepth = 0;
  std::pmr::vector<std::shared_ptr<AIAction>> mDropped{&mPool};

 public:
  std::pmr::deque<std::shared_ptr<AIAction>> m_qActions{&mPool};
};
