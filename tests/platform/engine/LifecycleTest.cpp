#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "EngineFixture.h"

namespace {

std::vector<std::string> gTrace;

class Traced : public engine::Component {
 public:
  explicit Traced(std::string id = "x") : mId(std::move(id)) {}
  std::function<void(Traced&)> onUpdate;
  std::function<void(Traced&)> onLateUpdate;
  std::function<void(Traced&)> onDestroy;

 protected:
  void Awake() override { gTrace.push_back(mId + ".Awake"); }
  void OnEnable() override { gTrace.push_back(mId + ".OnEnable"); }
  void Start() override { gTrace.push_back(mId + ".Start"); }
  void Update() override {
    gTrace.push_back(mId + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    gTrace.push_back(mId + ".LateUpdate");
    if (onLateUpdate) onLateUpdate(*this);
  }
  void OnApplicationPause(bool p) override { gTrace.push_back(mId + (p ? ".Pause" : ".Resume")); }
  void OnDisable() override { gTrace.push_back(mId + ".OnDisable"); }
  void OnDestroy() override {
    gTrace.push_back(mId + ".OnDestroy");
    if (onDestroy) onDestroy(*this);
  }

 private:
  std::string mId;
};

using Trace = std::vector<std::string>;

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gTrace.clear();
  }
};

TEST_F(LifecycleTest, HookOrderAcrossTwoFramesWithComponentAddedMidFrame) {
  auto* go = eng->CreateGameObject("A");
  auto* a = go->AddComponent<Traced>("a");
  EXPECT_EQ(gTrace, (Trace{"a.Awake", "a.OnEnable"})) << "creation hooks run inside AddComponent";
  bool added = false;
  a->onUpdate = [&](Traced& self) {
    if (!added) {
      added = true;
      self.gameObject()->AddComponent<Traced>("b");
    }
  };
  gTrace.clear();
  eng->Step(0.1f);
  EXPECT_EQ(gTrace, (Trace{"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  gTrace.clear();
  eng->Step(0.1f);
  EXPECT_EQ(gTrace, (Trace{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// A component that could not start sits out idle frames; whatever makes it startable, also
// from another component's Start, starts it in the next frame, once.
TEST_F(LifecycleTest, AComponentIdleFramesKeptFromStartingStartsOnceItCan) {
  struct Case {
    const char* what;
    std::function<void(engine::GameObject* parent, engine::GameObject* self, Traced* w)> hold, release;
  } cases[] = {
      {"its object activated", [](auto*, auto* self, auto*) { self->SetActive(false); },
       [](auto*, auto* self, auto*) { self->SetActive(true); }},
      {"its parent activated", [](auto* parent, auto*, auto*) { parent->SetActive(false); },
       [](auto* parent, auto*, auto*) { parent->SetActive(true); }},
      {"enabled", [](auto*, auto*, auto* w) { w->SetEnabled(false); }, [](auto*, auto*, auto* w) { w->SetEnabled(true); }},
      {"moved out of an inactive parent", [](auto* parent, auto*, auto*) { parent->SetActive(false); },
       [](auto*, auto* self, auto*) { self->transform()->SetParent(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* parent = eng->CreateGameObject("P");
    auto* self = eng->CreateGameObject("S", parent->transform());
    auto* w = self->AddComponent<Traced>("w");
    c.hold(parent, self, w);
    for (int i = 0; i < 3; ++i) eng->Step(0.1f);
    gTrace.clear();
    eng->Step(0.1f);
    EXPECT_TRUE(gTrace.empty());
    c.release(parent, self, w);
    gTrace.clear();
    eng->Step(0.1f);
    eng->Step(0.1f);
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "w.Start"), 1);
    eng->DestroyImmediate(self);
    eng->DestroyImmediate(parent);
  }
  // From a Start: a component added, or another's object activated; each starts a frame later.
  struct Starter : engine::Component {
    engine::GameObject* wake = nullptr;
    void Start() override {
      if (wake) wake->SetActive(true);
      else gameObject()->AddComponent<Traced>("n");
    }
  };
  auto* sleeper = eng->CreateGameObject("Sleeper");
  sleeper->AddComponent<Traced>("s");
  sleeper->SetActive(false);
  for (engine::GameObject* wake : {static_cast<engine::GameObject*>(nullptr), sleeper}) {
    SCOPED_TRACE(wake ? "activated from a Start" : "added from a Start");
    for (int i = 0; i < 3; ++i) eng->Step(0.1f);
    eng->CreateGameObject("Starter")->AddComponent<Starter>()->wake = wake;
    gTrace.clear();
    eng->Step(0.1f);
    eng->Step(0.1f);
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), wake ? "s.Start" : "n.Start"), 1);
  }
}

TEST_F(LifecycleTest, OptedOutComponentStartsButIsNotStepped) {
  auto* c = eng->CreateGameObject("A")->AddComponent<Traced>("o");
  c->SetEngineStepped(false);
  gTrace.clear();
  Frames(2);
  EXPECT_EQ(gTrace, (Trace{"o.Start"}));
}

// Types with only one of the two hooks, or neither, among types with both: every frame calls
// the same hooks in creation order, also once the engine has seen which hooks a type lacks,
// and an opted-out component stepped again later is called again.
TEST_F(LifecycleTest, ComponentsLackingAHookKeepTheOthersInCreationOrder) {
  struct OnlyUpdate : engine::Component {
    std::string id;
    void Update() override { gTrace.push_back(id + ".Update"); }
  };
  struct OnlyLate : engine::Component {
    std::string id;
    void LateUpdate() override { gTrace.push_back(id + ".LateUpdate"); }
  };
  engine::GameObject* go = eng->CreateGameObject("A");
  go->AddComponent<OnlyUpdate>()->id = "u1";
  go->AddComponent<OnlyLate>()->id = "l1";
  go->AddComponent<engine::Component>();
  auto* both = go->AddComponent<Traced>("b");
  auto* u2 = eng->CreateGameObject("B")->AddComponent<OnlyUpdate>();
  u2->id = "u2";
  Frames(1);
  const Trace each{"u1.Update", "b.Update", "u2.Update", "l1.LateUpdate", "b.LateUpdate"};
  for (int frame = 0; frame < 3; ++frame) {
    gTrace.clear();
    Frames(1);
    EXPECT_EQ(gTrace, each) << frame;
  }
  both->SetEngineStepped(false);
  u2->SetEngineStepped(false);
  gTrace.clear();
  Frames(2);
  EXPECT_EQ(gTrace, (Trace{"u1.Update", "l1.LateUpdate", "u1.Update", "l1.LateUpdate"}));
  both->SetEngineStepped(true);
  u2->SetEngineStepped(true);
  gTrace.clear();
  Frames(1);
  EXPECT_EQ(gTrace, each);
}

TEST_F(LifecycleTest, ActivationDrivesEnableAndDisable) {
  auto* parent = eng->CreateGameObject("P");
  auto* child = eng->CreateGameObject("C", parent->transform());
  child->AddComponent<Traced>("c");
  gTrace.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  Frames(1);
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(gTrace, (Trace{"c.OnDisable", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}))
      << "no Start or Update while the parent is inactive";
}

// After each change, read once before it, every object of a chain answers what its own
// and its ancestors' flags say.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryFlagAndParentChange) {
  using engine::GameObject;
  using G = GameObject*;
  struct Step {
    const char* what;
    void (*change)(G a, G b, G c, G other);
  };
  const Step steps[] = {
      {"as built", [](G, G, G, G) {}},
      {"root off", [](G a, G, G, G) { a->SetActive(false); }},
      {"middle off too", [](G, G b, G, G) { b->SetActive(false); }},
      {"root on", [](G a, G, G, G) { a->SetActive(true); }},
      {"leaf moved to the root", [](G a, G, G c, G) { c->transform()->SetParent(a->transform()); }},
      {"leaf moved under an inactive object", [](G, G, G c, G o) {
         o->SetActive(false);
         c->transform()->SetParent(o->transform());
       }},
      {"that object on", [](G, G, G, G o) { o->SetActive(true); }},
      {"leaf taken off", [](G, G, G c, G) { c->transform()->SetParent(nullptr); }},
      {"middle on, under the root", [](G, G b, G, G) { b->SetActive(true); }},
      {"root put under an inactive object", [](G a, G, G, G o) {
         o->SetActive(false);
         a->transform()->SetParent(o->transform());
       }},
  };
  auto* a = eng->CreateGameObject("A");
  auto* b = eng->CreateGameObject("B", a->transform());
  auto* c = eng->CreateGameObject("C", b->transform());
  auto* other = eng->CreateGameObject("O");
  auto walk = [](const GameObject* g) {
    for (const engine::Transform* t = g->transform(); t; t = t->parent())
      if (!t->gameObject()->activeSelf()) return false;
    return true;
  };
  for (const Step& st : steps) {
    st.change(a, b, c, other);
    for (const GameObject* g : {a, b, c, other})
      EXPECT_EQ(g->activeInHierarchy(), walk(g)) << st.what << ": " << g->name();
  }
}

TEST_F(LifecycleTest, DeferredDestroyRunsAtFrameEndAndHandlesReadMissing) {
  auto* go = eng->CreateGameObject("A");
  auto* c = go->AddComponent<Traced>("a");
  auto* child = eng->CreateGameObject("Child", go->transform());
  child->AddComponent<Traced>("k");
  engine::Handle<engine::GameObject> hgo(go);
  engine::Handle<Traced> hc(c);
  engine::Handle<engine::GameObject> hchild(child);
  Frames(1);
  gTrace.clear();
  c->onUpdate = [&](Traced& self) { self.engine().Destroy(self.gameObject()); };
  eng->Step(0.1f);
  // The rest of the frame still runs before destruction.
  EXPECT_EQ(gTrace, (Trace{"a.Update", "k.Update", "a.LateUpdate", "k.LateUpdate", "a.OnDisable", "a.OnDestroy",
                           "k.OnDisable", "k.OnDestroy"}));
  EXPECT_FALSE(hgo);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hchild);
  EXPECT_EQ(eng->Find("A"), nullptr);
  gTrace.clear();
  Frames(1);
  EXPECT_TRUE(gTrace.empty());
}

// Objects made after others were destroyed and swept may take their memory: a handle reads
// only the object it was made from.
TEST_F(LifecycleTest, HandlesReadOnlyTheirOwnObjectWhateverIsMadeAfterIt) {
  std::vector<engine::Handle<engine::GameObject>> gone;
  std::vector<engine::Handle<Traced>> goneComps;
  for (int round = 0; round < 3; ++round) {
    auto* go = eng->CreateGameObject("A");
    goneComps.emplace_back(go->AddComponent<Traced>("a"));
    gone.emplace_back(go);
    eng->DestroyImmediate(go);
    Frames(1);
  }
  auto* fresh = eng->CreateGameObject("B");
  auto* freshComp = fresh->AddComponent<Traced>("b");
  for (size_t i = 0; i < gone.size(); ++i) {
    EXPECT_FALSE(gone[i]) << i;
    EXPECT_FALSE(goneComps[i]) << i;
  }
  EXPECT_EQ(engine::Handle<engine::GameObject>(fresh).Get(), fresh);
  EXPECT_EQ(engine::Handle<Traced>(freshComp).Get(), freshComp);
}

TEST_F(LifecycleTest, ImmediateDestroyRunsHooksOnceAndNowhereElse) {
  auto* go = eng->CreateGameObject("A");
  auto* c = go->AddComponent<Traced>("a");
  int destroys = 0;
  c->onDestroy = [&](Traced& self) {
    ++destroys;
    self.engine().DestroyImmediate(self.gameObject());  // re-entrant destroy is a no-op
    self.engine().Destroy(&self);
  };
  engine::Handle<Traced> h(c);
  eng->Destroy(go);
  eng->DestroyImmediate(go);
  EXPECT_FALSE(h);
  EXPECT_EQ(destroys, 1);
  Frames(2);
  EXPECT_EQ(destroys, 1) << "a pending deferred destroy must not run the hook again";
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  auto* go = eng->CreateGameObject("A");
  auto* a = go->AddComponent<Traced>("a");
  go->AddComponent<Traced>("b");
  eng->Destroy(a);
  Frames(1);
  EXPECT_NE(eng->Find("A"), nullptr);
  EXPECT_EQ(go->GetComponents<Traced>().size(), 1u);
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndFrameGoesOn) {
  auto* go = eng->CreateGameObject("A");
  auto* a = go->AddComponent<Traced>("a");
  go->AddComponent<Traced>("b");
  a->onUpdate = [](Traced&) { throw std::runtime_error("boom"); };
  gTrace.clear();
  eng->Step(0.1f);
  EXPECT_EQ(gTrace, (Trace{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, PauseAndResumeReachActiveComponents) {
  eng->CreateGameObject("A")->AddComponent<Traced>("a");
  auto* off = eng->CreateGameObject("B");
  off->AddComponent<Traced>("b");
  off->SetActive(false);
  gTrace.clear();
  eng->SetApplicationPaused(true);
  eng->SetApplicationPaused(false);
  EXPECT_EQ(gTrace, (Trace{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, RepeatingTimerFiresAtZeroThreeSixOnScaledTime) {
  auto* c = eng->CreateGameObject("A")->AddComponent<Traced>("a");
  std::vector<double> at;
  c->InvokeRepeating("beat", 0, 3, [&] { at.push_back(eng->time().time); });
  for (int i = 0; i < 70; ++i) eng->Step(0.1f);  // 7 s
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 0.1, 1e-6);
  EXPECT_NEAR(at[1], 3.0, 1e-3);
  EXPECT_NEAR(at[2], 6.0, 1e-3);
  EXPECT_TRUE(c->IsInvoking("beat"));
  c->CancelInvoke("beat");
  EXPECT_FALSE(c->IsInvoking("beat"));
}

TEST_F(LifecycleTest, DelayedCallFollowsTimeScaleAndDiesWithOwner) {
  auto* c = eng->CreateGameObject("A")->AddComponent<Traced>("a");
  int fired = 0;
  eng->time().timeScale = 0.5f;
  c->Invoke("later", 1.0f, [&] { ++fired; });
  Frames(19);  // 0.95 s scaled
  EXPECT_EQ(fired, 0);
  Frames(2);
  EXPECT_EQ(fired, 1);
  c->Invoke("never", 0.1f, [&] { ++fired; });
  eng->Destroy(c->gameObject());
  Frames(5);
  EXPECT_EQ(fired, 1);
}

// Frames before the next due time skip the timers: each change of what is waiting must still
// be seen on its own frame.
TEST_F(LifecycleTest, TimersRunAndLetGoOnTheirOwnFrameWhateverElseWaits) {
  auto* c = eng->CreateGameObject("A")->AddComponent<Traced>("a");
  std::vector<std::string> fired;
  auto note = [&](const char* what) { fired.push_back(what + std::string("@") + std::to_string(eng->time().frameCount)); };
  c->Invoke("late", 5.0f, [&] { note("late"); });
  Frames(2);
  // Due before the one that waited alone.
  c->Invoke("soon", 0.25f, [&] { note("soon"); });
  c->InvokeRepeating("beat", 0.45f, 1.0f, [&] { note("beat"); });
  Frames(15);
  EXPECT_EQ(fired, (std::vector<std::string>{"soon@5", "beat@7", "beat@17"}));
  // A cancelled call lets go of what it holds on the frame of the cancel, though nothing is due.
  auto held = std::make_shared<int>(1);
  c->Invoke("held", 3.0f, [held] {});
  Frames(1);
  c->CancelInvoke("held");
  Frames(1);
  EXPECT_EQ(held.use_count(), 1);
  // One added on a destroyed component never runs and lets go as soon.
  auto* gone = eng->CreateGameObject("B")->AddComponent<Traced>("b");
  eng->DestroyImmediate(gone);
  auto kept = std::make_shared<int>(2);
  gone->Invoke("never", 1.0f, [kept, &note] { note("never"); });
  Frames(1);
  EXPECT_EQ(kept.use_count(), 1);
  Frames(40);
  EXPECT_EQ(fired, (std::vector<std::string>{"soon@5", "beat@7", "beat@17", "beat@27", "beat@37", "beat@47",
                                             "late@50", "beat@57"}));
}

// Real time: the frame's own time on the virtual clock; the wall clock's step otherwise,
// however much time a frame claims.
TEST(EngineTime, RealTimeFollowsTheVirtualClockOrTheWallClock) {
  engine::Engine virt;
  virt.time().timeScale = 0.5f;
  virt.Step(0.25f);
  virt.Step(0.25f);
  EXPECT_FLOAT_EQ(virt.time().realtimeDeltaTime, 0.25f);
  EXPECT_DOUBLE_EQ(virt.time().realtimeSinceStartup, 0.5);
  EXPECT_FLOAT_EQ(virt.time().deltaTime, 0.125f);

  engine::EngineOptions o;
  o.virtualClock = false;
  engine::Engine wall(o);
  wall.Step(10.0f);
  const double first = wall.time().realtimeSinceStartup;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  wall.Step(10.0f);
  EXPECT_GE(wall.time().realtimeDeltaTime, 0.03f);
  EXPECT_LT(wall.time().realtimeDeltaTime, 10.0f);
  EXPECT_NEAR(wall.time().realtimeDeltaTime, wall.time().realtimeSinceStartup - first, 1e-6);
  EXPECT_DOUBLE_EQ(wall.time().unscaledTime, 20.0);
}

// A paced frame starts no earlier than its period after the last one, and its step and its
// real time are the same wake-up's.
TEST(EngineTime, PacedFramesWaitOutTheirPeriod) {
  engine::EngineOptions o;
  o.virtualClock = false;
  engine::Engine eng(o);
  eng.time().targetFrameRate = 100;
  engine::RunOptions ro;
  ro.maxFrames = 3;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(eng.Run(ro), 3);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  EXPECT_GE(eng.time().unscaledDeltaTime, 0.01f);
  EXPECT_NEAR(eng.time().realtimeDeltaTime, eng.time().unscaledDeltaTime, 1e-5);
  EXPECT_FALSE(eng.Paced());
}

TEST_F(LifecycleTest, FindByNameTagAndPath) {
  auto* root = eng->CreateGameObject("Root");
  auto* mid = eng->CreateGameObject("Mid", root->transform());
  auto* leaf = eng->CreateGameObject("Leaf", mid->transform());
  leaf->SetTag("Player");
  EXPECT_EQ(eng->Find("Leaf"), leaf);
  EXPECT_EQ(eng->Find("Root/Mid/Leaf"), leaf);
  EXPECT_EQ(eng->Find("Mid/Leaf"), nullptr) << "a slash path starts at a root";
  EXPECT_EQ(eng->FindWithTag("Player"), leaf);
  mid->SetActive(false);
  EXPECT_EQ(eng->Find("Leaf"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(root->GetComponentInChildren<Traced>(), nullptr);
}

// Plain components are left out of the frame's walk; an override that calls the engine's
// empty hook stays in it, and the walk keeps creation order around both.
class NoHooks : public engine::Component {};

class CallsBase : public engine::Component {
 public:
  int updates = 0;

 protected:
  void Update() override {
    engine::Component::Update();
    KeepStepped();
    ++updates;
    gTrace.push_back("base.Update");
  }
};

TEST_F(LifecycleTest, ComponentsWithoutHooksDoNotChangeWhoIsUpdatedOrInWhatOrder) {
  auto* go = eng->CreateGameObject("A");
  go->AddComponent<Traced>("a");
  go->AddComponent<NoHooks>();
  auto* base = go->AddComponent<CallsBase>();
  go->AddComponent<NoHooks>();
  go->AddComponent<Traced>("b");
  eng->Step(0.1f);
  for (int i = 0; i < 3; ++i) {
    gTrace.clear();
    eng->Step(0.1f);
    EXPECT_EQ(gTrace, (Trace{"a.Update", "base.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"})) << "frame " << i;
  }
  EXPECT_EQ(base->updates, 4);
  go->AddComponent<Traced>("c");
  eng->Step(0.1f);
  gTrace.clear();
  eng->Step(0.1f);
  EXPECT_EQ(gTrace, (Trace{"a.Update", "base.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                           "c.LateUpdate"}));
}

// A component that leaves the Update walk (or the LateUpdate walk) after every visit until it
// is woken; the other hook is the base one.
class Sleeper : public engine::Component {
 public:
  void Wake() { WakeUpdate(); }

 protected:
  void Update() override {
    gTrace.push_back("s.Update");
    SleepUpdate();
  }
};

class LateSleeper : public engine::Component {
 public:
  void Wake() { WakeLateUpdate(); }

 protected:
  void LateUpdate() override {
    gTrace.push_back("s.LateUpdate");
    SleepLateUpdate();
  }
};

// The same, leaving by opting out of engine stepping and coming back by opting in.
class OptOutSleeper : public engine::Component {
 public:
  void Wake() { SetEngineStepped(true); }

 protected:
  void Update() override {
    gTrace.push_back("s.Update");
    SetEngineStepped(false);
  }
};

class LateOptOutSleeper : public engine::Component {
 public:
  void Wake() { SetEngineStepped(true); }

 protected:
  void LateUpdate() override {
    gTrace.push_back("s.LateUpdate");
    SetEngineStepped(false);
  }
};

Trace EntriesOf(const Trace& t, std::string_view hook) {
  Trace out;
  for (const std::string& e : t)
    if (e.ends_with(hook)) out.push_back(e);
  return out;
}

Trace UpdatesOf(const Trace& t) { return EntriesOf(t, ".Update"); }

// Woken, a sleeper is visited where the walk would have visited it had it never left: in the
// frame under way when its place lies ahead, in the next frame when the walk has passed it.
// The same for both walks that components may leave.
TEST_F(LifecycleTest, ASleepingComponentIsVisitedAgainFromWhereTheWalkStandsWhenWoken) {
  auto check = [&]<class S>(std::type_identity<S>, std::string_view hook, std::function<void(Traced&)> Traced::*on) {
    struct Case {
      const char* what;
      bool byEarlier, byLater, between;
      bool frameAll, nextAll;
    };
    const std::string h(hook);
    const Trace all{"a" + h, "s" + h, "b" + h}, others{"a" + h, "b" + h};
    const Case cases[] = {
        {"left asleep", false, false, false, false, false},
        {"woken between frames", false, false, true, true, false},
        {"woken by the one before it in the walk", true, false, false, true, false},
        {"woken by the one after it in the walk", false, true, false, false, true},
        {"woken by both", true, true, false, true, true},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + " (" + h + ")");
      MakeEngine();
      auto* go = eng->CreateGameObject("A");
      auto* a = go->AddComponent<Traced>("a");
      auto* s = go->AddComponent<S>();
      auto* b = go->AddComponent<Traced>("b");
      eng->Step(0.1f);  // starts all three; the sleeper leaves after its visit
      eng->Step(0.1f);
      a->*on = [&](Traced&) {
        if (k.byEarlier) s->Wake();
      };
      b->*on = [&](Traced&) {
        if (k.byLater) s->Wake();
      };
      if (k.between) s->Wake();
      gTrace.clear();
      eng->Step(0.1f);
      EXPECT_EQ(EntriesOf(gTrace, hook), k.frameAll ? all : others);
      a->*on = b->*on = nullptr;
      gTrace.clear();
      eng->Step(0.1f);
      EXPECT_EQ(EntriesOf(gTrace, hook), k.nextAll ? all : others) << "next frame";
    }
  };
  check(std::type_identity<Sleeper>{}, ".Update", &Traced::onUpdate);
  check(std::type_identity<LateSleeper>{}, ".LateUpdate", &Traced::onLateUpdate);
  check(std::type_identity<OptOutSleeper>{}, ".Update", &Traced::onUpdate);
  check(std::type_identity<LateOptOutSleeper>{}, ".LateUpdate", &Traced::onLateUpdate);
}

TEST_F(LifecycleTest, AWokenComponentKeepsTheRulesOfTheWalk) {
  auto* go = eng->CreateGameObject("A");
  go->AddComponent<Traced>("a");
  auto* s = go->AddComponent<Sleeper>();
  s->Wake();  // before its start: it starts and joins as any other
  eng->Step(0.1f);
  EXPECT_EQ(UpdatesOf(gTrace), (Trace{"a.Update", "s.Update"}));
  // Woken on an inactive object, it waits for the object.
  go->SetActive(false);
  s->Wake();
  gTrace.clear();
  eng->Step(0.1f);
  EXPECT_EQ(UpdatesOf(gTrace), Trace{});
  go->SetActive(true);
  gTrace.clear();
  eng->Step(0.1f);
  EXPECT_EQ(UpdatesOf(gTrace), (Trace{"a.Update", "s.Update"}));
  // Woken and destroyed before the next frame, it is gone from the walk.
  s->Wake();
  eng->DestroyImmediate(s);
  gTrace.clear();
  eng->Step(0.1f);
  eng->Step(0.1f);
  EXPECT_EQ(UpdatesOf(gTrace), (Trace{"a.Update", "a.Update"}));
}

}  // namespace
