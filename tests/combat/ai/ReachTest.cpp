// Skill reaches in a running fight of the real client: reaches derived from acts (boxes,
// projectiles, super-armour, move switches), the "SkillRange" text over them, the strict box
// test of one skill's danger, the danger of a character at a position from its skill in
// progress and its ready chains, the skill-reach rules of AIUtil, and the influence grid
// over the fight scene's movable bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../HitTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/SkillConfMgr.h"
#include "battle/BattleScene.h"
#include "battle/ShootConf.h"
#include "combat/ai/AIUtil.h"
#include "combat/ai/BattleInfluenceFieldMgr.h"
#include "combat/ai/PlayerStateRangeMgr.h"
#include "combat/ai/StateInfluenceQuery.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

// Each test feeds a small table of acts and projectiles to the real managers and checks the
// reaches that come out. Act ids turn into PlayerStateRange records, which PlayerStateRangeMgr
// keeps in one list. The danger query, AIUtil and the lookups read their reach from such records,
// so the expected numbers further down go back to the boxes in the tables here. The managers are
// shared by the whole process, so the fixture installs its data before a test and takes it out
// again afterwards. The influence grid test stands apart: it depends on the scene's bounds and not
// on the acts.
constexpr int kGroup = 101;

// Acts of group 101. Boxes are (depth, up, forward).
constexpr const char* kActs = R"(<AnmType>
  <Anm id="200"><SubAct TimeRange="0,100"/>
    <AttackBox TimeRange="0,5"><Box HitPro="1" Min="-0.4,0,-0.3" Max="0.6,2,1.6"/></AttackBox></Anm>
  <Anm id="201"><SubAct TimeRange="0,100"/>
    <AttackBox TimeRange="0,5"><Box HitPro="1" Min="-0.2,0,0" Max="0.5,2,1.0"/></AttackBox>
    <AttackBox TimeRange="5,9"><Box HitPro="1" Min="-0.2,0,-0.8" Max="0.9,2,2.4"/></AttackBox>
    <AttackBox TimeRange="9,12"><Box HitPro="1" Min="-0.2,0,0" Max="0.7,2,0.4"/></AttackBox>
    <AttackBox TimeRange="12,15"><Box HitPro="1" Min="-0.2,0,-0.1" Max="0.3,2,2.0"/></AttackBox></Anm>
  <Anm id="202"><SubAct TimeRange="0,100"/>
    <AttackBox TimeRange="0,5"><Box HitPro="1" Min="0,0,0" Max="0,2,3"/></AttackBox>
    <Shoot frame="6" ShootID="7"/><Shoot frame="8" ShootID="8"/><Shoot frame="9" ShootID="404"/></Anm>
  <Anm id="203"><SubAct TimeRange="0,100"/><Bati TimeRange="1,2"/>
    <StateSwitch TimeRange="5,9" DestStateParam="110"><Input MoveKey="any"/></StateSwitch>
    <StateSwitch TimeRange="12,30" DestStateParam="110"><Input MoveKey="any"/></StateSwitch>
    <StateSwitch TimeRange="20,30" DestStateParam="201"/>
    <AttackBox TimeRange="0,5"><Box HitPro="1" Min="-0.5,0,0" Max="0.5,2,2"/></AttackBox></Anm>
  <Anm id="204"><SubAct TimeRange="0,100"/></Anm>
</AnmType>)";

// Projectile 7 reaches 1.5 across and 2.5 ahead over its two states; 8 is smaller.
constexpr const char* kShoots = R"(<Root><Group>
<Shoot id="7">
  <State id="0"><AttackBox Dir="start" TimeRange="1,3"><Box HitPro="5" Min="-1,0,-1" Max="1,2,2.5"/></AttackBox></State>
  <State id="1"><AttackBox Dir="speed" TimeRange="1,3"><Box HitPro="5" Min="-1,0,-1" Max="1.5,2,1"/></AttackBox></State>
</Shoot>
<Shoot id="8"><State id="0"><AttackBox TimeRange="1,3"><Box HitPro="5" Min="-1,0,-1" Max="0.5,2,0.5"/></AttackBox></State></Shoot>
</Group></Root>)";

// Fixture with a running fight, act group 101, projectiles 7 and 8, and four known skills. The
// range store starts empty, so a reach is derived from these acts unless a test loads its own
// text.
class ReachTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    EnterFight();
    pugi::xml_document acts;
    // A failed assertion here ends SetUp and gtest skips the test body, but TearDown still runs.
    ASSERT_TRUE(acts.load_string(kActs));
    // The XML document is a local of SetUp, so the parsed group has to stand on its own once it is
    // gone.
    PlayerActConfMgr::Instance().m_mapActGroup[kGroup] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), kGroup);
    ShootConfMgr::Instance()._InitData(kShoots);
    auto details = std::make_shared<Config::AbilityDetail>();
    // Maps skill index to act id. A "SkillRange" line names a skill, and its record is stored
    // under that skill's act: a line for 5001 answers lookups of act 203. An index not listed
    // here, such as 9999, counts as unknown.
    for (auto [idx, act] : {std::pair{5001, 203}, {5002, 200}, {5003, 201}, {5004, 204}}) {
      auto* it = details->add_item();
      it->set_idx(idx);
      it->set_act_id(act);
    }
    SkillConfMgr::Instance().mAbilityDetail = details;
    // Run after the acts and skills are in place: it drops records cached by earlier tests, which
    // may have been derived from other data under the same act ids.
    PlayerStateRangeMgr::Instance()._InitData("");
  }
  // Undoes SetUp on the shared managers before the fight itself is torn down. The act map is
  // cleared as a whole, not just group 101.
  void TearDown() override {
    PlayerStateRangeMgr::Instance()._InitData("");
    SkillConfMgr::Instance().mAbilityDetail.reset();
    ShootConfMgr::Instance()._InitData("<Root/>");
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    FightTest::TearDown();
  }

  static std::shared_ptr<SkillItem> Skill(int idx, int act) { return chartest::ActSkill(idx, act, kGroup); }

  // The hero of act group 101 with chains 0..2 of one skill each (acts 200, 201, 203).
  PlayerBattleSkillMgr& HeroWithChains() {
    PlayerMain* h = Hero();
    h->mStateMgr->nActType = kGroup;
    PlayerBattleSkillMgr& m = *h->mBattleSkills;
    // The hero's own chains are replaced, so only the three below can add to a danger sum.
    m.m_arSkillChain.clear();
    int i = 0;
    for (int act : {200, 201, 203}) {
      auto ch = std::make_unique<PlayerSkillChain>();
      ch->Init(&m, {Skill(6000 + act, act)}, i++, 0, 0, false);
      m.m_arSkillChain.push_back(std::move(ch));
    }
    // Without a last skill nothing counts as in progress until a test sets one.
    m.mLastSkill.reset();
    return m;
  }
};

// The longest forward edge of the boxes is multiplied by 1.25: act 200 gives 1.6 * 1.25 = 2.0 and
// act 201 gives 2.4 * 1.25 = 3.0. The inner reach is how far the boxes extend backwards (0.3 and
// 0.8), and the depth is the larger side, 0.6 out of -0.4..0.6. Projectile reaches are taken
// without the factor.
TEST_F(ReachTest, ReachesAreDerivedFromTheActsBoxesProjectilesAndSwitches) {
  struct Case {
    const char* name;
    int act;
    float inner, rx, rz, weight;
    bool shoot, bati;
    // The start frame of the last switch that takes a move key. Act 203 has such switches at 5 and
    // 12, and its switch at 20 has no move input, so 12 is expected; 9999 stands for no switch.
    float switchFrame;
  };
  const Case cases[] = {
      {"one box 1.6 ahead reaches 1.25 times as far", 200, 0.3f, 2.0f, 0.6f, 1, false, false, 9999},
      {"four boxes in any order: the farthest, weight 2", 201, 0.8f, 3.0f, 0.9f, 2, false, false, 9999},
      {"boxes without depth take the projectiles' reach", 202, 0, 1.5f, 2.5f, 1, true, false, 9999},
      {"super armour and the last move switch", 203, 0, 2.5f, 0.5f, 1, false, true, 12},
      {"an act without boxes reaches nothing", 204, 0, 0, 0, 1, false, false, 9999},
      {"a missing act keeps the 2 by 2 reach", 999, 0, 2, 2, 1, false, false, 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayerStateRange r(kGroup, c.act);
    EXPECT_EQ(r.nAct, kGroup);
    EXPECT_EQ(r.nState, c.act);
    // Only act 999 is absent from the group; act 204 exists without boxes, so it has a conf and a
    // reach of zero.
    EXPECT_EQ(r.conf != nullptr, c.act != 999);
    EXPECT_FLOAT_EQ(r.fInnerX, c.inner);
    EXPECT_FLOAT_EQ(r.fRx, c.rx);
    EXPECT_FLOAT_EQ(r.fRz, c.rz);
    EXPECT_FLOAT_EQ(r.fWeight, c.weight);
    EXPECT_EQ(r.bShoot, c.shoot);
    EXPECT_EQ(r.bBati, c.bati);
    EXPECT_FLOAT_EQ(r.fSwitchMoveFrame, c.switchFrame);
  }
}

// Two header lines come first and are not read as data. Of the six lines after them, four are
// kept: the one with unknown skill 9999 and the one that is a cell short are dropped, while a cell
// that does not read falls back to zero or false without losing the line.
TEST_F(ReachTest, SkillRangeLinesReplaceTheDerivedReachButKeepTheMoveSwitch) {
  PlayerStateRangeMgr& m = PlayerStateRangeMgr::Instance();
  m._InitData(
      "idx\tname\tact\tx\tz\tw\tshoot\tbati\n"
      "int\tstring\tint\tfloat\tfloat\tfloat\tint\tint\n"
      "5001\tsweep\t101\t0.5,2.75\t1.2\t3\t1\t0\r\n"
      "5002\tjab\t101\t1,2,3\t0.8\t1.5\t0\t1\n"
      "9999\tunknown skill\t101\t1,1\t1\t1\t1\t1\n"
      "5003\tshort\t101\t1,1\t1\t1\t1\n"
      "5003\tbad group\tx\t1,1\t1\t1\tyes\t1\n"
      "5001\tsecond of a key\t101\t9,9\t9\t9\t0\t0\n");
  ASSERT_EQ(m.lstRange.size(), 4u);

  const PlayerStateRangeMgr::RangePtr sweep = m.GetRangeForPlayer(kGroup, 203);
  EXPECT_EQ(sweep, m.lstRange[0]) << "the first line of a key wins";
  EXPECT_FLOAT_EQ(sweep->fInnerX, 0.5f);
  EXPECT_FLOAT_EQ(sweep->fRx, 2.75f);
  EXPECT_FLOAT_EQ(sweep->fRz, 1.2f);
  EXPECT_FLOAT_EQ(sweep->fWeight, 3);
  EXPECT_TRUE(sweep->bShoot);
  EXPECT_FALSE(sweep->bBati) << "the line's cell, not the act's window";
  EXPECT_FLOAT_EQ(sweep->fSwitchMoveFrame, 12) << "kept from the act";
  EXPECT_NE(sweep->conf, nullptr);

  const PlayerStateRangeMgr::RangePtr jab = m.GetRangeForPlayer(kGroup, 200);
  EXPECT_FLOAT_EQ(jab->fInnerX, 0) << "three numbers are not a pair";
  EXPECT_FLOAT_EQ(jab->fRx, 0);
  EXPECT_TRUE(jab->bBati);

  // Index 2, because the two dropped lines leave no gap: the list holds sweep, jab, bad group,
  // second of a key.
  const PlayerStateRangeMgr::RangePtr bad = m.lstRange[2];
  EXPECT_EQ(bad->nAct, 0) << "a group that does not read is 0";
  EXPECT_EQ(bad->nState, 201);
  EXPECT_FALSE(bad->bShoot);

  // The line for skill 5003 was stored under group 0, so a lookup in group 101 does not find it.
  // The reach is derived from act 201 instead, 3.0 and not the line's 1, and becomes the fifth
  // record; the second lookup returns that same object.
  const PlayerStateRangeMgr::RangePtr derived = m.GetRangeForPlayer(kGroup, 201);
  ASSERT_EQ(m.lstRange.size(), 5u) << "a derived record is appended once";
  EXPECT_EQ(m.lstRange.back(), derived);
  EXPECT_FLOAT_EQ(derived->fRx, 3.0f);
  EXPECT_EQ(m.GetRangeForPlayer(kGroup, 201), derived);
  EXPECT_EQ(m.lstRange.size(), 5u);
}

TEST_F(ReachTest, TheStoreReadsTheConfiguredTextWhenItIsMade) {
  // The store of the process exists already; a store made now reads the text as the first
  // one does.
  ConfigMgr::Instance().SetConfigText("SkillRange", "h\nh\n5002\tjab\t101\t0,4\t1\t1\t0\t0\n");
  PlayerStateRangeMgr fresh;
  // Removed before the second store is made, so that one starts without a text, and later tests do
  // not see it either.
  ConfigMgr::Instance().RemoveConfigText("SkillRange");
  ASSERT_EQ(fresh.lstRange.size(), 1u);
  EXPECT_FLOAT_EQ(fresh.GetRangeForPlayer(kGroup, 200)->fRx, 4);
  PlayerStateRangeMgr none;
  EXPECT_TRUE(none.lstRange.empty()) << "without the text every reach is derived";
  EXPECT_FLOAT_EQ(none.GetRangeForPlayer(kGroup, 200)->fRx, 2.0f);
}

// The tests on both axes are strict: at exactly 3.0 ahead or 0.9 deep the danger is 0. Closer than
// the inner reach the weight counts twice, 2 * 2 = 4, while exactly 0.8 still gives the plain 2.
TEST_F(ReachTest, TheDangerOfOneSkillIsItsWeightInsideTheStrictBox) {
  Hero()->mStateMgr->nActType = kGroup;
  const std::shared_ptr<SkillItem> sk = Skill(7001, 201);  // inner 0.8, rx 3.0, rz 0.9, weight 2
  struct Case {
    const char* name;
    // Offset from the skill's owner to the tested point, not a scene position; y is ignored.
    engine::Vector3 d;
    float danger;
  };
  const Case cases[] = {
      {"inside the inner reach doubles", {0.5f, 0, 0.2f}, 4},
      {"behind within the inner reach too", {-0.5f, 0, -0.2f}, 4},
      {"past the inner reach", {2.0f, 0, 0.2f}, 2},
      {"exactly at the inner reach", {0.8f, 0, 0}, 2},
      {"exactly at the horizontal reach", {3.0f, 0, 0}, 0},
      {"exactly at the depth reach", {1.0f, 0, 0.9f}, 0},
      {"beyond", {3.5f, 0, 0}, 0},
      {"height does not count", {1.0f, 7, 0}, 2},
  };
  StateInfluenceQuery& q = StateInfluenceQuery::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected danger is the same for either value of the flag in these cases, including the
    // point behind the owner.
    for (bool both : {true, false}) {
      StateInfluenceQuery::ResultForSkill r;
      // A leftover value that no case expects, so a danger of 0 has to be written by the call.
      r.fDanger = 99;
      ASSERT_TRUE(q.CalcResultForSkill(c.d, Hero(), sk.get(), both, r));
      EXPECT_FLOAT_EQ(r.fDanger, c.danger);
      EXPECT_EQ(r.skit, sk.get());
      ASSERT_NE(r.psr, nullptr);
      EXPECT_EQ(r.psr->nState, 201);
    }
  }
  StateInfluenceQuery::ResultForSkill r;
  EXPECT_FALSE(q.CalcResultForSkill({}, nullptr, sk.get(), true, r));
  EXPECT_FALSE(q.CalcResultForSkill({}, Hero(), nullptr, true, r));
  EXPECT_EQ(r.psr, nullptr);
}

// The point lies 1.0 ahead and 0.2 deep. That is past the inner reach of acts 200 (0.3) and 201
// (0.8), so no weight doubles: acts 200 and 203 add 1 each, act 201 adds 2.
TEST_F(ReachTest, TheDangerAtAPositionSumsTheSkillInProgressAndTheReadyChains) {
  PlayerBattleSkillMgr& m = HeroWithChains();
  PlayerMain* h = Hero();
  const engine::Vector3 at = h->GetPos() + engine::Vector3{1.0f, 0, 0.2f};
  StateInfluenceQuery& q = StateInfluenceQuery::Instance();
  StateInfluenceQuery::Result res;

  for (auto& ch : m.m_arSkillChain) ch->SetCoolDownRemain(5);
  q.QueryInfluence(at, h, &res);
  EXPECT_FLOAT_EQ(res.fDangerNow, 0) << "idle, all chains cooling down";
  EXPECT_FLOAT_EQ(res.fDanger, 0);
  EXPECT_TRUE(res.lstDangerRanges.empty());

  // Ready: chain 0 (act 200, 2.0 ahead) and chain 2 (act 203, 2.5 ahead, 0.5 deep) cover the
  // point; chain 1 stays cooling down.
  m.m_arSkillChain[0]->SetCoolDownRemain(0);
  m.m_arSkillChain[2]->SetCoolDownRemain(0);
  q.QueryInfluence(at, h, &res);
  EXPECT_FLOAT_EQ(res.fDangerNow, 0);
  EXPECT_FLOAT_EQ(res.fDanger, 2);
  ASSERT_EQ(res.lstDangerRanges.size(), 2u);
  EXPECT_EQ(res.lstDangerRanges[0].psr->nState, 200);
  EXPECT_EQ(res.lstDangerRanges[1].psr->nState, 203);

  // In the act of chain 1's skill: it counts as in progress, though its chain cools down.
  m.mLastSkill = m.m_arSkillChain[1]->arSkills[0];
  h->mStateMgr->m_curStateParam = 201;
  q.QueryInfluence(at, h, &res);
  // The total includes the skill in progress: 2 from act 201 plus 1 + 1 from the ready chains
  // gives 4. Its range comes first in the list.
  EXPECT_FLOAT_EQ(res.fDangerNow, 2);
  EXPECT_FLOAT_EQ(res.fDanger, 4);
  ASSERT_EQ(res.lstDangerRanges.size(), 3u) << "the list is refilled, not appended to";
  EXPECT_EQ(res.lstDangerRanges[0].psr->nState, 201);

  // mLastSkill still holds the skill of act 201; the state parameter alone decides that it is no
  // longer in progress.
  h->mStateMgr->m_curStateParam = 100;  // the act is over
  q.QueryInfluence(at, h, &res);
  EXPECT_FLOAT_EQ(res.fDangerNow, 0);
  EXPECT_FLOAT_EQ(res.fDanger, 2);

  // The result still holds a danger of 2 from the query before, so this shows that a null
  // character clears it.
  q.QueryInfluence(at, nullptr, &res);
  EXPECT_FLOAT_EQ(res.fDanger, 0);
  EXPECT_TRUE(res.lstDangerRanges.empty());
  q.QueryInfluence(at, h, nullptr);  // nothing to fill
}

TEST_F(ReachTest, TheSkillRulesOfAIUtilUseTheReaches) {
  Hero()->mStateMgr->nActType = kGroup;
  const engine::Vector3 h = Hero()->GetPos();
  PlayerMain* e = Enemy(h.x - 1.9f);
  e->SetPos(h.x - 1.9f, 0, h.z + 0.5f);
  // Makes sure the fighter really stands where it was put, since the hit below has a margin of
  // just 0.1 on either axis: 1.9 of 2.0 across and 0.5 of 0.6 deep.
  ASSERT_NEAR(e->GetPos().x - h.x, -1.9f, 1e-4);
  const std::shared_ptr<SkillItem> jab = Skill(7002, 200);  // 2.0 either way, 0.6 deep
  EXPECT_TRUE(AIUtil::CanHitBySkill(Hero(), e, jab.get()));
  e->SetPos(h.x + 2.0f, 0, h.z);
  ASSERT_NEAR(e->GetPos().x - h.x, 2.0f, 1e-4);
  EXPECT_FALSE(AIUtil::CanHitBySkill(Hero(), e, jab.get())) << "the edge is outside";
  EXPECT_FALSE(AIUtil::CanHitBySkill(Hero(), nullptr, jab.get()));
  EXPECT_FALSE(AIUtil::CanHitBySkill(nullptr, e, jab.get()));
  EXPECT_FALSE(AIUtil::CanHitBySkill(Hero(), e, nullptr));

  // The bounds come back as a pair: x is the horizontal reach and y the depth.
  const engine::Vector2 b = AIUtil::GetSkillBounds(Skill(7003, 201).get());
  EXPECT_FLOAT_EQ(b.x, 3.0f);
  EXPECT_FLOAT_EQ(b.y, 0.9f);
  const engine::Vector2 none = AIUtil::GetSkillBounds(nullptr);
  EXPECT_FLOAT_EQ(none.x, 0);
  EXPECT_FLOAT_EQ(none.y, 0);
}

// Cells are 0.6 on a side and the count is rounded up: 10.0 / 0.6 = 16.7 gives 17 columns, 3.0 /
// 0.6 gives 5 rows. The last column therefore runs to 7.2, a little past the bound at 7.
TEST_F(ReachTest, TheInfluenceGridCoversTheFightsMovableBounds) {
  auto* bs = dynamic_cast<BattleScene*>(Battle::Cur()->GetScene());
  ASSERT_NE(bs, nullptr);
  bs->bMoveBoundsInited = true;
  bs->bbMove.SetMinMax({-3, 0, -1.5f}, {7, 4, 1.5f});
  BattleInfluenceFieldMgr& g = BattleInfluenceFieldMgr::Instance();
  g.Recreate(Battle::Cur());
  EXPECT_FLOAT_EQ(g.fMinX, -3);
  EXPECT_FLOAT_EQ(g.fMinZ, -1.5f);
  EXPECT_EQ(g.nCellCountX, 17) << "10.0 wide";
  EXPECT_EQ(g.nCellCountZ, 5);
  const ValueField vf = g.NewValueFieldForBattle();
  EXPECT_EQ(vf.Width(), 17);
  EXPECT_EQ(vf.Height(), 5);

  struct Case {
    float x;
    int cell;
  };
  // Positions are rounded down, not toward zero, so -3.1 falls in cell -1 and not 0. A caller has
  // to check the index against the cell count before using it.
  for (const Case& c : {Case{-3 + 0.59f, 0}, Case{-3 + 0.61f, 1}, Case{-3, 0}, Case{6.99f, 16}, Case{-3.1f, -1},
                        Case{7.3f, 17}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(g.PosToCellx(c.x), c.cell) << "cells are not clamped";
  }
  EXPECT_EQ(g.PosToCellz(0), 2);
  // A cell converts back to its centre: -3 + 0.3 = -2.7 for column 0, and -1.5 + 4.5 * 0.6 = 1.2
  // for row 4. This is why the round trip through column 9 returns 9.
  EXPECT_FLOAT_EQ(g.CellToPosx(0), -2.7f);
  EXPECT_FLOAT_EQ(g.CellToPosz(4), 1.2f);
  EXPECT_EQ(g.PosToCellx(g.CellToPosx(9)), 9);

  g.Recreate(nullptr);
  EXPECT_EQ(g.nCellCountX, 17) << "without a fight scene the grid stays";

  // Bounds from a scene file that no grid can cover: sizes beyond the 32-bit range or no
  // number give no cells or stop at the cap, and a corner at no place keeps the grid.
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  struct Bad {
    engine::Vector3 mn, mx;
    int cellsX, cellsZ;
  };
  // The axes are counted independently: a NaN or negative width gives 0 columns, while the
  // ordinary depth of 1 in the same row still gives 2.
  const Bad bad[] = {
      {{-1e38f, 0, -1}, {1e38f, 1, 1}, BattleInfluenceFieldMgr::kMaxCells, 4},
      {{0, 0, -2147483648.0f}, {2147483647.0f, 1, 2147483647.0f}, BattleInfluenceFieldMgr::kMaxCells,
       BattleInfluenceFieldMgr::kMaxCells},
      {{0, 0, 0}, {nan, 1, 1}, 0, 2},
      {{5, 0, 0}, {-5, 1, 1}, 0, 2},
      {{0, 0, 0}, {inf, 1, 1}, BattleInfluenceFieldMgr::kMaxCells, 2},
      {{-inf, 0, 0}, {0, 1, 1}, BattleInfluenceFieldMgr::kMaxCells, 2},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(std::to_string(c.mn.x) + ".." + std::to_string(c.mx.x));
    bs->bbMove.SetMinMax(c.mn, c.mx);
    g.Recreate(Battle::Cur());
    // Exact counts are compared only when the corner read back from the bounds is finite, because
    // otherwise the grid keeps its former size. The limits below hold in either case.
    if (std::isfinite(bs->bbMove.min().x) && std::isfinite(bs->bbMove.min().z)) {
      EXPECT_EQ(g.nCellCountX, c.cellsX);
      EXPECT_EQ(g.nCellCountZ, c.cellsZ);
    }
    EXPECT_GE(g.nCellCountX, 0);
    EXPECT_LE(g.nCellCountX, BattleInfluenceFieldMgr::kMaxCells);
    EXPECT_LE(g.nCellCountZ, BattleInfluenceFieldMgr::kMaxCells);
    const ValueField vf2 = g.NewValueFieldForBattle();
    EXPECT_LE(vf2.Width(), BattleInfluenceFieldMgr::kMaxCells);
  }
}

// Mutated "SkillRange" texts never crash the reader; every record it keeps is of a known
// skill's act, and every lookup answers.
TEST_F(ReachTest, DamagedSkillRangeTextsAreReadOrSkipped) {
  const std::string valid =
      "idx\tname\tact\tx\tz\tw\tshoot\tbati\n"
      "int\tstring\tint\tfloat\tfloat\tfloat\tint\tint\n"
      "5001\tsweep\t101\t0.5,2.75\t1.2\t3\t1\t0\n"
      "5002\tjab\t101\t0,2\t0.8\t1.5\t0\t1\n"
      "5003\tcombo\t101\t0.2,3\t1\t2\t0\t0\n";
  PlayerStateRangeMgr& m = PlayerStateRangeMgr::Instance();
  m._InitData(valid);
  ASSERT_EQ(m.lstRange.size(), 3u);
  // The fixed seed makes the run repeatable, so a failing text comes up again at the same step.
  std::mt19937 rng(2605);
  for (int i = 0; i < 500; ++i) {
    m._InitData(testsupport::Mutate(valid, rng));
    // Checked before the lookups below, which may append derived records; the next _InitData
    // starts the list afresh. One record more than the valid text's three is allowed for.
    EXPECT_LE(m.lstRange.size(), 4u);
    for (const PlayerStateRangeMgr::RangePtr& r : m.lstRange) {
      ASSERT_NE(r, nullptr);
      // Act 204 is in no valid line, but a damaged index can still name a known skill: 5003 with
      // its last digit changed to 4 gives act 204.
      EXPECT_TRUE(r->nState == 203 || r->nState == 200 || r->nState == 201 || r->nState == 204) << r->nState;
    }
    for (int act : {200, 201, 203})
      ASSERT_NE(m.GetRangeForPlayer(kGroup, act), nullptr);
  }
}

}  // namespace
}  // namespace clienttest
