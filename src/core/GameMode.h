#pragma once
// Base of the game modes (towns, fights). Stand-in until the mode base lands: only the
// per-frame and after-frame steps the loop calls.
class GameMode {
 public:
  virtual ~GameMode() = default;
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
};
