// The holders of the skill ability and role tables on their own: grouping, lookups, the
// interpolations with their rounding, the NPC attribute formula and its guards, experience
// and combat power, the local class and skill texts, and what a bad table or a missing row
// gives.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <tuple>

#include "ActorTestSupport.h"
#include "Cfg/AbilityChainCD.pb.h"
#include "Cfg/AbilityChip.pb.h"
#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/ItemAttr.pb.h"
#include "Cfg/RoleEvent.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/RoleNPCP.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "actor/tables/ActorConfRegistry.h"
#include "actor/tables/BattleParamMgr.h"
#include "actor/tables/CombatConfMgr.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/tables/RoleExpConf.h"
#include "actor/tables/RoleInfoMgr.h"
#include "actor/RoleMath.h"
#include "actor/skill/SkillChainRecommandConfMgr.h"
#include "actor/skill/SkillConfMgr.h"
#include "actor/skill/SkillConfUtils.h"
#include "actor/tables/SystemCombatMgr.h"
#include "core/LogMgr.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "support/LogSink.h"

namespace {

using namespace actortest;

// True when any captured line contains the given part. Searching for a part keeps the tests
// independent of whatever the logger writes around the message.
bool Logged(const ConsoleCapture& c, const std::string& part) {
  for (const auto& l : c.lines)
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

// Gives the holders the shared, read-only form they keep. The message is copied, so adding rows to
// the original later does not reach a holder until it is shared and set again.
template <class T>
std::shared_ptr<const T> Share(const T& t) {
  return std::make_shared<const T>(t);
}

// ---- skill ability tables ----

TEST(SkillConf, AttributesAtALevelAndStar) {
  // A holder of its own rather than the shared instance, so the test starts without tables and
  // leaves nothing behind.
  SkillConfMgr m;
  // Before the table: the shared zero row itself.
  EXPECT_EQ(m.GetSkillAttr(1001, 3, 0), m.mZeroAttr);
  // The neutral damage ratio is 1 and not 0: a skill without data hits with its plain damage
  // instead of none.
  EXPECT_FLOAT_EQ(m.mZeroAttr->dam(), 1.0f);
  Config::AbilityAttr t;
  // The fourth number is the base ratio and the fifth the gain for each level: level 10 gives 0.5
  // + 0.02 × 10 = 0.7.
  StarRow(t, 1001, 0, 0.5f, 0.02f)->set_atk(7);
  StarRow(t, 1001, 2, 1.5f, 0.05f)->set_ustatehit("3,1,1,1");
  StarRow(t, 1001, 2, 9.0f);  // a later row of the same star loses
  StarRow(t, 1001, 5, 0, 0, 4);  // a level row
  m.SetAttrConf(Share(t));
  auto r = m.GetSkillAttr(1001, 10, 0);
  EXPECT_FLOAT_EQ(r->dam(), 0.7f);
  EXPECT_EQ(RoundHalfEvenToInt(r->dam() * 100.0f), 70);  // shown as 70 %
  EXPECT_EQ(r->atk(), 7);
  EXPECT_FLOAT_EQ(r->dammul(), 0.0f);
  r = m.GetSkillAttr(1001, 10, 2);
  // Star 2 at level 10: 1.5 + 0.05 × 10 = 2.0. The later row of 9.0 would show here if it had won.
  EXPECT_FLOAT_EQ(r->dam(), 2.0f);
  // Level and star in the answer are the ones asked for, while the star row itself was entered
  // without a level.
  EXPECT_EQ(r->lvl(), 10);
  EXPECT_EQ(r->star(), 2);
  EXPECT_EQ(r->ustatehit(), "3,1,1,1");
  // A star without a row: ratio 1, no bonus, the arguments kept.
  r = m.GetSkillAttr(1001, 4, 3);
  EXPECT_FLOAT_EQ(r->dam(), 1.0f);
  EXPECT_EQ(r->atk(), 0);
  EXPECT_EQ(r->star(), 3);
  // The answer carries the star asked for, so it has to be a row of its own; writing 3 into the
  // shared zero row would change it for all its other users.
  EXPECT_NE(r, m.mZeroAttr);
  EXPECT_EQ(m.GetMaxStar(1001), 5);  // level rows count
  EXPECT_EQ(m.GetMaxStar(7), 0);
  EXPECT_EQ(m.GetStarAttr(1001, 5), nullptr);  // a level row is no star row
}

// The rows of idx 1 come in two runs with idx 2 between them. The second run is logged but its
// rows stay reachable: star 0 is answered by the first run, star 4 by the second.
TEST(SkillConf, IdxComingBackAfterOtherRowsKeepsTheFirstRowsLogged) {
  ConsoleCapture console;
  // All filter bits on, so that no message the test looks for is held back by its level.
  LogMgr::nFilter = 0xFFFFFFFFu;
  SkillConfMgr m;
  Config::AbilityAttr t;
  StarRow(t, 1, 0, 0.5f)->set_upstardesc("first");
  StarRow(t, 2, 0, 0.8f);
  StarRow(t, 1, 0, 3.0f)->set_upstardesc("second");
  StarRow(t, 1, 4, 1.0f);
  m.SetAttrConf(Share(t));
  EXPECT_TRUE(Logged(console, "AbilityAttr idx repeated after other rows:1"));
  EXPECT_FLOAT_EQ(m.GetSkillAttr(1, 0, 0)->dam(), 0.5f);
  EXPECT_EQ(m.GetStarAttrDesc(1, 0), "first");
  EXPECT_NE(m.GetStarAttr(1, 4), nullptr);
  // A star without a row gives an empty text, so callers can show the result without a check.
  EXPECT_EQ(m.GetStarAttrDesc(1, 9), "");
}

TEST(SkillConf, DetailChainCooldownsAndLevelPairs) {
  SkillConfMgr m;
  Config::AbilityChainCD cd;
  // The two rows of type 131 are separated by one of 132 and differ in length, so a lookup has to
  // match both columns to find 6.0.
  for (auto [type, len, sec] : {std::tuple{131, 1, 4.0f}, {132, 2, 5.0f}, {131, 2, 6.0f}}) {
    auto* r = cd.add_item();
    r->set_type(type);
    r->set_len(len);
    r->set_cd(sec);
  }
  // This table is assigned to its field directly, while the ability rows go through SetAttrConf.
  m.mChainCD = Share(cd);
  ASSERT_NE(m.GetChainCDConf(131, 2), nullptr);
  EXPECT_FLOAT_EQ(m.GetChainCDConf(131, 2)->cd(), 6.0f);
  EXPECT_EQ(m.GetChainCDConf(131, 3), nullptr);
  EXPECT_EQ(m.GetSkillDetailConf(5), nullptr);
  Config::AbilityAttr t;
  for (int l : {1, 5, 9}) StarRow(t, 8, 0, 0, 0, l);
  m.SetAttrConf(Share(t));
  const SkillConfMgr::AttrRow *lo = nullptr, *hi = nullptr;
  // Level 6 lies between the rows of 5 and 9, so those two become the ends of the interpolation.
  m.GetLevelAttrForInterpolation(8, 6, lo, hi);
  ASSERT_TRUE(lo && hi);
  EXPECT_EQ(lo->lvl(), 5);
  EXPECT_EQ(hi->lvl(), 9);
  // Level 12 is past the last row. Both pointers still hold the rows of the call before, so the
  // lookup has to clear them itself.
  m.GetLevelAttrForInterpolation(8, 12, lo, hi);
  EXPECT_TRUE(!lo && !hi);
  // The arguments are both values, both levels, then the level asked for: 10 + 10 × (2 - 1) / (4 -
  // 1) = 13.33, which the integer form gives as 13 and the float form keeps.
  EXPECT_EQ(SkillConfMgr::AttrLerp(10, 20, 1, 4, 2), 13);
  EXPECT_NEAR(SkillConfMgr::AttrLerp(10.0f, 20.0f, 1, 4, 2), 13.3333f, 1e-4);
  EXPECT_EQ(SkillConfMgr::AttrLerp(10, 20, 1, 4, 4), 20);
  EXPECT_EQ(SkillConfMgr::AttrLerp(10, 20, 3, 3, 3), 10);  // no span: no division
}

// The holder is filled one table at a time to show that completeness comes with the last one only,
// then the lookups run on tables with repeated keys.
TEST(SkillConf, GrowthTablesAndCompleteness) {
  SkillConfMgr m;
  EXPECT_EQ(m.GetUpStarConf(0), nullptr);
  EXPECT_EQ(m.GetAbilityUpgrade(1001), nullptr);
  EXPECT_EQ(m.GetAbilityUpgradeCost(1, 1), nullptr);
  Config::AbilityChip chip;
  // Star 1 appears twice; the first row with 20 has to answer, not the one with 99.
  for (auto [star, num] : {std::pair{0, 10}, {1, 20}, {1, 99}}) {
    auto* r = chip.add_item();
    r->set_star(star);
    r->set_cost_num(num);
  }
  Config::AbilityUpgrade upg;
  for (auto [idx, role_lvl] : {std::pair{1001, 5}, {1002, 9}, {1001, 77}}) {
    auto* r = upg.add_item();
    r->set_idx(idx);
    r->set_role_lvl(role_lvl);
  }
  Config::AbilityCost cost;
  for (auto [idx, lvl, num] : {std::tuple{1, 1, 100}, {1, 2, 200}, {2, 1, 300}, {1, 2, 999}}) {
    auto* r = cost.add_item();
    r->set_idx(idx);
    r->set_lvl(lvl);
    r->set_item_num(num);
  }
  // Completeness needs all six tables, an empty one counting as present.
  const std::function<void()> steps[] = {
      [&] { m.SetAttrConf(Share(Config::AbilityAttr())); },  [&] { m.mAbilityDetail = Share(Config::AbilityDetail()); },
      [&] { m.mChainCD = Share(Config::AbilityChainCD()); }, [&] { m.mUpStarConf = Share(chip); },
      [&] { m.mAbilityUpg = Share(upg); },                   [&] { m.mAbilityCost = Share(cost); },
  };
  // The check comes before each step, so it also covers the state with five tables present. Only
  // after the sixth may the holder report itself complete.
  for (const auto& step : steps) {
    EXPECT_FALSE(m.data_complete());
    step();
  }
  EXPECT_TRUE(m.data_complete());
  // First match in table order; the cost looks at both columns.
  EXPECT_EQ(m.GetUpStarConf(1)->cost_num(), 20);
  EXPECT_EQ(m.GetUpStarConf(4), nullptr);  // past the last star: the top star
  EXPECT_EQ(m.GetAbilityUpgrade(1001)->role_lvl(), 5);
  EXPECT_EQ(m.GetAbilityUpgrade(1003), nullptr);
  // Here -1 stands for no row. The pair 2,2 is the telling one: idx 2 and level 2 both occur in
  // the table, but not in the same row.
  const struct { int idx, lvl, num; } cases[] = {{1, 1, 100}, {1, 2, 200}, {2, 1, 300}, {2, 2, -1}, {3, 1, -1}};
  for (auto c : cases) {
    const auto* r = m.GetAbilityUpgradeCost(c.idx, c.lvl);
    EXPECT_EQ(r ? r->item_num() : -1, c.num) << c.idx << "," << c.lvl;
  }
}

TEST(SkillConf, HighRankTextReadAtCreation) {
  // The list must be set before the holder is made, because the text is read in the constructor.
  // The lines mix both line endings, a short line and an idx that is no number.
  ConfigMgr::Instance().SetAssetList({std::make_shared<TextAsset>(
      TextAsset{"SkillHighRank", "idx\tcls\tquest\r\n2001\t101\t30\r\n12\t101\n2002\t102\t31\nx\t101\t30\n2003\t101\t30\n"})});
  SkillConfMgr m;
  // Emptied at once, so the lookups below can only use what the holder took in, and later tests
  // don't see this text.
  ConfigMgr::Instance().SetAssetList({});
  // The entries are 2001, 2002, the one with "x" and 2003.
  ASSERT_EQ(m.lstSkHighRank.size(), 4u);  // the header and the two-column line are no entries
  ASSERT_NE(m.GetHighRankSkByIdx(2002), nullptr);
  EXPECT_EQ(m.GetHighRankSkByIdx(2002)->quest, 31);
  EXPECT_EQ(m.GetHighRankSkByIdx(12), nullptr);
  EXPECT_EQ(m.GetHighRankSkByIdx(0)->cls, 101);  // a column that is no number reads 0
  EXPECT_EQ(m.GetHighRankSkByQuest(101, 30)->idx, 2001);  // the first of three
  // Class 102 is there, but with quest 31; both columns have to match.
  EXPECT_EQ(m.GetHighRankSkByQuest(102, 30), nullptr);
  EXPECT_TRUE(SkillConfMgr().lstSkHighRank.empty());  // no text, no list
}

TEST(SkillConfUtils, ValuesNamesAndTexts) {
  // Gives each attribute name a recognisable text, "N" and the code, so the expected strings below
  // show which language entry was used.
  for (auto [code, text] : {std::pair{2, 943}, {3, 944}, {7, 946}, {21, 948}, {31, 955}, {33, 950}, {36, 953}})
    GameLang::SetText(text, "N" + std::to_string(code));
  Config::AbilityAttr::Item r;
  r.set_atk(120);
  // Set but zero, so it must be missing from the value lists just like an attribute that was not
  // set.
  r.set_def(0);
  r.set_criv(0.25f);
  r.set_dam(0.7f);
  r.set_dam_ch(0.1f);
  r.set_def_ch(3);
  r.set_cddec(0.05f);
  r.set_dammul(9.0f);  // no code of its own
  // Codes 12 and 1 give 0, the same answer as an attribute that is there with the value 0.
  const struct { int code; float v; } values[] = {{2, 120}, {3, 0}, {7, 0.25f}, {21, 0.7f}, {31, 0.1f},
                                                  {33, 3},  {37, 0.05f}, {12, 0}, {1, 0}};
  for (auto c : values) EXPECT_FLOAT_EQ(SkillConfUtils::SkillAttrGetValue(r, c.code), c.v) << c.code;
  // Non-zero values in display order: 2, 7, 21, 33, 31, 37.
  std::vector<int> order, noDam;
  for (const auto& a : SkillConfUtils::GetAttrValueList(r)) order.push_back(a.t);
  for (const auto& a : SkillConfUtils::GetAttrValueListExceptDam(r)) noDam.push_back(a.t);
  // The display order is not the numeric order: 33 comes before 31. def is left out for being
  // zero, and dammul for having no code.
  EXPECT_EQ(order, (std::vector<int>{2, 7, 21, 33, 31, 37}));
  EXPECT_EQ(noDam, (std::vector<int>{2, 7, 33, 31, 37}));
  // Ratios such as 7, 21 and 36 are shown times 100 with a percent sign, 2 and 33 as plain
  // numbers. Halves go to the even neighbour in both forms: 120.5 gives 120 and 0.125 gives 12%. A
  // code without a name gives an empty text.
  const struct { int t; float v; const char* text; } texts[] = {
      {7, 0.25f, "N7 +25%"}, {2, 120.4f, "N2 +120"}, {2, 120.5f, "N2 +120"}, {21, 0.7f, "N21 +70%"},
      {33, 3, "N33 +3"},     {36, 0.125f, "N36 +12%"}, {99, 5, ""},          {1, 5, ""},
  };
  // The outer parentheses keep the comma inside the braces from being taken as a separator of
  // macro arguments.
  for (auto c : texts) EXPECT_EQ((SkillConfUtils::SkillAttrValue{c.t, c.v}.ToString()), c.text) << c.t;
  EXPECT_EQ(SkillConfUtils::SkillAttrTypeToString(50), "");
  // The percentage is rounded and not cut off, so a float sum slightly below 0.7 would still show
  // as 70%.
  EXPECT_EQ(SkillConfUtils::DamPercentText(0.5f + 0.02f * 10), "70%");
  EXPECT_EQ(SkillConfUtils::AttrLerp(10, 20, 1, 4, 2), 13);
  EXPECT_NEAR(SkillConfUtils::AttrLerp(10.0f, 20.0f, 1, 4, 2), 13.3333f, 1e-4);
}

TEST(SkillChainRecommand, ElementsAnywhereLaterReplaces) {
  ConsoleCapture console;
  LogMgr::nFilter = 0xFFFFFFFFu;
  // Seven elements, of which two are skipped: the id "x", and id 10, whose list holds a "y". One
  // bad number in a list drops the whole element.
  auto map = SkillChainRecommandConfMgr::ParseText(
      "<Root><Skill id=\"1\" next=\"2,3\"/><Group><Skill id=\"5\" next=\"6\"/><Skill id=\"1\" next=\"4\"/></Group>"
      "<Skill id=\"7\"/><Skill next=\"8\"/><Skill id=\"x\" next=\"9\"/><Skill id=\"10\" next=\"1,y\"/></Root>");
  // Ids 0, 1, 5 and 7 remain. The count is checked before the subscripts below, which would insert
  // an entry for a missing id.
  EXPECT_EQ(map.size(), 4u);
  EXPECT_EQ(map[1].arNext, (std::vector<int32_t>{4}));
  EXPECT_TRUE(map[5].HasNextFor(6));
  // The later element of id 1 replaces the earlier list and is not joined to it, so 2 is gone.
  EXPECT_FALSE(map[1].HasNextFor(2));
  EXPECT_FALSE(map[7].HasNextFor(0));  // no list
  EXPECT_EQ(map[0].arNext, (std::vector<int32_t>{8}));  // missing id reads 0
  EXPECT_TRUE(Logged(console, "SkillRecommand element skipped"));
  // A text that breaks off gives an empty map, not the elements read up to the break.
  EXPECT_TRUE(SkillChainRecommandConfMgr::ParseText("<Root><Skill id=\"1\"").empty());
  EXPECT_TRUE(Logged(console, "SkillRecommand unreadable"));
  // Here the root element itself is a Skill, so the search has to include the root and not only
  // its children.
  ConfigMgr::Instance().SetAssetList({std::make_shared<TextAsset>(TextAsset{"SkillRecommand", "<Skill id=\"3\" next=\"4\"/>"})});
  SkillChainRecommandConfMgr m;
  ConfigMgr::Instance().SetAssetList({});
  ASSERT_NE(m.GetByIndex(3), nullptr);
  EXPECT_TRUE(m.GetByIndex(3)->HasNextFor(4));
  EXPECT_EQ(m.GetByIndex(4), nullptr);  // none, not the empty default
}

// ---- standard sets and NPC attributes ----

class RoleAttrTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture and refills the shared parameter table with 1000 for
  // levels 0 to 199. Tests that replace this table therefore can't disturb the next one in the
  // fixture.
  void SetUp() override {
    LogMgr::nFilter = 0xFFFFFFFFu;
    Config::RoleDamage d;
    for (int l = 0; l < 200; ++l) DamRow(d, l, 1000);
    BattleParamMgr::Instance().SetConf(Share(d));
  }
  // Made anew for each test, unlike the battle parameters, which live in a shared instance.
  NPCRoleConf m;
  ConsoleCapture console;
};

TEST_F(RoleAttrTest, LevelInterpolationRoundsHalvesToEven) {
  Config::RoleAttr t;
  StRow(t, 1, 10, 1000, 100);
  StRow(t, 1, 20, 2001, 103);
  m.SetRoleAttr(Share(t));
  // At 12.5 a quarter of the way is done: hp gains 250.25, so 250, and atk 0.75, so 1. Levels 9
  // and 25 lie outside the rows and take the nearest row unchanged. The level in the answer is
  // that of the lower row, not the one asked for.
  const struct { float lvl; int hp, atk, level; } cases[] = {
      {15, 1500, 102, 10},  // 500.5 → 500; 1.5 → 2
      {10, 1000, 100, 10}, {9, 1000, 100, 10}, {20, 2001, 103, 20}, {25, 2001, 103, 20}, {12.5f, 1250, 101, 10},
  };
  for (auto c : cases) {
    auto r = m.GetAttrRefOnly(1.0f, c.lvl);
    ASSERT_NE(r, nullptr) << c.lvl;
    EXPECT_EQ(r->hp(), c.hp) << c.lvl;
    EXPECT_EQ(r->atk(), c.atk) << c.lvl;
    EXPECT_EQ(r->level(), c.level) << c.lvl;
  }
}

TEST_F(RoleAttrTest, FractionalReferencesBlendTwoSets) {
  Config::RoleAttr t;
  StRow(t, 1, 1, 1000);
  StRow(t, 2, 1, 2000);
  StRow(t, 4, 1, 9000);
  m.SetRoleAttr(Share(t));
  // A reference this close to a whole number uses that set alone; a blend would have given 1005.
  EXPECT_EQ(m.GetAttrRefOnly(1.005f, 1)->hp(), 1000);
  EXPECT_EQ(m.GetAttrRefOnly(1.5f, 1)->hp(), 1500);
  // The blended row keeps the idx of the lower of its two sets.
  EXPECT_EQ(m.GetAttrRefOnly(1.5f, 1)->idx(), 1);
  // Reference 4.5 needs sets 4 and 5, and there is no 5. The answer is no row rather than set 4
  // alone, and the log names the lower reference and the level.
  EXPECT_EQ(m.GetAttrRefOnly(4.5f, 3), nullptr);
  EXPECT_TRUE(Logged(console, "grst Not Found:4,3"));
  EXPECT_EQ(m.GetAttrRefOnly(7.0f, 1), nullptr);
}

TEST_F(RoleAttrTest, NPCAttributesFromTheStandardSet) {
  Config::RoleAttr st;
  StRow(st, 1, 5, 10000, 1000, 500);
  StRow(st, 2, 5, 10000, 1000, 500)->set_damaddr(1000);
  StRow(st, 3, 5, 10000, 1000, 500)->set_damresist(1000);
  m.SetRoleAttr(Share(st));
  Config::RoleAttrCalc calc;
  // Type 7 at level 5 with the factors 10, 5 and 1. The first scales hp, the second, behitc,
  // divides the standard hp on the way to atk.
  CalcRow(calc, 7, 5, 10, 5, 1);
  m.SetRoleAttrCalc(Share(calc));
  // Reference 1: hp is 700 × 10 = 7000, and atk is 10000 / 5 + 500 = 2500. The damage bonus of
  // 1000 in set 2 raises hp by a tenth to 7700, and the resistance in set 3 raises only atk, to
  // 2750.
  const struct { float ref; int hp, atk; } cases[] = {{1, 7000, 2500}, {2, 7700, 2500}, {3, 7000, 2750}};
  for (auto c : cases) {
    auto r = m.GetAttr(7, c.ref, 5);
    ASSERT_NE(r, nullptr) << c.ref;
    EXPECT_EQ(r->def(), 300);
    EXPECT_EQ(r->hp(), c.hp) << c.ref;
    EXPECT_EQ(r->atk(), c.atk) << c.ref;
    // The bonus of the standard set is already worked into hp and is not handed on; otherwise it
    // would count twice.
    EXPECT_EQ(r->damaddr(), 0);
    EXPECT_EQ(r->level(), 5);
  }
  // No factor row for the level: the type's first row, and its level.
  EXPECT_EQ(m.GetAttrNoRef(7, 40)->level(), 5);
  EXPECT_EQ(m.GetAttr(8, 1, 5), nullptr);
  EXPECT_TRUE(Logged(console, "attrtp Not Found:8"));
  // The direct lookup of a factor row follows the same rule: a known type answers, an unknown one
  // gives null and a log line.
  EXPECT_NE(m.GetRoleAttrCalc(7, 5), nullptr);
  EXPECT_EQ(m.GetRoleAttrCalc(9, 5), nullptr);
  EXPECT_TRUE(Logged(console, "GetRoleAttrCalc idx Not Found:9"));
}

// Each row pair makes one divisor of the formula unusable. The guards have to give no row, because
// a division by zero would end in meaningless hp or atk.
TEST_F(RoleAttrTest, UnusableDivisorsAndMissingParameterRowsGiveNoRow) {
  Config::RoleAttr st;
  StRow(st, 1, 5, 10000, 1000, 500);
  StRow(st, 1, 6, 10000, 1000, 500);
  StRow(st, 1, 7, 10000, 1000, 500)->set_damresist(-2000000);
  m.SetRoleAttr(Share(st));
  Config::RoleAttrCalc calc;
  CalcRow(calc, 1, 5, 10, 5, 1);
  CalcRow(calc, 2, 5, 10, 0, 1);  // behitc 0
  CalcRow(calc, 3, 6, 10, 5, 1);
  CalcRow(calc, 4, 7, 10, 5, 1);
  m.SetRoleAttrCalc(Share(calc));
  // Replaces the full table from SetUp. Only levels 5 and 7 have a row now, which leaves level 6
  // without parameters.
  Config::RoleDamage d;
  DamRow(d, 5, 0);
  DamRow(d, 7, 1000);
  BattleParamMgr::Instance().SetConf(Share(d));
  EXPECT_EQ(m.GetAttr(1, 1, 5), nullptr);  // crir_param 0
  EXPECT_TRUE(Logged(console, "RoleDamage divisor not positive at level 5"));
  EXPECT_EQ(m.GetAttr(3, 1, 6), nullptr);  // no RoleDamage row for level 6
  EXPECT_EQ(m.GetAttr(4, 1, 7), nullptr);  // resisted fraction past 1
  // Repairs level 5, the later row of a level being the one that counts. The holder has a copy, so
  // the table has to be set again. After that only behitc 0 is left to make type 2 fail.
  DamRow(d, 5, 1000);
  BattleParamMgr::Instance().SetConf(Share(d));
  EXPECT_EQ(m.GetAttr(2, 1, 5), nullptr);
  EXPECT_TRUE(Logged(console, "RoleAttrCalc factors unusable for type 2"));
}

// A new table replaces the groups of the old one completely. Unlike the ability rows, a second run
// of the same idx is dropped here: its value 999 does not show up.
TEST_F(RoleAttrTest, RedeliveryReplacesGroupsAndRepeatedRunsAreDropped) {
  Config::RoleAttr a;
  StRow(a, 1, 1, 100);
  StRow(a, 2, 1, 200);
  m.SetRoleAttr(Share(a));
  Config::RoleAttr b;
  StRow(b, 3, 1, 300);
  StRow(b, 4, 1, 400);
  StRow(b, 3, 1, 999);
  m.SetRoleAttr(Share(b));
  // Looked up in the map itself, since an old group left behind would still answer requests for
  // reference 1.
  EXPECT_EQ(m.mapStAttr.count(1), 0u);
  EXPECT_EQ(m.GetAttrRefOnly(3, 1)->hp(), 300);
  EXPECT_TRUE(Logged(console, "RoleAttr idx repeated after other rows:3"));
}

// A scene NPC entry as the NPC lookups read it.
struct Entry {
  // 0 means that the entry names no attribute type and leaves the choice to the NPC row.
  int32_t a = 0;
  // 0 means no reference of its own, which the lookup turns into 1.0.
  float ref = 0;
  // The accessors have the names the lookups call. GetAttrIdx and GetAttrRefIdx accept this plain
  // struct, so they depend on those two names and not on a message type.
  int32_t attr() const { return a; }
  float attrref() const { return ref; }
};

TEST_F(RoleAttrTest, NPCRowsAttributeTypesAndCompleteness) {
  EXPECT_EQ(m.Find(1), nullptr);
  EXPECT_EQ(m.FindNPCP(1), nullptr);
  Config::RoleNPC npc;
  // Idx 1 comes twice, and only row 2 names an attribute type. That is enough for all three steps
  // of the choice below.
  for (auto [idx, name, attr] : {std::tuple{1, "first", 0}, {2, "two", 7}, {1, "second", 0}}) {
    auto* r = npc.add_item();
    r->set_idx(idx);
    r->set_name(name);
    r->set_attr(attr);
  }
  Config::RoleNPCP npcp;
  npcp.add_item()->set_idx(2);
  npcp.mutable_item(0)->set_weapon(101001);
  // A second row of idx 2 without a weapon; if it won, the weapon would read 0.
  npcp.add_item()->set_idx(2);
  EXPECT_FALSE(m.data_complete());
  m.mNPCTypes = Share(npc);
  m.mNPCP = Share(npcp);
  EXPECT_EQ(m.Find(1)->name(), "first");
  EXPECT_EQ(m.FindNPCP(2)->weapon(), 101001);
  EXPECT_EQ(m.Find(3), nullptr);
  // The attribute type comes from the entry if it names one, else from the NPC row, else it is the
  // NPC's own idx. With 3 in the entry and 7 in the row the answer is 3; with 0 in both, NPC 1
  // uses type 1.
  const struct { int entryAttr; float entryRef; int idx; int attrIdx; float ref; } cases[] = {
      {5, 2.5f, 1, 5, 2.5f}, {0, 0, 2, 7, 1.0f}, {0, 0, 1, 1, 1.0f}, {3, 0, 2, 3, 1.0f}};
  for (auto c : cases) {
    const Entry e{c.entryAttr, c.entryRef};
    EXPECT_EQ(NPCRoleConf::GetAttrIdx(e, *m.Find(c.idx)), c.attrIdx) << c.entryAttr << "," << c.idx;
    EXPECT_FLOAT_EQ(NPCRoleConf::GetAttrRefIdx(e, *m.Find(c.idx)), c.ref);
  }
  // Complete once both attribute indexes hold a group as well.
  EXPECT_FALSE(m.data_complete());
  Config::RoleAttr st;
  StRow(st, 1, 1, 100, 10, 5)->set_damresist(7);
  m.SetRoleAttr(Share(st));
  // An empty factor table is present but gives no group, so the holder stays incomplete. This
  // differs from the skill tables, where an empty table counts.
  m.SetRoleAttrCalc(Share(Config::RoleAttrCalc()));
  EXPECT_FALSE(m.data_complete());
  Config::RoleAttrCalc calc;
  CalcRow(calc, 1, 1, 10, 5, 1);
  m.SetRoleAttrCalc(Share(calc));
  EXPECT_TRUE(m.data_complete());
  auto clone = NPCRoleConf::RoleAttrClone(*m.mRoleAttr->item().begin());
  EXPECT_EQ(clone->hp(), 100);
  EXPECT_EQ(clone->damresist(), 7);
  // The clone is a separate object, so a caller can change it without touching the shared table.
  EXPECT_NE(clone.get(), &*m.mRoleAttr->item().begin());
}

// The one rounding of the role formulas: halves to the even neighbour on both sides of zero,
// saturated at the 32-bit ends, NaN as 0.
TEST(RoleMath, HalvesGoToTheEvenNeighbour) {
  // 2.4999 and 2.5001 are no halves and go to the nearest number. 2147483647.5 would round up past
  // the 32-bit range and is held at INT_MAX, whereas 2147483646.5 still has an even neighbour
  // inside it.
  const std::pair<double, int32_t> cases[] = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},         {3.5, 4},          {-0.5, 0},          {-1.5, -2},
      {-2.5, -2}, {2.4999, 2}, {2.5001, 3},     {500.5, 500},      {2147483646.5, 2147483646},
      {3e9, INT_MAX}, {-3e9, INT_MIN}, {2147483647.5, INT_MAX}, {-2147483648.5, INT_MIN}, {std::nan(""), 0}};
  for (auto [v, want] : cases) EXPECT_EQ(RoundHalfEvenToInt(v), want) << v;
}

// The lookup clamps into 1 to 199, while the table has a slot for 0 as well. Rows outside 0 to 199
// are logged and dropped, so they can't write past the slots.
TEST(BattleParam, LevelsClampAndSlotsAreBounded) {
  ConsoleCapture console;
  LogMgr::nFilter = 0xFFFFFFFFu;
  // The shared instance: the table set here stays after the test, and a later test that needs
  // other parameters has to set its own.
  BattleParamMgr& b = BattleParamMgr::Instance();
  Config::RoleDamage d;
  DamRow(d, 0, 10);
  DamRow(d, 1, 11);
  DamRow(d, 199, 12);
  DamRow(d, 200, 13);
  DamRow(d, -1, 14);
  // This holder stores rows by level, so a later row overwrites the earlier one. In the searched
  // tables of the other holders the first row wins.
  DamRow(d, 1, 15);  // the later row of a level wins
  b.SetConf(Share(d));
  EXPECT_TRUE(Logged(console, "RoleDamage lvl out of range:200"));
  EXPECT_TRUE(Logged(console, "RoleDamage lvl out of range:-1"));
  // Level 0 and the negative levels get 15 from the row of 1. The value 10 of row 0 does not
  // appear, although that row was accepted.
  const struct { int lv, param; } cases[] = {{250, 12}, {199, 12}, {200, 12}, {0, 15}, {-5, 15}, {1, 15}, {-1, 15}};
  for (auto c : cases) {
    ASSERT_NE(b.ParamFromLevel(c.lv), nullptr) << c.lv;
    EXPECT_EQ(b.ParamFromLevel(c.lv)->crir_param(), c.param) << c.lv;
  }
  // Level 50 is in range but has no row. There is no fallback to a neighbouring level, so callers
  // must expect null.
  EXPECT_EQ(b.ParamFromLevel(50), nullptr);
  EXPECT_TRUE(b.data_complete());
}

// ---- class base, experience, combat power ----

TEST(RoleBase, FirstRowOfAClass) {
  // The class table is searched from the front, so with two rows for 101 the act 7 answers and not
  // 9. Before a table is there the lookup gives null.
  RoleInfoMgr m;
  EXPECT_EQ(m.FindRoleBaseInfo(101), nullptr);
  Config::RoleBase t;
  for (auto [cls, act] : {std::pair{101, 7}, {102, 8}, {101, 9}}) {
    auto* r = t.add_item();
    r->set_cls(cls);
    r->set_act_id(act);
  }
  m.mRoleBaseConf = Share(t);
  EXPECT_EQ(m.FindRoleBaseInfo(101)->act_id(), 7);
  EXPECT_EQ(m.FindRoleBaseInfo(103), nullptr);
}

TEST(RoleBase, LocalTextUntilTheServerTable) {
  // The row of 104 has only two columns and is dropped. The other three have all their columns,
  // even where one is empty or no number.
  ConfigMgr::Instance().SetAssetList(
      {std::make_shared<TextAsset>(TextAsset{"RoleBase", "cls\tname\tact\r\n103\tMage\t7\r\n104\tonly two\nx\t\tz\n105\t\t9\n"})});
  RoleInfoMgr m;
  ConfigMgr::Instance().SetAssetList({});
  ASSERT_NE(m.mRoleBaseConf, nullptr);
  // The rows of 103, "x" and 105, where "x" becomes class 0.
  ASSERT_EQ(m.mRoleBaseConf->item_size(), 3);
  EXPECT_EQ(m.FindRoleBaseInfo(103)->act_id(), 7);
  EXPECT_EQ(m.FindRoleBaseInfo(104), nullptr);
  EXPECT_EQ(m.FindRoleBaseInfo(0)->act_id(), 0);  // columns that are no numbers give 0
  EXPECT_EQ(m.FindRoleBaseInfo(105)->act_id(), 9);  // an empty name column keeps the positions
  Config::RoleBase t;
  // The server table takes the place of the local one as a whole. Class 103 from the text is not
  // merged in and is gone afterwards.
  t.add_item()->set_cls(101);
  m.mRoleBaseConf = Share(t);
  EXPECT_EQ(m.FindRoleBaseInfo(103), nullptr);
  EXPECT_EQ(RoleInfoMgr().mRoleBaseConf, nullptr);  // no text, no table
}

// All three class texts are read by the constructor, each with its own treatment of repeated,
// short and unreadable rows. The role events have no local text and wait for the server.
TEST(RoleInfo, ClassTextsReadAtCreation) {
  ConsoleCapture console;
  LogMgr::nFilter = 0xFFFFFFFFu;
  const std::string profession =
      "<Root><RoleInfo id=\"101\" name=\"Blade\" facepic=\"face/101\" standpic=\"st\"/>"
      "<List><RoleInfo id=\"102\" name=\"Bow\" desc=\"d\" desc2=\"d2\" difficulty=\"3\"/></List>"
      "<RoleInfo id=\"101\" name=\"Again\"/><RoleInfo id=\"bad\" name=\"Bad\"/><RoleInfo name=\"NoId\"/></Root>";
  // The row of 8 has two columns and is dropped. Both rows of 7 stay in the list, which makes its
  // size 2, and the first of them answers.
  const std::string wake = "idx\twake\tactivate\n7\tw7\ta7\n8\tonly\n7\tw7b\ta7b\n";
  const std::string ui =
      "id\tnote\toffset\trot\tscale\tflip\n1\tx\t1,2,3\t90\t0.5\t1\n2\tx\t1,2\t45\tbad\t2\n1\tx\t9,9,9\t0\t1\t0\n"
      "3\tshort\t1,2,3\t0\t1\n";
  // All three assets have to be in the list together, because each call replaces the whole list
  // and the holder reads it once.
  ConfigMgr::Instance().SetAssetList({std::make_shared<TextAsset>(TextAsset{"Profession", profession}),
                                      std::make_shared<TextAsset>(TextAsset{"WakeGodClient", wake}),
                                      std::make_shared<TextAsset>(TextAsset{"RoleUIParam", ui})});
  RoleInfoMgr m;
  ConfigMgr::Instance().SetAssetList({});
  ASSERT_NE(m.Find(101), nullptr);
  EXPECT_EQ(m.Find(101)->name, "Blade");  // a repeated id keeps the first, logged
  EXPECT_TRUE(Logged(console, "Duplicate key in Profession 101"));
  EXPECT_TRUE(Logged(console, "Profession RoleInfo id skipped"));
  // The element is nested inside List and is found all the same. An attribute that is missing,
  // such as facepic here, reads as an empty text.
  EXPECT_EQ(m.Find(102)->difficulty, "3");
  EXPECT_EQ(m.Find(102)->facepic, "");
  // An element without an id is kept as id 0, while an id that is there but no number makes the
  // element be skipped.
  EXPECT_EQ(m.Find(0)->name, "NoId");
  EXPECT_EQ(m.GetRoleFacePic(101), "face/101");
  EXPECT_EQ(m.GetRoleFacePic(999), "");
  EXPECT_EQ(m.GetWakeGodClientConf(7)->sActivateAudio, "a7");
  EXPECT_EQ(m.GetWakeGodClientConf(8), nullptr);
  EXPECT_EQ(m.lstWakeGodClientConf.size(), 2u);
  const RoleUIConf* one = m.FindRoleUIConf(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->offset, engine::Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(one->rot, 90);
  EXPECT_FLOAT_EQ(one->scale, 0.5f);
  EXPECT_TRUE(one->flip);
  // Each column of row 2 falls back on its own: "bad" gives scale 0 and flip "2" counts as false.
  // The row itself is kept.
  const RoleUIConf* two = m.FindRoleUIConf(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->offset, engine::Vector3());  // two numbers: the zero vector
  EXPECT_FLOAT_EQ(two->scale, 0);
  EXPECT_FALSE(two->flip);
  EXPECT_TRUE(Logged(console, "Duplicate key in RoleUIParam 1"));
  // Row 3 has five of the six columns and is dropped, unlike row 2, whose columns are all there
  // but partly unreadable.
  EXPECT_EQ(m.FindRoleUIConf(3), nullptr);
  // The role events come only from the server table; the first row of an id wins.
  EXPECT_EQ(m.FindRoleEventInfo(1), nullptr);
  Config::RoleEvent ev;
  // The second id is 2 to the power of 40. Cut to 32 bits it would be 0, so finding it shows that
  // the whole id is compared.
  for (auto [id, cost] : {std::pair{int64_t(1), 10}, {int64_t(1) << 40, 20}, {int64_t(1), 30}}) {
    auto* r = ev.add_item();
    r->set_id(id);
    r->set_cost_num(cost);
  }
  m.mRoleEventConf = Share(ev);
  EXPECT_EQ(m.FindRoleEventInfo(1)->cost_num(), 10);
  EXPECT_EQ(m.FindRoleEventInfo(int64_t(1) << 40)->cost_num(), 20);
  EXPECT_EQ(m.FindRoleEventInfo(2), nullptr);
  // Without the texts every table is empty.
  RoleInfoMgr bare;
  EXPECT_TRUE(bare.mapRoleInfo.empty() && bare.lstWakeGodClientConf.empty() && bare.mapRoleUIConf.empty());
}

// The lookup gives the first entry that matches type and level, and 0 where there is none, which
// reads as no requirement.
TEST(SystemCombat, RequiredCombatByTypeAndLevel) {
  ConfigMgr::Instance().SetAssetList({std::make_shared<TextAsset>(
      TextAsset{"SystemCombat", "type\tname\tlvl\tcombat\n1\ta\t10\t500\n1\tb\t10\t900\n0\tc\t10\t7\n-2\td\t10\t7\n"
                                "2\te\t20\n3\tf\tx\t40\n"})});
  SystemCombatMgr m;
  // Left are both entries of type 1 and the one of type 3. Types 0 and -2 and the line without a
  // combat column are dropped.
  EXPECT_EQ(m.mSysCombatConf.size(), 3u);
  // The level "x" of type 3 was read as 0, so that entry answers for level 0 with 40.
  const struct { int type, lvl, combat; } cases[] = {{1, 10, 500}, {1, 11, 0}, {0, 10, 0}, {2, 20, 0}, {3, 0, 40}, {9, 10, 0}};
  for (auto c : cases) EXPECT_EQ(m.GetCurrentSystemCombat(c.type, c.lvl), c.combat) << c.type << "," << c.lvl;
  // Needs the text still in the asset list, which is why the list is emptied only after this call.
  m.Init();  // appends the same entries again; the first still answers
  ConfigMgr::Instance().SetAssetList({});
  EXPECT_EQ(m.mSysCombatConf.size(), 6u);
  EXPECT_EQ(m.GetCurrentSystemCombat(1, 10), 500);
}

TEST(RoleExp, BarBoundsAndTotals) {
  ConsoleCapture console;
  LogMgr::nFilter = 0xFFFFFFFFu;
  RoleExpConf m;
  EXPECT_FALSE(m.data_complete());
  Config::RoleExp empty;
  // An empty table leaves the holder incomplete, so whoever waits for it goes on waiting.
  m.SetExpConf(Share(empty));
  EXPECT_FALSE(m.data_complete());
  Config::RoleExp t;
  ExpRow(t, 1, 100);
  ExpRow(t, 2, 300);
  ExpRow(t, 3, 600);
  m.SetExpConf(Share(t));
  ASSERT_TRUE(m.data_complete());
  // Level 2 with 200: the bar runs from 100 to 300, half full.
  const int lo = m.GetMaxExpByLevel(1), hi = m.GetMaxExpByLevel(2);
  EXPECT_EQ(200 - lo, 100);
  EXPECT_EQ(hi - lo, 200);
  // No row fills level 0, so its slot holds 0. That makes it the lower end of the bar of a level-1
  // role.
  EXPECT_EQ(m.GetMaxExpByLevel(0), 0);
  EXPECT_EQ(m.GetMaxExpByLevel(3), 600) << "the last row's level is in the table";
  // A level without a slot gives the largest number, so no amount of experience can reach the end
  // of that level.
  for (int l : {-1, 4, 1000}) EXPECT_EQ(m.GetMaxExpByLevel(l), INT_MAX) << l;
  EXPECT_EQ(m.GetTotalExpByLevel(1, 50), 50);
  // The sum of the levels below plus the current amount: 100 + 300 + 50 = 450. The 600 of level 3
  // itself is not counted.
  EXPECT_EQ(m.GetTotalExpByLevel(3, 50), 450);
  EXPECT_EQ(m.GetTotalExpByLevel(99, 50), 1050);  // past the table: the whole table
  // An empty table and one whose last level is out of bounds change nothing.
  m.SetExpConf(Share(empty));
  Config::RoleExp huge;
  // The level of the last row sizes the array, so this one row would ask for two thousand million
  // entries. It is refused before the array is touched.
  ExpRow(huge, 2000000000, 5);
  m.SetExpConf(Share(huge));
  EXPECT_TRUE(Logged(console, "RoleExp last level out of range:2000000000"));
  // Levels 0 to 3 of the earlier table are still there after both refused deliveries.
  EXPECT_EQ(m.arExp.size(), 4u);
  // Rows above the last row's level or below 0 are dropped.
  Config::RoleExp odd;
  ExpRow(odd, 9, 1);
  ExpRow(odd, -2, 1);
  // The last row has level 1, so the array gets two slots. The row of 9 would land outside it and
  // -2 in front of it.
  ExpRow(odd, 1, 50);
  m.SetExpConf(Share(odd));
  EXPECT_EQ(m.arExp, (std::vector<int32_t>{0, 50}));
  EXPECT_TRUE(Logged(console, "RoleExp level past the last row:9"));
  Config::RoleExp big;
  ExpRow(big, 1, INT_MAX);
  ExpRow(big, 2, INT_MAX);
  ExpRow(big, 3, 0);
  m.SetExpConf(Share(big));
  // Levels 1 and 2 alone sum to twice INT_MAX. The total stops at the 32-bit end instead of
  // wrapping to a negative number.
  EXPECT_EQ(m.GetTotalExpByLevel(3, 5), INT_MAX);
}

TEST(Combat, WeightSetsByClass) {
  CombatConfMgr m;
  Config::ItemAttr::Item a;
  a.set_atk(10);
  a.set_hp(100);
  // Without weights there is no combat power, and a missing attribute row also gives 0.
  EXPECT_EQ(m.GetCombatForItemAttr(101, &a), 0);
  EXPECT_EQ(m.GetCombatForItemAttr(101, nullptr), 0);
  Config::RoleCombat t;
  // The columns are attribute, class and weight: 2 weighs atk, 1 weighs hp, and class 0 is the
  // default set.
  CombatRow(t, 2, 0, 2.0f);
  CombatRow(t, 1, 0, 0.5f);
  CombatRow(t, 2, 101, 3.0f);
  CombatRow(t, 2, 101, 9.0f);  // later row of the pair loses
  CombatRow(t, 11, 0, 100.0f);
  m.SetConf(Share(t));
  // Default: 10 × 2 + 100 × 0.5 = 70. Class 101 has its own atk weight only and takes hp from the
  // default: 10 × 3 + 50 = 80. The row of attribute 11 adds nothing here.
  const struct { int cls, combat; } cases[] = {{0, 70}, {101, 80}, {102, 70}, {105, 70}};
  for (auto c : cases) EXPECT_EQ(m.GetCombatForItemAttr(c.cls, &a), c.combat) << c.cls;
  // A second table without the default hp row keeps hp 0.5.
  Config::RoleCombat t2;
  CombatRow(t2, 2, 0, 1.0f);
  m.SetConf(Share(t2));
  // 10 × 1 + 100 × 0.5 = 60. The class weight 3 went with the old table, while the default hp
  // weight stayed, since nothing in the new table replaced it.
  EXPECT_EQ(m.GetCombatForItemAttr(101, &a), 60);
  Config::RoleAttr::Item r;
  r.set_atk(100);
  // With no list of level multipliers the power is the weighted sum alone.
  EXPECT_EQ(m.GetCombatForRoleAttr(&r, 3), 100);
  // Blank and unreadable lines become entries of 0, because dropping them would shift the levels
  // after them. So 0.5 stays entry 3, and 100 × (1 + 0.5) = 150.
  m.lstNPCCombatMul = CombatConfMgr::ParseNPCCombatText("0\r\n\nbad\n0.5\n");
  EXPECT_EQ(m.lstNPCCombatMul.size(), 5u);
  EXPECT_EQ(m.GetCombatForRoleAttr(&r, 3), 150);
  EXPECT_EQ(m.GetCombatForRoleAttr(&r, 0), 100);
  EXPECT_EQ(m.GetCombatForRoleAttr(&r, 4), 100);
  // Entry lvl counts from 1 up to the list's last entry; entry 0 and levels past the list add nothing.
  m.lstNPCCombatMul = CombatConfMgr::ParseNPCCombatText("0.1\n0.2\n0.3");
  ASSERT_EQ(m.lstNPCCombatMul.size(), 3u);
  // Level 1 takes the second line, 0.2, and gives 120. The first line, 0.1, is not used even for
  // level 0.
  for (auto [lvl, combat] : {std::pair{0, 100}, {1, 120}, {2, 130}, {3, 100}, {-1, 100}})
    EXPECT_EQ(m.GetCombatForRoleAttr(&r, lvl), combat) << lvl;
  // Halves go to the even neighbour.
  Config::RoleCombat half;
  CombatRow(half, 2, 0, 0.5f);
  // An explicit 0 for hp is needed: the default of 0.5 would otherwise stay from the earlier
  // tables and add 50 for the hp of 100.
  CombatRow(half, 1, 0, 0.0f);
  m.SetConf(Share(half));
  // With the weight 0.5 the sums are 2.5 and 3.5, which round to 2 and 4. Rounding halves up would
  // give 3 for the first.
  for (auto [atk, combat] : {std::pair{5, 2}, {7, 4}}) {
    a.set_atk(atk);
    EXPECT_EQ(m.GetCombatForItemAttr(0, &a), combat) << atk;
  }
}

}  // namespace
