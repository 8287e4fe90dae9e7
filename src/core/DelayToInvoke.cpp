/*
 * Runs work after a wait; Delay relies on its pending Invoke still firing while its own object is
 * inactive.
 */
#include "core/DelayToInvoke.h"

#include "platform/engine/GameObject.h"

engine::Routine DelayToInvoke::DelayToInvokeDo(std::function<void()> action, float delaySeconds) {
  co_await engine::WaitForSeconds(delaySeconds);
  if (action) action();
}

void Delay::Start() {
  gameObject()->SetActive(false);
  Invoke("DelayFunc", delayTime, [this] { DelayFunc(); });
}

void Delay::DelayFunc() { gameObject()->SetActive(true); }
