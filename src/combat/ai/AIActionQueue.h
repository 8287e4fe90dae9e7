#pragma once
// An AI's first-in-first-out queue of actions; owns them. One run steps the head and goes
// on past every action that ends in that step; an action's step may clear or refill the
// queue, and the running action stays alive through its own step. Main thread only.
#include <deque>
#include <memory>

#include "combat/ai/AIAction.h"

class PlayerAI;

class AIActionQueue {
 public:
  explicit AIActionQueue(PlayerAI* owner) : mOwner(owner) {}

  bool IsEmpty() const { return m_qActions.empty(); }
  // Resets the action's timer and gives it the queue's owner and character.
  void PushAction(std::unique_ptr<AIAction> act);
  // Drops every action without end work.
  void Clear();
  // Runs the queue once; the actions advance by the owner's interval, not by the argument.
  void Update(float fInterval);

  PlayerAI* mOwner = nullptr;
  // Shared so that a running action outlives a Clear from inside its own step.
  std::deque<std::shared_ptr<AIAction>> m_qActions;
};
