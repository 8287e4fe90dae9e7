/*
 * Drives coroutines owned by a component through engine frames and checks when they resume and
 * what ends them. The small routines below append to a log or a list of times, and the tests step
 * the engine and compare what was recorded. The routines hold references to those containers, so a
 * container has to outlive its routine.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitForSeconds;

class Host : public engine::Component {};

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = eng->CreateGameObject("Host")->AddComponent<Host>();
  }
  Host* host = nullptr;
  std::vector<std::string> log;
};

Routine Steps(std::vector<std::string>& log, int n) {
  for (int i = 0; i < n; ++i) {
    log.push_back("step" + std::to_string(i));
    co_await NextFrame();
  }
  log.push_back("end");
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
  // The body runs up to its first co_await inside this call, before any frame. With n = 2, step0
  // is logged here, step1 in the first frame and end in the second.
  RoutineHandle h = host->StartCoroutine(Steps(log, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"step0"}));
  EXPECT_TRUE(h.IsRunning());
  eng->Step(0.1f);
  EXPECT_EQ(log.back(), "step1");
  eng->Step(0.1f);
  EXPECT_EQ(log.back(), "end");
  EXPECT_FALSE(h.IsRunning());
}

Routine Sleeper(std::vector<double>& at, engine::Engine& e, float s) {
  co_await WaitForSeconds(s);
  at.push_back(e.time().time);
}

TEST_F(RoutineTest, WaitSecondsFollowsScaledTime) {
  struct Case {
    float scale;
    int framesBefore;  // frames of 0.1 s that must not yet wake it
  };
  // A wait of 1 s needs 10 frames at scale 1 (0.1 s each), 20 at scale 0.5 (0.05 s) and 5 at scale
  // 2 (0.2 s); framesBefore is one less in each case.
  for (Case c : {Case{1.0f, 9}, Case{0.5f, 19}, Case{2.0f, 4}}) {
    MakeEngine();
    // The host made in SetUp belonged to the engine just replaced, so each case needs its own.
    host = eng->CreateGameObject("Host")->AddComponent<Host>();
    eng->time().timeScale = c.scale;
    std::vector<double> at;
    host->StartCoroutine(Sleeper(at, *eng, 1.0f));
    Frames(c.framesBefore);
    EXPECT_TRUE(at.empty()) << "scale " << c.scale;
    // One frame would reach the full second; the other leaves room for rounding in the summed
    // time.
    Frames(2);
    EXPECT_EQ(at.size(), 1u) << "scale " << c.scale;
  }
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child start");
  co_await NextFrame();
  co_await NextFrame();
  log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent start");
  co_await Child(log);
  log.push_back("parent after child");
}

Routine WaitOn(std::vector<std::string>& log, RoutineHandle other) {
  co_await other;
  log.push_back("waiter woke");
}

TEST_F(RoutineTest, WaitsForAnotherRoutine) {
  host->StartCoroutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  // Child ends on the second frame; the third leaves the parent a frame to resume in.
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));

  log.clear();
  RoutineHandle sleeper = host->StartCoroutine(Steps(log, 3));
  host->StartCoroutine(WaitOn(log, sleeper));
  Frames(5);
  EXPECT_EQ(log.back(), "waiter woke");
  // Waiting on a finished routine continues at once.
  log.clear();
  host->StartCoroutine(WaitOn(log, sleeper));
  EXPECT_EQ(log, (std::vector<std::string>{"waiter woke"}));
}

TEST_F(RoutineTest, EndsWithOwnerDestroyedDeactivatedOrStopped) {
  struct Case {
    const char* what;
    std::function<void(Host*, RoutineHandle&)> end;
  };
  std::vector<Case> cases = {
      {"destroyed", [this](Host* h, RoutineHandle&) { eng->Destroy(h->gameObject()); }},
      {"deactivated", [](Host* h, RoutineHandle&) { h->gameObject()->SetActive(false); }},
      {"its parent deactivated", [this](Host* h, RoutineHandle&) {
         auto* p = eng->CreateGameObject("parent");
         h->transform()->SetParent(p->transform());
         p->SetActive(false);
       }},
      {"moved under an inactive object", [this](Host* h, RoutineHandle&) {
         auto* p = eng->CreateGameObject("off");
         p->SetActive(false);
         h->transform()->SetParent(p->transform());
       }},
      {"only its component destroyed", [this](Host* h, RoutineHandle&) { eng->Destroy(h); }},
      {"stopped", [](Host*, RoutineHandle& r) { r.Stop(); }},
      {"all stopped", [](Host* h, RoutineHandle&) { h->StopAllCoroutines(); }},
  };
  for (auto& c : cases) {
    log.clear();
    auto* h = eng->CreateGameObject(c.what)->AddComponent<Host>();
    // A hundred steps is far more than the five frames run here, so a log that stops growing can't
    // mean the routine simply finished.
    RoutineHandle r = h->StartCoroutine(Steps(log, 100));
    Frames(1);
    c.end(h, r);
    // The count is taken a frame after the ending action, so a step still falling into that frame
    // is tolerated, but none after it.
    Frames(1);
    size_t steps = log.size();
    Frames(3);
    EXPECT_EQ(log.size(), steps) << c.what;
    EXPECT_FALSE(r.IsRunning()) << c.what;
  }
}

Routine Thrower() {
  // Waiting first makes the throw happen during a frame step rather than inside StartCoroutine.
  co_await NextFrame();
  throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
  RoutineHandle r = host->StartCoroutine(Thrower());
  Frames(2);
  EXPECT_FALSE(r.IsRunning());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("routine failed"), std::string::npos);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutine) {
  host->gameObject()->SetActive(false);
  RoutineHandle r = host->StartCoroutine(Steps(log, 1));
  EXPECT_FALSE(r.IsRunning());
  EXPECT_TRUE(log.empty());
}

}  // namespace
