// Fixed steps from variable frame times: carried remainders, the per-frame cap, bad times.
#include "platform/engine/FixedStepClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Feeds lists of frame times to a clock and compares the whole steps handed out per frame. Each
// case gets a new clock, so remainders carry between frames but not between cases.
TEST(FixedStepClock, HandsOutWholeStepsAndCarriesTheRest) {
  struct Case {
    const char* what;
    float step;
    int cap;
    std::vector<float> frames;
    std::vector<int> steps;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // With a 0.02 step, a 0.03 frame gives 1 and leaves 0.01; the next makes 0.04 and gives 2. The
  // 1.0 stall holds 50 steps, yet only 4 come out and the rest are dropped.
  const std::vector<Case> cases = {
      {"exact frames", 0.02f, 8, {0.02f, 0.02f, 0.02f}, {1, 1, 1}},
      {"remainder carried", 0.02f, 8, {0.03f, 0.03f, 0.03f, 0.03f}, {1, 2, 1, 2}},
      {"short frames", 0.1f, 8, {0.04f, 0.04f, 0.04f}, {0, 0, 1}},
      {"stall capped", 0.02f, 4, {1.0f, 0.02f}, {4, 1}},
      {"bad times ignored", 0.02f, 8, {-1.0f, std::nanf(""), inf, 0.02f}, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    engine::FixedStepClock clock(c.step, c.cap);
    std::vector<int> got;
    for (float f : c.frames) got.push_back(clock.Advance(f));
    EXPECT_EQ(got, c.steps) << c.what;
  }
}

TEST(FixedStepClock, ThousandsOfFramesDoNotDrift) {
  engine::FixedStepClock clock(1.0f / 50.0f);
  int total = 0;
  // 60000 frames of 1/60 s are 1000 s, or 50000 steps; rounding may shift one across the end.
  for (int i = 0; i < 60000; ++i) total += clock.Advance(1.0f / 60.0f);
  EXPECT_NEAR(total, 50000, 1);
}

}  // namespace
