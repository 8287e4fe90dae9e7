// The ground height along a scene's slope, and the ground marker of a scene file setting it
// when its object wakes, through the component types the client registers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/CoreComponents.h"
#include "scene/GroundSlopeCalc.h"
#include "support/EngineHarness.h"

namespace {

using V3 = engine::Vector3;

// The calculator is one shared instance, so the fixture sets default points again after each test.
// Without this, the slope left by one test would reach the next, and the check for no ground
// before a scene loads would depend on the order of the tests.
struct GroundTest : ::testing::Test {
  void TearDown() override { GroundSlopeCalc::Instance().Init({}, {}); }
};

TEST_F(GroundTest, HeightFollowsTheLineThroughBothPoints) {
  struct Case {
    const char* what;
    V3 start, end;
    float z, height;
  };
  // The tilted line rises 2 over a depth of 10, which is 0.2 per unit of z, and it is not clamped
  // at its ends: z = 10 gives 1 + 0.2 * 15 = 4, and z = -10 gives 1 - 0.2 * 5 = 0.
  const Case cases[] = {
      {"flat ground at the origin", {0, 0, -5}, {0, 0, 5}, 7, 0},
      {"tilted, between the points", {0, 1, -5}, {0, 3, 5}, 0, 2},
      {"tilted, beyond the end", {0, 1, -5}, {0, 3, 5}, 10, 4},
      {"tilted, beyond the start", {0, 1, -5}, {0, 3, 5}, -10, 0},
      {"both points at one depth", {0, 1, 2}, {0, 3, 2}, 40, 3},
      {"x plays no part", {6, 1, -5}, {-6, 3, 5}, 0, 2},
  };
  for (const Case& c : cases) {
    GroundSlopeCalc::Instance().Init(c.start, c.end);
    EXPECT_FLOAT_EQ(GroundSlopeCalc::Instance().CalcGroundHeight(123, c.z), c.height) << c.what;
  }
  // Snapping replaces only the height: the 9 becomes the ground's 0, while x and z stay.
  GroundSlopeCalc::Instance().Init({0, 0, -5}, {0, 0, 5});
  EXPECT_EQ(GroundSlopeCalc::Instance().SnapToSlop({7, 9, 0}), V3(7, 0, 0));
}

TEST_F(GroundTest, ASceneGroundSetsTheSlopeWhenItWakesAndTheNextSceneWithoutOneKeepsIt) {
  EngineHarness h{"ground"};
  engine::Engine& eng = h.Start();
  RegisterCoreComponents(eng);
  EXPECT_EQ(GroundSlopeCalc::Instance().CalcGroundHeight(0, 9), 0) << "no ground yet";
  // Writes the scene text below the harness's data directory, then registers it under a name and
  // an index with the path relative to that directory.
  auto scene = [&](const char* name, int idx, const char* text) {
    std::filesystem::create_directories(h.DataDir() / "scenes");
    std::ofstream(h.DataDir() / "scenes" / (std::string(name) + ".json")) << text;
    eng.scenes().RegisterScene(name, idx, std::string("scenes/") + name + ".json");
  };
  // Lifted by 2, tipped up toward +z and stretched along z so that its local points
  // (0, 0, -5) and (0, 0, 5) land on (0, 1, -5) and (0, 3, 5).
  scene("Tilted", 0, R"({"objects": [{"name": "Ground", "tag": "Ground",
      "transform": {"position": [0, 2, 0], "rotation": [-11.309932, 0, 0], "scale": [1, 1, 1.0198039]},
      "components": [{"type": "Ground"}]}]})");
  scene("Bare", 1, R"({"objects": [{"name": "Rock"}]})");
  scene("Turned", 2, R"({"objects": [{"name": "Ground", "tag": "Ground",
      "transform": {"position": [0, 6, 0], "rotation": [0, 90, 0]}, "components": [{"type": "Ground"}]}]})");
  const GroundSlopeCalc& g = GroundSlopeCalc::Instance();
  eng.scenes().LoadScene("Tilted");
  eng.Step(0.02f);
  // The tangent of 11.309932 degrees is 0.2 and 1.0198039 is one over its cosine, so each half of
  // the line spans exactly 5 in z and 1 in height around the lifted centre at 2.
  EXPECT_NEAR(g.CalcGroundHeight(0, 0), 2, 1e-4);
  EXPECT_NEAR(g.CalcGroundHeight(0, 10), 4, 1e-4);
  EXPECT_NEAR(g.CalcGroundHeight(0, -10), 0, 1e-4);
  // This scene has no ground component, so nothing sets new points and z = 10 still gives 4.
  eng.scenes().LoadScene("Bare");
  eng.Step(0.02f);
  EXPECT_NEAR(g.CalcGroundHeight(0, 10), 4, 1e-4);
  eng.scenes().LoadScene("Turned");
  eng.Step(0.02f);
  // The quarter turn about y lays the local z line along x, which leaves no depth between the
  // points to divide by.
  EXPECT_NEAR(g.CalcGroundHeight(0, -30), 6, 1e-4) << "both points at one depth: the end's height";
}

}  // namespace
