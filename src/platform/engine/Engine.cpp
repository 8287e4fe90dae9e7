/*
 * Runs the engine frame by frame: Run paces the loop and Step takes one frame through its passes,
 * with hook calls wrapped in Guard so that a throwing hook is logged and the frame goes on.
 * mObjects owns the game objects and each object owns its components; the other lists hold plain
 * pointers, so destruction has two stages: DestroyNow runs the hooks and marks, and Sweep later
 * empties the lists and frees the memory. Attach order (mAttachSeq) decides the place of a
 * component in the Update and LateUpdate walks, even when it sleeps and is woken. Change counters
 * on GameObject and Component let a quiet frame skip work whose outcome cannot have changed.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <type_traits>

#include <time.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"

namespace engine {

namespace {
// Engines may nest: the constructor keeps the former value in mPrevCurrent and the destructor puts
// it back if this engine is still the current one.
Engine* gCurrent = nullptr;

// After the frame's sleep the walked components and their objects are cold: asked for all at
// once they arrive together instead of one wait per entry.
[[gnu::always_inline]] inline void FetchWalked(const std::vector<Component*>& a, const std::vector<Component*>& b) {
  for (const Component* c : a) __builtin_prefetch(c);
  for (const Component* c : b) __builtin_prefetch(c);
  // Reading c->gameObject() touches the component itself, so this pass starts only after the first
  // one has asked for all components; done in one loop, each read would wait for its own fetch.
  auto second = [](const Component* c) {
    __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
    __builtin_prefetch(c->gameObject());
  };
  for (const Component* c : a) second(c);
  for (const Component* c : b) second(c);
  for (const Component* c : a)
    if (const GameObject* g = c->gameObject()) __builtin_prefetch(reinterpret_cast<const char*>(g) + 64);
}
}  // namespace

Engine* Engine::Current() { return gCurrent; }

Engine::Engine(EngineOptions options)
    : mApp(std::move(options.app)), mVirtualClock(options.virtualClock), mStart(std::chrono::steady_clock::now()) {
  mRandom.InitState(options.randomSeed);
  std::filesystem::path prefsFile;
  if (!mApp.persistentDataPath.empty()) prefsFile = std::filesystem::path(mApp.persistentDataPath) / "prefs.json";
  mPrefs = std::make_unique<Preferences>(prefsFile);
  mResources = std::make_unique<Resources>(mApp.dataPath);
  mPrevCurrent = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  // The order matters: objects go first, while routines, timers and preferences still exist for
  // their OnDisable and OnDestroy hooks. Preferences are saved after those hooks, so what they
  // changed is written too, and gCurrent is restored last, so hooks still find this engine.
  mShuttingDown = true;
  for (GameObject* go : RootObjects()) DestroyNow(go);
  for (auto& s : mRoutines) RoutineHandle(s).Stop();
  mRoutines.clear();
  mTimers.clear();
  if (mPrefs->Dirty()) mPrefs->Save();
  Sweep();
  if (gCurrent == this) gCurrent = mPrevCurrent;
}

template <class F>
void Engine::Guard(const char* what, F&& f) {
  // What f did before it threw stays done, and the caller carries on after the call; a result that
  // f was to set keeps the value it had before.
  try {
    f();
  } catch (...) {
    Debug::LogException(std::current_exception(), what);
  }
}

// ---- objects ---------------------------------------------------------------

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = go.get();
  raw->mScene = mScenes.mActive.buildIndex;
  // Appending keeps mObjects in creation order, which the find functions and FindObjectsOfType
  // hand on to their callers.
  mObjects.push_back(std::move(go));
  if (parent) raw->transform()->SetParent(parent, false);
  return raw;
}

std::vector<GameObject*> Engine::RootObjects() const {
  // The result is a copy, so callers can destroy or create objects while they walk it; the
  // pointers stay valid until the next Sweep.
  std::vector<GameObject*> out;
  for (auto& o : mObjects)
    if (!o->IsDestroyed() && !o->transform()->parent()) out.push_back(o.get());
  return out;
}

GameObject* Engine::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    // "Menu/Panel/Ok" looks for a root named "Menu" and asks its transform for "Panel/Ok". Several
    // roots may share a name, so a root without an active match does not end the search.
    size_t slash = name.find('/');
    std::string_view rootName = name.substr(0, slash);
    for (GameObject* r : RootObjects()) {
      if (r->name() != rootName) continue;
      Transform* t = r->transform()->Find(name.substr(slash + 1));
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  for (auto& o : mObjects)
    if (!o->IsDestroyed() && o->name() == name && o->activeInHierarchy() && !o->HasHideFlag(HideFlags::HideInHierarchy))
      return o.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& o : mObjects)
    if (!o->IsDestroyed() && o->tag() == tag && o->activeInHierarchy() && !o->HasHideFlag(HideFlags::HideInHierarchy))
      return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : mObjects)
    if (!o->IsDestroyed() && o->tag() == tag && o->activeInHierarchy() && !o->HasHideFlag(HideFlags::HideInHierarchy))
      out.push_back(o.get());
  return out;
}

void Engine::Destroy(GameObject* go) {
  // The flag keeps an object in the pending list once, however often its destruction is asked for.
  // It stays live, hooks and all, until Sweep at the frame's end.
  if (!go || go->IsDestroyed() || go->mDestroyPending) return;
  go->mDestroyPending = true;
  mPendingDestroy.push_back(go);
}

void Engine::Destroy(Component* c) {
  if (!c || c->IsDestroyed() || c->mDestroyPending) return;
  c->mDestroyPending = true;
  mPendingDestroy.push_back(c);
}

void Engine::DestroyImmediate(GameObject* go) {
  // Immediate means that the hooks run now and the object counts as destroyed on return. Its
  // memory still stays until Sweep, so walks that hold pointers to it can go on.
  if (go) DestroyNow(go);
}

void Engine::DestroyImmediate(Component* c) {
  if (c) DestroyNow(c);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  // The mark goes on the root, since DoSceneLoad looks at roots alone; the whole tree around go
  // therefore survives the load.
  if (go && !go->IsDestroyed()) go->transform()->root()->gameObject()->mKeptAcrossLoads = true;
}

void Engine::DestroyNow(Component* c) {
  // mDestroying stops the recursion when OnDisable or OnDestroy asks to destroy the same component
  // again.
  if (c->IsDestroyed() || c->mDestroying) return;
  c->mDestroying = true;
  // OnDisable answers an earlier OnEnable, so a component that was never told it is enabled gets
  // none. Likewise OnDestroy below goes only to a component that had its Awake.
  if (c->mEnableNotified) {
    c->mEnableNotified = false;
    Guard("OnDisable", [&] { c->OnDisable(); });
  }
  StopRoutinesOf(c);
  CancelTimers(c, {}, true);
  if (c->mAwoken) Guard("OnDestroy", [&] { c->OnDestroy(); });
  // Takes back the +1 that FileCollider passed up; the flag makes sure that this happens once, and
  // only for a collider that was filed.
  if (c->mFiledCollider) {
    c->mFiledCollider = false;
    Transform::AddColliders(c->transform(), -1);
  }
  c->MarkDestroyed();
  // Makes RunRoutines look at the owners of its routines again.
  ++GameObject::sComponentChanges;
  mSweepDue = true;
}

void Engine::DestroyNow(GameObject* go) {
  if (go->IsDestroyed() || go->mDestroying) return;
  go->mDestroying = true;
  // Walked by index with the size read anew each round, as a hook may add components and move the
  // vector. Destroyed entries stay in place until Sweep, so no index shifts.
  for (size_t i = 0; i < go->mComponents.size(); ++i) DestroyNow(go->mComponents[i].get());
  // The children as they are now: each one's destroy detaches it from this list.
  ScratchLists<Transform*>::Lease children(mScratchChildren);
  children->assign(go->transform()->Children().begin(), go->transform()->Children().end());
  for (Transform* ch : *children) DestroyNow(ch->gameObject());
  // Comes after the children, so the tree is taken down from the leaves, each object leaving its
  // parent's list when its own subtree is done.
  go->transform()->Detach();
  go->MarkDestroyed();
  ++GameObject::sIdentityChanges;
  mSweepDue = true;
}

void Engine::Sweep() {
  // A hook run from here may call Destroy and append to this list; the size is read each round, so
  // those objects go in the same sweep.
  for (size_t i = 0; i < mPendingDestroy.size(); ++i) {
    Object* o = mPendingDestroy[i];
    // Happens when, say, a parent and its child were both queued: the parent took the child with
    // it. The pointer is still good, as memory is freed only further down.
    if (o->IsDestroyed()) continue;
    if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
    else DestroyNow(static_cast<Component*>(o));
  }
  mPendingDestroy.clear();
  // Most frames destroy nothing: the lists are walked only when something went.
  if (!mSweepDue) return;
  mSweepDue = false;
  auto gone = [](const Component* c) { return c->IsDestroyed(); };
  // The pointer lists must be emptied before the owners below free anything, because the test
  // reads the component itself. A new list of component pointers needs its line here as well.
  std::erase_if(mComponents, gone);
  std::erase_if(mUpdating, gone);
  // A component woken outside a walk waits in these lists until the next frame, so they can hold
  // destroyed entries too.
  for (Woken& w : mWoken) std::erase_if(w.list, gone);
  std::erase_if(mLateUpdating, gone);
  std::erase_if(mGUIing, gone);
  std::erase_if(mUnstarted, gone);
  std::erase_if(mBoxColliders, gone);
  std::erase_if(mColliders, [&](const ColliderEntry& e) { return gone(e.c); });
  // Surviving objects drop their destroyed components first; destroyed objects then take their
  // remaining components with them.
  for (auto& o : mObjects)
    if (!o->IsDestroyed())
      std::erase_if(o->mComponents, [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
  std::erase_if(mObjects, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); });
}

// ---- activation ------------------------------------------------------------

void Engine::AttachNew(Component* c) {
  mComponents.push_back(c);
  // The first component gets 1 and each later one a higher number, so the order is strict and
  // never reused within an engine.
  c->mAttachSeq = ++mAttached;
  mUnstarted.push_back(c);
  ++mUnstartedAdded;
  FileCollider(c);
  // Set before the hook runs, so that Awake may activate, disable or destroy its own component:
  // RefreshComponent ignores one that is not awoken, and DestroyNow would skip its OnDestroy.
  c->mAwoken = true;
  Guard("Awake", [&] { c->Awake(); });
  // Sends OnEnable straight after Awake when the object is active and the component enabled. If
  // Awake already caused that, mEnableNotified keeps it from being sent twice.
  RefreshComponent(c);
}

// A collider goes where FindObjectsOfType lists it: by its object's creation, then by its place
// among the object's components. It is almost always the newest, so the walk from the end is short.
void Engine::FileCollider(Component* c) {
  const ColliderKind kind = ContactPhysics::KindOf(c);
  if (kind == ColliderKind::none) return;
  c->mFiledCollider = true;
  Transform::AddColliders(c->transform(), 1);
  ++mColliderFilings;
  auto before = [](const Component* a, const Component* b) {
    const GameObject* ga = a->gameObject();
    const GameObject* gb = b->gameObject();
    // Instance ids decide between objects; on one object the first of the two met in mComponents
    // comes first. Both must therefore be in the object's list before they are compared.
    if (ga != gb) return ga->GetInstanceID() < gb->GetInstanceID();
    for (const auto& x : ga->mComponents) {
      if (x.get() == a) return true;
      if (x.get() == b) return false;
    }
    return false;
  };
  if (kind == ColliderKind::box) {
    // With colliders filed on objects 5 and 9, a new one on object 7 steps back past 9 and lands
    // between them. A box goes through this twice, as it is kept in both lists.
    size_t at = mBoxColliders.size();
    while (at > 0 && before(c, mBoxColliders[at - 1])) --at;
    mBoxColliders.insert(mBoxColliders.begin() + static_cast<std::ptrdiff_t>(at), static_cast<BoxCollider*>(c));
  }
  size_t at = mColliders.size();
  while (at > 0 && before(c, mColliders[at - 1].c)) --at;
  mColliders.insert(mColliders.begin() + static_cast<std::ptrdiff_t>(at), ColliderEntry{c, kind});
}

void Engine::RefreshComponent(Component* c) {
  if (c->IsDestroyed() || c->mDestroying || !c->mAwoken) return;
  GameObject* go = c->gameObject();
  bool active = go->activeInHierarchy();
  bool want = active && c->mEnabled;
  // mEnableNotified holds what the component was last told, so repeated refreshes send nothing. It
  // is updated before the hook, so a refresh from inside the hook compares with the new state.
  if (want != c->mEnableNotified) {
    c->mEnableNotified = want;
    if (want) Guard("OnEnable", [&] { c->OnEnable(); });
    else Guard("OnDisable", [&] { c->OnDisable(); });
  }
  // Routines end when the object becomes inactive; disabling only the component leaves them
  // running.
  if (!active) StopRoutinesOf(c);
}

void Engine::RefreshActivation(GameObject* go) {
  if (go->IsDestroyed()) return;
  // The object's own components are told before those of its children, and the recursion reaches
  // inactive children too, where nothing changes and so no hook runs.
  for (size_t i = 0; i < go->mComponents.size(); ++i) RefreshComponent(go->mComponents[i].get());
  // The children as they are now: a hook may reparent or make objects.
  ScratchLists<Transform*>::Lease children(mScratchChildren);
  children->assign(go->transform()->Children().begin(), go->transform()->Children().end());
  for (Transform* ch : *children) RefreshActivation(ch->gameObject());
}

// ---- templates -------------------------------------------------------------

GameObject* Engine::BuildFromJson(const nlohmann::json& node, Transform* parent, std::vector<GameObject*>& created,
                                  std::vector<std::pair<Component*, const nlohmann::json*>>& comps, bool isRoot) {
  // Nodes are built depth first and parents before children, so the root is always
  // created.front(), which Instantiate relies on to undo a failed build.
  GameObject* go = CreateGameObject(node["name"].get<std::string>(), parent);
  created.push_back(go);
  (void)isRoot;
  if (node.contains("tag")) go->SetTag(node["tag"].get<std::string>());
  if (node.contains("layer")) go->SetLayer(node["layer"].get<int>());
  if (node.contains("active")) {
    // The flag is written directly since no component here is awake and no hook is due; the
    // counter then has to be moved by hand for those who watch it.
    go->mActiveSelf = node["active"].get<bool>();
    ++GameObject::sHierarchyChanges;
  }
  if (node.contains("transform")) {
    const auto& t = node["transform"];
    if (t.contains("position")) go->transform()->SetLocalPosition(fields::Vec3(t["position"]));
    if (t.contains("rotation")) go->transform()->SetLocalEulerAngles(fields::Vec3(t["rotation"]));
    if (t.contains("scale")) go->transform()->SetLocalScale(fields::Vec3(t["scale"]));
  }
  if (node.contains("components")) {
    for (const auto& cj : node["components"]) {
      const std::string& type = cj["type"].get_ref<const std::string&>();
      const ComponentTypeInfo* info = mRegistry.Find(type);
      // Leaves a half-built tree behind; Instantiate catches this and destroys it.
      if (!info) throw TemplateError(go->name() + ": unknown component type \"" + type + "\"");
      auto c = info->create();
      c->mGameObject = go;
      if (cj.contains("enabled")) c->mEnabled = cj["enabled"].get<bool>();
      // Fields are not set here but noted for later, as a field may name an object further down
      // the template. The pair points into the JSON, which must outlive the list.
      comps.push_back({c.get(), &cj});
      go->mComponents.push_back(std::move(c));
      ++GameObject::sComponentChanges;
    }
  }
  if (node.contains("children"))
    for (const auto& ch : node["children"]) BuildFromJson(ch, go->transform(), created, comps, false);
  return go;
}

GameObject* Engine::Instantiate(const Template& t, Transform* parent, const std::function<void(GameObject*)>& onBuilt) {
  if (t.IsBuilder()) {
    GameObject* root = nullptr;
    // A builder that throws is logged and leaves root null.
    Guard("template builder", [&] { root = t.GetBuilder()(*this, parent); });
    return root;
  }
  ScratchLists<GameObject*>::Lease createdList(mScratchCreated);
  ScratchLists<std::pair<Component*, const nlohmann::json*>>::Lease compsList(mScratchComps);
  std::vector<GameObject*>& created = *createdList;
  std::vector<std::pair<Component*, const nlohmann::json*>>& comps = *compsList;
  GameObject* root = nullptr;
  try {
    // The structure was checked when the template was read (Template::FromJsonValue).
    root = BuildFromJson(t.Json(), parent, created, comps, true);
    // Resolves the paths that fields hold: an empty path or "." is the root, anything else is
    // looked up below it, and an unknown path gives null.
    ObjectLookup find = [root](std::string_view path) -> GameObject* {
      if (path.empty() || path == ".") return root;
      Transform* tr = root->transform()->Find(path);
      return tr ? tr->gameObject() : nullptr;
    };
    for (auto& [c, cj] : comps) {
      if (!cj->contains("fields")) continue;
      // Not tested for null, as BuildFromJson has already thrown for a type the registry does not
      // know.
      const ComponentTypeInfo* info = mRegistry.Find((*cj)["type"].get_ref<const std::string&>());
      for (auto& [k, v] : (*cj)["fields"].items()) {
        auto it = info->fields.find(k);
        if (it == info->fields.end())
          throw TemplateError(c->gameObject()->name() + ": " + info->name + " has no field \"" + k + "\"");
        // Adds object, component and field to the message, so the log line reads like "Door:
        // Hinge.angle: ..." and points at the entry to correct. Other exceptions reach the outer
        // catch with their own text.
        try {
          it->second(*c, v, find);
        } catch (const TemplateError& e) {
          throw TemplateError(c->gameObject()->name() + ": " + info->name + "." + k + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
          throw TemplateError(c->gameObject()->name() + ": " + info->name + "." + k + ": " + e.what());
        }
      }
    }
  } catch (const std::exception& e) {
    Debug::LogError(std::string("cannot instantiate template \"") + t.RootName() + "\": " + e.what());
    // Nothing was woken yet, so this runs no hooks.
    if (!created.empty()) DestroyNow(created.front());
    return nullptr;
  }
  if (onBuilt) onBuilt(root);
  // Hooks start only when the whole tree stands with its fields set, so an Awake can use objects
  // that come later in the template. Objects wake in creation order, their components in listed
  // order.
  for (GameObject* go : created)
    for (size_t i = 0; i < go->mComponents.size(); ++i) {
      Component* c = go->mComponents[i].get();
      // An earlier Awake may have added a component that is awake already, or destroyed one still
      // waiting here; both are passed over.
      if (!c->mAwoken && !c->IsDestroyed()) AttachNew(c);
    }
  return root;
}

// ---- routines --------------------------------------------------------------

RoutineHandle Engine::StartCoroutine(Routine r) { return StartRoutine(std::move(r), nullptr); }

RoutineHandle Engine::StartRoutine(Routine r, Component* owner) {
  if (!r) return {};
  // Only an owned routine can be refused; with a null owner there is nothing whose activity could
  // end it.
  if (owner && (owner->IsDestroyed() || !owner->gameObject()->activeInHierarchy())) {
    Debug::LogError("routine not started: its object is inactive or destroyed");
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->engine = this;
  // From here the state owns the coroutine frame, and ResumeRoutine destroys it when the routine
  // ends.
  s->h = r.Release();
  s->h.promise().state = s.get();
  s->owner = owner;
  s->owned = owner != nullptr;
  // Listed before its first step, so that StopRoutinesOf finds it if that step destroys or
  // deactivates the owner. The step runs inside this call, up to the first wait.
  mRoutines.push_back(s);
  ResumeRoutine(*s);
  return RoutineHandle(s);
}

void Engine::ResumeRoutine(RoutineState& s) {
  if (s.done || !s.h) return;
  s.running = true;
  s.h.resume();
  s.running = false;
  s.suspendFrame = mTime.frameCount;
  // done may have been set while the body was running. The frame is destroyed only here, with
  // control back from the coroutine, since destroying one that is not suspended is undefined
  // behaviour.
  if (s.h.done() || s.done) {
    if (auto err = s.h.promise().error) Debug::LogException(err, "routine");
    s.done = true;
    s.h.destroy();
    s.h = {};
  }
}

bool Engine::RoutineReady(RoutineState& s) {
  auto& w = s.h.promise().wait;
  // A routine that suspended in frame 10 gets no earlier turn than frame 11, even when its time or
  // condition is met at once. Only waiting for another routine ignores this.
  bool later = mTime.frameCount > s.suspendFrame;
  if (std::holds_alternative<NextFrame>(w)) return later;
  // The deadline is in scaled time, so a timeScale of 0 holds the routine.
  if (auto* until = std::get_if<double>(&w)) return later && mTime.time >= *until;
  if (auto* u = std::get_if<WaitUntil>(&w)) {
    if (!later) return false;
    // A predicate that throws counts as not yet true: the error is logged and it is asked again
    // next frame.
    bool ok = false;
    Guard("WaitUntil", [&] { ok = u->pred(); });
    return ok;
  }
  // The waiter goes on in the same frame if the other routine finished earlier in this walk; if
  // the other comes later in the list, it goes on in the next frame.
  if (auto* r = std::get_if<Routine::WaitRoutine>(&w)) return !r->other || r->other->done;
  return true;
}

void Engine::RunRoutines() {
  // Routines started during the walk are appended beyond n; they have had their first step in
  // StartRoutine and get the next one a frame later.
  size_t n = mRoutines.size();
  for (size_t i = 0; i < n; ++i) {
    // The list keeps the state alive: entries leave it only after the walk.
    RoutineState* s = mRoutines[i].get();
    if (s->done) continue;
    // An owner goes away or inactive only through a destroy or an active flag or parent.
    if (s->owned && (s->ownerOkAtHierarchy != GameObject::sHierarchyChanges ||
                     s->ownerOkAtComponents != GameObject::sComponentChanges)) {
      Component* o = s->owner.Get();
      if (!o || !o->gameObject()->activeInHierarchy()) {
        RoutineHandle(mRoutines[i]).Stop();
        continue;
      }
      // Noting both counters lets later frames skip the owner test until something in the
      // hierarchy or the components changes.
      s->ownerOkAtHierarchy = GameObject::sHierarchyChanges;
      s->ownerOkAtComponents = GameObject::sComponentChanges;
    }
    if (RoutineReady(*s)) ResumeRoutine(*s);
  }
  std::erase_if(mRoutines, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void Engine::StopRoutinesOf(const Component* c) {
  for (size_t i = 0; i < mRoutines.size(); ++i) {
    // The copy keeps the state alive through Stop, and the index stays usable if the list grows
    // meanwhile. Stopped entries are not erased here, as RunRoutines may be walking the list.
    auto s = mRoutines[i];
    if (s->owned && !s->done && s->owner.Get() == c) RoutineHandle(s).Stop();
  }
}

// ---- sleeping components ----------------------------------------------------

void Engine::SleepUpdate(Component* c) { SleepIn(c, kUpdateWalk); }
void Engine::WakeUpdate(Component* c) { WakeIn(c, kUpdateWalk); }
void Engine::SleepLateUpdate(Component* c) { SleepIn(c, kLateUpdateWalk); }
void Engine::WakeLateUpdate(Component* c) { WakeIn(c, kLateUpdateWalk); }

void Engine::SleepIn(Component* c, int walk) {
  (walk == kUpdateWalk ? c->mNoUpdate : c->mNoLateUpdate) = true;
  // The entry stays in the walk until the frame's end, where Step drops it. The flag alone already
  // stops the calls, and one woken before then has kept its place.
  mHookListsStale = true;
}

void Engine::WakeIn(Component* c, int walk) {
  (walk == kUpdateWalk ? c->mNoUpdate : c->mNoLateUpdate) = false;
  Rejoin(c, walk);
}

// Components their owners step leave the Update and LateUpdate walks, which then touch only
// what the engine itself steps; opted in again, they take their place as the woken do.
void Engine::SetEngineStepped(Component* c, bool on) {
  c->mEngineStepped = on;
  // Turning it off takes effect at once, as the walks test mEngineStepped before each call; the
  // entries leave at the frame's end.
  if (!on) {
    mHookListsStale = true;
    return;
  }
  Rejoin(c, kUpdateWalk);
  Rejoin(c, kLateUpdateWalk);
}

void Engine::Rejoin(Component* c, int walk) {
  // One not yet started joins the walk when it starts; one still in the walk stays in it.
  if (!c->mStarted || c->IsDestroyed() || c->mInWalk[walk] || c->mWoken[walk]) return;
  Woken& w = mWoken[walk];
  auto at = std::upper_bound(w.list.begin(), w.list.end(), c->mAttachSeq,
                             [](uint64_t seq, const Component* x) { return seq < x->mAttachSeq; });
  // Say the woken list holds 3 and 8, at is 1 and the walk is visiting 6. Waking 5 puts it at
  // index 1, behind 6, so at moves to 2 and 8 stays next. Waking 7 instead leaves at on 1, and 7
  // is visited this frame.
  const size_t index = static_cast<size_t>(at - w.list.begin());
  w.list.insert(at, c);
  c->mWoken[walk] = true;
  // Behind the walk under way (its place was passed): it waits for the next frame's walk.
  if (w.inWalk && (index < w.at || c->mAttachSeq < w.seq)) ++w.at;
}

// The walk's entries and the woken, merged by attach order; one woken during the walk takes
// its place in the woken list, ahead of the walk or behind it. The woken join the walk after it.
template <class F>
void Engine::WalkWithWoken(std::vector<Component*>& list, int walk, F&& visit) {
  Woken& w = mWoken[walk];
  w.inWalk = true;
  w.at = 0;
  // The walk's own list keeps its length while hooks run, so n is read once; the woken list can
  // grow, so its size is read each round. With 2 and 6 in the walk and 4 woken, the order is 2, 4,
  // 6.
  for (size_t i = 0, n = list.size();;) {
    Component* c;
    if (w.at < w.list.size() && (i == n || w.list[w.at]->mAttachSeq < list[i]->mAttachSeq))
      c = w.list[w.at++];
    else if (i < n)
      c = list[i++];
    else
      break;
    // Must be set before the visit, since Rejoin compares with it when the hook wakes a component.
    w.seq = c->mAttachSeq;
    visit(c);
  }
  w.inWalk = false;
  if (w.list.empty()) return;
  for (Component* c : w.list) {
    // Cleared for destroyed entries too, then the live ones move into the walk at their place by
    // attach order.
    c->mWoken[walk] = false;
    if (c->IsDestroyed() || c->mInWalk[walk]) continue;
    auto at = std::upper_bound(list.begin(), list.end(), c->mAttachSeq,
                               [](uint64_t seq, const Component* x) { return seq < x->mAttachSeq; });
    list.insert(at, c);
    c->mInWalk[walk] = true;
  }
  w.list.clear();
}

// ---- timers ----------------------------------------------------------------

void Engine::AddTimer(Component* owner, std::string name, double due, float interval, bool repeat,
                      std::function<void()> fn) {
  auto t = std::make_unique<Timer>();
  t->owner = owner;
  // Kept for comparing only: cancelling looks for this address without asking whether the owner is
  // still live.
  t->ownerRaw = owner;
  t->name = std::move(name);
  t->due = due;
  t->interval = interval;
  t->repeat = repeat;
  t->fn = std::move(fn);
  // One whose owner is already gone never runs: it leaves with the next walk.
  if (!t->owner) mTimersDrop = true;
  mTimersNextDue = std::min(mTimersNextDue, due);
  mTimers.push_back(std::move(t));
}

void Engine::CancelTimers(const Component* owner, std::string_view name, bool all) {
  // Only marks, so a timer's function may cancel any timer, itself included, while RunTimers is
  // walking the list. With all set, the name is ignored.
  for (auto& t : mTimers)
    if (t->ownerRaw == owner && (all || t->name == name)) t->cancelled = mTimersDrop = true;
}

bool Engine::HasTimer(const Component* owner, std::string_view name) const {
  for (auto& t : mTimers)
    if (!t->cancelled && t->ownerRaw == owner && t->name == name && t->owner) return true;
  return false;
}

void Engine::RunTimers() {
  // A destroyed owner cancels its timers (DestroyNow), so a frame before the next due time
  // with nothing cancelled has nothing to run or drop.
  if (!mTimersDrop && mTime.time < mTimersNextDue) return;
  // Reset before the walk, so a cancel made by a timer's function raises it again for the next
  // frame.
  mTimersDrop = false;
  size_t n = mTimers.size();
  for (size_t i = 0; i < n; ++i) {
    // Stays valid when a function adds timers and the vector moves, as the vector holds pointers.
    // Those added lie beyond n and wait for the next frame.
    Timer* t = mTimers[i].get();
    // A long frame fires a repeating timer once per elapsed interval, within reason.
    for (int guard = 0; guard < 1000 && !t->cancelled && t->owner && t->due <= mTime.time; ++guard) {
      auto fn = t->fn;
      // With due 1.0, interval 0.5 and time 2.1 it fires for 1.0, 1.5 and 2.0, and is next due at
      // 2.5. An interval of 0 puts due just past now, so it fires once a frame. Past 1000 firings
      // the rest follow next frame.
      if (t->repeat) t->due = t->interval > 0 ? t->due + t->interval : mTime.time + 1e-9;
      else t->cancelled = true;
      Guard("timer", [&] { fn(); });
    }
  }
  std::erase_if(mTimers, [](const std::unique_ptr<Timer>& t) { return t->cancelled || !t->owner; });
  // Infinity stands for an empty list: RunTimers then returns at once until AddTimer lowers it.
  mTimersNextDue = std::numeric_limits<double>::infinity();
  for (const auto& t : mTimers) mTimersNextDue = std::min(mTimersNextDue, t->due);
}

// ---- frames ----------------------------------------------------------------

void Engine::DoSceneLoad() {
  int idx = *mScenes.mPending;
  // Cleared first, so a load requested by a hook or builder during this one is kept for the next
  // frame. An index that is not registered leaves the current scene untouched.
  mScenes.mPending.reset();
  auto it = mScenes.mScenes.find(idx);
  if (it == mScenes.mScenes.end()) return;
  for (GameObject* go : RootObjects())
    if (!go->mKeptAcrossLoads && !go->HasHideFlag(HideFlags::DontSave)) DestroyNow(go);
  // Set between the teardown and the build, because CreateGameObject stamps each new object with
  // the active scene's index.
  mScenes.mActive = Scene{it->second.name, idx};
  const auto& entry = it->second;
  if (entry.builder) {
    Guard("scene builder", [&] { entry.builder(*this); });
  } else if (!entry.file.empty()) {
    std::optional<std::string> text;
    if (IsSafeRelativePath(entry.file)) text = ReadFileText(std::filesystem::path(mApp.dataPath) / entry.file);
    // Parsing with exceptions off turns bad text into a discarded value, which is not an object
    // and so is reported below as malformed.
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text) {
      Debug::LogError("scene file not found: " + entry.file);
    } else if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      Debug::LogError("scene file malformed: " + entry.file);
    } else {
      for (const auto& node : doc["objects"]) {
        std::string err;
        auto t = Template::FromJsonValue(node, &err);
        // A bad entry costs only itself; the objects after it are still made.
        if (!t) Debug::LogError("scene file " + entry.file + ": " + err);
        else Instantiate(*t);
      }
    }
  }
  // Reached after a missing or malformed file as well, so listeners hear of the change whatever
  // became of the file.
  Scene loaded = mScenes.mActive;
  Guard("sceneLoaded", [&] { mScenes.sceneLoaded.Invoke(loaded, LoadSceneMode::Single); });
}

void Engine::Step(float dt) {
  // Written as a negation so that NaN, which fails every comparison, becomes 0 just as a negative
  // step does.
  if (!(dt >= 0)) dt = 0;
  mTime.unscaledDeltaTime = dt;
  mTime.deltaTime = dt * mTime.timeScale;
  mTime.time += mTime.deltaTime;
  mTime.unscaledTime += dt;
  const double before = mTime.realtimeSinceStartup;
  const auto now = mWokeAt ? *mWokeAt : std::chrono::steady_clock::now();
  mWokeAt.reset();
  // On the virtual clock, real time is the sum of the steps given, so equal steps give equal times
  // in every run.
  mTime.realtimeSinceStartup = mVirtualClock ? mTime.unscaledTime : std::chrono::duration<double>(now - mStart).count();
  mTime.realtimeDeltaTime = static_cast<float>(mTime.realtimeSinceStartup - before);
  ++mTime.frameCount;
  if (mTime.fixedDeltaTime > 0 && mTime.time > mTime.fixedTime) {
    // fixedTime moves in whole steps: at time 1.05, with fixedTime 1.0 and a step of 0.02, the
    // quotient 2.5 gives 2 steps and 1.04. The small addition keeps a quotient such as 2.9999999
    // from losing a step to rounding.
    const double steps = std::floor((mTime.time - mTime.fixedTime) / mTime.fixedDeltaTime + 1e-6);
    mTime.fixedTime += steps * mTime.fixedDeltaTime;
  }

  // Comes before the other passes, so a new scene's objects take part in physics and get their
  // Start in this same frame.
  if (mScenes.mPending) DoSceneLoad();
  Guard("physics", [&] { mPhysics.Step(*this); });
  Guard("contacts", [&] { mContacts.Step(*this); });

  // Each walk covers the entries present at its start; what a hook adds waits a frame.
  // Most of an idle frame's unstarted entries sit on inactive objects; they are asked again
  // only after an active flag, a parent, an enabled flag or the list changed.
  if (mUnstartedAtHierarchy != GameObject::sHierarchyChanges || mUnstartedAtEnable != Component::sEnableChanges ||
      mUnstartedAtAdded != mUnstartedAdded) {
    const uint64_t hierarchy = GameObject::sHierarchyChanges, enable = Component::sEnableChanges, added = mUnstartedAdded;
    bool started = false;
    for (size_t i = 0, n = mUnstarted.size(); i < n; ++i) {
      Component* c = mUnstarted[i];
      if (!c->mStarted && !c->IsDestroyed() && c->isActiveAndEnabled()) {
        // Set before the hook, so a Start that throws is not run again.
        c->mStarted = started = true;
        Guard("Start", [&] { c->Start(); });
      }
    }
    if (started) {
      // The started join the walks in attach order; they are nearly always the newest.
      auto join = [](std::vector<Component*>& list, Component* c) {
        if (list.empty() || list.back()->mAttachSeq < c->mAttachSeq) {
          list.push_back(c);
        } else {
          auto at = std::upper_bound(list.begin(), list.end(), c->mAttachSeq,
                                     [](uint64_t seq, const Component* x) { return seq < x->mAttachSeq; });
          list.insert(at, c);
        }
      };
      for (Component* c : mUnstarted) {
        if (!c->mStarted) continue;
        // Components stepped by their owners join only the GUI list here; SetEngineStepped brings
        // them into the other two if they are opted in later.
        if (c->mEngineStepped) {
          join(mUpdating, c);
          join(mLateUpdating, c);
          c->mInWalk[kUpdateWalk] = c->mInWalk[kLateUpdateWalk] = true;
        }
        join(mGUIing, c);
      }
      std::erase_if(mUnstarted, [](const Component* c) { return c->mStarted; });
    }
    // Taken before the walk: what a Start hook changed or added is seen by the next frame's walk.
    mUnstartedAtHierarchy = hierarchy;
    mUnstartedAtEnable = enable;
    mUnstartedAtAdded = added;
  }
  FetchWalked(mUpdating, mLateUpdating);
  WalkWithWoken(mUpdating, kUpdateWalk, [&](Component* c) {
    if (c->mEngineStepped && !c->mNoUpdate && c->isActiveAndEnabled()) {
      Guard("Update", [&] { c->Update(); });
      // The call itself may set mNoUpdate; the entry then leaves with the others at the frame's
      // end, as the list must not shrink during the walk.
      mHookListsStale = mHookListsStale || c->mNoUpdate;
    }
  });
  RunRoutines();
  WalkWithWoken(mLateUpdating, kLateUpdateWalk, [&](Component* c) {
    if (c->mEngineStepped && !c->mNoLateUpdate && c->isActiveAndEnabled()) {
      Guard("LateUpdate", [&] { c->LateUpdate(); });
      mHookListsStale = mHookListsStale || c->mNoLateUpdate;
    }
  });
  // The immediate-mode GUI pass.
  mGUIDraws.clear();
  mInGUIPass = true;
  for (size_t i = 0, n = mGUIing.size(); i < n; ++i) {
    Component* c = mGUIing[i];
    if (c->mEngineStepped && !c->mNoGUI && c->isActiveAndEnabled()) {
      Guard("OnGUI", [&] { c->OnGUI(); });
      mHookListsStale = mHookListsStale || c->mNoGUI;
    }
  }
  mInGUIPass = false;
  Guard("render", [&] { Camera::RenderPass(*this); });
  if (mHookListsStale) {
    mHookListsStale = false;
    // The test also clears mInWalk for what it removes; without that, Rejoin would take the
    // component for still walked and never let it back in.
    std::erase_if(mUpdating, [](Component* c) {
      if (!c->mNoUpdate && c->mEngineStepped) return false;
      c->mInWalk[kUpdateWalk] = false;
      return true;
    });
    std::erase_if(mLateUpdating, [](Component* c) {
      if (!c->mNoLateUpdate && c->mEngineStepped) return false;
      c->mInWalk[kLateUpdateWalk] = false;
      return true;
    });
    // Unlike the two lists above, this one keeps components that are not engine-stepped; the GUI
    // pass skips them, and they need no rejoining when opted in again.
    std::erase_if(mGUIing, [](const Component* c) { return c->mNoGUI; });
  }
  // Runs before Sweep, so what a timer's function destroys is gone by the end of this frame.
  RunTimers();
  Sweep();
  mInput.EndFrame();
  if (mPrefs->Dirty()) mPrefs->Save();
}

void Engine::SetApplicationPaused(bool paused) {
  // Components a hook adds are not told. The list shrinks only in Sweep, so the indexes hold
  // throughout.
  for (size_t i = 0, n = mComponents.size(); i < n; ++i) {
    Component* c = mComponents[i];
    if (c->isActiveAndEnabled()) Guard("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

namespace {

// One absolute sleep on the steady clock: no reading of the clock before it, as the standard
// library's sleep takes, in a loop that is woken 40 times a second.
void SleepUntil(std::chrono::steady_clock::time_point at) {
  // The split below counts in nanoseconds: 2,500,000,000 becomes 2 seconds and 500,000,000
  // nanoseconds.
  static_assert(std::is_same_v<std::chrono::steady_clock::duration, std::chrono::nanoseconds>);
  const auto ns = at.time_since_epoch().count();
  if (ns <= 0) return;
  timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  // A signal may end the sleep early. The target is absolute, so the same call is simply repeated,
  // with no remainder to work out.
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

// The steady clock read straight from the C library, as the standard library reads it: its own
// reading is one more call into another library's code, cold again after every sleep.
std::chrono::steady_clock::time_point MonotonicNow() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::steady_clock::time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

}  // namespace

int Engine::Run(const RunOptions& opt) {
  using clock = std::chrono::steady_clock;
  int frames = 0;
  auto last = clock::now();
  mPaced = opt.paced;
  // Run does not clear mQuit, so after Quit a further Run returns 0 without a frame.
  while (!mQuit) {
    if (opt.maxFrames >= 0 && frames >= opt.maxFrames) break;
    if (opt.maxSeconds >= 0 && mTime.unscaledTime >= opt.maxSeconds) break;
    int fps = mTime.targetFrameRate > 0 ? mTime.targetFrameRate : 60;
    float dt = 1.0f / static_cast<float>(fps);
    if (opt.paced) {
      // Counted from the last wake-up, so the time the frame took is part of the period; a frame
      // that overran finds the target passed and the sleep returns at once.
      SleepUntil(last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps)));
      const auto now = MonotonicNow();
      // The cap keeps a long stall from reaching the game as one huge step; the time beyond it is
      // left out of the engine's unscaled time.
      dt = std::min(std::chrono::duration<float>(now - last).count(), mTime.maximumDeltaTime);
      last = now;
      mWokeAt = now;
    }
    Step(dt);
    ++frames;
  }
  mPaced = false;
  return frames;
}

}  // namespace engine
