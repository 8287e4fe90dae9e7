// The engine's scalar rounding and saturating conversions: halves to the even neighbour in
// any rounding mode, and int conversions that stay defined outside the int32 range.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "platform/engine/Math.h"

namespace {

using engine::Mathf;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct RoundCase {
  float in;
  int32_t out;
};

TEST(MathfTest, RoundToIntTakesHalvesToTheEvenNeighbourAndSaturates) {
  const RoundCase cases[] = {
      {12.5f, 12},  {13.5f, 14},   {0.5f, 0},       {1.5f, 2},       {2.5f, 2},       {-0.5f, 0},
      {-1.5f, -2},  {-2.5f, -2},   {2.4999998f, 2}, {2.5000002f, 3}, {-7.6f, -8},     {500.5f, 500},
      {1e10f, kMax}, {-1e10f, kMin}, {kInf, kMax},  {-kInf, kMin},   {kNaN, 0},       {2147483520.0f, 2147483520},
      // A battle frame: elapsed time over the 0.02 s pack time in single precision.
      {2.0f / 0.02f, 100}, {1.25f / 0.02f, 62}, {0.05f / 0.02f, 2},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    if (std::isfinite(c.in) && std::fabs(c.in) < 1e9f) {
      EXPECT_EQ(Mathf::Round(c.in), float(c.out)) << c.in;
    }
  }
  EXPECT_EQ(Mathf::RoundToInt(2147483647.4), kMax);
  EXPECT_EQ(Mathf::RoundToInt(2147483646.5), 2147483646);
  EXPECT_EQ(Mathf::RoundToInt(-2147483648.5), kMin);
  EXPECT_EQ(Mathf::Round(-3.5), -4.0);
  EXPECT_TRUE(std::isnan(Mathf::Round(kNaN)));
}

// A library or a script may leave another rounding mode set; the rule must not follow it.
TEST(MathfTest, RoundingIgnoresTheCurrentRoundingMode) {
  const int saved = std::fegetround();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    EXPECT_EQ(Mathf::RoundToInt(12.5f), 12) << mode;
    EXPECT_EQ(Mathf::RoundToInt(-13.5f), -14) << mode;
    EXPECT_EQ(Mathf::RoundToInt(2.6f), 3) << mode;
    EXPECT_EQ(Mathf::RoundToInt(-2.6), -3) << mode;
  }
  std::fesetround(saved);
}

TEST(MathfTest, ToIntTruncatesTowardZeroAndSaturates) {
  const RoundCase cases[] = {
      {2.7f, 2}, {-2.7f, -2}, {0.99f, 0}, {-0.99f, 0}, {3e9f, kMax}, {-3e9f, kMin}, {kInf, kMax}, {-kInf, kMin}, {kNaN, 0},
  };
  for (const RoundCase& c : cases) EXPECT_EQ(Mathf::ToIntSaturated(c.in), c.out) << c.in;
  EXPECT_EQ(Mathf::ToIntSaturated(2147483647.9), kMax);
  EXPECT_EQ(Mathf::ToIntSaturated(-2147483648.9), kMin);
  EXPECT_EQ(Mathf::ToInt64Saturated(1e30), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Mathf::ToInt64Saturated(-1e30), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Mathf::ToInt64Saturated(5e12), int64_t(5000000000000));
  EXPECT_EQ(Mathf::ToInt64Saturated(std::nan("")), 0);
}

}  // namespace
