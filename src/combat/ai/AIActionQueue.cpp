#include "combat/ai/AIActionQueue.h"

#include "combat/ai/PlayerAI.h"

void AIActionQueue::PushAction(std::unique_ptr<AIAction> act) { _Push(std::move(act)); }

void AIActionQueue::_Push(std::shared_ptr<AIAction> act) {
  if (!act) return;
  act->m_fActionTimer = 0;
  act->SetOwner(mOwner);
  m_qActions.push_back(std::move(act));
}

void AIActionQueue::Clear() {
  // From inside a step: the running action, and any a step still holds, must outlive it.
  if (mRunDepth > 0)
    for (std::shared_ptr<AIAction>& a : m_qActions) mDropped.push_back(std::move(a));
  m_qActions.clear();
}

void AIActionQueue::Slots::_Grow() {
  // A few at a time: a queue mostly holds two or three actions and the one running.
  constexpr size_t kPerChunk = 8;
  std::byte* chunk = static_cast<std::byte*>(mUpstream->allocate(kSize * kPerChunk, alignof(std::max_align_t)));
  for (size_t i = kPerChunk; i-- > 0;) Give(chunk + i * kSize);
}

void AIActionQueue::Update(float /*fInterval*/) {
  struct Run {
    AIActionQueue& q;
    explicit Run(AIActionQueue& queue) : q(queue) { ++q.mRunDepth; }
    ~Run() {
      if (--q.mRunDepth == 0) q.mDropped.clear();
    }
  } run(*this);
  while (!m_qActions.empty()) {
    AIAction* act = m_qActions.front().get();
    act->Update();
    if (m_qActions.empty() || m_qActions.front().get() != act || !act->IsEnd()) return;
    // A nested run pops what the run outside it is still stepping.
    if (mRunDepth > 1) mDropped.push_back(std::move(m_qActions.front()));
    m_qActions.pop_front();
  }
}
