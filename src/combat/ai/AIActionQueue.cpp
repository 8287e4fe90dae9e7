#include "combat/ai/AIActionQueue.h"

#include "combat/ai/PlayerAI.h"

void AIActionQueue::PushAction(std::unique_ptr<AIAction> act) { _Push(std::move(act)); }

void AIActionQueue::_Push(std::shared_ptr<AIAction> act) {
  if (!act) return;
  act->m_fActionTimer = 0;
  act->SetOwner(mOwner);
  m_qActions.push_back(std::move(act));
}

void AIActionQueue::Clear() { m_qActions.clear(); }

void AIActionQueue::Slots::_Grow() {
  // A few at a time: a queue mostly holds two or three actions and the one running.
  constexpr size_t kPerChunk = 8;
  std::byte* chunk = static_cast<std::byte*>(mUpstream->allocate(kSize * kPerChunk, alignof(std::max_align_t)));
  for (size_t i = kPerChunk; i-- > 0;) Give(chunk + i * kSize);
}

void AIActionQueue::Update(float /*fInterval*/) {
  while (!m_qActions.empty()) {
    // Held, so that a step that clears or refills the queue does not end its own action.
    std::shared_ptr<AIAction> act = m_qActions.front();
    act->Update();
    if (m_qActions.empty() || m_qActions.front() != act || !act->IsEnd()) return;
    m_qActions.pop_front();
  }
}
