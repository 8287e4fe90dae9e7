// Damaged role and skill tables from the server and damaged local class and skill texts,
// mutated under a fixed seed: each table is parsed and applied or refused; nothing crashes, a
// refused table leaves its holder as it was, the experience array stays bounded, every lookup
// answers, and a text never gives more entries than it has lines or elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ActorTestSupport.h"
#include "Cfg/AbilityChainCD.pb.h"
#include "Cfg/AbilityChip.pb.h"
#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "Cfg/RoleEvent.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/RoleNPCP.pb.h"
#include "actor/tables/ActorConfRegistry.h"
#include "actor/tables/BattleParamMgr.h"
#include "actor/tables/CombatConfMgr.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/tables/RoleExpConf.h"
#include "actor/tables/RoleInfoMgr.h"
#include "actor/skill/SkillChainRecommandConfMgr.h"
#include "actor/skill/SkillConfMgr.h"
#include "actor/tables/SystemCombatMgr.h"
#include "support/Mutate.h"

namespace {

using namespace actortest;

using testsupport::Mutate;

// The holder's current table, to tell whether a delivery replaced it.
const void* HolderOf(int type) {
  // Cases give the raw address of the table a holder now owns. Comparing the address before and
  // after a delivery shows whether the table was exchanged, without comparing contents.
  switch (type) {
    case 100: return SkillConfMgr::Instance().mAbilityAttr.get();
    case 101: return SkillConfMgr::Instance().mChainCD.get();
    case 103: return SkillConfMgr::Instance().mAbilityDetail.get();
    case 105: return SkillConfMgr::Instance().mUpStarConf.get();
    case 106: return SkillConfMgr::Instance().mAbilityUpg.get();
    case 107: return SkillConfMgr::Instance().mAbilityCost.get();
    case 402: return RoleInfoMgr::Instance().mRoleEventConf.get();
    case 414: return NPCRoleConf::Instance().mNPCTypes.get();
    case 420: return NPCRoleConf::Instance().mNPCP.get();
    case 400: return NPCRoleConf::Instance().mRoleAttr.get();
    case 403: return NPCRoleConf::Instance().mRoleAttrCalc.get();
    case 410: return RoleInfoMgr::Instance().mRoleBaseConf.get();
    case 412: return CombatConfMgr::Instance().mConf.get();
    // The experience holder is looked at through arExp, an array of plain numbers, so there is no
    // table pointer to hand out. QueryEverything checks the size of that array instead.
    case 413: return nullptr;
    // Of the types in this test only 418 ends here. A new type needs its own case above, or its
    // deliveries would be judged by the battle parameter table.
    default: return BattleParamMgr::Instance().mConf.get();
  }
}

// Passed to MutateDeliveries as the check on the holders. Most results are thrown away, because
// with mutated rows a missing row is a valid answer; the point is that each lookup returns at all.
void QueryEverything() {
  SkillConfMgr& s = SkillConfMgr::Instance();
  NPCRoleConf& n = NPCRoleConf::Instance();
  // The levels are -1, 5, 11, 17, 23 and 29, so the sweep covers a negative level, levels between
  // the rows below, and one past the last standard row at 28.
  for (int lvl = -1; lvl < 30; lvl += 6) {
    // The one lookup here that must give a row: with no table or no matching star it still answers
    // with a neutral row. The star argument is -1 for level -1 and 2 for the other levels.
    EXPECT_NE(s.GetSkillAttr(1, lvl, lvl % 3), nullptr);
    s.GetMaxStar(1);
    const SkillConfMgr::AttrRow *lo, *hi;
    s.GetLevelAttrForInterpolation(1, lvl, lo, hi);
    s.GetSkillDetailConf(1);
    s.GetChainCDConf(131, lvl);
    s.GetUpStarConf(lvl);
    s.GetAbilityUpgrade(1);
    s.GetAbilityUpgradeCost(1, lvl);
    n.Find(lvl);
    n.FindNPCP(lvl);
    RoleInfoMgr::Instance().FindRoleEventInfo(lvl);
    // Whole references use one standard set, while 1.5 has to blend sets 1 and 2, so both paths
    // run even when a mutation has removed one of the sets.
    for (float ref : {1.0f, 1.5f, 2.0f}) {
      n.GetAttr(1, ref, float(lvl));
      // The added half keeps the level off the whole numbers, for example 5.5, so that the
      // interpolation between two level rows is used.
      n.GetAttrRefOnly(ref, float(lvl) + 0.5f);
    }
    n.GetRoleAttrCalc(1, lvl);
    // Times ten the levels run from -10 to 290, which reaches the clamps at both ends of the
    // parameter table.
    BattleParamMgr::Instance().ParamFromLevel(lvl * 10);
    RoleExpConf::Instance().GetMaxExpByLevel(lvl);
    RoleExpConf::Instance().GetTotalExpByLevel(lvl, 7);
    RoleInfoMgr::Instance().FindRoleBaseInfo(101);
  }
  // The array is sized from a level in the delivered data, so a mutated level must not be able to
  // push it past MAX_LEVEL.
  EXPECT_LE(RoleExpConf::Instance().arExp.size(), size_t(RoleExpConf::MAX_LEVEL));
  Config::ItemAttr::Item a;
  a.set_atk(1000);
  CombatConfMgr::Instance().GetCombatForItemAttr(101, &a);
}

// Builds one small valid table for each type, serializes it and lets the mutations work on the
// bytes. Starting from valid tables matters: many mutated bodies then still parse and reach the
// holders, instead of all being refused by the parser.
TEST(ActorRobustness, MutatedTablesAreAppliedOrRefused) {
  RegisterActorConfHolders();
  Config::AbilityAttr attr;
  // Rows 0 to 3 belong to idx 1 and rows 4 to 7 to idx 2. Even rows have level 0 and are star
  // rows, odd rows carry their own number as level, so both kinds are mixed within each idx.
  for (int i = 0; i < 8; ++i) StarRow(attr, 1 + i / 4, i % 3, 0.5f + i, 0.01f, i % 2 ? i : 0)->set_ustatehit("1,2,3,4");
  Config::AbilityDetail detail;
  detail.add_item()->set_idx(1);
  detail.mutable_item(0)->set_mute_groups("1,3");
  Config::AbilityChainCD cd;
  cd.add_item()->set_type(131);
  cd.mutable_item(0)->set_len(2);
  Config::RoleAttr st;
  // Two reference sets with levels 1, 10, 19 and 28 each, so that reference 1.5 and the levels in
  // between have rows to interpolate from.
  for (int ref = 1; ref <= 2; ++ref)
    for (int l = 1; l < 30; l += 9) StRow(st, ref, l, 1000 * l, 100 * l, 50 * l)->set_damresist(300);
  Config::RoleAttrCalc calc;
  for (int l = 1; l < 30; l += 9) CalcRow(calc, 1, l, 10, 5, 1);
  Config::RoleDamage dam;
  for (int l = 0; l < 30; ++l) DamRow(dam, l, 1000 + l);
  Config::RoleBase base;
  base.add_item()->set_cls(101);
  Config::RoleCombat combat;
  CombatRow(combat, 2, 0, 2.0f);
  CombatRow(combat, 1, 101, 0.5f);
  Config::RoleExp exp;
  // Levels start at 0 and rise without a gap, so the last row holds the highest level, as the
  // experience holder expects when it sizes its array.
  for (int l = 0; l < 20; ++l) ExpRow(exp, l, l * 100);
  Config::AbilityChip chip;
  for (int star = 0; star < 4; ++star) chip.add_item()->set_star(star);
  Config::AbilityUpgrade upg;
  upg.add_item()->set_idx(1);
  upg.mutable_item(0)->set_name("Slash");
  Config::AbilityCost cost;
  for (int l = 0; l < 10; ++l) {
    cost.add_item()->set_idx(1);
    cost.mutable_item(l)->set_lvl(l);
  }
  Config::RoleEvent ev;
  for (int64_t id = 1; id <= 6; ++id) ev.add_item()->set_id(id);
  Config::RoleNPC npc;
  // The type text alternates between a number and a word, so mutations start from both forms.
  for (int i = 0; i < 6; ++i) {
    npc.add_item()->set_idx(i);
    npc.mutable_item(i)->set_type(i % 2 ? "npcp" : "4");
    npc.mutable_item(i)->set_model("10011");
  }
  Config::RoleNPCP npcp;
  npcp.add_item()->set_idx(1);
  npcp.mutable_item(0)->set_sk23(1);
  // Kept as wire bytes, not as messages, so a mutation can also break tags and lengths and not
  // only field values.
  const std::vector<std::pair<int, std::string>> bodies = {
      {100, attr.SerializeAsString()},
      {103, detail.SerializeAsString()},
      {101, cd.SerializeAsString()},
      {400, st.SerializeAsString()},
      {403, calc.SerializeAsString()},
      {418, dam.SerializeAsString()},
      {410, base.SerializeAsString()},
      {412, combat.SerializeAsString()},
      {413, exp.SerializeAsString()},
      {105, chip.SerializeAsString()},
      {106, upg.SerializeAsString()},
      {107, cost.SerializeAsString()},
      {402, ev.SerializeAsString()},
      {414, npc.SerializeAsString()},
      {420, npcp.SerializeAsString()},
  };
  // The lambda sends each body through ServerConfigMgr, the way by type number, and not straight
  // to a setter. HolderOf and QueryEverything are the two checks on what the holders keep
  // afterwards.
  testsupport::MutateDeliveries(
      bodies, 16, [](int type, const std::string& b) { return ServerConfigMgr::SetConfigFromBuffer(type, b); },
      HolderOf, QueryEverything);
}

}  // namespace

namespace {

TEST(ActorRobustness, MutatedLocalTextsGiveBoundedRows) {
  // The row of 103 has an empty name, so two tabs follow each other from the start.
  const std::string role = "cls\tname\tact\n101\tA\t1\n102\tB\t2\n103\t\t3\n";
  const std::string mul = "0\n0.1\n0.25\n1.5\n";
  // A fixed seed makes a failing round come back on the next run; std::mt19937 gives the same
  // sequence on every platform.
  std::mt19937 rng(17);
  for (int i = 0; i < 600; ++i) {
    const std::string r = Mutate(role, rng), m = Mutate(mul, rng);
    // One more than the newlines, which also counts a last line without an end. A text of "a\nb"
    // has 2 lines.
    const size_t lines = size_t(std::count(r.begin(), r.end(), '\n')) + 1;
    auto t = RoleInfoMgr::ParseRoleBaseText(r);
    ASSERT_NE(t, nullptr);
    EXPECT_LT(size_t(t->item_size()), lines);  // the header never makes a row
    const auto list = CombatConfMgr::ParseNPCCombatText(m);
    // An exact count, unlike the class text: a blank or unreadable line still makes an entry,
    // since the position in the list is the level. The unmutated text has 4 newlines and so 5
    // entries, the last from the empty rest.
    EXPECT_EQ(list.size(), m.empty() ? 0 : size_t(std::count(m.begin(), m.end(), '\n')) + 1);
  }
}

}  // namespace

namespace {

size_t Lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')) + 1; }
// Counts occurrences of the word anywhere, also in closing tags or inside longer words. That makes
// it an upper bound for the elements of that name, not their exact number.
size_t Mentions(const std::string& s, const std::string& word) {
  size_t n = 0;
  for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + 1)) ++n;
  return n;
}

// The texts with a header must give strictly fewer entries than lines. The two XML texts have no
// header, so they may give as many entries as their element name occurs.
TEST(ActorRobustness, MutatedClassAndSkillTextsGiveBoundedEntries) {
  const std::string highRank = "idx\tcls\tquest\n2001\t101\t30\n2002\t102\t31\n";
  const std::string wake = "idx\twake\tactivate\n7\tw7\ta7\n8\tw8\ta8\n";
  const std::string ui = "id\tnote\toffset\trot\tscale\tflip\n1\tx\t1,2,3\t90\t0.5\t1\n2\ty\t4,5,6\t0\t1\t0\n";
  const std::string sys = "type\tname\tlvl\tcombat\n1\ta\t10\t500\n2\tb\t20\t900\n";
  // The second Skill sits one level deeper, inside G, so the search through nested elements is
  // part of each round.
  const std::string recommand = "<Root><Skill id=\"1\" next=\"2,3\"/><G><Skill id=\"5\" next=\"6\"/></G></Root>";
  const std::string profession = "<Root><RoleInfo id=\"101\" name=\"A\" facepic=\"f\"/><RoleInfo id=\"102\"/></Root>";
  std::mt19937 rng(18);
  for (int i = 0; i < 600; ++i) {
    // The four initializers run from left to right, each finished before the next, so the order of
    // draws from the shared generator is fixed. Reordering them changes the inputs of every later
    // round.
    const std::string h = Mutate(highRank, rng), w = Mutate(wake, rng), u = Mutate(ui, rng), y = Mutate(sys, rng);
    EXPECT_LT(SkillConfMgr::ParseHighRankText(h).size(), Lines(h));
    EXPECT_LT(RoleInfoMgr::ParseWakeGodText(w).size(), Lines(w));
    EXPECT_LT(RoleInfoMgr::ParseRoleUIParamText(u).size(), Lines(u));
    // Lines whose type is 0 or negative must not become entries, whatever the mutation did to the
    // number.
    for (const auto& st : SystemCombatMgr::ParseText(y)) EXPECT_GT(st.type, 0);
    EXPECT_LT(SystemCombatMgr::ParseText(y).size(), Lines(y));
    const std::string r = Mutate(recommand, rng), p = Mutate(profession, rng);
    EXPECT_LE(SkillChainRecommandConfMgr::ParseText(r).size(), Mentions(r, "Skill"));
    EXPECT_LE(RoleInfoMgr::ParseProfessionText(p).size(), Mentions(p, "RoleInfo"));
  }
}

}  // namespace
