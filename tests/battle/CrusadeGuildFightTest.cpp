// The crusade and guild fights in the running client, entered by the server's scene-change
// answer: the run's HP pool on entry, at the result and through recovery events, the crusade
// status and enemy levels, the guild's attack boosts and the boss's shared HP pool.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../combat/ai/AIFightSupport.h"
#include "FightTestSupport.h"
#include "../item/ItemTestSupport.h"
#include "../actor/ActorTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/CounterVIP.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetCounter.pb.h"
#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "battle/Battle_PVE.h"
#include "battle/CrusadeMgr.h"
#include "core/ClientSettings.h"
#include "data/CounterConf.h"
#include "features/social/GuildManager.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

// These tests log a hero in with chosen counters, enter a crusade or guild scene, and compare HP,
// attack, enemy level or sent counters with the numbers of a case table. Enter chains the login,
// the NPC tables and the scene change, so the fight is built from counters and attributes already
// in place. The configuration tables, the guild and the settings live in shared singletons: SetUp
// installs empty counter tables, the helpers add rows to them, and TearDown puts the old ones
// back. Tests that loop over fights call Leave between cases, so each entry builds a new fight.
constexpr int32_t kCrusade = 171;                        // category 17
constexpr int32_t kGuard2 = 412, kGuardBoss = 421;       // category 41 sn 2, category 42 sn 1
constexpr int32_t kDungeon = 441, kOddKey = 425;         // category 44; category 42 sn 5
constexpr int32_t kMonster = 7001, kBoss = 7002;

class CrusadeGuildFightTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    // The scene table is copied before rows are added, so whoever else holds the old table sees no
    // change.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto [idx, cate, sn] : {std::tuple{kCrusade, 17, 1}, {kGuard2, 41, 2}, {kGuardBoss, 42, 1},
                                 {kDungeon, 44, 1}, {kOddKey, 42, 5}}) {
      auto* r = table->add_item();
      r->set_idx(idx);
      r->set_type(1);
      r->set_cate(cate);
      r->set_sn(sn);
      r->set_model("Map/Wide");
    }
    SceneConfMgr::Instance().mSceneBaseConf = table;
    saved = {CounterConf::Instance().mCounterBase, CounterConf::Instance().mCounterVIP, CounterConf::Instance().mCounterInc};
    // The tables start empty, so a missing row is truly missing and a test can check the built-in
    // default before adding its own rows.
    CounterConf::Instance().mCounterBase = std::make_shared<Config::CounterBase>();
    CounterConf::Instance().mCounterVIP = std::make_shared<Config::CounterVIP>();
    CounterConf::Instance().mCounterInc = std::make_shared<Config::CounterInc>();
    savedCount = ClientSettings::Instance().nCrusadeCount;
  }
  void TearDown() override {
    ClientSettings::Instance().nCrusadeCount = savedCount;
    CounterConf::Instance().mCounterBase = saved.base;
    CounterConf::Instance().mCounterVIP = saved.vip;
    CounterConf::Instance().mCounterInc = saved.inc;
    NPCRoleConf::Instance().mNPCTypes.reset();
    AIFightTest::TearDown();
  }

  // Adds to the table that SetUp installed. A row takes effect at once, even in the middle of a
  // test, and stays until the table is cleared or the test ends.
  static void Base(int32_t idx, int32_t val) {
    auto* r = CounterConf::Instance().mCounterBase->add_item();
    r->set_idx(idx);
    r->set_val(val);
  }
  // A boost row is found by counter and step together, and its percentage sits in evt_arg_a:
  // Inc(2006, 2, 15) means 15 % at step 2 of counter 2006.
  static void Inc(int32_t counter, int32_t times, int32_t percent) {
    auto* r = CounterConf::Instance().mCounterInc->add_item();
    r->set_counter(counter);
    r->set_times(times);
    r->set_evt_arg_a(percent);
  }

  // The NPC tables of two kinds (a monster and a boss) as the server delivers them.
  void DeliverNPCTables() {
    Send("Msg.GetConfig.Res", fighttest::NPCTables(kMonster, kBoss, 60));
    Sync();
  }

  // Logged in as a level-10 hero with only the given counters, in the guild of the given ones.
  void Login(const std::vector<std::pair<int32_t, int32_t>>& counters = {},
             const std::vector<std::pair<int32_t, int32_t>>& guild = {}) {
    LoginAsHero();
    // Counters that came with the login are dropped, so that a case without a 1010 record really
    // has none rather than an inherited value.
    me()->mRoleInfo.clear_counter();
    me()->mRoleInfo.set_lvl(10);
    for (auto [type, num] : counters) me()->UpdateCounterValue(type, num, false);
    // Called even with an empty list, because it replaces the whole guild and so removes the
    // counters of the case before.
    SetGuildCounters(guild);
  }

  // Logged in as a hero of `hp` HP and `atk` attack, then in the fight of the scene once the
  // hero has started.
  PlayerMain* Enter(int32_t scene, int32_t hp, const std::vector<std::pair<int32_t, int32_t>>& counters = {},
                    int32_t atk = 10, const std::vector<std::pair<int32_t, int32_t>>& guild = {}) {
    Login(counters, guild);
    // HP and attack must be in the role info before the scene change, since the fight's hero is
    // built from them on entry.
    me()->mRoleInfo.mutable_attr()->set_hp(hp);
    me()->mRoleInfo.mutable_attr()->set_atk(atk);
    DeliverNPCTables();
    ChangeScene(scene, 9001);
    // A timeout only records a failure and the helper still returns, so callers check the pointer
    // before they use it.
    EXPECT_TRUE(PumpUntil([&] { return Battle_PVE::Cur() && me()->PlayerComponent() && me()->PlayerComponent()->bStarted; }));
    return me()->PlayerComponent();
  }
  void Leave() { ChangeScene(100, 9002); }

  PlayerMain* SpawnNPC(int32_t npcidx, int32_t group = 1) {
    PlayerMain* c = fighttest::SummonNPC(npcidx, group);
    EXPECT_NE(c, nullptr);
    return c;
  }

  // The SetCounter requests sent since the last look, as (type, num).
  std::vector<std::pair<int32_t, int32_t>> CountersSent() {
    // Reading takes the frames away, so tests also call this just before an action and ignore the
    // result: what login or entry sent is then not counted as the action's answer.
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const ClientFrame& f : Sync()) {
      if (f.name != "Msg.SetCounter.Req") continue;
      Msg::SetCounter::Req r;
      r.ParseFromString(f.body);
      out.emplace_back(r.type(), r.num());
    }
    return out;
  }

  // An event record from the server; the counters the client sent while handling it.
  std::vector<std::pair<int32_t, int32_t>> SendEvent(int32_t event, int32_t type, int32_t a, int32_t b) {
    // The stamp rises with each event for the whole process, across tests too, so no two events
    // carry the same one.
    static int32_t kind = 0;
    Msg::GetEvents::Res res;
    Def::Event* e = res.add_evt();
    e->set_event(event);
    e->set_type(type);
    e->set_arg_a(a);
    e->set_arg_b(b);
    e->set_stamp(++kind);
    Send("Msg.GetEvents.Res", res);
    return CountersSent();
  }

  void SetGuildCounters(const std::vector<std::pair<int32_t, int32_t>>& counters) {
    Def::Guild g;
    g.set_id(5);
    for (auto [type, num] : counters) {
      auto* c = g.add_counter();
      c->set_type(type);
      c->set_num(num);
    }
    client().mGuildManager->mCurGuild = g;
  }

  // Holding the shared pointers keeps the original tables alive while a test runs on its
  // replacements.
  struct Saved {
    std::shared_ptr<Config::CounterBase> base;
    std::shared_ptr<Config::CounterVIP> vip;
    std::shared_ptr<Config::CounterInc> inc;
  } saved;
  int32_t savedCount = 10;
};

using Counters = std::vector<std::pair<int32_t, int32_t>>;

// ---- the crusade ----

TEST_F(CrusadeGuildFightTest, TheMainRoleEntersWithTheRunsHPAndAFreshRunAtFullHP) {
  struct Case {
    const char* name;
    Counters counters;
    float hp;  // -1: full
  };
  const std::vector<Case> cases = {
      {"carried HP", {{1010, 350}}, 350},
      {"no record yet: full, not dead", {}, -1},
      {"a record above the maximum is capped", {{1010, 999999}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMain* hero = Enter(kCrusade, 1000, c.counters);
    ASSERT_NE(Battle_Crusade::Cur(), nullptr);
    ASSERT_NE(hero, nullptr);
    const float full = hero->mPlayerAttr->GetMaxHp();
    // If the maximum were 350 or less, the carried record would be indistinguishable from full HP
    // and the first case would prove nothing.
    ASSERT_GT(full, 350.0f);
    EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), c.hp < 0 ? full : c.hp);
    // The fight and the status treat a missing record differently: the hero enters at full HP,
    // while GetStatus reports 0. A 0 there therefore does not prove that the run's hero is dead.
    if (c.counters.empty()) {
      EXPECT_EQ(CrusadeMgr::Instance().GetStatus().nCurHP, 0) << "the status still reads the missing record as 0";
    }
    Leave();
  }
}

TEST_F(CrusadeGuildFightTest, AWonLevelStoresTheRemainingHPRoundedHalfToEven) {
  struct Case {
    int32_t status;
    float hp;
    std::vector<std::pair<int32_t, int32_t>> sent;
  };
  // The two halves pin the rounding down: 1234.5 gives 1234 and 1235.5 gives 1236. Rounding half
  // up would give 1235 for the first, and cutting off would give 1235 for the second. Only
  // statuses 10 and 14 store anything.
  const std::vector<Case> cases = {
      {10, 1234.5f, {{1010, 1234}}}, {10, 1235.5f, {{1010, 1236}}}, {14, 640, {{1010, 640}}},
      {12, 500, {}}, {13, 500, {}}, {0, 500, {}}, {15, 500, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    PlayerMain* hero = Enter(kCrusade, 5000, {{1010, 4000}});
    ASSERT_NE(hero, nullptr);
    hero->mPlayerAttr->SetHP(c.hp);
    CountersSent();
    Msg::PassLevel::Res res;
    res.set_status(c.status);
    res.mutable_level()->set_scene(kCrusade);
    Send("Msg.PassLevel.Res", res);
    EXPECT_EQ(CountersSent(), c.sent);
    // The client's own counter must agree with what it sent: the new value after a stored result,
    // otherwise still the 4000 of the entry.
    EXPECT_EQ(me()->GetCounterNum(1010, -1), c.sent.empty() ? 4000 : c.sent[0].second);
    Leave();
  }
}

TEST_F(CrusadeGuildFightTest, RecoveryEventsHealInTheFightAndKeepTheRecordInEveryMode) {
  // In the fight: the share of the battle maximum heals; the record follows arg_b 1 only.
  PlayerMain* hero = Enter(kCrusade, 10000, {{1010, 2000}});
  ASSERT_NE(hero, nullptr);
  const float full = hero->mPlayerAttr->GetMaxHp();
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 2000);
  CountersSent();
  // arg_a is a share in ten-thousandths, so 1000 heals a tenth of the battle maximum. With arg_b 0
  // the hero is healed, but no counter goes to the server.
  EXPECT_TRUE(SendEvent(205000, 0, 1000, 0).empty()) << "not a crusade recovery";
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 2000 + full * 0.1f);
  SendEvent(205000, 0, -3000, 1);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 2000 + full * 0.1f) << "a negative recovery does not wound";
  SendEvent(205001, 0, 1000, 1);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 2000 + full * 0.1f) << "another event";
  Leave();

  // In the town: max 10000, 50 %.
  struct Case {
    const char* name;
    Counters counters;
    int32_t type;
    int32_t argB;
    int32_t record;  // -1: nothing sent
  };
  // With 5000 as the share, half of 10000 is added to the record: 2000 becomes 7000, and 7000
  // would become 12000 but stops at 10000. The sweep type replaces the record instead, so 9000
  // becomes 5000. Without a record the hero's level, 10, is the starting value. The negative case
  // computes 2000 - 9000 and stops at 0.
  const std::vector<Case> cases = {
      {"capped", {{1010, 7000}}, 0, 1, 10000},
      {"healed", {{1010, 2000}}, 0, 1, 7000},
      {"sweep", {{1010, 9000}}, 204010, 1, 5000},
      {"no record starts from the level", {}, 0, 1, 5000 + 10},
      {"not a crusade recovery", {{1010, 2000}}, 0, 2, -1},
      {"a negative share stops at 0", {{1010, 2000}}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Login(c.counters);
    // Outside a fight the role's own HP attribute serves as the maximum, not the battle maximum
    // used in the first half.
    me()->mRoleInfo.mutable_attr()->set_hp(10000);
    CountersSent();
    // An expected record of 0 marks the negative case, which sends -9000; the other cases send
    // 5000.
    const Counters sent = SendEvent(205000, c.type, c.record == 0 ? -9000 : 5000, c.argB);
    if (c.record < 0) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    EXPECT_EQ(sent, (Counters{{1010, c.record}}));
    EXPECT_EQ(me()->GetCounterNum(1010, -1), c.record);
  }
}

TEST_F(CrusadeGuildFightTest, TheStatusReadsTheRunsCountersAndTheAwardMail) {
  Login();
  me()->mRoleInfo.set_vip(2);
  auto* vip = CounterConf::Instance().mCounterVIP->add_item();
  // The number of resets allowed comes from the column of the hero's VIP level, so VIP 2 reads
  // vip_2 and the status shows ResetT=3.
  vip->set_idx(520008);
  vip->set_vip_2(3);
  ClientSettings::Instance().nCrusadeCount = 12;
  // Counters 9901 to 9912 each hold the scene of one level, here 17001 to 17012.
  for (int i = 1; i <= 12; ++i) me()->UpdateCounterValue(9900 + i, 17000 + i, false);
  me()->UpdateCounterValue(9913, 99, false);  // beyond the run
  for (auto [type, num] : Counters{{9950, 4}, {17202, 1}, {1010, 777}}) me()->UpdateCounterValue(type, num, false);

  CrusadeMgr::CrusadeStatus st = CrusadeMgr::Instance().GetStatus();
  ASSERT_EQ(st.arSceneIdx.size(), 12u);
  EXPECT_EQ(st.arSceneIdx.front(), 17001);
  EXPECT_EQ(st.arSceneIdx.back(), 17012);
  EXPECT_EQ(st.ToString(), "SceneN=12,Pass=4,ResetU=1,ResetT=3,CHP=777");
  EXPECT_FALSE(st.mMailAward);

  // The first takeable award mail: a taken one and a mail of another type do not count.
  Msg::GetMails::Res mails;
  // Mail 1 is ruled out by its status, 2 by its type and 3 by having no item. Both 4 and 5
  // qualify, so the expected id 4 also shows that the earlier one wins.
  for (auto [id, type, status, item] : {std::tuple{1, 9002, 2, 501001}, {2, 9003, 0, 501001}, {3, 9002, 0, 0},
                                        {4, 9002, 0, 501001}, {5, 9002, 0, 501002}}) {
    Def::Mail* m = mails.add_mail();
    m->set_id(id);
    m->set_type(type);
    m->set_status(status);
    m->set_item_idx_a(item);
    m->set_item_stack_a(item ? 1 : 0);
  }
  Send("Msg.GetMails.Res", mails);
  Sync();
  st = CrusadeMgr::Instance().GetStatus();
  ASSERT_TRUE(st.mMailAward);
  EXPECT_EQ(st.mMailAward->id(), 4);

  // A setting no run can have reads the level counters up to the passed-level counter only.
  for (auto [setting, size] : {std::pair{-4, 0}, {49, 49}, {1 << 30, 49}}) {
    ClientSettings::Instance().nCrusadeCount = setting;
    EXPECT_EQ(CrusadeMgr::Instance().GetStatus().arSceneIdx.size(), size_t(size)) << setting;
  }
  // Back to 12, because the Lua check below expects twelve scenes.
  ClientSettings::Instance().nCrusadeCount = 12;

  // What the crusade forms read from Lua.
  lua::LuaValue v;
  // Three fields are packed into one number, so a single return value checks them all: 777000 +
  // 120 + 4 = 777124.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "local s = CrusadeMgr.GetStatus() return s.nCurHP * 1000 + #s.arSceneIdx * 10 + s.mMailAward.id", &v));
  EXPECT_EQ(v.ToInt64(), 777 * 1000 + 12 * 10 + 4);
}

TEST_F(CrusadeGuildFightTest, TheNextEnemiesLevelFollowsTheConfiguredStartAndStep) {
  Login({{9950, 3}});
  // Login sets level 10, so the level has to be raised after it.
  me()->mRoleInfo.set_lvl(40);
  EXPECT_EQ(CrusadeMgr::Instance().GetNPCLevel(), 40) << "-3 + 40 + 1 * 3 without configuration rows";
  Base(520011, 2);
  Base(520012, 5);
  // The level is start + hero level + step * levels passed, here 2 + 40 + 15 = 57. The rows were
  // added after the first call, so the result is not kept between calls.
  EXPECT_EQ(CrusadeMgr::Instance().GetNPCLevel(), 2 + 40 + 5 * 3);
  lua::LuaValue v;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return CrusadeMgr.GetNPCLevel()", &v));
  EXPECT_EQ(v.ToInt64(), 57);
}

TEST_F(CrusadeGuildFightTest, EnemiesTakeTheirLevelFromTheFightScriptOrTheMainRolesLevel) {
  struct Case {
    const char* name;
    const char* script;  // defines CrusadeUtils.LvlCalc; none: missing
    int32_t level;
  };
  // The main role is level 10 (LoginAsHero); two levels passed.
  const std::vector<Case> cases = {
      {"script", "CrusadeUtils = {LvlCalc = function(l, npc, scene, p) return l + p + npc.idx % 10 + scene.cate, 3 end}",
       10 + 2 + 1 + 17},
      {"missing", nullptr, 10},
      {"one value", "CrusadeUtils = {LvlCalc = function() return 33 end}", 10},
      {"error", "CrusadeUtils = {LvlCalc = function() error('no') end}", 10},
      {"not a number", "CrusadeUtils = {LvlCalc = function() return 0/0, 1 end}", 10},
      {"past the int range", "CrusadeUtils = {LvlCalc = function() return 2147483648, 1 end}", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Lua global outlives a case, so without this the missing case would still find the
    // function of the one before.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("CrusadeUtils = nil"));
    if (c.script) {
      ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(c.script));
    }
    ScriptMgr::Instance()._ForgetFunctions();
    Enter(kCrusade, 1000, {{1010, 500}, {9950, 2}});
    // Makes sure that the fallback value 10 expected by the table really is the main role's level
    // in this fight.
    ASSERT_EQ(me()->mRoleInfo.lvl(), 10);
    PlayerMain* npc = SpawnNPC(kMonster);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->mOwner->mRoleInfo.lvl(), c.level);
    Leave();
  }
}

// ---- the guild fights ----

TEST_F(CrusadeGuildFightTest, TheMainRolesAttackRisesByTheBoostStepsPercentage) {
  struct Case {
    const char* name;
    int32_t scene;
    Counters role, guild;
    int32_t atk;
  };
  // The base attack is 1000, so 15 % gives 1150. In the guard the step is the role's counter 2006.
  // In the dungeon it is the guild's 12721: the fourth case has role step 2 but gets 1070, not
  // 1150. A missing guild counter means step 0, which has its own 20 % row, while a step without a
  // row adds nothing.
  const std::vector<Case> cases = {
      {"guard, step 2 at 15 %", kGuard2, {{2006, 2}}, {}, 1150},
      {"guard, step 1 at 7 %", kGuard2, {{2006, 1}}, {}, 1070},
      {"guard, step without a row", kGuard2, {{2006, 5}}, {}, 1000},
      {"dungeon, the guild's step 1", kDungeon, {{2006, 2}}, {{12721, 1}}, 1070},
      {"dungeon, no guild counter: step 0", kDungeon, {}, {}, 1200},
  };
  Inc(2006, 1, 7);
  Inc(2006, 2, 15);
  Inc(12721, 0, 20);
  Inc(12721, 1, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMain* hero = Enter(c.scene, 1000, c.role, 1000, c.guild);
    ASSERT_NE(Battle_Guild::Cur(), nullptr);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->mPlayerAttr->GetPlayerAttrOri().atk, c.atk);
    Leave();
  }
}

TEST_F(CrusadeGuildFightTest, TheBossStartsWithWhatTheGuildHasLeftOfItsPool) {
  struct Case {
    const char* name;
    int32_t scene;
    int32_t configured;  // of the scene's counter; 0: none
    int32_t damage;
    float hp;  // -1: as the PVE fight built it
  };
  // Boss HP is the configured pool minus the guild's damage, 500000 - 120000 = 380000, and never
  // below 1, so a used-up pool still leaves a boss that can be fought. Without a configured pool,
  // or in the dungeon, the HP is left alone.
  const std::vector<Case> cases = {
      {"guard sn 2", kGuard2, 500000, 120000, 380000},
      {"guard boss", kGuardBoss, 800000, 0, 800000},
      {"pool used up: one HP", kGuard2, 500000, 500000, 1},
      {"pool overrun: one HP", kGuard2, 500000, 900000, 1},
      {"no configured pool", kGuard2, 0, 120000, -1},
      {"dungeon keeps its HP", kDungeon, 500000, 120000, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t counter = c.scene == kGuardBoss ? 12049 : c.scene == kDungeon ? 0 : 12042;
    // Rows stay from case to case, so the last pool is removed first; otherwise the case without a
    // pool would find one.
    CounterConf::Instance().mCounterBase->clear_item();
    if (c.configured && counter) Base(counter, c.configured);
    // The dungeon has no counter of its own, so its damage goes to 12042 to show that another
    // room's progress does not touch its boss.
    Enter(c.scene, 1000, {}, 10, {{counter ? counter : 12042, c.damage}});
    ASSERT_NE(Battle_Guild::Cur(), nullptr);
    EXPECT_EQ(Battle_Guild::GetCounterBySceneIdx(), counter);
    PlayerMain* boss = SpawnNPC(kBoss);
    PlayerMain* minion = SpawnNPC(kMonster);
    ASSERT_TRUE(boss && minion);
    const float minionHp = minion->mPlayerAttr->GetMaxHp();
    if (c.hp < 0) {
      EXPECT_GT(boss->mPlayerAttr->GetMaxHp(), 1);
      // The untouched HP must differ from the plain subtraction, which would be 380000 for the
      // dungeon.
      EXPECT_NE(boss->mPlayerAttr->GetMaxHp(), c.configured - c.damage);
    } else {
      EXPECT_FLOAT_EQ(boss->mPlayerAttr->GetMaxHp(), c.hp);
      EXPECT_FLOAT_EQ(boss->mPlayerAttr->GetHP(), c.hp);
    }
    EXPECT_FLOAT_EQ(minion->mPlayerAttr->GetMaxHp(), minionHp) << "only the boss";
    Leave();
  }
}

TEST_F(CrusadeGuildFightTest, ProgressCountersFollowCategoryAndRoomNumber) {
  struct Case {
    int32_t cate, sn, counter;
  };
  // In category 41, rooms 1 to 3 map to 12041 to 12043 and rooms 4 to 6 to 12141 to 12143.
  // Categories 42 and 43 have a counter for room 1. The other pairs give 0, which means no shared
  // pool.
  const std::vector<Case> cases = {{41, 1, 12041}, {41, 3, 12043}, {41, 4, 12141}, {41, 6, 12143}, {41, 7, 0},
                                   {42, 1, 12049}, {43, 1, 12149}, {42, 5, 0},     {44, 1, 0},     {45, 1, 0}};
  Base(12042, 5000);
  Enter(kGuard2, 1000, {}, 10, {{12042, 1000}});
  ASSERT_NE(Battle_Guild::Cur(), nullptr);
  EXPECT_EQ(Battle_Guild::GetBossHpMax(), 5000);
  EXPECT_EQ(Battle_Guild::GetGuildPVEBossDamage(), 1000);
  // The damage is taken from the maximum passed in, 4500.5 - 1000, not from the configured 5000,
  // and the fraction is kept.
  EXPECT_FLOAT_EQ(Battle_Guild::GetGuildPVEBossHp(4500.5f), 3500.5f);
  lua::LuaValue v;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return Battle_Guild.GetCounterBySceneIdx()", &v));
  EXPECT_EQ(v.ToInt64(), 12042);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cate * 10 + c.sn);
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* r = table->add_item();
    // Room numbers stay below 10, so each pair gets its own index: category 41 room 7 is 9917 and
    // category 42 room 1 is 9921.
    r->set_idx(9500 + c.cate * 10 + c.sn);
    r->set_type(1);
    r->set_cate(c.cate);
    r->set_sn(c.sn);
    r->set_model("Map/Wide");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    Leave();
    ChangeScene(r->idx(), 9001);
    ASSERT_NE(Battle_Guild::Cur(), nullptr);
    // Confirms that the new scene's fight is the current one, since the counter is looked up from
    // the current scene and a leftover fight would answer for the wrong room.
    ASSERT_EQ(Battle_Guild::Cur()->SceneIdx(), r->idx());
    EXPECT_EQ(Battle_Guild::GetCounterBySceneIdx(), c.counter);
  }
}

}  // namespace
}  // namespace clienttest
