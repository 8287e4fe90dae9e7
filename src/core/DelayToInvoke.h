#pragma once
// Delayed calls on engine objects: DelayToInvoke gives a routine that waits and then calls
// an action; Delay hides its own object when it starts and shows it again after
// `delayTime` seconds of game time.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class DelayToInvoke : public engine::Component {
 public:
  // Start the routine on one of the caller's components; an empty action just waits.
  static engine::Routine DelayToInvokeDo(std::function<void()> action, float delaySeconds);
};

class Delay : public engine::Component {
 public:
  float delayTime = 1;
  void DelayFunc();

 protected:
  void Start() override;
};
