// The abyss fight and the abyss status in the running client: the enemies' levels from the
// fight script (or the hero's), the chapters grouped by serial with their secret caves, and
// the ticket, secret cave and treasure box statuses read from counters and tables.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../actor/ActorTestSupport.h"
#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/CounterVIP.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "FightTestSupport.h"
#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "battle/AbyssMgr.h"
#include "battle/Battle_PVE.h"
#include "data/CounterConf.h"
#include "scene/SceneConfMgr.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

// Checks the level given to enemies in an abyss fight, the grouping of chapters, and the status
// values worked out from the role's counters. The fixture puts its own scene row and empty counter
// tables into the shared singletons, and each test adds the rows it needs. AbyssMgr's groups are a
// result of Build, which has to run again after the chapter or scene table changes; the statuses
// are read without it. The seeded test at the end has no fixture and swaps the tables itself.
constexpr int32_t kAbyss = 181;  // category 12
constexpr int32_t kMonster = 7001, kBoss = 7002;

class AbyssFightTest : public AIFightTest {
 protected:
  // The base class goes first, since the scene table it leaves in place is copied and extended
  // here. The counter tables start empty, so a counter without a row of its own in a test counts
  // as not configured.
  void SetUp() override {
    AIFightTest::SetUp();
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* r = table->add_item();
    r->set_idx(kAbyss);
    r->set_type(1);
    r->set_cate(12);
    r->set_sn(4);
    r->set_model("Map/Wide");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    saved = {CounterConf::Instance().mCounterBase, CounterConf::Instance().mCounterVIP, CounterConf::Instance().mCounterInc};
    CounterConf::Instance().mCounterBase = std::make_shared<Config::CounterBase>();
    CounterConf::Instance().mCounterVIP = std::make_shared<Config::CounterVIP>();
    CounterConf::Instance().mCounterInc = std::make_shared<Config::CounterInc>();
  }
  // Restoring here rather than at the end of a test means it also happens when an ASSERT ends the
  // test early.
  void TearDown() override {
    CounterConf::Instance().mCounterBase = saved.base;
    CounterConf::Instance().mCounterVIP = saved.vip;
    CounterConf::Instance().mCounterInc = saved.inc;
    NPCRoleConf::Instance().mNPCTypes.reset();
    AbyssMgr::Instance().Build();
    AIFightTest::TearDown();
  }

  // Sets the role's state after the login, so the expected values do not depend on what the login
  // brought: old counters are dropped and the level is 10, the fallback in the level test.
  void Login(const std::vector<std::pair<int32_t, int32_t>>& counters = {}, int32_t vip = 0) {
    LoginAsHero();
    me()->mRoleInfo.clear_counter();
    me()->mRoleInfo.set_lvl(10);
    me()->mRoleInfo.set_vip(vip);
    for (auto [type, num] : counters) me()->UpdateCounterValue(type, num, false);
  }
  // values[v] goes into the field vip_v, so {1, 2, 4} sets vip_0 = 1, vip_1 = 2 and vip_2 = 4. The
  // fields are found by name, so the list must not be longer than the row has vip_ fields: the
  // lookup would give null. Fields past the list keep their default of 0.
  static void Vip(int32_t idx, std::vector<int32_t> values) {
    auto* r = CounterConf::Instance().mCounterVIP->add_item();
    r->set_idx(idx);
    const auto* d = r->GetDescriptor();
    for (size_t v = 0; v < values.size(); ++v)
      r->GetReflection()->SetInt32(r, d->FindFieldByName("vip_" + std::to_string(v)), values[v]);
  }
  // times is the count already used: a counter standing at 2 takes its price from the row with
  // times 2, which is the third purchase.
  static void Inc(int32_t counter, int32_t times, int32_t costIdx, int32_t costNum, int32_t argB) {
    auto* r = CounterConf::Instance().mCounterInc->add_item();
    r->set_counter(counter);
    r->set_times(times);
    r->set_cost_idx(costIdx);
    r->set_cost_num(costNum);
    r->set_evt_arg_b(argB);
  }

  // Holds references to the previous tables, which keeps them alive while the singletons point at
  // the test's own.
  struct Saved {
    std::shared_ptr<Config::CounterBase> base;
    std::shared_ptr<Config::CounterVIP> vip;
    std::shared_ptr<Config::CounterInc> inc;
  } saved;
};

// With the script present the level is 10 + 4 + 12 = 26; an unusable result falls back to the
// hero's 10. Floats just below 2^31 lie 128 apart, so 2147483648 - 128 = 2147483520 is the largest
// that still fits an int.
TEST_F(AbyssFightTest, EnemiesTakeTheirLevelFromTheFightScriptOrTheHeros) {
  struct Case {
    const char* name;
    const char* script;  // defines AbyssUtils.LvlCalc; none: missing
    int32_t level;
  };
  // The hero is level 10; the scene's sn is 4 and the spawn row is the NPC's own.
  const std::vector<Case> cases = {
      {"script", "AbyssUtils = {LvlCalc = function(l, npc, scene) return l + scene.sn + scene.cate end}", 10 + 4 + 12},
      {"missing", nullptr, 10},
      {"nothing returned", "AbyssUtils = {LvlCalc = function() end}", 10},
      {"error", "AbyssUtils = {LvlCalc = function() error('no') end}", 10},
      {"not a number", "AbyssUtils = {LvlCalc = function() return 0/0 end}", 10},
      // A level is an int: the last float below 2^31 is one, 2^31 and past it are none.
      {"the top of the int range", "AbyssUtils = {LvlCalc = function() return 2147483520 end}", 2147483520},
      {"just past it", "AbyssUtils = {LvlCalc = function() return 2147483648 end}", 10},
      {"far past it", "AbyssUtils = {LvlCalc = function() return 1e12 end}", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the definition of the previous row; otherwise the "missing" row would still find a
    // function.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("AbyssUtils = nil"));
    if (c.script) {
      ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(c.script));
    }
    // Has to follow the new definition and come before the fight that calls it.
    ScriptMgr::Instance()._ForgetFunctions();
    Login();
    me()->mRoleInfo.mutable_attr()->set_hp(1000);
    Send("Msg.GetConfig.Res", fighttest::NPCTables(kMonster, kBoss, 60));
    Sync();
    ChangeScene(kAbyss, 9001);
    // The scene change takes several frames, and the enemy may be summoned once the fight exists
    // and the hero's component has started.
    ASSERT_TRUE(PumpUntil([&] { return Battle_Abyss::Cur() && me()->PlayerComponent() && me()->PlayerComponent()->bStarted; }));
    EXPECT_EQ(me()->mRoleInfo.lvl(), 10) << "the hero keeps its level";
    PlayerMain* npc = fighttest::SummonNPC(kMonster, 1);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->mOwner->mRoleInfo.lvl(), c.level);
    // Leaves the abyss, so that the next row enters it afresh with its own script.
    ChangeScene(100, 9002);
  }
}

TEST_F(AbyssFightTest, ChaptersGroupBySerialWithTheirSecretCave) {
  auto chapters = std::make_shared<Config::SceneChapter>();
  auto chapter = [&](int32_t idx, int32_t type, int32_t serial) {
    auto* r = chapters->add_item();
    r->set_idx(idx);
    r->set_type(type);
    r->set_serial(serial);
  };
  // Groups follow the first appearance of a serial, not its value: serial 3 comes before serial 1
  // because chapter 31 is listed first. Chapter 32 still joins the first group although other rows
  // lie between.
  chapter(31, 12, 3);
  chapter(11, 12, 1);
  chapter(90, 10, 3);  // a story chapter of the same serial stays out
  chapter(32, 12, 3);
  SceneConfMgr::Instance().mSceneChpt = chapters;
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  // 1802 is listed before 1801, so simply keeping the last row would give the wrong cave. Serial 9
  // has no chapter, and its cave must not create a third group.
  for (auto [idx, sn] : {std::pair{1802, 3}, {1801, 3}, {1809, 9}}) {
    auto* r = table->add_item();
    r->set_idx(idx);
    r->set_type(1);
    r->set_cate(18);
    r->set_sn(sn);
  }
  SceneConfMgr::Instance().mSceneBaseConf = table;
  AbyssMgr::Instance().Build();
  const auto& groups = AbyssMgr::Instance().lstAbyss;
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].nSerial, 3);
  ASSERT_EQ(groups[0].lstChap.size(), 2u);
  EXPECT_EQ(groups[0].lstChap[0].idx(), 31);
  EXPECT_EQ(groups[0].lstChap[1].idx(), 32);
  ASSERT_TRUE(groups[0].mSecretCave);
  EXPECT_EQ(groups[0].mSecretCave->idx(), 1802) << "the cave of the higher index replaces the lower";
  EXPECT_EQ(groups[1].nSerial, 1);
  EXPECT_FALSE(groups[1].mSecretCave);
}

TEST_F(AbyssFightTest, StatusesReadCountersAndTables) {
  // Tickets: VIP 2 buys 4 times; the third purchase costs 30 and adds 5.
  Vip(AbyssMgr::COUNTER_TIMES_BUY_HELL, {1, 2, 4});
  Inc(AbyssMgr::COUNTER_TIMES_BUY_HELL, 2, 501002, 30, 5);
  // Secret cave: two entries from VIP 1 on, the next entry costs 20 of item 501002.
  Vip(AbyssMgr::COUNTER_SECRET_CAVE, {0, 2, 2});
  Inc(AbyssMgr::COUNTER_SECRET_CAVE, 3, 501002, 20, 0);
  // Boxes: VIP 2 opens up to box 2, VIP 3 up to box 5.
  Vip(AbyssMgr::CONST_ABYSS_BOX, {-1, -1, 2, 5});
  // Three secret cave entries are used against an allowance of 2 at VIP 2, so the plain difference
  // would be -1.
  Login({{AbyssMgr::COUNTER_TIMES_BUY_HELL, 2}, {AbyssMgr::COUNTER_SECRET_CAVE, 3}, {AbyssMgr::COUNTER_ABYSS_BOX_CUR, 3}}, 2);

  const auto t = AbyssMgr::Instance().GetAbyssStatus();
  // No row set up in this test names this item.
  EXPECT_EQ(t.nTicketIdx, 502010);
  EXPECT_EQ(t.nBuyCount, 2);
  EXPECT_EQ(t.nBuyMaxCount, 4);
  EXPECT_EQ(t.nBuyCost, 30);
  EXPECT_EQ(t.nBuyAddTicket, 5);

  const auto q = AbyssMgr::Instance().GetSecretCaveStatus();
  EXPECT_TRUE(q.bActivated);
  // The lowest VIP level with an allowance above 0: vip_0 is 0 and vip_1 is 2.
  EXPECT_EQ(q.nOpenVIP, 1);
  EXPECT_EQ(q.nCurCount, 3);
  EXPECT_EQ(q.nRemainTicket, 0) << "entries used above the allowance leave none, never fewer";
  EXPECT_EQ(q.nCostNum, 20);

  const auto b = AbyssMgr::Instance().GetBoxStatus();
  EXPECT_EQ(b.nCurBox, 3);
  EXPECT_EQ(b.nLastTime, 0);
  EXPECT_EQ(b.nMinPerYB, 1);
  EXPECT_EQ(b.nFastOpenMaxIndex, 2);
  // Box 3 is beyond the 2 that VIP 2 may open; the first level whose value reaches 3 is VIP 3 with
  // 5.
  EXPECT_EQ(b.nNeedVIPForCurIndex, 3);
}

TEST_F(AbyssFightTest, MissingCountersAndRowsReadAsNothing) {
  Login();
  const auto t = AbyssMgr::Instance().GetAbyssStatus();
  EXPECT_EQ(t.nBuyCount, 0);
  EXPECT_EQ(t.nBuyCost, 0);
  const auto q = AbyssMgr::Instance().GetSecretCaveStatus();
  EXPECT_FALSE(q.bActivated);
  EXPECT_EQ(q.nRemainTicket, 0);
  const auto b = AbyssMgr::Instance().GetBoxStatus();
  // Without a counter the current box is 1, not 0, and -1 below says that no VIP level opens it.
  EXPECT_EQ(b.nCurBox, 1);
  EXPECT_EQ(b.nNeedVIPForCurIndex, -1);
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// Chapter and scene tables from the server mutated under a fixed seed: every type 12 chapter
// lands once, in table order, in the one group of its serial; nothing else is grouped; a
// group's cave is a category 18 row of its serial.
TEST(AbyssGroupingRobustnessTest, MutatedTablesGroupEachAbyssChapterOnce) {
  // The fixed seed repeats the same rounds on each run, so a failing round number can be
  // reproduced. The distribution's mapping is left to the standard library, so another library may
  // draw other tables.
  std::mt19937 rng(1228);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto savedChapters = SceneConfMgr::Instance().mSceneChpt;
  const auto savedScenes = SceneConfMgr::Instance().mSceneBaseConf;
  for (int round = 0; round < 300; ++round) {
    auto chapters = std::make_shared<Config::SceneChapter>();
    auto scenes = std::make_shared<Config::SceneBase>();
    // Zero is included, so empty chapter tables are built too.
    const int n = pick(0, 15);
    for (int i = 0; i < n; ++i) {
      auto* r = chapters->add_item();
      // The index equals the row's position, which lets the order check below compare indices.
      r->set_idx(i);
      // About three quarters of the rows are type 12 outright; the others draw from a range that
      // can also hit 12, so the expected number is counted from the table afterwards.
      r->set_type(pick(0, 3) == 0 ? pick(-5, 20) : 12);
      // Seven possible serials for up to 15 chapters make shared groups common, and negative
      // serials occur as well.
      r->set_serial(pick(-2, 4));
      r->set_startscene(pick(-1, 1) * pick(0, 1 << 30));
    }
    for (int i = pick(0, 6); i > 0; --i) {
      auto* r = scenes->add_item();
      r->set_idx(pick(-100, 100));
      r->set_cate(pick(0, 1) ? 18 : pick(0, 30));
      // Reaches 5, one past the highest chapter serial, so some caves have no group to belong to.
      r->set_sn(pick(-2, 5));
    }
    SceneConfMgr::Instance().mSceneChpt = chapters;
    SceneConfMgr::Instance().mSceneBaseConf = scenes;
    AbyssMgr::Instance().Build();
    const auto& groups = AbyssMgr::Instance().lstAbyss;
    size_t grouped = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
      // Distinct serials, together with the serial check on each chapter, mean that a chapter
      // cannot sit in two groups.
      for (size_t h = g + 1; h < groups.size(); ++h) ASSERT_NE(groups[g].nSerial, groups[h].nSerial);
      int32_t last = -1;
      for (const auto& c : groups[g].lstChap) {
        EXPECT_EQ(c.type(), 12);
        EXPECT_EQ(c.serial(), groups[g].nSerial);
        // Strictly rising indices also rule out the same chapter appearing twice within a group.
        EXPECT_GT(c.idx(), last) << "table order";
        last = c.idx();
      }
      grouped += groups[g].lstChap.size();
      if (groups[g].mSecretCave) {
        EXPECT_EQ(groups[g].mSecretCave->cate(), 18);
        EXPECT_EQ(groups[g].mSecretCave->sn(), groups[g].nSerial);
      }
    }
    size_t abyssRows = 0;
    for (const auto& c : chapters->item()) abyssRows += c.type() == 12;
    // The checks above show that nothing wrong was grouped; equal totals show that no type 12
    // chapter was left out.
    EXPECT_EQ(grouped, abyssRows) << "round " << round;
  }
  SceneConfMgr::Instance().mSceneChpt = savedChapters;
  SceneConfMgr::Instance().mSceneBaseConf = savedScenes;
  // The groups still come from the last random tables until they are built again from the restored
  // ones.
  AbyssMgr::Instance().Build();
}

}  // namespace
}  // namespace clienttest
