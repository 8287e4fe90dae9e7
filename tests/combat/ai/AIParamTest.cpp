// The "AIParam" text read into the shared store: every cell into its field, the two header
// lines, the first row of an id, the pause and abort chances, the range defaults, the ustate
// cells, short and broken lines, a missing text, and damaged texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "combat/ai/AIParamMgr.h"
#include "data/ConfigMgr.h"
#include "support/EngineHarness.h"
#include "support/Mutate.h"

namespace {

// Checks how tab-separated "AIParam" text turns into the rows of AIParamMgr. A test puts its text
// into ConfigMgr, has the store made anew and compares the fields of the rows that Find returns.
// The order matters: the store reads the text when it is made or on ForceReload, so a text set
// later leaves an existing store as it was. The text and the store are shared by the whole
// process, which is why the fixture clears both around each test. The last test feeds in damaged
// texts and compares the rows kept with its own scan of the same lines.
constexpr const char* kHeaders = "id\tbrain\tand the rest\n#\tcomment line\n";

// One line of `n` cells, empty but for the given ones.
std::string Line(const std::map<int, std::string>& cells, int n = 55) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    // A tab goes before each cell but the first, so n cells hold n - 1 tabs: the default 55 cells
    // (0 to 54) give 54 tabs, and a call with n = 41 gives 40, one short of what a row needs.
    if (i) s += '\t';
    // A cell whose index is n or more is left out without notice.
    if (auto it = cells.find(i); it != cells.end()) s += it->second;
  }
  return s + "\n";
}

class AIParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    // Drops a store made before this test, so that the next Instance() reads the text of this one.
    AIParamMgr::DestroyInstance();
  }
  void TearDown() override {
    AIParamMgr::DestroyInstance();
    // The text would outlive the test too, and the case of a missing text relies on finding none.
    ConfigMgr::Instance().RemoveConfigText("AIParam");
    h.Stop();
  }
  // The reader drops the first two lines, so the headers go in front and the body starts with its
  // first row. This only replaces the text; the store must still be made anew or reloaded.
  static void Text(const std::string& body) { ConfigMgr::Instance().SetConfigText("AIParam", kHeaders + body); }
  // The store made anew over that body; the row "a".
  static std::shared_ptr<AIParam> Load(const std::string& body, const std::string& id = "a") {
    // The text has to be in place before Instance() makes the store. The result is null when no
    // row was kept under the id, and it stays valid after a later Load destroys this store,
    // because the caller shares ownership.
    Text(body);
    AIParamMgr::DestroyInstance();
    return AIParamMgr::Instance().Find(id);
  }

  EngineHarness h{"aiparam"};
};

// Neighbouring cells carry different values, so a field filled from the cell beside its own shows
// up.
TEST_F(AIParamTest, EveryCellFillsItsField) {
  std::map<int, std::string> c;
  c[0] = "a";
  c[1] = "melee";
  const std::pair<int, const char*> numbers[] = {
      {2, "3,1"},  {3, "6,2"},     {4, "2.5,0.5"}, {5, "0.25"},   {6, "1.5"},  {7, "0.1"},    {8, "1,0.4"},
      {9, "0.8"},  {10, "0.2"},    {11, "0.7"},    {12, "0.3"},   {13, "0.15"}, {14, "0.9"},  {15, "0.35"},
      {16, "0.5"}, {17, "0.3"},    {18, "0.6"},    {19, "12"},    {20, "0.3"},  {21, "1,2"},  {22, "0.4"},
      {23, "0.9"}, {24, "1101"},   {25, "2"},      {26, "0.5,1.5"}, {27, "0.3"}, {28, "0.8"}, {29, "201"},
      {30, "3"},   {31, "2"},      {32, "0.2"},    {33, "0.6"},   {34, "211"},  {35, "4"},    {36, "2.5,4"},
      {37, "0.25"}, {38, "0.4"},   {39, "221"},    {40, "0.45"},  {41, "0.5,1"}, {42, "0.55"}, {43, "231"},
      {44, "0.65"}, {45, "241"},   {46, "0.75"},   {47, "251"},   {48, "9,2,3,4"}, {49, "3"}, {50, "7.5"},
      {51, "261"},  {52, "11,4,2"}, {53, "151"},   {54, "0.1"}};
  for (auto [i, v] : numbers) c[i] = v;
  auto p = Load(Line(c));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->id, "a");
  EXPECT_EQ(p->brain, "melee");
  // Cells 2, 4, 5 and 6 fill the idle group. Cell 3, though it lies between them, belongs to the
  // alarm group as LostAlarmRange.
  const AIParam::IdleParam& ip = p->mIdleParam;
  EXPECT_EQ(ip.AlarmRange, engine::Vector2(3, 1));
  EXPECT_EQ(ip.RoamRange, engine::Vector2(2.5f, 0.5f));
  EXPECT_FLOAT_EQ(ip.WaitProb, 0.25f);
  EXPECT_FLOAT_EQ(ip.WaitTime, 1.5f);
  const AIParam::AlarmParam& al = p->mAlarmParam;
  EXPECT_EQ(al.LostAlarmRange, engine::Vector2(6, 2));
  EXPECT_FLOAT_EQ(al.RandomMoveProb, 0.1f);
  EXPECT_EQ(al.RandomMoveRange, engine::Vector2(1, 0.4f));
  EXPECT_FLOAT_EQ(al.RandomMoveTime, 0.8f);
  EXPECT_FLOAT_EQ(al.WaitProb, 0.2f);
  EXPECT_FLOAT_EQ(al.WaitTime, 0.7f);
  EXPECT_FLOAT_EQ(al.MoveToPlayerProb, 0.3f);
  EXPECT_FLOAT_EQ(al.MoveToPlayerBackProb, 0.15f);
  EXPECT_EQ(al.AttackProb, 0) << "never read";
  EXPECT_FLOAT_EQ(p->mApproachParam.CheckTime, 0.9f);
  EXPECT_FLOAT_EQ(p->mApproachParam.MoveStopProb, 0.35f);
  // No cell holds this value. It is worked out from cells 16 and 17 as 1 - 0.5 - 0.3 = 0.2, and
  // the subtraction in floats is the reason for the tolerance.
  EXPECT_NEAR(p->mPreAttackParam.AbortProb, 0.2f, 1e-6);
  EXPECT_FLOAT_EQ(p->mPreAttackParam.WaitProb, 0.3f);
  EXPECT_FLOAT_EQ(p->mPreAttackParam.WaitTime, 0.6f);
  // The special attack takes cells 19 to 24: count-down, HP ratio, distance, depth, chance and
  // act. The ratio is the one cell that the normal attacks do not have.
  const AIParam::PreSpecAttackParam& sp = p->mPreSpecAttackParam;
  EXPECT_FLOAT_EQ(sp.AttParam.fCD, 12);
  EXPECT_FLOAT_EQ(sp.fHPRatio, 0.3f);
  EXPECT_FLOAT_EQ(sp.AttParam.AttackDist.v1, 1);
  EXPECT_FLOAT_EQ(sp.AttParam.AttackDist.v2, 2);
  EXPECT_FLOAT_EQ(sp.AttParam.AttackDistZ, 0.4f);
  EXPECT_FLOAT_EQ(sp.AttParam.fProb, 0.9f);
  EXPECT_EQ(sp.AttParam.nActParam, 1101);
  struct Att {
    float cd, near, far, z, prob;
    int act;
  };
  // Each normal attack takes five cells, and attack i starts at cell 25 + 5 * i. Attack 1
  // therefore starts at cell 30, and its distance cell 31 holds the single value "2", which fills
  // both the near and the far end.
  const Att want[3] = {{2, 0.5f, 1.5f, 0.3f, 0.8f, 201}, {3, 2, 2, 0.2f, 0.6f, 211}, {4, 2.5f, 4, 0.25f, 0.4f, 221}};
  for (int i = 0; i < 3; ++i) {
    const AIParam::AttackParam& a = p->arAttParam[i];
    EXPECT_FLOAT_EQ(a.fCD, want[i].cd) << i;
    EXPECT_FLOAT_EQ(a.AttackDist.v1, want[i].near) << i;
    EXPECT_FLOAT_EQ(a.AttackDist.v2, want[i].far) << i;
    EXPECT_FLOAT_EQ(a.AttackDistZ, want[i].z) << i;
    EXPECT_FLOAT_EQ(a.fProb, want[i].prob) << i;
    EXPECT_EQ(a.nActParam, want[i].act) << i;
  }
  const AIParam::HitProcParam& hp = p->mHitProcParam;
  EXPECT_FLOAT_EQ(hp.WaitProb, 0.45f);
  EXPECT_FLOAT_EQ(hp.WaitTime.v1, 0.5f);
  EXPECT_FLOAT_EQ(hp.WaitTime.v2, 1);
  EXPECT_FLOAT_EQ(hp.InstantAttackProb, 0.55f);
  EXPECT_EQ(hp.InstantAttackParam, 231);
  EXPECT_FLOAT_EQ(hp.StandAttackProb, 0.65f);
  EXPECT_EQ(hp.StandAttackParam, 241);
  EXPECT_FLOAT_EQ(hp.HitFlyInstantAttackProb, 0.75f);
  EXPECT_EQ(hp.HitFlyInstantAttackParam, 251);
  // The parts of a ustate cell are id, duration, strength and stack, in that order, here
  // "9,2,3,4".
  EXPECT_EQ(hp.HitFlyInstantUstate.id, 9);
  EXPECT_FLOAT_EQ(hp.HitFlyInstantUstate.dur, 2);
  EXPECT_FLOAT_EQ(hp.HitFlyInstantUstate.str, 3);
  EXPECT_EQ(hp.HitFlyInstantUstate.stack, 4);
  EXPECT_EQ(hp.HitCountCounter, 3);
  EXPECT_FLOAT_EQ(hp.HitCountCounterCD, 7.5f);
  EXPECT_EQ(hp.HitCountCounterParam, 261);
  EXPECT_EQ(hp.HitCountCounterUstate.id, 11);
  EXPECT_FLOAT_EQ(hp.HitCountCounterUstate.str, 2);
  // The cell "11,4,2" has no fourth part, so the stack keeps its default of 1.
  EXPECT_EQ(hp.HitCountCounterUstate.stack, 1);
  EXPECT_EQ(p->nBornState, 151);
  EXPECT_FLOAT_EQ(p->fUpdateInterval, 0.1f);
}

// The headers go by position and not by content. Of the four lines with the id "a" the first two
// are dropped as headers, the third gives "melee", and the fourth is ignored because the id is
// taken; with "b" that leaves two rows.
TEST_F(AIParamTest, TheFirstRowOfAnIdWinsAndBothHeaderLinesAreSkipped) {
  // A header line shaped like a row is still a header.
  ConfigMgr::Instance().SetConfigText("AIParam", Line({{0, "a"}, {1, "header1"}}) + Line({{0, "a"}, {1, "header2"}}) +
                                                     Line({{0, "a"}, {1, "melee"}}) + Line({{0, "a"}, {1, "melee2"}}) +
                                                     Line({{0, "b"}, {1, "PVP"}}));
  AIParamMgr& m = AIParamMgr::Instance();
  ASSERT_TRUE(m.Find("a"));
  EXPECT_EQ(m.Find("a")->brain, "melee");
  ASSERT_TRUE(m.Find("b"));
  EXPECT_EQ(m.Find("b")->brain, "PVP");
  EXPECT_EQ(m.mapAIParam.size(), 2u);
  EXPECT_EQ(m.Find("c"), nullptr);
}

// The abort chance is 1 minus cell 16 minus cell 17. It is not clamped: 0.8 and 0.3 leave -0.1.
// Empty cells count as 0 and leave 1, so a row without both cells always aborts.
TEST_F(AIParamTest, TheAbortChanceIsWhatThePauseAndTheDirectAttackLeave) {
  struct Case {
    const char *c16, *c17;
    float abort;
  };
  const Case cases[] = {{"0.5", "0.3", 0.2f}, {"0.8", "0.3", -0.1f}, {"", "", 1}, {"1", "0", 0}};
  for (const Case& k : cases) {
    auto p = Load(Line({{0, "a"}, {16, k.c16}, {17, k.c17}}));
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->mPreAttackParam.AbortProb, k.abort, 1e-6) << k.c16 << " " << k.c17;
  }
}

TEST_F(AIParamTest, RangeCellsTakeOneOrTwoValuesAndTheirDefaultWhenEmpty) {
  struct Case {
    std::string cell;
    float special1, special2;  // cell 21, default 1
    float wait1, wait2;  // cell 41, default 0
  };
  // One value fills both ends, and values after the second are ignored, so "1,2,3" reads as 1 and
  // 2. The default stands in for an empty cell only: "x" is not empty and reads as 0, even where
  // the default is 1.
  const Case cases[] = {
      {"", 1, 1, 0, 0}, {"2", 2, 2, 2, 2}, {"1.5,3", 1.5f, 3, 1.5f, 3}, {"1,2,3", 1, 2, 1, 2}, {"x", 0, 0, 0, 0}};
  for (const Case& k : cases) {
    auto p = Load(Line({{0, "a"}, {21, k.cell}, {26, k.cell}, {41, k.cell}}));
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->mPreSpecAttackParam.AttParam.AttackDist.v1, k.special1) << k.cell;
    EXPECT_FLOAT_EQ(p->mPreSpecAttackParam.AttParam.AttackDist.v2, k.special2) << k.cell;
    EXPECT_FLOAT_EQ(p->arAttParam[0].AttackDist.v1, k.special1) << k.cell;
    EXPECT_FLOAT_EQ(p->arAttParam[0].AttackDist.v2, k.special2) << k.cell;
    EXPECT_FLOAT_EQ(p->mHitProcParam.WaitTime.v1, k.wait1) << k.cell;
    EXPECT_FLOAT_EQ(p->mHitProcParam.WaitTime.v2, k.wait2) << k.cell;
  }
  // With nothing but an id, the second and third attacks get the distance default of 1 as well.
  auto p = Load(Line({{0, "a"}}));
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->arAttParam[1].AttackDist.v1, 1);
  EXPECT_FLOAT_EQ(p->arAttParam[2].AttackDist.v2, 1);
}

// With two to four parts the cell is used and the parts it lacks stay 1, so "7,5" gives strength 1
// and stack 1. With fewer or more parts the whole cell is refused, and the field keeps id 0,
// duration 0, strength 1 and stack 1.
TEST_F(AIParamTest, UstateCellsNeedTwoToFourParts) {
  struct Case {
    std::string cell;
    int id;
    float dur, str;
    int stack;
  };
  const Case cases[] = {
      {"7,5", 7, 5, 1, 1},       {"7,5,2", 7, 5, 2, 1},   {"7,5,2,3", 7, 5, 2, 3},
      {"7", 0, 0, 1, 1},         {"", 0, 0, 1, 1},        {"7,5,2,3,1", 0, 0, 1, 1},
      {"x,5", 0, 5, 1, 1},  // a part that is not a number reads as 0: id 0 means none
  };
  for (const Case& k : cases) {
    auto p = Load(Line({{0, "a"}, {48, k.cell}, {52, k.cell}}));
    ASSERT_TRUE(p);
    for (const AIParam::UstateParam* u : {&p->mHitProcParam.HitFlyInstantUstate, &p->mHitProcParam.HitCountCounterUstate}) {
      EXPECT_EQ(u->id, k.id) << k.cell;
      EXPECT_FLOAT_EQ(u->dur, k.dur) << k.cell;
      EXPECT_FLOAT_EQ(u->str, k.str) << k.cell;
      EXPECT_EQ(u->stack, k.stack) << k.cell;
    }
  }
  // The start parameter takes over the four parts; the caster stays null and the skill index 0.
  const UstateStartParam s = AIParam::UstateParam{7, 5, 2, 3}.GetUsStartParam();
  EXPECT_EQ(s.nUstateID, 7);
  EXPECT_FLOAT_EQ(s.fDuration, 5);
  EXPECT_FLOAT_EQ(s.fStrength, 2);
  EXPECT_EQ(s.nOverlap, 3);
  EXPECT_EQ(s.Caster, nullptr);
  EXPECT_EQ(s.nSkillIdx, 0);
}

// A cell counts as a number only as a whole: "12x" gives 0 and not 12, and "1.5" in an integer
// cell gives 0 and not 1. The vector cell 2 is stricter than the range cells, which take the first
// two of "1,2,3".
TEST_F(AIParamTest, CellsThatAreNotNumbersReadAsZero) {
  auto p = Load(Line({{0, "a"}, {2, "1,2,3"}, {5, "half"}, {24, "12x"}, {53, "1.5"}, {54, "0,2"}}));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->mIdleParam.AlarmRange, engine::Vector2()) << "a vector needs exactly two values";
  EXPECT_EQ(p->mIdleParam.WaitProb, 0);
  EXPECT_EQ(p->mPreSpecAttackParam.AttParam.nActParam, 0);
  EXPECT_EQ(p->nBornState, 0);
  EXPECT_EQ(p->fUpdateInterval, 0);
}

TEST_F(AIParamTest, ShortAndBrokenLinesAreSkippedOrReadAsFarAsTheyGo) {
  const std::string body = Line({{0, "short"}, {1, "melee"}}, 41) +          // too few cells: skipped
                           Line({{1, "melee"}}) +                           // no id: skipped
                           Line({{0, "c42"}, {1, "melee"}, {41, "2"}}, 42) +  // the least a row needs
                           Line({{0, "c50"}, {1, "melee2"}, {49, "3"}}, 50) +
                           "\n" +                                              // an empty line
                           "c\r\n" + Line({{0, "d"}, {1, "PVP"}, {54, "0.15"}});
  Text(body);
  AIParamMgr& m = AIParamMgr::Instance();
  EXPECT_EQ(m.Find("short"), nullptr);
  EXPECT_EQ(m.mapAIParam.count(""), 0u);
  auto c42 = m.Find("c42");
  ASSERT_TRUE(c42);
  // Cell 41 is the last one that a row of 42 cells has, and it must still be read.
  EXPECT_FLOAT_EQ(c42->mHitProcParam.WaitTime.v1, 2);
  // The cells a short line lacks read as empty cells.
  EXPECT_EQ(c42->mHitProcParam.InstantAttackParam, 0);
  EXPECT_EQ(c42->mHitProcParam.HitFlyInstantUstate.id, 0);
  EXPECT_EQ(c42->nBornState, 0);
  EXPECT_EQ(c42->fUpdateInterval, 0);
  auto c50 = m.Find("c50");
  ASSERT_TRUE(c50);
  EXPECT_EQ(c50->brain, "melee2");
  EXPECT_EQ(c50->mHitProcParam.HitCountCounter, 3);
  EXPECT_EQ(c50->mHitProcParam.HitCountCounterUstate.id, 0);
  ASSERT_TRUE(m.Find("d")) << "the rows after the broken ones are still read";
  EXPECT_FLOAT_EQ(m.Find("d")->fUpdateInterval, 0.15f);
}

TEST_F(AIParamTest, WindowsLineEndsDoNotReachTheLastCell) {
  std::string line = Line({{0, "a"}, {54, "0.25"}});
  // Puts the carriage return just before the line feed. Left in place it would make the last cell
  // "0.25" plus a stray character, which is not a number and would read as 0.
  line.insert(line.size() - 1, "\r");
  auto p = Load(line);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->fUpdateInterval, 0.25f);
}

TEST_F(AIParamTest, AReloadReadsTheTextAgainAndAMissingTextKeepsTheRows) {
  Text(Line({{0, "a"}, {1, "melee"}}));
  AIParamMgr& m = AIParamMgr::Instance();
  std::shared_ptr<AIParam> before = m.Find("a");
  ASSERT_TRUE(before);
  Text(Line({{0, "b"}, {1, "melee2"}}));
  // A reload replaces the rows and does not merge them: "a" is gone afterwards, while the pointer
  // taken before keeps the old row alive.
  m.ForceReload();
  EXPECT_EQ(m.Find("a"), nullptr);
  ASSERT_TRUE(m.Find("b"));
  EXPECT_EQ(before->brain, "melee") << "a running AI keeps the set it was started with";
  ConfigMgr::Instance().RemoveConfigText("AIParam");
  m.ForceReload();
  EXPECT_TRUE(m.Find("b"));
  // Without a text a reload keeps what the store has, but a store made anew has nothing to keep
  // and starts empty.
  AIParamMgr::DestroyInstance();
  EXPECT_TRUE(AIParamMgr::Instance().mapAIParam.empty()) << "no text: no rows";
}

// Damaged texts never stop the reader; every row kept has an id and comes from a line that
// passes the row tests.
TEST_F(AIParamTest, MutatedTextsKeepOnlyRowsOfWholeLines) {
  // Six good rows to damage. The row r3 has only 44 cells, that is 43 tabs, so it falls below the
  // needed 41 once it loses three of them.
  std::string valid = kHeaders;
  for (int i = 0; i < 6; ++i)
    valid += Line({{0, "r" + std::to_string(i)}, {1, "melee"}, {2, "3,1"}, {21, "1,2"}, {41, "0.2,0.4"},
                   {48, "5,2,1,1"}, {52, "6,1"}, {53, "201"}, {54, "0.2"}},
                  i == 3 ? 44 : 55);
  // The fixed seed gives the generator the same sequence in every run.
  std::mt19937 rng(20261227);
  for (int round = 0; round < 600; ++round) {
    const std::string text = testsupport::Mutate(valid, rng);
    // The ids of the lines after the two headers that have at least 42 cells.
    std::set<std::string> whole;
    size_t start = 0;
    // n counts empty lines too, so a header split or joined by the damage shifts which lines are
    // skipped, just as it does for the reader. After the last line start passes the text size,
    // which ends the loop.
    for (int n = 0; start <= text.size(); ++n) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // 41 tabs mean 42 cells. The id is what stands before the first tab, which surely exists
      // here.
      if (n >= 2 && std::count(line.begin(), line.end(), '\t') >= 41) whole.insert(line.substr(0, line.find('\t')));
      start = end + 1;
    }
    ConfigMgr::Instance().SetConfigText("AIParam", text);
    AIParamMgr::DestroyInstance();
    // The check runs from the store to the set and not back, since the set may also hold an empty
    // id, which the store must not keep.
    for (const auto& [id, p] : AIParamMgr::Instance().mapAIParam) {
      ASSERT_TRUE(p);
      EXPECT_FALSE(id.empty());
      EXPECT_EQ(p->id, id);
      EXPECT_EQ(whole.count(id), 1u) << "row " << id << " of a skipped line";
    }
  }
}

}  // namespace
