// The fight's small rules in the running client: unlocks from the passed-level history,
// failure hints by role level, the MP text, kill and hit statistics, public effects, the
// movement tests and the skill weight; and mutated configuration texts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "../app/ClientFixture.h"
#include "actor/PlayerHitResult.h"
#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "battle/BattleFunctionOpenMgr.h"
#include "battle/BattleResultFailConf.h"
#include "battle/BattleStatistic.h"
#include "battle/MPRegenConfMgr.h"
#include "item/SkillItem.h"
#include "lobby/PlayerPVEHistory.h"
#include "mode/BattlePubEffectContainer.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

using Rules = ClientTest;
using Type = BattleFunctionOpenMgr::eBattleFuncType;

// Two head lines, names and types, come before the rows. Types 5 and -1 lie outside the table, and
// the last line repeats type 1 without a scene cell; the entry with 100100 must survive it.
constexpr const char* kFuncOpen =
    "type\tname\tscene\n"
    "int\tstring\tint\n"
    "1\tauto\t100100\n"
    "5\tbeyond\t7\n"
    "-1\tbelow\t9\n"
    "2\tultra\t0\n"
    "1\tshort\n";

TEST_F(Rules, BattleFunctionsUnlockWithAStarOnTheirSceneAndNoOtherTypeIsEverOpen) {
  BattleFunctionOpenMgr& m = BattleFunctionOpenMgr::Instance();
  m.LoadText(kFuncOpen);
  EXPECT_FALSE(m.IsFunctionOpen(Type::none)) << "without a main role nothing is open";
  LoginAsHero();
  EXPECT_EQ(m.arFunc[1].scene, 100100);
  EXPECT_EQ(m.arFunc[2].scene, 0);
  EXPECT_EQ(m.arFunc[0].scene, 0) << "lines of types outside the table are skipped";
  struct Case {
    int32_t type;
    bool open;
  };
  const auto check = [&](std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(m.IsFunctionOpen(c.type), c.open) << c.type;
  };
  // Type 2 is open because its scene is 0 and asks for no level. Type 1 waits for a star on
  // 100100, and type 3 has no row and stays closed. The extreme numbers must not be used as an
  // index.
  check({{0, true}, {1, false}, {2, true}, {3, false}, {5, false}, {-1, false}, {INT_MIN, false}, {INT_MAX, false}});
  Def::Level lv;
  lv.set_scene(100100);
  // A level that is in the history but has no star does not unlock anything yet; the same level
  // with one star does.
  lv.set_star(0);
  PlayerPVEHistory::Instance().AddUpdate(lv, false);
  check({{1, false}});
  lv.set_star(1);
  PlayerPVEHistory::Instance().AddUpdate(lv, false);
  check({{1, true}, {3, false}});
  m.LoadText("");
  // An empty text locks nothing: both still answer open.
  check({{1, true}, {2, true}});
  // The scripts ask with any number they like.
  for (const char* chunk : {"return BattleFunctionOpenMgr.IsFunctionOpen(2)", "return BattleFunctionOpenMgr.IsFunctionOpen(3)",
                            "return BattleFunctionOpenMgr.IsFunctionOpen(-2147483648)"}) {
    lua::LuaValue v;
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(chunk, &v)) << chunk;
    // The expected answer is read from the chunk itself: only the one asking for 2 is open.
    EXPECT_EQ(v.ToBool(), std::string(chunk).find("(2)") != std::string::npos) << chunk;
  }
}

TEST_F(Rules, FailureHintsPickTheLastRowAtOrBelowTheLevelAndABrokenIntegerDropsTheTable) {
  BattleResultFailConf conf;
  // The line with two cells is skipped and does not spoil the table, so three nodes remain. An
  // unreadable integer further down is treated more strictly.
  ASSERT_TRUE(conf._InitConf("1\t101\ti1\tb1\t0\t\t\t0\t\t\n"
                             "20\t201\ti2\tb2\t202\ti3\tb3\t\t\t\n"
                             "short\trow\n"
                             "40\t401\ti4\tb4\t0\t\t\t0\t\t\n"));
  ASSERT_EQ(conf.getBattleResultConfig().size(), 3u);
  struct Case {
    int32_t level;
    int32_t rank;  // -1: none
  };
  // A row counts from its level up to the next one: 25 takes the row of 20 and 99 the last one, of
  // 40. Level 0 is below the first row and gets none.
  for (const Case& c : {Case{0, -1}, Case{1, 1}, Case{25, 20}, Case{40, 40}, Case{99, 40}}) {
    const BattleResultNode* n = conf.GetNodeForLevel(c.level);
    EXPECT_EQ(n ? n->rank : -1, c.rank) << c.level;
  }
  const BattleResultNode& mid = conf.getBattleResultConfig()[1];
  EXPECT_EQ(mid.fun2, 202);
  EXPECT_EQ(mid.icon2, "i3");
  EXPECT_EQ(mid.fun3, 0) << "an empty integer cell is 0";
  // The first row is good, but "x9" in the second fails the whole text, and the good row is not
  // kept either.
  EXPECT_FALSE(conf._InitConf("1\t101\ti1\tb1\t0\t\t\t0\t\t\n5\tx9\ti\tb\t0\t\t\t0\t\t\n"));
  EXPECT_TRUE(conf.lstNode.empty());
  EXPECT_TRUE(conf.bFailed);
}

TEST_F(Rules, TheMPTextGivesTwoRegenerationNumbersAndZeroForWhatIsMissing) {
  struct Case {
    const char* text;
    float byTime, byHit;
  };
  // The numbers are the third cells of the second and third lines. An unreadable one gives 0 and
  // does not stop the other from being read, and a carriage return after the 7 does no harm.
  const Case cases[] = {
      {"head\nt\tx\t2.5\nh\ty\t7\n", 2.5f, 7},
      {"head\nt\tx\tnope\nh\ty\t7\r\n", 0, 7},
      {"head\nt\tx\n", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    // A new manager for each text, so that a 0 cannot be covered by a number from the case before.
    MPRegenConfMgr m;
    m.InitConf(c.text);
    EXPECT_FLOAT_EQ(m.fRegenByTime, c.byTime) << c.text;
    EXPECT_FLOAT_EQ(m.fRegenByBeHit, c.byHit) << c.text;
  }
}

TEST_F(Rules, StatisticsCountNormalHitsAndEnemyDeathsOnly) {
  Def::Role ra, rt;
  ra.set_id(1);
  rt.set_id(2);
  Player attacker(ra), target(rt);
  attacker.mStatistics = std::make_shared<BattleStatisticForPlayer>();
  target.mStatistics = std::make_shared<BattleStatisticForPlayer>();
  BattleStatistic stats(nullptr);
  struct Hit {
    eBattlePlayerBeHitType type;
    float damage;
  };
  // Damage is added up for every type, 30 + 50 + 0 + 10 = 90, and the largest is the 50 of a hit
  // that is not normal. Only the two normal hits raise the hit and hurt counts.
  for (const Hit& h : {Hit{eBattlePlayerBeHitType::normalhit, 30}, Hit{eBattlePlayerBeHitType::bati, 50},
                       Hit{eBattlePlayerBeHitType::invincipal, 0}, Hit{eBattlePlayerBeHitType::normalhit, 10}}) {
    PlayerHitResult r;
    r.eBeHitType = h.type;
    r.fDamage = h.damage;
    stats.OnPlayerDamage(&attacker, &target, r);
  }
  EXPECT_EQ(attacker.mStatistics->m_nSelfHitTimes, 2);
  EXPECT_EQ(target.mStatistics->m_nSelfHurtTimes, 2);
  EXPECT_FLOAT_EQ(attacker.mStatistics->m_fDamage, 90);
  EXPECT_FLOAT_EQ(attacker.mStatistics->m_fMaxHitDamage, 50);
  attacker.mStatistics->NotifySkillStart(nullptr);
  EXPECT_EQ(attacker.mStatistics->m_nSkillCastTimes, 1);
  // Of the four deaths only the two of team 2 count, and those have no killer. The call without a
  // target after them must add nothing.
  for (int team : {2, 1, 0, 2}) {
    target.nTeam = team;
    stats.OnPlayerKill(team == 2 ? nullptr : &attacker, &target);
  }
  stats.OnPlayerKill(&attacker, nullptr);
  EXPECT_EQ(stats.m_nSelfTeamKillCount, 2) << "team-2 deaths count, with or without a killer";
  stats.m_nMaxCombo = 12;
  stats.Clear();
  EXPECT_EQ(stats.m_nSelfTeamKillCount, 0);
  EXPECT_EQ(stats.m_nMaxCombo, 12) << "the best combo outlives a clear";
}

TEST_F(Rules, AnEffectDeactivatedByItsTimerGoesAtTheNextUpdateAndForceClearTakesTheRest) {
  BattlePubEffectContainer* c = BattlePubEffectContainer::FindOrCreate();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject()->name(), "PubEff");
  EXPECT_EQ(BattlePubEffectContainer::FindOrCreate(), c) << "one container";
  engine::GameObject* done = eng->CreateGameObject("spark");
  engine::GameObject* live = eng->CreateGameObject("burst");
  c->RefPubEffect(done);
  c->RefPubEffect(live);
  // Only the first effect is switched off, as its timer would do. The container has to drop that
  // one and keep the other.
  done->SetActive(false);
  c->DoUpdate(0.02f);
  Frames(1);
  ASSERT_EQ(c->lstEffects.size(), 1u);
  EXPECT_EQ(c->lstEffects[0].Get(), live);
  c->DoUpdate(0.02f);
  EXPECT_EQ(c->lstEffects.size(), 1u) << "an active effect stays";
  // The effect still active is cleared as well, and after one frame its object is gone from the
  // engine, not just from the list.
  c->ForceClear();
  Frames(1);
  EXPECT_TRUE(c->lstEffects.empty());
  EXPECT_EQ(eng->Find("burst"), nullptr);
}

TEST_F(Rules, MovesAndSkillWeightsOfAFight) {
  LoginAsHero();
  ChangeScene(122, 9001);
  Battle* b = Battle::Cur();
  ASSERT_NE(b, nullptr);
  // Until a section opens the scene's bounds are the base's: x from -5 to 5.
  struct Move {
    float x;
    int32_t face;
    float free;
  };
  // Half a unit is kept from the bound. Facing 2 from x 1 leaves 5 - 1 - 0.5 = 3.5, facing 1
  // leaves 6 - 0.5 = 5.5, and facing 0 gives 0. From 4.8 the result is negative, -0.3, and is not
  // cut off at 0.
  for (const Move& m : {Move{1, 2, 3.5f}, Move{1, 1, 5.5f}, Move{1, 0, 0}, Move{4.8f, 2, -0.3f}})
    EXPECT_NEAR(b->CanMoveDistance({m.x, 0, 0}, m.face), m.free, 1e-5) << m.x << " face " << m.face;
  float dist = 0;
  EXPECT_FALSE(b->CheckCollideWithPlayer(me()->PlayerComponent(), 0.8f, 0.5f, 0.0005f, dist));
  // With nobody in the way the distance is still written, as 99999, so callers get a large value
  // and not their own starting one.
  EXPECT_EQ(dist, 99999);
  struct Weight {
    int32_t star, lvl;
    float weight;
  };
  // The weight is (1 + 0.2 * star) * (1 + 2 * (lvl - 1) / 29). Five stars at level 30 give 2 * 3 =
  // 6, and two stars at level 15 give 1.4 * (1 + 28 / 29).
  for (const Weight& w : {Weight{0, 1, 1}, Weight{5, 30, 6}, Weight{2, 15, 1.4f * (1 + 28.0f / 29)}}) {
    Def::Item rec;
    rec.set_star(w.star);
    rec.set_lvl(w.lvl);
    SkillItem sk(rec, nullptr);
    EXPECT_NEAR(Battle::_EvaluateSkillDamage(&sk), w.weight, 1e-5) << w.star << "/" << w.lvl;
  }
  EXPECT_EQ(Battle::_EvaluateSkillDamage(nullptr), 0);
  // Teams 1 and 2 are each other's opposite; other numbers come back unchanged.
  for (auto [team, neg] : {std::pair{1, 2}, {2, 1}, {0, 0}, {3, 3}}) EXPECT_EQ(Battle::NegativeTeam(team), neg);
  EXPECT_EQ(b->ScanOneTarget(2, 0, 0, 100, 100, "nearest"), nullptr) << "no enemy in the fight";
}

// Mutated unlock, hint and MP texts: whatever is read stays inside the tables.
TEST_F(Rules, MutatedBattleTextsNeverLeaveTheirTables) {
  const std::string hints = "1\t101\ti1\tb1\t0\t\t\t0\t\t\n20\t201\ti2\tb2\t202\ti3\tb3\t\t\t\n";
  const std::string mp = "head\nt\tx\t2.5\nh\ty\t7\n";
  std::mt19937 rng(20261227);
  BattleFunctionOpenMgr& open = BattleFunctionOpenMgr::Instance();
  for (int i = 0; i < 400; ++i) {
    open.LoadText(testsupport::Mutate(kFuncOpen, rng));
    // Each entry must either carry its own index as its type or be blank, so no mutated row can
    // land in a place that is not its own.
    for (size_t t = 0; t < open.arFunc.size(); ++t)
      EXPECT_TRUE(open.arFunc[t].type == static_cast<int32_t>(t) || (open.arFunc[t].type == 0 && open.arFunc[t].scene == 0));
    BattleResultFailConf conf;
    const std::string text = testsupport::Mutate(hints, rng);
    const bool ok = conf._InitConf(text);
    EXPECT_TRUE(ok || conf.lstNode.empty());
    // A text with n line breaks has at most n + 1 lines, so more nodes than this bound would mean
    // that rows were made up.
    EXPECT_LE(conf.lstNode.size(), 2u + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    MPRegenConfMgr m;
    m.InitConf(testsupport::Mutate(mp, rng));
  }
  open.LoadText("");
}

}  // namespace
}  // namespace clienttest
