// The drop plan of a PVE fight: drops per NPC serial, spread drops in pieces over weighted
// candidates, the boss's drops once per Init, and what damaged settings cannot break.
#include <gtest/gtest.h>

#include <numeric>

#include "battle/Battle.h"
#include "battle/ItemDropMgr.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "support/EngineHarness.h"

namespace {

using Brief = ItemDropMgr::NPCBrief;

class ItemDropMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    mFilter = LogMgr::nFilter;
    LogMgr::nFilter = 0xFFFFFFFFu;
  }
  void TearDown() override {
    LogMgr::nFilter = mFilter;
    ClientSettings::nItemDropSplit = 10;
    h.Stop();
  }
  static std::vector<int32_t> Split(int32_t n, int32_t max) {
    std::vector<int32_t> out;
    ItemDropMgr::_SplitInt(n, max, out);
    return out;
  }
  // The engine generator's next draw answers `w` (s0 = 0 leaves s3 ^ (s3 >> 19) to solve).
  void NextDraw(uint32_t w) {
    uint32_t x = w;
    for (int k = 0; k < 3; ++k) x = w ^ (x >> 19);
    h.eng->random().SetState({0, 0, 0, x});
  }
  EngineHarness h{"drop"};
  uint32_t mFilter = 0;
};

TEST_F(ItemDropMgrTest, SplitGivesPiecesAboveZeroThatAddUp) {
  EXPECT_EQ(Split(7, 10), std::vector<int32_t>(7, 1));
  EXPECT_TRUE(Split(0, 10).empty());
  EXPECT_TRUE(Split(-3, 10).empty());
  EXPECT_EQ(Split(100, 1), std::vector<int32_t>{100});
  // A split count of 0 or below from the settings must not divide by zero.
  EXPECT_EQ(Split(100, 0), std::vector<int32_t>{100});
  EXPECT_EQ(Split(100, -2), std::vector<int32_t>{100});
  const std::pair<int32_t, int32_t> cases[] = {{100, 10}, {11, 10}, {1000000, 10}, {INT32_MAX, 10}, {50, 49}};
  for (auto [n, max] : cases) {
    for (int round = 0; round < 50; ++round) {
      const auto pieces = Split(n, max);
      EXPECT_LE(int(pieces.size()), max) << n;
      EXPECT_EQ(std::accumulate(pieces.begin(), pieces.end(), int64_t{0}), n) << n;
      for (int32_t p : pieces) EXPECT_NE(p, 0) << n;
    }
  }
}

// A split count equal to the number still gives pieces of 1; one above it splits by the drawn
// factor, whose product lands on a half when the factor is drawn at its top, 1.0.
TEST_F(ItemDropMgrTest, SplitsOnTheirLinesAndHalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(Split(10, 10), std::vector<int32_t>(10, 1));
  EXPECT_EQ(Split(1, 1), std::vector<int32_t>{1});
  struct Case {
    int32_t n, max;
    std::vector<int32_t> pieces;
  };
  const Case cases[] = {
      {2, 1, {2}},     // one above the count with a single piece: no draw
      {5, 2, {2, 3}},  // 2.5 goes down to 2
      {7, 2, {4, 3}},  // 3.5 goes up to 4
      {3, 2, {2, 1}},  // 1.5 goes up to 2
      {4, 2, {2, 2}},  // no half
  };
  for (const Case& c : cases) {
    NextDraw(0x7FFFFFu);  // value() 1: the factor is 1.0
    EXPECT_EQ(Split(c.n, c.max), c.pieces) << c.n << "/" << c.max;
  }
  // The factor's bottom, 0.8: 0.8 x 7 / 2 is 2.8, rounded up to 3.
  NextDraw(0);
  EXPECT_EQ(Split(7, 2), (std::vector<int32_t>{3, 4}));
}

// The pick draws a in [0, total) and takes the first candidate whose running total exceeds a:
// a on a running total belongs to the next candidate.
TEST_F(ItemDropMgrTest, ADrawOnARunningTotalPicksTheNextCandidate) {
  const std::vector<Brief> npcs = {{1, "2", 1}, {2, "1", 3}, {3, "1", 3}};
  struct Case {
    uint32_t draw;  // a = draw % 7
    int32_t sn;
  };
  const Case cases[] = {{0, 1}, {1, 2}, {3, 2}, {4, 3}, {6, 3}, {7, 1}};
  for (const Case& c : cases) {
    NextDraw(c.draw);
    EXPECT_EQ(ItemDropMgr::_RandomizeNPC(npcs)->sn, c.sn) << c.draw;
  }
  // A zero weight is never picked while another has weight.
  const std::vector<Brief> withZero = {{1, "1", 0}, {2, "2", 1}};
  for (uint32_t d : {0u, 1u, 2u}) {
    NextDraw(d);
    EXPECT_EQ(ItemDropMgr::_RandomizeNPC(withZero)->sn, 2) << d;
  }
}

TEST_F(ItemDropMgrTest, CandidatesArePickedByWeight) {
  EXPECT_EQ(ItemDropMgr::_RandomizeNPC({}), nullptr);
  EXPECT_EQ(ItemDropMgr::WeightOf("2"), 1);
  EXPECT_EQ(ItemDropMgr::WeightOf("1"), ItemDropMgr::ELITE_NPC_WEIGHT);
  const std::vector<Brief> npcs = {{1, "2", 1}, {2, "1", 3}};
  int second = 0;
  for (int i = 0; i < 4000; ++i) second += ItemDropMgr::_RandomizeNPC(npcs)->sn == 2;
  EXPECT_NEAR(second / 4000.0, 0.75, 0.03);
  // Weights that would wrap a 32-bit total, or are all 0, still give a candidate.
  const std::vector<Brief> huge = {{1, "1", INT32_MAX}, {2, "1", INT32_MAX}};
  EXPECT_NE(ItemDropMgr::_RandomizeNPC(huge), nullptr);
  const std::vector<Brief> zero = {{1, "1", 0}, {2, "1", 0}};
  EXPECT_EQ(ItemDropMgr::_RandomizeNPC(zero)->sn, 2);
}

TEST_F(ItemDropMgrTest, ThePlanIsSpentAsItsNPCsDieAndTheBossDropsOncePerInit) {
  Msg::ChangeScene::Res reply;
  reply.set_scene_id(122);
  auto* g = reply.add_drop();
  g->set_idx(7);
  for (auto [idx, num] : {std::pair{501001, 30}, {110011, 1}}) {
    auto* e = g->add_item();
    e->set_idx(idx);
    e->set_num(num);
  }
  auto* g2 = reply.add_drop();
  g2->set_idx(8);
  g2->add_item()->set_idx(100100);
  reply.mutable_drop_a()->add_item()->set_idx(100200);
  reply.mutable_drop_a()->mutable_item(0)->set_num(5);
  auto* boss = reply.mutable_drop_b()->add_item();
  boss->set_idx(130037);
  boss->set_num(2);

  ItemDropMgr mgr;
  mgr.SetItemDropSrc(reply);
  // No scene spawn rows are held: the spread items find no candidate.
  ASSERT_EQ(mgr.lstItemDropNPCSpecific.size(), 3u);
  EXPECT_EQ(mgr.lstItemDropNPCSpecific[0].nNPCSerial, 7);
  EXPECT_EQ(mgr.lstItemDropNPCSpecific[0].nItemNum, 30);
  EXPECT_EQ(mgr.lstItemDropNPCSpecific[2].nNPCSerial, 8);

  mgr.Init();
  // Outside a fight a death drops nothing and spends nothing of the plan.
  ASSERT_EQ(Battle::Cur(), nullptr);
  mgr.ProcDropOnNPCKill(7, {1, 2, 0}, 1);
  EXPECT_FALSE(h.Logged("ItemDropMgr.SpawnItem"));
  EXPECT_EQ(mgr.lstItemDropNPCSpecific.size(), 3u);

  Battle fight;
  GameMode::SetCur(&fight);
  mgr.ProcDropOnNPCKill(7, {1, 2, 0}, 1);
  EXPECT_TRUE(h.Logged("ItemDropMgr.SpawnItem 501001x30 face=1"));
  EXPECT_TRUE(h.Logged("ItemDropMgr.SpawnItem 110011x1 face=1"));
  ASSERT_EQ(mgr.lstItemDropNPCSpecific.size(), 1u);
  // A second NPC of the same serial has nothing left to drop.
  mgr.ProcDropOnNPCKill(7, {}, 2);
  EXPECT_FALSE(h.Logged("face=2"));

  mgr.DoBossItemDrops(false, {}, 2);
  EXPECT_FALSE(mgr.bBossDropAlready);
  mgr.DoBossItemDrops(true, {}, 2);
  EXPECT_TRUE(h.Logged("ItemDropMgr.SpawnItem 130037x2 face=2"));
  EXPECT_TRUE(mgr.bBossDropAlready);
  mgr.DoBossItemDrops(true, {}, 1);
  EXPECT_FALSE(h.Logged("130037x2 face=1"));
  mgr.Init();
  mgr.DoBossItemDrops(true, {}, 1);
  EXPECT_TRUE(h.Logged("130037x2 face=1"));

  // A new reply replaces the plan; one without boss drops has none.
  mgr.SetItemDropSrc(Msg::ChangeScene::Res());
  EXPECT_TRUE(mgr.lstItemDropNPCSpecific.empty());
  EXPECT_FALSE(mgr.mBossDrops.has_value());
}

TEST_F(ItemDropMgrTest, SpreadDropsGoInPiecesToCandidatesAndStopWithoutOne) {
  Def::ItemGroup spread;
  for (auto [idx, num] : {std::pair{100200, 100}, {100201, 3}}) {
    auto* e = spread.add_item();
    e->set_idx(idx);
    e->set_num(num);
  }
  std::vector<ItemDropMgr::ItemDropByNPC> out;
  ItemDropMgr::_RandomizeDrops({{4, "2", 1}, {5, "1", 3}}, &spread, out);
  int64_t first = 0, second = 0;
  for (const auto& d : out) {
    EXPECT_TRUE(d.nNPCSerial == 4 || d.nNPCSerial == 5);
    (d.nItemIdx == 100200 ? first : second) += d.nItemNum;
  }
  EXPECT_EQ(first, 100);
  EXPECT_EQ(second, 3);
  EXPECT_LE(out.size(), 13u);

  out.clear();
  ItemDropMgr::_RandomizeDrops({}, &spread, out);
  EXPECT_TRUE(out.empty());
  ItemDropMgr::_RandomizeDrops({{4, "2", 1}}, nullptr, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
