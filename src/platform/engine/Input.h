#pragma once
// Injected input: touches with finger id, position and phase, named axes and keys.
// Injected touches are seen by the next frame; at the end of that frame ended and
// cancelled touches are dropped and began or moved ones become stationary.
// Key "down" and "up" edges last for one frame.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None = 0,
  Backspace = 8,
  Escape = 27,
  Space = 32,
  Return = 13,
  F1 = 282,
  F2 = 283,
  F3 = 284,
  F4 = 285,
  LeftShift = 304,
  Menu = 319
};

class Input {
 public:
  int touchCount() const { return static_cast<int>(mTouches.size()); }
  Touch GetTouch(int i) const { return mTouches.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return mTouches; }
  float GetAxis(std::string_view name) const;
  bool GetKey(KeyCode k) const { return mHeld.count(k) != 0; }
  bool GetKeyDown(KeyCode k) const { return mDown.count(k) != 0; }
  bool GetKeyUp(KeyCode k) const { return mUp.count(k) != 0; }

  // Injection (tests, tools).
  void InjectTouch(int fingerId, Vector2 position, TouchPhase phase);
  void SetAxis(std::string_view name, float value) { mAxes[std::string(name)] = value; }
  void PressKey(KeyCode k);
  void ReleaseKey(KeyCode k);

  // Called by the engine after each frame.
  void EndFrame();

 private:
  std::vector<Touch> mTouches;
  std::map<std::string, float, std::less<>> mAxes;
  std::set<KeyCode> mHeld, mDown, mUp;
};

}  // namespace engine
