/*
 * Turns each co_await in a routine into a condition stored in the promise's wait, and decides when
 * a coroutine frame is destroyed.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"

namespace engine {

bool RoutineHandle::IsRunning() const { return mState && !mState->done; }

void RoutineHandle::Stop() {
  if (!mState || mState->done) return;
  // Marked done before the frame goes, so a destructor in it that calls Stop again returns at
  // once.
  mState->done = true;
  // A routine that stops itself is torn down once its step returns.
  if (!mState->running && mState->h) {
    mState->h.destroy();
    mState->h = {};
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (mHandle) mHandle.destroy();
    // Emptying the source leaves one owner, so the frame is not destroyed twice.
    mHandle = std::exchange(o.mHandle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (mHandle) mHandle.destroy();
}

Routine::Awaiter Routine::promise_type::await_transform(NextFrame) {
  wait = NextFrame{};
  return {false};
}

Routine::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  // Stored as an absolute engine time: a wait of 2.5 begun at 10.0 ends at 12.5.
  wait = state->engine->time().time + static_cast<double>(w.seconds);
  return {false};
}

Routine::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  wait = std::move(w);
  return {false};
}

Routine::Awaiter Routine::promise_type::await_transform(RoutineHandle h) {
  if (!h.IsRunning()) return {true};
  wait = WaitRoutine{h.State()};
  return {false};
}

Routine::Awaiter Routine::promise_type::await_transform(Routine r) {
  Component* owner = state->owned ? state->owner.Get() : nullptr;
  // The inner routine is started under the same owner and then awaited through its handle; if it
  // has already finished, no wait is stored.
  RoutineHandle h = state->engine->StartRoutine(std::move(r), owner);
  return await_transform(std::move(h));
}

}  // namespace engine
