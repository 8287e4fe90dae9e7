#pragma once
// One instance of the headless engine: it owns every game object, the scenes, time,
// routines, timers, the shared random generator, preferences, application facts,
// resources, the component registry and injected input, and runs frames.
//
// Frame order (Step): pending scene load; the trigger pass (Physics); Start of components not yet started; Update of
// engine-stepped components in creation order; routines; LateUpdate; timers; deferred
// destruction; end of input frame; preferences written when changed.
// Exceptions escaping a hook, routine or timer are logged to the engine console (Debug)
// and the frame goes on.
//
// Main thread only. The newest live engine is reachable as Engine::Current().
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ScratchLists.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

namespace engine {

struct RoutineState;

struct EngineOptions {
  Application app;          // paths and device facts
  bool virtualClock = true; // false: real time since start-up follows the wall clock
  int randomSeed = 0;
};

struct RunOptions {
  int maxFrames = -1;       // < 0: no limit
  double maxSeconds = -1;   // unscaled seconds; < 0: no limit
  bool paced = true;        // sleep to the target frame rate; unpaced runs fixed steps at full speed
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // Objects.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Active objects only; a name with slashes is a path from a root object.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (auto& o : mObjects)
      if (!o->IsDestroyed() && o->activeInHierarchy())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  std::vector<GameObject*> RootObjects() const;
  // Every live component of that type, on active and inactive objects, in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& o : mObjects)
      if (!o->IsDestroyed())
        for (T* c : o->GetComponents<T>()) out.push_back(c);
    return out;
  }

  void Destroy(GameObject* go);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* go);
  void DestroyImmediate(Component* c);
  void DontDestroyOnLoad(GameObject* go);

  // Instantiates a template; null (and a logged error) when it is malformed. `onBuilt`, when
  // given, sees the built tree with its fields set, before any creation hook runs.
  GameObject* Instantiate(const Template& t, Transform* parent = nullptr,
                          const std::function<void(GameObject*)>& onBuilt = {});
  GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent = nullptr) {
    return t ? Instantiate(*t, parent) : nullptr;
  }

  // Routines owned by no component: they end only when finished or stopped.
  RoutineHandle StartCoroutine(Routine r);

  // Frames.
  void Step(float unscaledDeltaTime);
  int Run(const RunOptions& opt);
  // Inside a paced Run: the frames sleep to the wall clock between them.
  bool Paced() const { return mPaced; }
  void Quit() { mQuit = true; }
  bool QuitRequested() const { return mQuit; }
  // Hands an address to the system's web browser; headless, the addresses are kept.
  void OpenURL(std::string url) { mOpenedURLs.push_back(std::move(url)); }
  const std::vector<std::string>& OpenedURLs() const { return mOpenedURLs; }
  void SetApplicationPaused(bool paused);

  // Services.
  Time& time() { return mTime; }
  const Time& time() const { return mTime; }
  SceneManager& scenes() { return mScenes; }
  Random& random() { return mRandom; }
  Preferences& prefs() { return *mPrefs; }
  Application& app() { return mApp; }
  Resources& resources() { return *mResources; }
  ComponentRegistry& components() { return mRegistry; }
  Input& input() { return mInput; }
  // The immediate-mode GUI layer's draws of the last pass (GUI.h); recorded only during it.
  const std::vector<GUIDraw>& guiDraws() const { return mGUIDraws; }
  void RecordGUIDraw(GUIDraw d) {
    if (mInGUIPass) mGUIDraws.push_back(std::move(d));
  }
  // Every box collider, and every collider of the contact pass with its kind, attached and not
  // yet swept, in FindObjectsOfType order; kept as components come and go.
  struct ColliderEntry {
    Component* c;
    ColliderKind kind;
  };
  const std::vector<BoxCollider*>& BoxColliders() const { return mBoxColliders; }
  const std::vector<ColliderEntry>& Colliders() const { return mColliders; }
  // Moves each time a collider is filed into the lists above.
  uint64_t ColliderFilings() const { return mColliderFilings; }
  Physics& physics() { return mPhysics; }
  const Physics& physics() const { return mPhysics; }
  // Contact reports of spheres and controllers, run right after the trigger pass.
  ContactPhysics& contacts() { return mContacts; }

  // Internal (components, objects, routines).
  RoutineHandle StartRoutine(Routine r, Component* owner);
  void RefreshActivation(GameObject* go);
  void RefreshComponent(Component* c);
  void AttachNew(Component* c);
  void StopRoutinesOf(const Component* c);
  void SleepUpdate(Component* c);
  void WakeUpdate(Component* c);
  void SleepLateUpdate(Component* c);
  void WakeLateUpdate(Component* c);
  void SetEngineStepped(Component* c, bool on);
  struct Timer;
  void AddTimer(Component* owner, std::string name, double due, float interval, bool repeat, std::function<void()> fn);
  void CancelTimers(const Component* owner, std::string_view name, bool all);
  bool HasTimer(const Component* owner, std::string_view name) const;

 private:
  void DoSceneLoad();
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);
  void Sweep();
  void FileCollider(Component* c);
  void RunRoutines();
  void RunTimers();
  enum { kUpdateWalk = 0, kLateUpdateWalk = 1 };
  void SleepIn(Component* c, int walk);
  void WakeIn(Component* c, int walk);
  void Rejoin(Component* c, int walk);
  template <class F>
  void WalkWithWoken(std::vector<Component*>& list, int walk, F&& visit);
  void ResumeRoutine(RoutineState& s);
  bool RoutineReady(RoutineState& s);
  GameObject* BuildFromJson(const nlohmann::json& node, Transform* parent, std::vector<GameObject*>& created,
                            std::vector<std::pair<Component*, const nlohmann::json*>>& comps, bool isRoot);
  template <class F>
  void Guard(const char* what, F&& f);

  Application mApp;
  bool mVirtualClock;
  Time mTime;
  std::chrono::steady_clock::time_point mStart;
  SceneManager mScenes;
  Random mRandom;
  std::unique_ptr<Preferences> mPrefs;
  std::unique_ptr<Resources> mResources;
  ComponentRegistry mRegistry;
  Input mInput;
  std::vector<GUIDraw> mGUIDraws;
  bool mInGUIPass = false;
  Physics mPhysics;
  ContactPhysics mContacts;

  std::vector<std::unique_ptr<GameObject>> mObjects;  // creation order
  std::vector<Component*> mComponents;                // creation order, live or awaiting sweep
  // The started entries of mComponents in attach order, one list per per-frame hook, less
  // those whose type leaves that hook to the base: each walk visits only components with work
  // for it, and never-started ones (most sit on hidden forms) cost no memory traffic.
  std::vector<Component*> mUpdating, mLateUpdating, mGUIing;
  bool mHookListsStale = false;  // a walk met a base hook: its entry leaves at the frame's end
  // Per walk that components may leave (Update, LateUpdate): the woken that left it, in
  // attach order. The walk visits them in their place among its own entries, and they join
  // it after the walk.
  struct Woken {
    std::vector<Component*> list;
    size_t at = 0;      // the next woken entry the walk under way visits
    uint64_t seq = 0;   // the attach order of the entry it visits now
    bool inWalk = false;
  };
  Woken mWoken[2];
  uint64_t mAttached = 0;  // components ever attached
  uint64_t mColliderFilings = 0;
  std::vector<Component*> mUnstarted;                 // the same order, not yet started
  uint64_t mUnstartedAdded = 0;  // entries ever appended to mUnstarted
  // The counters at the start of the last walk of mUnstarted: while none moved, no entry can
  // have become startable.
  uint64_t mUnstartedAtHierarchy = 0, mUnstartedAtEnable = 0, mUnstartedAtAdded = uint64_t(-1);
  std::vector<Object*> mPendingDestroy;
  std::vector<BoxCollider*> mBoxColliders;
  std::vector<ColliderEntry> mColliders;
  bool mSweepDue = false;  // something was destroyed since the last sweep
  std::vector<std::shared_ptr<RoutineState>> mRoutines;
  std::vector<std::unique_ptr<Timer>> mTimers;
  // No timer is due before this, and none is to be dropped unless mTimersDrop: most frames
  // read no timer.
  double mTimersNextDue = 0;
  bool mTimersDrop = false;
  // The room of the lists that instantiations, destroys and activation walks fill each call.
  ScratchLists<GameObject*> mScratchCreated;
  ScratchLists<std::pair<Component*, const nlohmann::json*>> mScratchComps;
  ScratchLists<Transform*> mScratchChildren;
  bool mQuit = false;
  bool mPaced = false;
  // The paced loop's wake-up time, read once and taken by the frame it starts.
  std::optional<std::chrono::steady_clock::time_point> mWokeAt;
  std::vector<std::string> mOpenedURLs;
  bool mShuttingDown = false;
  Engine* mPrevCurrent;
};

struct RoutineState {
  Engine* engine = nullptr;
  Routine::handle_type h;
  Handle<Component> owner;
  bool owned = false;
  bool done = false;
  bool running = false;
  int suspendFrame = 0;
  // The hierarchy and component counts when the owner was last found live and active: while
  // neither moved, it still is.
  uint64_t ownerOkAtHierarchy = 0, ownerOkAtComponents = 0;
};

struct Engine::Timer {
  Handle<Component> owner;
  const Component* ownerRaw;
  std::string name;
  double due;
  float interval;
  bool repeat;
  bool cancelled = false;
  std::function<void()> fn;
};

}  // namespace engine
