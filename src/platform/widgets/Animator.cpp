/*
 * Keeps a clock for the played state and sends the events that fall due on it. Play resets the
 * clock and the fired flags and wakes the frame step; Update advances the clock, sends due events,
 * and sleeps once no state is set. The flags run parallel to the event list, so both must keep the
 * same length.
 */
#include "platform/widgets/Animator.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/widgets/Message.h"

namespace widgets {

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  mState = state;
  mLayer = layer;
  mStartTime = normalizedTime;
  ++mPlays;
  mElapsed = 0;
  mFired.assign(mEvents.size(), false);
  WakeUpdate();
}

void Animator::Rebind() {
  mState.clear();
  mLayer = 0;
  mStartTime = 0;
  mElapsed = 0;
  mFired.assign(mEvents.size(), false);
}

void Animator::AddEvent(Event e) {
  mEvents.push_back(std::move(e));
  mFired.resize(mEvents.size(), false);
}

void Animator::Update() {
  if (mState.empty()) {
    SleepUpdate();  // nothing plays until the next Play
    return;
  }
  mElapsed += engine().time().deltaTime * mSpeed;
  // The template field fills mEvents without touching mFired, so the flags catch up here.
  mFired.resize(mEvents.size(), false);
  // Due events in time order; a handler may play again, which restarts the list.
  for (;;) {
    // With times 0.5 and 0.2 and 0.6 seconds elapsed, 0.2 is sent first; equal times keep list
    // order.
    int next = -1;
    for (size_t i = 0; i < mEvents.size(); ++i)
      if (!mFired[i] && mEvents[i].state == mState && mEvents[i].time <= mElapsed &&
          (next < 0 || mEvents[i].time < mEvents[static_cast<size_t>(next)].time))
        next = static_cast<int>(i);
    if (next < 0) return;
    // Set before sending: a handler that calls Play clears the flags, and a later write would mark
    // the new play's event.
    mFired[static_cast<size_t>(next)] = true;
    const int plays = mPlays;
    SendMessage(gameObject(), mEvents[static_cast<size_t>(next)].function);
    if (plays != mPlays) return;  // the new play's events start with the next frame
  }
}

}  // namespace widgets

namespace engine::fields {
// Keys left out keep the Event defaults; a value that is not an object throws.
template <>
widgets::Animator::Event Read<widgets::Animator::Event>(const nlohmann::json& j, const ObjectLookup& find) {
  if (!j.is_object()) throw TemplateError("expected {\"state\": text, \"time\": seconds, \"function\": text}");
  widgets::Animator::Event e;
  if (j.contains("state")) e.state = Read<std::string>(j["state"], find);
  if (j.contains("time")) e.time = Read<float>(j["time"], find);
  if (j.contains("function")) e.function = Read<std::string>(j["function"], find);
  return e;
}
}  // namespace engine::fields
