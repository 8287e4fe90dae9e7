/*
 * Both components run on scaled or unscaled time just as the engine's clock supplies it.
 */
#include "fx/helper/TimedHelpers.h"

#include "platform/engine/Engine.h"

void AutoDel::Update() {
  m_fDelDelay -= engine().time().deltaTime;
  if (m_fDelDelay < 0) engine().Destroy(gameObject());
}

namespace {
engine::Routine AutoOpenRoutine(engine::Handle<engine::GameObject> target, float delay) {
  target->SetActive(false);
  co_await engine::WaitForSeconds(delay);
  // The target may have been destroyed during the wait, so its handle is checked again.
  if (target) target->SetActive(true);
}
}  // namespace

void AutoOpen::Start() {
  if (goTarget) StartCoroutine(AutoOpenRoutine(goTarget, fDelay));
}
