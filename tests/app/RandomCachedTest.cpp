// The deterministic random table: its values from the engine's documented generator, the
// cycle, the ranges, the states a peer hands in, and the table of the current mode.
#include <gtest/gtest.h>

#include <climits>

#include "ClientFixture.h"
#include "core/GameUtils.h"
#include "core/RandomCached.h"
#include "platform/engine/Engine.h"

namespace clienttest {
namespace {

class RandomCachedTest : public ::testing::Test {
 protected:
  engine::Engine eng;
  ConsoleCapture console;
};

TEST_F(RandomCachedTest, TheTableIsTheSharedGeneratorsDrawsAndLeavesItAfterThem) {
  for (int32_t seed : {0, 5, -1, 123456789}) {
    SCOPED_TRACE(seed);
    RandomCached rc;
    rc.Init(seed);
    engine::Random ref(seed);
    ASSERT_EQ(rc.arCache.size(), 1024u);
    for (float v : rc.arCache) {
      EXPECT_EQ(v, ref.value());
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
    // Later draws from the shared generator go on from the state the seed fixed.
    EXPECT_EQ(eng.random().NextU32(), ref.NextU32());
  }
}

TEST_F(RandomCachedTest, ReadsCycleThroughTheTable) {
  RandomCached rc;
  rc.Init(9);
  const std::vector<float> table = rc.arCache;
  for (int i = 0; i < 1024; ++i) EXPECT_EQ(rc.value(), table[size_t(i)]);
  EXPECT_EQ(rc.nCurIndex, 1024);
  EXPECT_EQ(rc.value(), table[0]);
  EXPECT_EQ(rc.nCurIndex, 1);
  rc.Rewind();
  EXPECT_EQ(rc.value(), table[0]);
  EXPECT_EQ(rc.arCache, table);
}

TEST_F(RandomCachedTest, Ranges) {
  RandomCached rc;
  struct Case {
    float v;
    int32_t x, y, want;
  };
  for (const Case& c : std::vector<Case>{{1.0f, 0, 3, 2},
                                         {0.999f, 0, 3, 2},
                                         {0.5f, 0, 3, 1},
                                         {0.0f, 0, 3, 0},
                                         {0.5f, 5, 5, 5},
                                         {0.5f, 5, 2, 5},
                                         {1.0f, INT_MIN, INT_MAX, INT_MAX - 1}}) {
    SCOPED_TRACE(testing::Message() << c.v << " in " << c.x << ".." << c.y);
    rc.nCurIndex = 0;
    rc.arCache[0] = c.v;
    EXPECT_EQ(rc.RangeI(c.x, c.y), c.want);
    EXPECT_EQ(rc.nCurIndex, 1);  // drawn in every case
  }
  rc.nCurIndex = 0;
  rc.arCache[0] = 0.25f;
  EXPECT_EQ(rc.Range(2, 4), 2.5f);
}

TEST_F(RandomCachedTest, StatesFromAPeer) {
  RandomCached rc;
  rc.Init(3);
  rc.arCache[0] = 0.125f;  // a marker: a refill would overwrite it
  ASSERT_TRUE(rc.InitWithFullParams(3, 700));
  EXPECT_EQ(rc.nCurIndex, 700);
  EXPECT_EQ(rc.arCache[0], 0.125f);
  ASSERT_TRUE(rc.InitWithFullParams(3, 1024));  // after exactly 1,024 draws
  EXPECT_EQ(rc.value(), 0.125f);
  ASSERT_TRUE(rc.InitWithFullParams(4, 2));  // another seed refills
  RandomCached four;
  four.Init(4);
  EXPECT_EQ(rc.arCache, four.arCache);
  int32_t seed = 0, ri = 0;
  rc.GetInternalState(seed, ri);
  EXPECT_EQ(seed, 4);
  EXPECT_EQ(ri, 2);

  // A position outside the table is refused and logged; it is never used to read.
  for (int32_t bad : {-1, 1025, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(bad);
    console.lines.clear();
    EXPECT_FALSE(rc.InitWithFullParams(9, bad));
    rc.GetInternalState(seed, ri);
    EXPECT_EQ(seed, 4);
    EXPECT_EQ(ri, 2);
    EXPECT_FALSE(console.lines.empty());
  }

  // Init with the current seed refills and rewinds.
  rc.arCache[0] = 0.125f;
  rc.Init(4);
  EXPECT_NE(rc.arCache[0], 0.125f);
  EXPECT_EQ(rc.nCurIndex, 0);
}

using RandomCachedInModeTest = ClientTest;

TEST_F(RandomCachedInModeTest, TheCurrentModesTable) {
  EXPECT_EQ(RandomCached::InstInMode(), nullptr);
  client().SetCurGameMode(std::make_unique<GameMode>());
  EXPECT_EQ(RandomCached::InstInMode(), &client().curGameMode()->mRandCache);
}

// The synchronised draw reads the table of the mode the server's scene change made, seeded
// with the scene's unique id, and leaves the shared generator alone; with no mode it is the
// shared generator's next value.
TEST_F(RandomCachedInModeTest, TheSynchronisedDrawFollowsTheCurrentModesTable) {
  engine::Random mirror;
  mirror.SetState(eng->random().state());
  EXPECT_EQ(GameUtils::GenRandomSync(), mirror.value());

  LoginAsHero();
  ChangeScene(100, 0x1234500000077LL);  // a town
  ASSERT_NE(client().curGameMode(), nullptr);
  RandomCached ref;
  ref.Init(0x00000077);  // the low 32 bits of the scene's unique id
  engine::Random untouched;
  untouched.SetState(eng->random().state());
  for (int i = 0; i < RandomCached::NUM_COUNT + 3; ++i) ASSERT_EQ(GameUtils::GenRandomSync(), ref.value()) << i;
  EXPECT_EQ(eng->random().value(), untouched.value());
}

}  // namespace
}  // namespace clienttest
