#pragma once
// Base of every engine component. The engine calls the hooks below on the main thread:
//   Awake      once, inside AddComponent or Instantiate, before the caller continues
//   OnEnable   whenever the component becomes enabled on an object active in the hierarchy
//   Start      once, at the start of the first frame in which it is active and enabled
//              (also for components that opted out of engine stepping)
//   Update     every frame, in creation order, when stepped by the engine and started
//              (and not asleep: SleepUpdate below)
//   LateUpdate every frame after the routines, when stepped by the engine and started
//              (and not asleep: SleepLateUpdate below)
//   OnGUI      every frame after LateUpdate, under the same conditions: the immediate-mode
//              GUI pass, whose draws the engine records (GUI.h)
//   OnApplicationPause(paused) when the application pauses or resumes
//   OnDisable  whenever it stops being active and enabled, and before OnDestroy
//   OnDestroy  exactly once, when it or its object is destroyed
// A component added during a frame gets its Start and first Update in the next frame.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return mGameObject; }
  Transform* transform() const;
  const std::string& name() const;
  Engine& engine() const;

  bool enabled() const { return mEnabled; }
  // False until its Start has run: a component added or first made active since the start of
  // the frame, so the frame's trigger and contact passes meet it for the first time.
  bool started() const { return mStarted; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  // Changes whenever any component's enabled flag does.
  static uint64_t EnableChanges() { return sEnableChanges; }

  // A component that opts out is never given Update/LateUpdate by the engine; its owner
  // steps it. Start still runs. It leaves the engine's walks until it opts in again.
  void SetEngineStepped(bool on);
  bool IsEngineStepped() const { return mEngineStepped; }

  template <class T>
  T* GetComponent() const;

  RoutineHandle StartCoroutine(Routine r);
  void StopCoroutine(RoutineHandle& h) { h.Stop(); }
  void StopAllCoroutines();

  // Delayed and repeating calls on scaled game time, named so that they can be cancelled.
  void Invoke(std::string name, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string name, float first, float interval, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base hooks mark the component: a type that does not override a hook is not visited
  // for it again, so an idle frame walks only the components with work. An override that
  // calls the base hook must call KeepStepped() after it.
  virtual void Update() { mNoUpdate = true; }
  virtual void LateUpdate() { mNoLateUpdate = true; }
  virtual void OnGUI() { mNoGUI = true; }
  void KeepStepped() { mNoUpdate = mNoLateUpdate = mNoGUI = false; }
  // A component whose Update has nothing to do for a while leaves the Update walk until
  // WakeUpdate. Woken during the frame's Update walk, it is still visited in that walk when
  // its place in the attach order lies ahead, as if it had never left.
  void SleepUpdate();
  void WakeUpdate();
  // The same for the LateUpdate walk.
  void SleepLateUpdate();
  void WakeLateUpdate();
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* mGameObject = nullptr;
  bool mEnabled = true;
  bool mEngineStepped = true;
  bool mAwoken = false;
  bool mStarted = false;
  bool mEnableNotified = false;  // OnEnable was the last of OnEnable/OnDisable to run
  bool mDestroyPending = false;
  bool mDestroying = false;
  bool mNoUpdate = false;
  bool mNoLateUpdate = false;
  bool mNoGUI = false;
  bool mFiledCollider = false;  // in the engine's collider lists, counted on its transforms
  // Per walk that components may leave (Update, LateUpdate): an entry of it; an entry of its
  // woken list, not yet in the walk.
  bool mInWalk[2] = {};
  bool mWoken[2] = {};
  uint64_t mAttachSeq = 0;  // the engine's attach order, which the frame's walks follow
  static inline uint64_t sEnableChanges = 0;  // counts every change of an enabled flag
};

}  // namespace engine
