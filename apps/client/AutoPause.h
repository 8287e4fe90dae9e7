#pragma once
// The unattended run's one pause: in the first fight the walker fights itself, once the
// fighter says it may, the back key pauses the fight and the pause form's "go on" resumes it
// on the next frame. The fights ask it each frame; it pauses once per run. Main thread only.
#include "platform/engine/Component.h"

class Battle_PVE;

class AutoPause : public engine::Component {
 public:
  // Steps the pause in pve once `breath` is true, logging as `who`; true while the fighter is
  // to keep its hands off (the frame the back key goes down).
  bool Step(const char* who, Battle_PVE* pve, bool breath);
  bool IsDone() const { return mState == State::done; }

 private:
  enum class State { none, asked, done };
  State mState = State::none;
};
