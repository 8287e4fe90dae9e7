// The road's runner on a bare engine: the steps play in the list's order, each once the one
// before it ended and its own ready holds; a step's wait gives up at the one timeout and not
// before; a run from a middle step leaves the ones before it; the summary counts and names
// the steps done and given up, with the reason.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../../apps/client/AutoRoad.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/EngineHarness.h"

namespace {

// A step that notes that it began, then waits for its form under the road's timeout.
engine::Routine RoadTestStep(std::shared_ptr<RoadRun> run, std::vector<std::string>* began, const bool* shown) {
  began->push_back(run->sName);
  const std::function<bool()> up = [shown] { return *shown; };
  co_await RoadAwait(*run, up, "the form did not open");
}

class AutoRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    road = h.eng->CreateGameObject("Road")->AddComponent<AutoRoad>();
  }
  void Add(const std::string& name, const bool* shown, std::function<bool()> ready = {}) {
    road->steps.push_back(RoadStep{name, std::move(ready), [this, shown](std::shared_ptr<RoadRun> run) {
                                     return RoadTestStep(std::move(run), &began, shown);
                                   }});
  }
  bool RunToEnd(float seconds) {
    return h.StepUntil([&] { return road->Ended(); }, seconds, kDt);
  }
  static constexpr float kDt = 0.25f;
  EngineHarness h{"autoroad"};
  AutoRoad* road = nullptr;
  std::vector<std::string> began;
  bool bShown = true, bNever = false, bReady = false;
};

TEST_F(AutoRoadTest, TheStepsPlayInTheListsOrderEachOnceTheOneBeforeEndedAndItsReadyHolds) {
  Add("first", &bNever);
  Add("second", &bShown, [this] { return bReady; });
  Add("third", &bShown);
  h.Frames(4, kDt);
  EXPECT_EQ(began, (std::vector<std::string>{"first"}));
  // The second waits for the first to give up, then for its own ready.
  h.Frames(int(kRoadAnswerSeconds / kDt) + 4, kDt);
  EXPECT_EQ(began, (std::vector<std::string>{"first"}));
  EXPECT_EQ(road->GivenUp(), (std::vector<std::string>{"first"}));
  bReady = true;
  ASSERT_TRUE(RunToEnd(5));
  EXPECT_EQ(began, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(road->Done(), (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(road->SummaryLines(),
            (std::vector<std::string>{"summary: road steps done 2, given up 1, not played 0, not reached 0",
                                      "summary: road steps done: second, third",
                                      "summary: road steps given up: first (the form did not open)"}));
}

TEST_F(AutoRoadTest, AWaitGivesUpAtTheTimeoutAndAFormShownTheFrameBeforeItIsTaken) {
  struct Case {
    float shownAfter;  // seconds after the step began; < 0: never
    bool givenUp;
  };
  for (const Case c : {Case{kRoadAnswerSeconds - kDt, false}, Case{-1, true}}) {
    SetUp();
    began.clear();
    bool shown = false;
    Add("step", &shown);
    h.Frames(1, kDt);  // the road starts
    ASSERT_EQ(began.size(), 1u);
    float waited = 0;
    while (!road->Ended() && waited < 2 * kRoadAnswerSeconds) {
      if (c.shownAfter >= 0 && waited >= c.shownAfter) shown = true;
      h.Frames(1, kDt);
      waited += kDt;
    }
    ASSERT_TRUE(road->Ended()) << c.shownAfter;
    EXPECT_EQ(road->GivenUp().size(), c.givenUp ? 1u : 0u) << c.shownAfter;
    if (c.givenUp) {
      EXPECT_GE(waited, kRoadAnswerSeconds);
      EXPECT_LE(waited, kRoadAnswerSeconds + 2 * kDt);
    }
  }
}

TEST_F(AutoRoadTest, FromAMiddleStepTheOnesBeforeItAreNotPlayedAndAnUnknownStepPlaysNone) {
  struct Case {
    const char* from;
    std::vector<std::string> played;
    const char* counts;
  };
  const Case cases[] = {
      {"second", {"second", "third"}, "summary: road steps done 2, given up 0, not played 1, not reached 0"},
      {"nowhere", {}, "summary: road steps done 0, given up 0, not played 0, not reached 3"},
  };
  for (const Case& c : cases) {
    SetUp();
    began.clear();
    road->sFrom = c.from;
    for (const char* name : {"first", "second", "third"}) Add(name, &bShown);
    ASSERT_TRUE(RunToEnd(10)) << c.from;
    EXPECT_EQ(began, c.played) << c.from;
    EXPECT_EQ(road->SummaryLines().front(), c.counts) << c.from;
  }
}

}  // namespace
