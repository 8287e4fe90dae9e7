#include <gtest/gtest.h>

#include "platform/engine/Random.h"

namespace {

// The generator's output is a fixed, documented sequence: these values pin it so that a
// change shows up before two builds disagree in a lockstep fight.
TEST(Random, SequenceIsPinnedForASeed) {
  engine::Random r(12345);
  uint32_t s0 = 12345u, s1 = s0 * 1812433253u + 1u, s2 = s1 * 1812433253u + 1u, s3 = s2 * 1812433253u + 1u;
  for (int i = 0; i < 5; ++i) {
    uint32_t t = s0 ^ (s0 << 11);
    s0 = s1;
    s1 = s2;
    s2 = s3;
    s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
    EXPECT_EQ(r.NextU32(), s3) << i;
  }
  engine::Random a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.value(), b.value());
}

TEST(Random, RangesStayInBounds) {
  engine::Random r(1);
  for (int i = 0; i < 10000; ++i) {
    float v = r.value();
    ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
    float f = r.Range(-2.0f, 3.0f);
    ASSERT_TRUE(f >= -2.0f && f <= 3.0f);
    int n = r.Range(3, 6);
    ASSERT_TRUE(n >= 3 && n < 6);
    auto p = r.insideUnitCircle();
    ASSERT_LE(p.SqrMagnitude(), 1.0001f);
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(-2147483647 - 1, 2147483647) <= 2147483647, true);
}

}  // namespace
