#pragma once
// One request of a panel in flight: pending from its send until its answer or refusal, or until
// kAnswerWaitSeconds of game time pass without either, so that a lost answer never leaves the
// panel's button dead. Each send starts its own wait, and the wait of an earlier send leaves a
// later one alone. Main thread; the wait is a delayed call of the owning component and goes
// with it.
#include <cstdint>

#include "platform/engine/Component.h"

class OperAnswerWait {
 public:
  static constexpr float kAnswerWaitSeconds = 5.0f;

  bool Pending() const { return bPending; }
  // `owner` holds this wait as a member.
  void Sent(engine::Component& owner) {
    bPending = true;
    const int32_t seq = ++nSeq;
    owner.Invoke("OperAnswerWait", kAnswerWaitSeconds, [this, seq] {
      if (seq == nSeq) bPending = false;
    });
  }
  // The answer, a refusal, or the panel shown again (an answer it may have missed).
  void Done() {
    bPending = false;
    ++nSeq;
  }

 private:
  bool bPending = false;
  int32_t nSeq = 0;
};
