/*
 * Holds injected touches, axes and keys for a frame to read; EndFrame then clears what lasts one
 * frame only.
 */
#include "platform/engine/Input.h"

#include <algorithm>

namespace engine {

float Input::GetAxis(std::string_view name) const {
  auto it = mAxes.find(name);
  return it == mAxes.end() ? 0.0f : it->second;
}

void Input::InjectTouch(int fingerId, Vector2 position, TouchPhase phase) {
  for (auto& t : mTouches) {
    if (t.fingerId == fingerId) {
      // Measured from the last injection, not the frame's start: moves to 3 and then 5 leave a
      // delta of 2.
      t.deltaPosition = position - t.position;
      t.position = position;
      t.phase = phase;
      return;
    }
  }
  mTouches.push_back({fingerId, position, {}, phase});
}

void Input::PressKey(KeyCode k) {
  // Pressing a key already held gives no new down edge.
  if (mHeld.insert(k).second) mDown.insert(k);
}

void Input::ReleaseKey(KeyCode k) {
  if (mHeld.erase(k)) mUp.insert(k);
}

void Input::EndFrame() {
  std::erase_if(mTouches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : mTouches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  mDown.clear();
  mUp.clear();
}

}  // namespace engine
