// Keyframed curve evaluation: end clamping, values at and between keys, times that are no
// number, and a curve with no keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/KeyframeCurve.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(KeyframeCurveTest, EvaluatesClampedAtEndsAndHermiteBetweenKeys) {
  // Straight line 0..10 over 0..1 (tangents 10), then flat at 10 up to time 2.
  const KeyframeCurve c{{0, 0, 10, 10}, {1, 10, 10, 0}, {2, 10, 0, 0}};
  struct Case {
    float t;
    float want;
  } cases[] = {
      {-1, 0},   {0, 0},     {0.25f, 2.5f}, {0.5f, 5},  {1, 10},
      {1.5f, 10}, {2, 10},   {3, 10},       {-kInf, 0}, {kInf, 10},
      {kNaN, 0},  {-kNaN, 0},
  };
  for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.want, 1e-5f) << "t=" << k.t;
}

TEST(KeyframeCurveTest, NoKeysReadAsZeroAndOneKeyIsConstant) {
  const KeyframeCurve none;
  const KeyframeCurve one{{0.5f, 7, 3, 3}};
  for (float t : {-1.0f, 0.5f, 2.0f, kNaN}) {
    EXPECT_EQ(none.Evaluate(t), 0) << "t=" << t;
    EXPECT_EQ(one.Evaluate(t), 7) << "t=" << t;
  }
}

}  // namespace
