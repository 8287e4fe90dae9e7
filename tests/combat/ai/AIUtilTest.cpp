// The AI's utility rules: strict closeness tests, the attack band with its margins and its
// mirror at a scene edge, move destinations clipped to a fight's walkable width (not in the
// town), and the weighted choices of the engine's seeded generator.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "AIFightSupport.h"
#include "combat/ai/AIUtil.h"
#include "platform/engine/Engine.h"

namespace clienttest {
namespace {

TEST_F(AIFightTest, ClosenessTestsAreStrict) {
  EnterFight();
  PlayerMain* a = Fighter(1, 5, 0);
  PlayerMain* b = Fighter(2, 6, 0.5f);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  struct Case {
    float x, z;
    bool near;
  };
  for (const Case& c : {Case{1.01f, 0.51f, true}, Case{1, 0.51f, false}, Case{1.01f, 0.5f, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
    EXPECT_EQ(AIUtil::PlayerIsNear(a, b, c.x, c.z), c.near);
    EXPECT_EQ(AIUtil::PlayerIsNear(b, a, c.x, c.z), c.near);
  }
  EXPECT_FALSE(AIUtil::PlayerIsNear(a, nullptr, 9, 9));
  EXPECT_TRUE(AIUtil::PlayerIsNearPoint(a, 5.9f, -0.9f, 1));
  EXPECT_FALSE(AIUtil::PlayerIsNearPoint(a, 6, 0, 1));
  EXPECT_FALSE(AIUtil::PlayerIsNearPoint(nullptr, 5, 0, 1));
}

TEST_F(AIFightTest, TheAttackBandHasItsMarginsOnBothSidesAndBothEnds) {
  EnterFight();
  PlayerMain* pl = Fighter(1, 10);
  PlayerMain* t = Fighter(2, 10);
  ASSERT_NE(pl, nullptr);
  ASSERT_NE(t, nullptr);
  // Band [1, 3] in front, depth 0.5; the character at x 10, away from the edges (0 and 20).
  struct Case {
    float tx, tz;
    bool in;
  };
  const Case cases[] = {
      {13.05f, 0, true},  {13.2f, 0, false}, {10.95f, 0, true}, {10.8f, 0, false},
      {6.95f, 0, true},   {6.8f, 0, false},  {9.05f, 0, true},  {9.2f, 0, false},
      {12, 0.49f, true},  {12, 0.5f, false}, {12, -0.5f, false},
  };
  // The band's ends themselves are in.
  const float m = AIUtil::ATTACK_RANGE_MARGIN;
  for (float edge : {13 + m, 11 - m, 7 - m, 9 + m}) {
    SCOPED_TRACE(edge);
    t->SetPos(edge, 0, 0);
    EXPECT_TRUE(AIUtil::PlayerInAttackRange(pl, t, 1, 3, 0.5f));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tx << "," << c.tz);
    t->SetPos(c.tx, 0, c.tz);
    EXPECT_EQ(AIUtil::PlayerInAttackRange(pl, t, 1, 3, 0.5f), c.in);
  }
  EXPECT_FALSE(AIUtil::PlayerInAttackRange(pl, nullptr, 1, 3, 0.5f));
}

TEST_F(AIFightTest, ATargetAtTheSceneEdgeCountsThroughTheMirror) {
  EnterFight();
  // The right edge is 20, the clip 19.5: the band [1, 3] before a character at 18.8 would be
  // [19.5 - 0.1, 19.5 + 0.1]; a target at 19.9 is outside it but the character stands in the
  // target's mirrored band [16.9 - 0.1, 18.9 + 0.1].
  PlayerMain* pl = Fighter(1, 18.8f);
  PlayerMain* t = Fighter(2, 19.9f);
  ASSERT_NE(pl, nullptr);
  ASSERT_NE(t, nullptr);
  pl->SetPos(18.8f, 0, 0);
  t->SetPos(19.9f, 0, 0);
  EXPECT_TRUE(AIUtil::PlayerInAttackRange(pl, t, 1, 3, 0.5f));
  pl->SetPos(16.7f, 0, 0);
  EXPECT_FALSE(AIUtil::PlayerInAttackRange(pl, t, 1, 3, 0.5f));
  // The same at the left edge, from the other side.
  pl->SetPos(1.2f, 0, 0);
  t->SetPos(0.1f, 0, 0);
  EXPECT_TRUE(AIUtil::PlayerInAttackRange(pl, t, 1, 3, 0.5f));
}

TEST_F(AIFightTest, DestinationsAreClippedToTheWalkableWidth) {
  struct Case {
    float x, clipped;
  };
  {
    SCOPED_TRACE("the town");
    LoginAsHero();
    ASSERT_EQ(Battle::Cur(), nullptr);
    for (float x : {-50.0f, 0.0f, 50.0f}) EXPECT_FLOAT_EQ(AIUtil::ClipMoveDestX(x), x);
  }
  EnterFight(kWide);
  for (const Case& c : {Case{-3, 0.5f}, Case{0.6f, 0.6f}, Case{19.4f, 19.4f}, Case{25, 19.5f}}) {
    EXPECT_FLOAT_EQ(AIUtil::ClipMoveDestX(c.x), c.clipped) << c.x;
    const engine::Vector2 v = AIUtil::ClipMoveDest({c.x, 7});
    EXPECT_FLOAT_EQ(v.x, c.clipped);
    EXPECT_FLOAT_EQ(v.y, 7) << "depth unchanged";
  }
}

TEST_F(AIFightTest, InASceneNarrowerThanTwiceTheMarginTheUpperLimitWins) {
  EnterFight(kNarrow);
  for (float x : {-1.0f, 0.4f, 2.0f}) EXPECT_FLOAT_EQ(AIUtil::ClipMoveDestX(x), 0.3f) << x;
}

// A draw equal to a probability, or to a running sum of weights, falls above it. The state
// {0, 0, 0, v} with v below 2^19 makes the next draw v / 8388607.
TEST_F(AIFightTest, ADrawOnAProbabilityOrAPartialSumIsNotBelowIt) {
  EnterFight();
  engine::Random& rnd = eng->random();
  for (uint32_t v : {0u, 4096u, 300000u}) {
    SCOPED_TRACE(v);
    const float r = float(v) / 8388607.0f;
    const float above = std::nextafter(r, 1.0f);
    rnd.SetState({0, 0, 0, v});
    EXPECT_FALSE(AIUtil::Probability(r));
    rnd.SetState({0, 0, 0, v});
    EXPECT_TRUE(AIUtil::Probability(above));
    rnd.SetState({0, 0, 0, v});
    EXPECT_EQ(AIUtil::MultiProbability({r, 0.5f, 0.5f}), 1);
    rnd.SetState({0, 0, 0, v});
    EXPECT_EQ(AIUtil::MultiProbability({above, 0.5f, 0.5f}), 0);
  }
}

TEST_F(AIFightTest, WeightedChoicesFollowTheEnginesSeededDraws) {
  EnterFight();
  engine::Random& rnd = eng->random();
  // The draws of a fixed seed, taken again from the same seed by the rules.
  rnd.InitState(20261227);
  std::array<float, 200> draws{};
  for (float& d : draws) d = rnd.value();

  struct Case {
    const char* name;
    std::vector<float> w;
  };
  const Case cases[] = {{"the last takes what is left", {0.2f, 0.3f, 0}},
                        {"all zero", {0, 0, 0}},
                        {"one", {0.5f}},
                        {"over one", {0.6f, 0.6f, 0.6f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rnd.InitState(20261227);
    for (float r : draws) {
      float sum = 0;
      int want = int(c.w.size()) - 1;
      for (size_t i = 0; i < c.w.size(); ++i)
        if ((sum += c.w[i]) > r) {
          want = int(i);
          break;
        }
      ASSERT_EQ(AIUtil::MultiProbability(c.w), want) << r;
    }
  }
  // Over many draws (0.2, 0.3, 0) shares out as 0.2, 0.3 and 0.5.
  std::array<int, 3> n{};
  for (int i = 0; i < 4000; ++i) ++n[size_t(AIUtil::MultiProbability({0.2f, 0.3f, 0}))];
  EXPECT_NEAR(n[0] / 4000.0, 0.2, 0.03);
  EXPECT_NEAR(n[1] / 4000.0, 0.3, 0.03);
  EXPECT_NEAR(n[2] / 4000.0, 0.5, 0.03);

  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(AIUtil::Probability(0));
    const float v = AIUtil::RandomBetween(2, 4);
    EXPECT_GE(v, 2);
    EXPECT_LE(v, 4);
  }
  EXPECT_EQ(AIUtil::MultiProbability({}), -1);
}

}  // namespace
}  // namespace clienttest
