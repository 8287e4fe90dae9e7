/*
 * Drives the shared Scheduler and the engine's coroutines with hand-picked frame times and checks
 * what fires, when and in what order. Scheduler tests queue named runs on a Recorder, advance time
 * with Pass, and compare the shared `fired` list with the expected names. The Scheduler is one
 * instance for the whole process, so the fixture flushes it around each test. The DelayedCalls
 * tests use their own Engine instead and advance it with Step.
 */
#include "core/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "support/LogSink.h"
#include "core/DelayToInvoke.h"
#include "platform/engine/Engine.h"

namespace {

// The log is borrowed and must outlive the recorder. The name is stored before onFire runs, so a
// callback that throws still shows up in the log.
struct Recorder : ScheduleObj {
  std::vector<std::string>* log;
  std::function<void(Recorder&, const std::string&)> onFire;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  void OnScheduleOK(const std::string& param) override {
    log->push_back(param);
    if (onFire) onFire(*this, param);
  }
};

// TearDown's pass runs while obj still exists, so it can fire runs that are already due. Runs
// still waiting go only after obj is destroyed, in the next SetUp pass.
class SchedulerTest : public ::testing::Test {
 protected:
  // Runs of receivers from earlier tests are gone once their receivers are.
  void SetUp() override { Scheduler::Instance().DoUpdate(0); ASSERT_TRUE(Scheduler::Instance().Runs().empty()); }
  void TearDown() override { Scheduler::Instance().DoUpdate(0); }
  void Pass(float dt) { Scheduler::Instance().DoUpdate(dt); }
  std::vector<std::string> fired;
  Recorder obj{&fired};
};

TEST_F(SchedulerTest, ZeroAndNegativeDelaysFireOnTheNextPassEvenWithZeroFrameTime) {
  obj.Schedule(0, "zero");
  obj.Schedule(-3, "neg");
  obj.Schedule(0.5f, "later");
  EXPECT_TRUE(fired.empty());  // nothing fires at scheduling time
  Pass(0);
  EXPECT_EQ(fired, (std::vector<std::string>{"zero", "neg"}));
  Pass(0);
  EXPECT_EQ(fired.size(), 2u);  // zero frame time: the rest does not advance
  EXPECT_EQ(Scheduler::Instance().Runs().size(), 1u);
}

TEST_F(SchedulerTest, RunsFireOnceInSchedulingOrderWhenTheirTimeAddsUp) {
  Recorder other(&fired);
  obj.Schedule(1, "a");
  other.Schedule(1, "b");
  obj.Schedule(1, "c");
  // 0.5, 0.25 and 0.25 are exact in binary, so they add up to exactly 1 and the third pass is the
  // one that fires.
  Pass(0.5f);
  Pass(0.25f);
  EXPECT_TRUE(fired.empty());
  Pass(0.25f);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
  Pass(5);
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_TRUE(Scheduler::Instance().Runs().empty());
}

TEST_F(SchedulerTest, ARunScheduledFromACallbackIsVisitedInTheSamePass) {
  obj.onFire = [](Recorder& r, const std::string& p) {
    if (p == "first") {
      r.Schedule(0.25f, "soon");   // within this frame's time: fires in this pass
      r.Schedule(0.75f, "next");   // counted down by this pass too: 0.25 left
    }
  };
  obj.Schedule(0, "first");
  Pass(0.5f);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "soon"}));
  ASSERT_EQ(Scheduler::Instance().Runs().size(), 1u);
  EXPECT_EQ(Scheduler::Instance().Runs()[0].fTimeRemain, 0.25f);
  Pass(0.25f);
  EXPECT_EQ(fired.back(), "next");
}

TEST_F(SchedulerTest, AThrowingCallbackIsLoggedAndDroppedWithoutStoppingThePass) {
  ConsoleCapture console;
  obj.onFire = [](Recorder&, const std::string& p) {
    if (p == "bad") throw std::runtime_error("callback failed");
  };
  obj.Schedule(0, "before");
  obj.Schedule(0, "bad");
  obj.Schedule(0, "after");
  // Left at 0.5 by the pass that contains the throw (1 - 0.5), so the second 0.5 pass brings it to
  // zero.
  obj.Schedule(1, "pending");
  EXPECT_NO_THROW(Pass(0.5f));
  EXPECT_EQ(fired, (std::vector<std::string>{"before", "bad", "after"}));
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0].type, engine::LogType::Error);
  EXPECT_EQ(console.lines[0].text, "callback failed");
  // Nothing fires twice, and the pending run was counted down by the failing pass.
  Pass(0.5f);
  EXPECT_EQ(fired, (std::vector<std::string>{"before", "bad", "after", "pending"}));
}

TEST_F(SchedulerTest, RunsOfADestroyedReceiverAreDropped) {
  {
    auto gone = std::make_unique<Recorder>(&fired);
    gone->Schedule(0, "never");
  }
  obj.Schedule(0, "kept");
  Pass(0.1f);
  EXPECT_EQ(fired, std::vector<std::string>{"kept"});
  EXPECT_TRUE(Scheduler::Instance().Runs().empty());
}

TEST(DelayedCalls, DelayToInvokeWaitsGameTimeThenCalls) {
  engine::Engine eng;
  auto* go = eng.CreateGameObject("host");
  auto* c = go->AddComponent<DelayToInvoke>();
  int calls = 0;
  c->StartCoroutine(DelayToInvoke::DelayToInvokeDo([&] { ++calls; }, 1.0f));
  // An empty function must end the coroutine without being called. The handle is kept so that the
  // end can be checked.
  auto empty = c->StartCoroutine(DelayToInvoke::DelayToInvokeDo({}, 1.0f));
  eng.Step(0.5f);
  EXPECT_EQ(calls, 0);
  // At half scale a 0.5 step adds only 0.25 of game time: 0.5 + 0.25 = 0.75 is still short of 1,
  // and the next step reaches 1.0.
  eng.time().timeScale = 0.5f;  // game time, not real time
  eng.Step(0.5f);
  EXPECT_EQ(calls, 0);
  eng.Step(0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(empty.IsRunning());
  eng.Step(2);
  EXPECT_EQ(calls, 1);
}

TEST(DelayedCalls, DelayHidesItsObjectAndShowsItAgain) {
  engine::Engine eng;
  auto* go = eng.CreateGameObject("fx");
  go->AddComponent<Delay>()->delayTime = 0.5f;
  eng.Step(0.1f);  // starts: hidden
  EXPECT_FALSE(go->activeSelf());
  eng.Step(0.25f);
  EXPECT_FALSE(go->activeSelf());
  eng.Step(0.25f);
  EXPECT_TRUE(go->activeSelf());
}

}  // namespace
