/*
 * Forwards a component's calls to its object and engine, which hold the timers, routines and
 * walks. SetEnabled, SetEngineStepped and the sleep and wake calls also work before the component
 * is attached; timers, routines and the accessors need an object, as they reach through
 * mGameObject unchecked.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace engine {

Transform* Component::transform() const { return mGameObject->transform(); }
const std::string& Component::name() const { return mGameObject->name(); }
Engine& Component::engine() const { return mGameObject->engine(); }

void Component::SetEnabled(bool on) {
  if (mEnabled == on) return;
  mEnabled = on;
  // Counted even when unattached; ColliderWatch compares this counter to notice a switched
  // collider.
  ++sEnableChanges;
  if (mGameObject) engine().RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const {
  return mEnabled && mGameObject && !IsDestroyed() && mGameObject->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine r) { return engine().StartRoutine(std::move(r), this); }

void Component::StopAllCoroutines() { engine().StopRoutinesOf(this); }

// Once attached, the change is left to the engine, which also keeps the walks; before that only
// the flag is stored.
void Component::SetEngineStepped(bool on) {
  if (mEngineStepped == on) return;
  if (mGameObject) engine().SetEngineStepped(this, on);
  else mEngineStepped = on;
}

void Component::SleepUpdate() {
  if (mGameObject) engine().SleepUpdate(this);
}

void Component::WakeUpdate() {
  if (mGameObject) engine().WakeUpdate(this);
}

void Component::SleepLateUpdate() {
  if (mGameObject) engine().SleepLateUpdate(this);
}

void Component::WakeLateUpdate() {
  if (mGameObject) engine().WakeLateUpdate(this);
}

// The due time is absolute on the game clock: a delay of 2 asked for at time 10 is due at 12.
void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  engine().AddTimer(this, std::move(name), engine().time().time + delay, 0, false, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float first, float interval, std::function<void()> fn) {
  engine().AddTimer(this, std::move(name), engine().time().time + first, interval, true, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { engine().CancelTimers(this, name, false); }
void Component::CancelInvoke() { engine().CancelTimers(this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return engine().HasTimer(this, name); }

}  // namespace engine
