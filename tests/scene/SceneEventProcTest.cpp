// The scene event machine on its own: rows armed by inputs, chained through fed-back actions,
// counted down by frame time, fired once; the driving and following sides of a synced battle;
// forced firing; a repeated initialisation and a scene without rows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/GameLang.h"
#include "scene/SceneEventProc.h"

namespace {

using Row = Config::SceneEvent::Item;
// The tests hang on three scenes: this one holds the rows under test, kScene + 1 holds the decoy
// rows that Rows() mixes in, and kScene + 7 has no rows.
constexpr int32_t kScene = 500;

// Event numbers the rows use.
constexpr int32_t NPC_DIE = 23, GROUP_ON = 32, OPEN_SECTION = 64, ENTER_SECTION = 65, LEVEL_END = 102;

struct RowSpec {
  int32_t evt, arg, delay, act, actArg;
};

// Stands in for the session's sync state. With both flags false the device neither drives nor
// follows; a test sets one flag to choose its side and reads the recorded packets in sending
// order.
struct Sync : SceneEventProc::SyncContext {
  bool active = false, passive = false;
  std::vector<std::pair<int32_t, int32_t>> packets;  // (type, row idx)
  bool IsSyncActive() const override { return active; }
  bool IsSyncPassive() const override { return passive; }
  void PushSceneEv(int32_t bstype, int32_t idx) override { packets.emplace_back(bstype, idx); }
};

// Replaces the lookup of the sync context, so two machines in one process can take different
// sides. A null sync means the machine runs without a context.
struct Proc : SceneEventProc {
  Sync* sync = nullptr;
  SceneEventProc::SyncContext* _CurSync() const override { return sync; }
};

// Keeps two parallel lists, one entry each per firing: the action pair shows what was done, the
// idx shows which row did it.
struct Recorder : SceneEventOutput {
  std::vector<std::pair<int32_t, int32_t>> fired;  // (action, argument)
  std::vector<int32_t> idx;
  void SceneEventOut(const Row& r) override {
    fired.emplace_back(r.action_type(), r.action_arg());
    idx.push_back(r.idx());
  }
};

Msg::SetEvent::Req In(int32_t evt, int32_t arg) {
  Msg::SetEvent::Req r;
  r.set_evt(evt);
  r.set_arg_a(arg);
  return r;
}

class SceneEventProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    // The callback is static and captures this fixture, so TearDown must clear it; otherwise a
    // later call would write into a destroyed fixture. Every machine in a test reports into the
    // same list.
    SceneEventProc::OnSceneEventTriggered = [this](int32_t e, int32_t a) { seen.emplace_back(e, a); };
  }
  void TearDown() override {
    SceneEventProc::OnSceneEventTriggered = nullptr;
    SceneEventConf::Instance().SetConfig(nullptr);
  }
  // Rows of kScene with idx 10, 11, ... in the order given; a row of another scene between.
  void Rows(const std::vector<RowSpec>& specs) {
    auto t = std::make_shared<Config::SceneEvent>();
    int32_t idx = 10;
    for (const RowSpec& s : specs) {
      Row* r = t->add_item();
      r->set_idx(idx++);
      r->set_scene(kScene);
      r->set_event_type(s.evt);
      r->set_event_arg(s.arg);
      r->set_delay(s.delay);
      r->set_action_type(s.act);
      r->set_action_arg(s.actArg);
      // The decoy answers to the same event and argument as the real row but ends the level, so a
      // machine that mixed up scenes would show an extra LEVEL_END firing. As idx has already
      // moved on, row 10 gets decoy 911.
      Row* other = t->add_item();
      other->set_idx(900 + idx);
      other->set_scene(kScene + 1);
      other->set_event_type(s.evt);
      other->set_event_arg(s.arg);
      other->set_action_type(LEVEL_END);
    }
    // The table must be in place before DoInit, which builds the machine's run list for the scene.
    SceneEventConf::Instance().SetConfig(t);
  }
  std::vector<std::pair<int32_t, int32_t>> seen;
  Recorder out;
};

TEST_F(SceneEventProcTest, ChainedRowsFireInListOrderWithinOrAcrossUpdates) {
  using Fired = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    const char* name;
    std::vector<RowSpec> rows;
    Msg::SetEvent::Req input;
    std::vector<Fired> perUpdate;
  };
  // Row a's action, GROUP_ON with 1, is exactly what row b waits for, so one ENTER_SECTION input
  // sets off both. Only their order in the table decides whether b fires in the same pass or the
  // next.
  const RowSpec a{ENTER_SECTION, 0, 0, GROUP_ON, 1}, b{GROUP_ON, 1, 0, OPEN_SECTION, 1};
  const std::vector<Case> cases = {
      {"a later row fires in the same update", {a, b}, In(ENTER_SECTION, 0), {{{GROUP_ON, 1}, {OPEN_SECTION, 1}}, {}}},
      {"an earlier row fires in the next update", {b, a}, In(ENTER_SECTION, 0),
       {{{GROUP_ON, 1}}, {{OPEN_SECTION, 1}}, {}}},
      {"two rows on one input fire together in list order",
       {{NPC_DIE, 7, 0, GROUP_ON, 2}, {NPC_DIE, 7, 0, GROUP_ON, 3}}, In(NPC_DIE, 7),
       {{{GROUP_ON, 2}, {GROUP_ON, 3}}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rows(c.rows);
    Proc p;
    // The recorder belongs to the fixture and is shared by the cases, so each starts by emptying
    // it; the slices below count from 0.
    out.fired.clear();
    p.DoInit(kScene, &out);
    p.MsgInput(c.input);
    size_t before = 0;
    for (size_t u = 0; u < c.perUpdate.size(); ++u) {
      p.OnUpdate(0.02f);
      // Compares only what this update added. The empty list that ends each case proves that
      // nothing fires a second time.
      EXPECT_EQ(Fired(out.fired.begin() + before, out.fired.end()), c.perUpdate[u]) << "update " << u;
      before = out.fired.size();
    }
  }
}

TEST_F(SceneEventProcTest, ADelayedRowFiresOnceTheFrameTimesFromItsArmingReachTheDelay) {
  Rows({{NPC_DIE, 7, 1500, LEVEL_END, 0}});
  Proc p;
  p.DoInit(kScene, &out);
  p.OnUpdate(0.4f);  // before the input: does not count
  p.MsgInput(In(NPC_DIE, 7));
  int updates = 0;
  // The bound of 20 ends the loop when the row never fires, so a broken count-down fails the check
  // below and does not hang.
  while (out.fired.empty() && updates < 20) {
    p.OnUpdate(0.5f);
    ++updates;
  }
  EXPECT_EQ(updates, 3) << "0.5 s frames from the arming update on: the third reaches 1.5 s";
  // Repeats the input that armed the row, then lets 5 s pass, well over the 1.5 s delay, so a row
  // armed again would have shown up.
  p.MsgInput(In(NPC_DIE, 7));
  for (int i = 0; i < 5; ++i) p.OnUpdate(1.f);
  EXPECT_EQ(out.fired.size(), 1u) << "a fired row is gone";
  EXPECT_TRUE(p.lstEvRun.empty());
}

TEST_F(SceneEventProcTest, ArgumentsMatchExactlyAndEveryInputReachesTheMode) {
  Rows({{NPC_DIE, 0, 0, GROUP_ON, 100}, {NPC_DIE, 7, 0, GROUP_ON, 107}});
  Proc p;
  p.DoInit(kScene, &out);
  p.MsgInput(In(NPC_DIE, 7));
  p.MsgInput(In(NPC_DIE, 9));
  p.OnUpdate(0.02f);
  EXPECT_EQ(out.fired, (std::vector<std::pair<int32_t, int32_t>>{{GROUP_ON, 107}})) << "argument 0 is no wildcard";
  // The order matters: both queued inputs are reported before GROUP_ON 107, the action fed back by
  // the row that the first input armed.
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{NPC_DIE, 7}, {NPC_DIE, 9}, {GROUP_ON, 107}}))
      << "inputs matching no row and fed-back actions reach the mode too";
  ASSERT_EQ(p.lstEvRun.size(), 1u);
  EXPECT_EQ(p.lstEvRun[0].conf->event_arg(), 0);
}

TEST_F(SceneEventProcTest, TheDrivingDeviceReportsArmingAndFiringAndTheFollowerMirrorsThem) {
  Rows({{NPC_DIE, 7, 0, GROUP_ON, 1}, {GROUP_ON, 1, 200, LEVEL_END, 0}});
  Sync host;
  host.active = true;
  Proc driver;
  driver.sync = &host;
  driver.DoInit(kScene, &out);
  driver.MsgInput(In(NPC_DIE, 7));
  driver.OnUpdate(0.02f);
  driver.OnUpdate(0.3f);
  using P = std::vector<std::pair<int32_t, int32_t>>;
  // Type 7 marks an arming and 8 a firing. The first update arms and fires row 10, whose action
  // arms row 11; the 0.3 s update then passes row 11's 200 ms delay and sends the last packet.
  EXPECT_EQ(host.packets, (P{{7, 10}, {7, 11}, {8, 10}, {8, 11}}))
      << "the firing's own arming goes out before the firing";

  // The driver has already reported to the shared list, so the follower is measured against this
  // size and not against an empty list.
  const size_t driverSeen = seen.size();
  Sync follow;
  follow.passive = true;
  Proc follower;
  follower.sync = &follow;
  Recorder fout;
  follower.DoInit(kScene, &fout);
  follower.MsgInput(In(NPC_DIE, 7));
  for (int i = 0; i < 3; ++i) follower.OnUpdate(1.f);
  EXPECT_TRUE(fout.fired.empty()) << "local inputs arm nothing on a follower";
  EXPECT_EQ(seen.size(), driverSeen) << "nor reach its mode";
  // Arms row 11 as the driver's packet would. The 3 s that follow far exceed its 200 ms, yet
  // firing has to wait for SyncEventTrigger.
  follower.SyncEventActivate(11);
  follower.SyncEventActivate(99);  // unknown: ignored
  for (int i = 0; i < 3; ++i) follower.OnUpdate(1.f);
  EXPECT_TRUE(fout.fired.empty()) << "a follower's count-downs never fire";
  follower.SyncEventTrigger(11);
  follower.SyncEventTrigger(99);
  // Read without an update in between: the trigger fires the row within the call itself.
  EXPECT_EQ(fout.idx, (std::vector<int32_t>{11}));
  EXPECT_TRUE(follow.packets.empty());
  follower.OnUpdate(0.02f);
  ASSERT_EQ(follower.lstEvRun.size(), 1u);
  EXPECT_EQ(follower.lstEvRun[0].conf->idx(), 10);
}

TEST_F(SceneEventProcTest, ForcedFiringIgnoresStateAndDelay) {
  Rows({{NPC_DIE, 7, 5000, GROUP_ON, 1}});
  Proc p;
  p.InvokeEventForce(In(NPC_DIE, 7));
  EXPECT_TRUE(out.fired.empty()) << "nothing before initialisation";
  p.DoInit(kScene, &out);
  p.MsgInput(In(NPC_DIE, 7));
  // One 6 s frame both arms the row and covers its 5 s delay, so the row has fired before it is
  // forced.
  p.OnUpdate(6.f);
  ASSERT_EQ(out.fired.size(), 1u);
  // No update follows, so the second firing comes straight from this call, although the row has
  // already been used up.
  p.InvokeEventForce(In(NPC_DIE, 7));
  EXPECT_EQ(out.fired.size(), 2u) << "a row that already fired fires again";
}

TEST_F(SceneEventProcTest, InitialisingTwiceListsRowsOnceAndASceneWithoutRowsStillDrains) {
  Rows({{NPC_DIE, 7, 0, GROUP_ON, 1}});
  Proc p;
  p.DoInit(kScene, &out);
  p.DoInit(kScene, &out);
  EXPECT_EQ(p.lstEvRun.size(), 1u);
  p.MsgInput(In(NPC_DIE, 7));
  p.OnUpdate(0.02f);
  EXPECT_EQ(out.fired.size(), 1u) << "one run, one firing";

  GameLang::SetText(936, "no events:");
  Proc empty;
  empty.DoInit(kScene + 7, &out);
  // The output was passed in, but without rows the machine does not keep it.
  EXPECT_EQ(empty.mOutput, nullptr);
  for (int i = 0; i < 3; ++i) empty.MsgInput(In(NPC_DIE, i));
  // Drops what the first machine reported, so the three entries counted below are the three inputs
  // of the empty scene.
  seen.clear();
  empty.OnUpdate(0.02f);
  EXPECT_TRUE(empty.qInputs.empty()) << "the queue drains";
  EXPECT_EQ(seen.size(), 3u);
  Proc notYet;
  // DoInit is never called on this machine, so the update must leave the input queued rather than
  // lose it.
  notYet.MsgInput(In(NPC_DIE, 1));
  notYet.OnUpdate(0.02f);
  EXPECT_EQ(notYet.qInputs.size(), 1u) << "before the scene is built inputs wait";
}

}  // namespace
