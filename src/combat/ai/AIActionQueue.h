#pragma once
// An AI's first-in-first-out queue of actions; owns them. One run steps the head and goes
// on past every action that ends in that step; an action's step may clear or refill the
// queue, and the running action stays alive through its own step. Main thread only.
// Actions pushed with Emplace and the queue's own blocks come from a pool the queue keeps, so
// once warm an AI that decides again allocates nothing.
#include <deque>
#include <memory>
#include <memory_resource>
#include <utility>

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
    _Push(std::allocate_shared<T>(std::pmr::polymorphic_allocator<T>(&mPool), std::forward<Args>(args)...));
  }
  // Drops every action without end work.
  void Clear();
  // Runs the queue once; the actions advance by the owner's interval, not by the argument.
  void Update(float fInterval);

  PlayerAI* mOwner = nullptr;

 private:
  void _Push(std::shared_ptr<AIAction> act);
  // Declared before the actions, so it outlives them.
  std::pmr::unsynchronized_pool_resource mPool;

 public:
  // Shared so that a running action outlives a Clear from inside its own step.
  std::pmr::deque<std::shared_ptr<AIAction>> m_qActions{&mPool};
};
