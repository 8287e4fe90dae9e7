// The melee brains on monsters of a running PVE fight of the real client, started by name
// from a real "AIParam" row, with the engine's shared generator seeded: the opening act,
// Idle's scan and roaming, Alarm's weighted choice, the approach from either side, the
// attack's checks and count-down, the special attack's HP ratio, the hit reactions, the
// "melee2" approach, and the store made at the level load and reloaded by the debug key.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../HitTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerHitResult.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "combat/ai/AIAction.h"
#include "combat/ai/AIActionQueue.h"
#include "combat/ai/AIParamMgr.h"
#include "combat/ai/AIUtil.h"
#include "combat/ai/PlayerAI.h"
#include "combat/ai/PlayerAIBrain_DefaultMelee.h"
#include "data/GameLang.h"
#include "lobby/LoadLevel.h"
#include "battle/MPRegenConfMgr.h"
#include "ui/GlobalOP.h"

namespace clienttest {
namespace {

// 100 stand, 201 / 211 / 241 / 251 / 261 attacks (states 20, 21, 24, 25, 26), 301 hurt on
// the ground, 311 hurt in the air.
constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="201"><SubAct TimeRange="0,100000"/></Anm> <Anm id="211"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="241"><SubAct TimeRange="0,100000"/></Anm> <Anm id="251"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="261"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="301"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="311"><SubAct TimeRange="0,100000" MoveMode="fly"/></Anm>
</AnmType>)";

// The reader drops two lines by position, so the row of a test stands on the third.
constexpr const char* kHeaders = "id\tbrain\n#\t\n";

using Cells = std::map<int, std::string>;

// Writes all 55 cells, so a row built here is never too short for the reader; a cell not given is
// empty and gets its default or 0.
std::string Line(const Cells& cells) {
  std::string s;
  for (int i = 0; i < 55; ++i) {
    if (i) s += '\t';
    if (auto it = cells.find(i); it != cells.end()) s += it->second;
  }
  return s + "\n";
}

// A short description of each queued action, head first.
std::vector<std::string> Queue(PlayerMain* pl) {
  std::vector<std::string> out;
  // A character without an AI gives the same empty list as one whose queue is empty.
  if (!pl->mAI || !pl->mAI->m_ActionQueue) return out;
  for (const auto& a : pl->mAI->m_ActionQueue->m_qActions) {
    // An action of a type not named here still appears, as "other", so it makes a comparison fail
    // instead of going unseen.
    if (dynamic_cast<AIAction_Wait*>(a.get())) out.push_back("wait");
    else if (auto* at = dynamic_cast<AIAction_Attack*>(a.get()))
      out.push_back((at->bForceDo ? "forced " : "attack ") + std::to_string(at->mParam));
    else if (auto* st = dynamic_cast<AIAction_State*>(a.get())) out.push_back("state " + st->mState);
    else if (dynamic_cast<AIAction_MoveToPoint*>(a.get())) out.push_back("move");
    else if (dynamic_cast<AIAction_MoveToPlayer*>(a.get())) out.push_back("follow");
    else if (dynamic_cast<AIAction_TurnToTarget*>(a.get())) out.push_back("turn");
    else out.push_back("other");
  }
  return out;
}

// Gives the action at place i, or null when the queue is shorter or the action has another type.
// The queue goes on owning it, so the pointer holds only until the queue changes. Unlike Queue
// this needs a character with an AI and a queue; the tests compare the queue first and then use
// the result directly.
template <class T>
T* Head(PlayerMain* pl, size_t i = 0) {
  auto& q = pl->mAI->m_ActionQueue->m_qActions;
  return i < q.size() ? dynamic_cast<T*>(q[i].get()) : nullptr;
}

// Fixture for monsters in a running fight. The hero stands at x 0 and the monsters at positive x,
// so the hero is on their left and "near side" means the hero's right. Most tests set a target,
// call a brain state directly and read the queued actions, without running them.
class MeleeBrainTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    pugi::xml_document acts;
    ASSERT_TRUE(acts.load_string(kActs));
    // Group 101 is the number that Monster gives its characters as act type. An act id that is not
    // in kActs, such as 999 or 1101, therefore counts as missing from the group.
    PlayerActConfMgr::Instance().m_mapActGroup[101] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 101);
    AIParamMgr::DestroyInstance();
    EnterFight();
    // Gives the texts 842 to 859 values that name their own number, so a status of "T850" shows
    // which message the brain set.
    for (int n = 842; n <= 859; ++n) GameLang::SetText(n, "T" + std::to_string(n));
    Hero()->SetPos(0, 0, 0);
    Hero()->mPlayerAttr->BattleAttr()->hpmax = 5000;
    Hero()->mPlayerAttr->SetWorldBoosHP(5000);
    // Seeded after the fight is entered, so that any draws made on the way in do not shift those
    // of the test.
    eng->random().InitState(20261227);
  }
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    AIParamMgr::DestroyInstance();
    ConfigMgr::Instance().RemoveConfigText("AIParam");
    ConfigMgr::Instance().RemoveConfigText("MP");
    MPRegenConfMgr::DestroyInstance();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    // The parsed ustates are held apart from their text, so removing the text alone would leave
    // them to the next test.
    UstateConfigMgr::Instance().mMapUstateConf.clear();
    FightTest::TearDown();
  }

  // A monster at (x, z) whose AI is started from the row "m" of these cells.
  PlayerMain* Monster(float x, Cells cells, const char* brain = "melee", float hp = 1000, float z = 0) {
    // The id and the brain name go in last and replace whatever the caller gave for cells 0 and 1.
    cells[0] = "m";
    cells[1] = brain;
    ConfigMgr::Instance().SetConfigText("AIParam", kHeaders + Line(cells));
    // Each call replaces the whole text, so the store holds only the newest row "m". Monsters made
    // earlier keep the set they were started with, which lets one test use several with different
    // cells.
    AIParamMgr::Instance().ForceReload();
    PlayerMain* pl = Enemy(x, hp);
    // The position must be set before StartAI, because the brain notes it there as the birth
    // point.
    pl->SetPos(x, 0, z);
    // The act group and the stand state also come before StartAI: with no opening act the brain
    // runs Idle inside that call, so the monster returned here already has a queue and has already
    // used draws of the generator.
    pl->mStateMgr->nActType = 101;
    pl->mStateMgr->Start(ePlayerState::stand);
    pl->StartAI("m");
    // A fatal assertion would need a function without a result, so this one only records the
    // failure and the caller still gets the monster.
    EXPECT_NE(pl->mAI, nullptr);
    return pl;
  }
  // Null without an AI or for a brain of another kind. A "melee2" brain passes as well, since it
  // is also a PlayerAIBrain_DefaultMelee.
  static PlayerAIBrain_DefaultMelee* Brain(PlayerMain* pl) {
    return pl->mAI ? dynamic_cast<PlayerAIBrain_DefaultMelee*>(pl->mAI->m_AIBrain.get()) : nullptr;
  }
  static std::string Status(PlayerMain* pl) { return pl->mAI ? pl->mAI->m_AIOutput : "no AI"; }
  // The first attack of the row: act 201, fProb 1, band (near, far), depth z.
  static Cells Attack0(const char* band = "1,1.5", const char* z = "0.5", const char* cd = "0") {
    // These five cells are the first attack block. The count-down of "0" keeps the attack ready,
    // so a test can run Alarm thousands of times and still find it.
    return {{25, cd}, {26, band}, {27, z}, {28, "1"}, {29, "201"}};
  }
  // Cells of b win over those of a, and a is a copy, so the caller's map is untouched. With({{3,
  // "9,9"}}, Attack0()) holds cells 3 and 25 to 29.
  static Cells With(Cells a, const Cells& b) {
    for (const auto& [k, v] : b) a[k] = v;
    return a;
  }
};

// Cell 53 names the opening act. When it is set, Idle is queued behind the act; when it is empty,
// Idle runs at once, and the wait chance of 1 in cell 5 makes it queue a single wait.
TEST_F(MeleeBrainTest, StartPlaysTheOpeningActBeforeIdleAndRemembersTheBirthPoint) {
  PlayerMain* pl = Monster(4, {{53, "201"}, {5, "1"}}, "melee", 1000, 0.5f);
  ASSERT_TRUE(Brain(pl));
  EXPECT_EQ(Queue(pl), (std::vector<std::string>{"attack 201", "state Idle"})) << "not forced";
  EXPECT_FLOAT_EQ(Brain(pl)->BornPosx, 4);
  EXPECT_FLOAT_EQ(Brain(pl)->BornPosz, 0.5f);
  EXPECT_EQ(Brain(pl)->nBeHitTimes, 0);
  EXPECT_EQ(Brain(pl)->stAttackParam.nActParam, 0);

  PlayerMain* idle = Monster(8, {{5, "1"}});
  EXPECT_EQ(Queue(idle), (std::vector<std::string>{"wait"})) << "without an opening act Idle runs at once";
}

TEST_F(MeleeBrainTest, IdleAlarmsOnATargetInRangeElseWaitsAndMayRoamAroundTheBirthPoint) {
  PlayerMain* near = Monster(3, {{2, "2,5"}});
  EXPECT_EQ(near->mTargetMgr->GetDefaultTarget(), Hero());
  EXPECT_EQ(Queue(near), (std::vector<std::string>{"state Alarm"}));

  // Nobody within the scan: a short wait, then a move inside the roaming area.
  PlayerMain* pl = Monster(6, {{2, "0.5,0.5"}, {4, "2,0.5"}, {5, "0"}, {6, "1.5"}});
  // The destination is drawn at random, so the limits are tried fifty times. Each call of Idle
  // replaces the queue: it holds two actions every time and does not grow.
  for (int i = 0; i < 50; ++i) {
    Brain(pl)->Idle();
    ASSERT_EQ(Queue(pl), (std::vector<std::string>{"wait", "move"}));
    EXPECT_LE(Head<AIAction_Wait>(pl)->m_fWait, 0.3f);
    auto* mv = Head<AIAction_MoveToPoint>(pl, 1);
    // The roam range "2,0.5" around the birth point (6, 0) gives x from 4 to 8 and z from -0.5 to
    // 0.5; the small slack is for float rounding.
    EXPECT_GE(mv->m_fDestx, 4 - 1e-4f);
    EXPECT_LE(mv->m_fDestx, 8 + 1e-4f);
    EXPECT_GE(mv->m_fDestz, -0.5f - 1e-4f);
    EXPECT_LE(mv->m_fDestz, 0.5f + 1e-4f);
    // The time in cell 6 limits the move. The wait before it has its own limit of 0.3 and does not
    // use the cell.
    EXPECT_FLOAT_EQ(mv->m_fTimeOut, 1.5f);
  }
  EXPECT_EQ(Status(pl), "T842");
  EXPECT_EQ(pl->mTargetMgr->GetDefaultTarget(), nullptr);

  PlayerMain* waiter = Monster(6, {{2, "0.5,0.5"}, {4, "2,0.5"}, {5, "1"}});
  for (int i = 0; i < 20; ++i) {
    Brain(waiter)->Idle();
    EXPECT_EQ(Queue(waiter), (std::vector<std::string>{"wait"}));
  }
}

// Idle's fourth draw decides: it waits only when the draw is at least 1 - WaitProb, so a
// draw exactly on 1 - WaitProb waits and one just below it roams.
TEST_F(MeleeBrainTest, IdleWaitsOnlyFromTheDrawOnOneMinusTheWaitChance) {
  engine::Random& rnd = eng->random();
  // Searches for a seed whose fourth draw lies in the upper half, so that the wait chance made
  // from it leads back to that very draw.
  int32_t seed = 1;
  float r4 = 0;
  for (; seed < 1000; ++seed) {  // a fourth draw in [0.5, 1): 1 - (1 - r) is r exactly
    rnd.InitState(seed);
    for (int i = 0; i < 4; ++i) r4 = rnd.value();
    if (r4 >= 0.5f && r4 < 1) break;
  }
  const float prob = 1 - r4;
  // Makes sure that the limit and the draw are the same float; otherwise the first case would not
  // test equality.
  ASSERT_EQ(1 - prob, r4);
  for (const auto& [p, waitsOnly] : {std::pair{prob, true}, std::pair{std::nextafter(prob, 0.0f), false}}) {
    char text[32];
    // Nine significant digits are enough for a float to come back unchanged from text, and the
    // test hangs on its last bit.
    std::snprintf(text, sizeof text, "%.9g", double(p));
    SCOPED_TRACE(text);
    PlayerMain* m = Monster(6, {{2, "0.5,0.5"}, {4, "2,0.5"}, {5, text}});
    // Seeded again after Monster, since starting the AI already ran Idle once and moved the
    // generator on.
    rnd.InitState(seed);
    Brain(m)->Idle();
    const std::vector<std::string> want = waitsOnly ? std::vector<std::string>{"wait"} : std::vector<std::string>{"wait", "move"};
    EXPECT_EQ(Queue(m), want);
  }
}

TEST_F(MeleeBrainTest, AlarmDropsATargetOutsideTheLostRange) {
  // The hero is 3 away: inside the lost range of 3.5 here, outside the 2 of the next monster. Cell
  // 2 is empty and gives no scan range, so Idle does not find the hero at the start and the target
  // is set by hand.
  PlayerMain* keeps = Monster(3, With({{3, "3.5,2"}, {5, "1"}, {10, "1"}}, Attack0()));
  keeps->mTargetMgr->SetTarget(Hero());
  Brain(keeps)->Alarm();
  EXPECT_EQ(keeps->mTargetMgr->GetDefaultTarget(), Hero());
  EXPECT_EQ(Queue(keeps), (std::vector<std::string>{"wait", "state Alarm"}));
  PlayerMain* pl = Monster(3, {{3, "2,2"}, {5, "1"}});
  pl->mTargetMgr->SetTarget(Hero());
  ASSERT_EQ(pl->mTargetMgr->GetDefaultTarget(), Hero());
  Brain(pl)->Alarm();
  EXPECT_EQ(pl->mTargetMgr->GetDefaultTarget(), nullptr);
  EXPECT_EQ(Status(pl), "T843");
  // Losing the target ends this Alarm with the wait alone; no next state is queued behind it.
  ASSERT_EQ(Queue(pl), (std::vector<std::string>{"wait"}));
  EXPECT_FLOAT_EQ(Head<AIAction_Wait>(pl)->m_fWait, 1);
  // Exactly at the limit is outside too.
  PlayerMain* edge = Monster(2, With({{3, "2,2"}, {5, "1"}, {10, "1"}}, Attack0()));
  edge->mTargetMgr->SetTarget(Hero());
  Brain(edge)->Alarm();
  EXPECT_EQ(edge->mTargetMgr->GetDefaultTarget(), nullptr);
}

// Cells 7, 10, 12 and 13 weigh the random move, the wait and the approaches from the near and the
// far side. What they leave up to 1 goes to the direct attack, so a row without weights always
// attacks.
TEST_F(MeleeBrainTest, AlarmTakesTheChoiceItsWeightsGive) {
  struct Case {
    const char* what;
    Cells weights;  // cells 7, 10, 12, 13
    std::vector<std::string> queue;
    std::string status;
    bool toRight;
  };
  // The hero stands left of the monster.
  const std::vector<Case> cases = {
      {"random move", {{7, "1"}}, {"move", "state Alarm"}, "T844", true},
      {"wait", {{10, "1"}}, {"wait", "state Alarm"}, "T845", true},
      {"approach from the near side", {{12, "1"}}, {"state Approach"}, "", false},
      {"approach from the far side", {{13, "1"}}, {"state Approach"}, "", true},
      {"what the weights leave attacks at once", {}, {"turn", "attack 201", "state Alarm"}, "T850", true},
  };
  for (const Case& c : cases) {
    // Cell 16 at 1 and cell 17 at 0 leave an abort chance of 0 and no pause, so the direct attack
    // is sure to be queued. The weights of the case are laid over the common cells last.
    PlayerMain* pl = Monster(3, With(With({{3, "9,9"}, {8, "1,0.5"}, {9, "0.6"}, {11, "0.7"}, {17, "0"}, {16, "1"}}, Attack0()), c.weights));
    pl->mTargetMgr->SetTarget(Hero());
    // Clears the message that Idle left at the start, so the status read below comes from Alarm.
    pl->mAI->SetMsg("");
    Brain(pl)->Alarm();
    EXPECT_EQ(Queue(pl), c.queue) << c.what;
    if (!c.status.empty()) {
      EXPECT_EQ(Status(pl), c.status) << c.what;
    }
    if (c.queue.front() == "state Approach") {
      // Coming from the near side the monster stands right of the hero and strikes to the left,
      // hence false; from the far side it strikes to the right. The value in the table is compared
      // for the approaches only.
      EXPECT_EQ(Brain(pl)->bAttackToRight, c.toRight) << c.what;
      EXPECT_TRUE(Brain(pl)->bFirstStepApproach) << c.what;
      // Alarm already picks the attack, because Approach takes its distances from this choice and
      // queues nothing but a wait and Idle without one.
      EXPECT_EQ(Brain(pl)->stAttackParam.nActParam, 201) << c.what;
    }
    if (c.queue.front() == "wait") {
      EXPECT_FLOAT_EQ(Head<AIAction_Wait>(pl)->m_fWait, 0.7f) << c.what;
    }
    if (c.queue.front() == "move") {
      auto* mv = Head<AIAction_MoveToPoint>(pl);
      // The random move range "1,0.5" lies around the monster itself at (3, 0), so x stays between
      // 2 and 4.
      EXPECT_LE(std::fabs(mv->m_fDestx - 3), 1 + 1e-4f);
      EXPECT_LE(std::fabs(mv->m_fDestz), 0.5f + 1e-4f);
      EXPECT_FLOAT_EQ(mv->m_fTimeOut, 0.6f);
    }
  }
  // An approach without an attack to approach with waits and goes back to Idle.
  PlayerMain* bare = Monster(3, {{3, "9,9"}, {12, "1"}});
  bare->mTargetMgr->SetTarget(Hero());
  Brain(bare)->Alarm();
  EXPECT_EQ(Queue(bare), (std::vector<std::string>{"wait", "state Idle"}));
}

TEST_F(MeleeBrainTest, TheDirectAttackGetsWhatTheOtherWeightsLeave) {
  struct Case {
    Cells weights;
    double share;
  };
  // Four weights of 0.25 add up to 1 and leave nothing; 0.2, 0.2, 0.1 and 0.1 add up to 0.6 and
  // leave 0.4.
  const Case cases[] = {{{{7, "0.25"}, {10, "0.25"}, {12, "0.25"}, {13, "0.25"}}, 0.0},
                        {{{7, "0.2"}, {10, "0.2"}, {12, "0.1"}, {13, "0.1"}}, 0.4}};
  for (const Case& c : cases) {
    PlayerMain* pl = Monster(3, With(With({{3, "9,9"}, {16, "1"}}, Attack0()), c.weights));
    int direct = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
      pl->mTargetMgr->SetTarget(Hero());
      Brain(pl)->Alarm();
      // A direct attack shows by the turn at the head of the queue; the other choices start with a
      // move, a wait or the state Approach.
      direct += Queue(pl).front() == "turn";
    }
    // For a share of 0.4 over 2000 tries the standard deviation is about 0.011, so 0.04 leaves
    // room for more than three of them.
    EXPECT_NEAR(double(direct) / n, c.share, 0.04) << c.share;
  }
}

TEST_F(MeleeBrainTest, TheFirstApproachStepAlwaysMovesToTheChosenSideAndLaterOnesMayGiveUp) {
  struct Case {
    int weightCell;
    float sign;  // of the offset from the target
  };
  // The hero stands left: the near side is its right, reached with a positive offset.
  for (const Case& c : {Case{12, 1}, Case{13, -1}}) {
    // From x 5 the hero is out of the band of 1 to 1.5, so Approach has to walk. Cell 15 at 1
    // would make any step give up, which shows that the first step does not ask for it.
    PlayerMain* pl = Monster(5, With({{3, "9,9"}, {c.weightCell, "1"}, {14, "0.8"}, {15, "1"}}, Attack0("1,1.5", "0.5")));
    pl->mTargetMgr->SetTarget(Hero());
    // Alarm has to run before Approach: it chooses the attack and the side and marks the coming
    // step as the first.
    Brain(pl)->Alarm();
    Brain(pl)->Approach();
    ASSERT_EQ(Queue(pl), (std::vector<std::string>{"follow", "state Approach"})) << c.weightCell;
    auto* mv = Head<AIAction_MoveToPlayer>(pl);
    // The sign turns both sides into one check: the offset is 1 to 1.5 from the near side and -1.5
    // to -1 from the far side, the attack's own band.
    EXPECT_GE(mv->m_fOffsetx * c.sign, 1 - 1e-4f) << c.weightCell;
    EXPECT_LE(mv->m_fOffsetx * c.sign, 1.5f + 1e-4f) << c.weightCell;
    EXPECT_FLOAT_EQ(mv->m_fRangez, 0.5f);
    EXPECT_FLOAT_EQ(mv->m_fTimeOut, 0.8f);
    EXPECT_EQ(mv->m_trTarget.Get(), Hero()->gameObject());
    EXPECT_EQ(Status(pl), "T855");
    // The first step clears the mark, so the next call is subject to the chance of giving up.
    EXPECT_FALSE(Brain(pl)->bFirstStepApproach);
    Brain(pl)->Approach();
    EXPECT_EQ(Queue(pl), (std::vector<std::string>{"state Alarm"})) << "a later step gives up at MoveStopProb 1";
    EXPECT_EQ(Status(pl), "T853");
  }
  // In range the approach attacks at once.
  PlayerMain* close = Monster(1.2f, With({{3, "9,9"}, {12, "1"}, {15, "1"}, {16, "1"}}, Attack0("1,1.5", "0.5")));
  // At 1.2 the hero already lies in the band of 1 to 1.5, so the same call goes on to the attack
  // without a move.
  close->mTargetMgr->SetTarget(Hero());
  Brain(close)->Alarm();
  Brain(close)->Approach();
  EXPECT_EQ(Queue(close), (std::vector<std::string>{"turn", "attack 201", "state Alarm"}));
  // No attack or no target: wait and Idle.
  Brain(close)->stAttackParam = {};
  Brain(close)->Approach();
  EXPECT_EQ(Queue(close), (std::vector<std::string>{"wait", "state Idle"}));
  EXPECT_EQ(Status(close), "T851");
}

TEST_F(MeleeBrainTest, AttackChecksItsChoiceTargetAndActAndSetsTheCountDownWhenQueued) {
  struct Case {
    const char* what;
    Cells cells;
    int act;
    bool target;
    std::vector<std::string> queue;
    std::string status;
  };
  // With cells 16 and 17 both empty the abort chance is 1, which is how the second case aborts for
  // sure. Cell 17 at 1 makes the pause certain, and cell 18 gives its length of 0.4.
  const std::vector<Case> cases = {
      {"no attack chosen", {{16, "1"}}, 0, true, {"wait"}, "T846"},
      {"aborted: nothing left for the direct attack or the pause", {}, 201, true, {"wait", "state Alarm"}, "T847"},
      {"no target", {{16, "1"}}, 201, false, {"wait"}, "T848"},
      {"act missing from the group", {{16, "1"}}, 999, true, {"wait"}, "T849"},
      {"straight attack", {{16, "1"}}, 201, true, {"turn", "attack 201", "state Alarm"}, "T850"},
      {"pause first", {{17, "1"}, {18, "0.4"}}, 201, true, {"turn", "wait", "attack 201", "state Alarm"}, "T850"},
  };
  for (const Case& c : cases) {
    PlayerMain* pl = Monster(3, With({{5, "1"}}, c.cells));
    if (c.target) pl->mTargetMgr->SetTarget(Hero());
    // The choice is written by hand, past the selection in Alarm, so that no attack (0) and an act
    // the group lacks (999) can reach Attack at all.
    Brain(pl)->stAttackParam.nActParam = c.act;
    Brain(pl)->stAttackParam.fCD = 4;
    Brain(pl)->Attack();
    EXPECT_EQ(Queue(pl), c.queue) << c.what;
    EXPECT_EQ(Status(pl), c.status) << c.what;
    if (c.queue.size() > 1 && c.queue[1] == "wait") {
      EXPECT_FLOAT_EQ(Head<AIAction_Wait>(pl, 1)->m_fWait, 0.4f);
    }
    if (c.queue.front() == "wait" && c.queue.size() <= 2) {
      EXPECT_FLOAT_EQ(Head<AIAction_Wait>(pl)->m_fWait, 0.5f);
    }
    // Only the two cases that queue the attack set its count-down, to the fCD of 4. The ones that
    // stop early leave it at 0, so the attack stays available.
    EXPECT_FLOAT_EQ(pl->GetCountDown(201), c.status == "T850" ? 4.0f : 0.0f) << c.what;
  }
  // The count-down runs from the queueing, even when the attack then cannot start.
  PlayerMain* hurt = Monster(3, {{5, "1"}, {16, "1"}});
  // Act 301 puts the monster into the hurt state before the attack is queued.
  ASSERT_TRUE(hurt->mStateMgr->SetStateByParam(301));
  hurt->mTargetMgr->SetTarget(Hero());
  Brain(hurt)->stAttackParam.nActParam = 201;
  Brain(hurt)->stAttackParam.fCD = 4;
  Brain(hurt)->Attack();
  EXPECT_FLOAT_EQ(hurt->GetCountDown(201), 4);
  // Runs the queue now, so that the attack tries to start while the monster is still hurt.
  hurt->mAI->ForceUpdate();
  EXPECT_EQ(hurt->mStateMgr->GetCurState(), ePlayerState::hurtback) << "not forced: a passive character does not start";
  EXPECT_FLOAT_EQ(hurt->GetCountDown(201), 4);
}

TEST_F(MeleeBrainTest, TheSpecialAttackIsChosenOnlyAtOrBelowItsHPRatioAndOffItsCountDown) {
  struct Case {
    const char* what;
    float hp, hpmax;
    float countDown;
    int chosen;
  };
  // The ratio is 0.3: 500 of 1000 is 0.5 and too much, while 300 of 1000 is just at the limit and
  // counts. Without a maximum there is no ratio, and the normal attack 201 is taken.
  const Case cases[] = {
      {"above the ratio", 500, 1000, 0, 201},
      {"at the ratio", 300, 1000, 0, 1101},
      {"below it, act missing from the group all the same", 100, 1000, 0, 1101},
      {"its count-down running", 100, 1000, 2, 201},
      {"no maximum HP to compare with", 0, 0, 0, 201},
  };
  for (const Case& c : cases) {
    // The near approach is made certain, so Alarm leaves its choice in stAttackParam to be read
    // and does not queue an attack, which would set a count-down.
    PlayerMain* pl = Monster(3, With({{3, "9,9"}, {12, "1"}, {20, "0.3"}, {23, "1"}, {24, "1101"}}, Attack0()));
    pl->mPlayerAttr->BattleAttr()->hpmax = c.hpmax;
    pl->mPlayerAttr->SetWorldBoosHP(c.hp);
    if (c.countDown > 0) pl->SetCountDown(1101, c.countDown);
    pl->mTargetMgr->SetTarget(Hero());
    Brain(pl)->Alarm();
    EXPECT_EQ(Brain(pl)->stAttackParam.nActParam, c.chosen) << c.what;
  }
  // A normal attack on its count-down or without its act is passed over.
  PlayerMain* pl = Monster(3, {{3, "9,9"}, {12, "1"}, {29, "999"}, {28, "1"}, {33, "1"}, {34, "211"}, {38, "1"}, {39, "241"}});
  // The three attacks are tried with full chance: 999 has no act in the group, 211 is on its
  // count-down, so 241 is left.
  pl->SetCountDown(211, 1);
  pl->mTargetMgr->SetTarget(Hero());
  Brain(pl)->Alarm();
  EXPECT_EQ(Brain(pl)->stAttackParam.nActParam, 241);
}

TEST_F(MeleeBrainTest, TheThirdHitOutsideAnAttackFiresTheCounterWithinTheHit) {
  // The counter below adds the ustate 5 with a stack of 2, which the MaxOverlap of 9 leaves room
  // for.
  ConfigMgr::Instance().SetConfigText("Ustate", R"(<L><Ustate id="5" MaxOverlap="9"><Logic type="AC" ValueConst="10"/></Ustate></L>)");
  UstateConfigMgr::Instance().ReloadConf();
  // The counter fires at 3 hits (cell 49) with act 261 (cell 51) and the ustate "5,2,1,2": id 5
  // for a duration of 2, strength 1 and stack 2.
  PlayerMain* pl = Monster(3, {{5, "1"}, {49, "3"}, {51, "261"}, {52, "5,2,1,2"}});
  ASSERT_EQ(Queue(pl), (std::vector<std::string>{"wait"}));
  const PlayerHitResult hit{};
  for (int i = 1; i <= 2; ++i) {
    pl->mAI->OnBeHit(Hero(), hit);
    EXPECT_EQ(Brain(pl)->nBeHitTimes, i);
    EXPECT_EQ(Queue(pl), (std::vector<std::string>{"wait"})) << "a hit that does not knock it about changes nothing";
  }
  pl->mAI->OnBeHit(Hero(), hit);
  EXPECT_EQ(Brain(pl)->nBeHitTimes, 0) << "the count restarts";
  EXPECT_EQ(pl->mTargetMgr->GetDefaultTarget(), Hero());
  // The act is already playing although nothing ran the queue from here, yet the forced attack
  // still stands at its head with Alarm behind it.
  EXPECT_EQ(pl->mStateMgr->GetCurActParam(), 261) << "the counter act starts within the hit";
  EXPECT_EQ(Queue(pl), (std::vector<std::string>{"forced 261", "state Alarm"}));
  ASSERT_TRUE(pl->mUstateMgr);
  Ustate* us = pl->mUstateMgr->Find(5);
  ASSERT_NE(us, nullptr);
  EXPECT_FLOAT_EQ(us->mStartParam.fDuration, 2);
  EXPECT_EQ(us->mStartParam.nOverlap, 2);

  // A hit during its own attack state is counted and does nothing else.
  PlayerMain* busy = Monster(6, {{5, "1"}, {49, "1"}, {51, "261"}, {44, "1"}, {45, "241"}});
  // Act 201 is an attack state. The monster's counter is due at the first hit and its stand attack
  // is certain, so an unchanged queue shows that the state holds both back. The count stays at 1
  // and is not reset.
  ASSERT_TRUE(busy->mStateMgr->SetStateByParam(201));
  const std::vector<std::string> before = Queue(busy);
  busy->mAI->OnBeHit(Hero(), hit);
  EXPECT_EQ(Brain(busy)->nBeHitTimes, 1);
  EXPECT_EQ(Queue(busy), before);
  EXPECT_EQ(busy->mTargetMgr->GetDefaultTarget(), nullptr);
}

TEST_F(MeleeBrainTest, AKnockedAboutCharacterReactsOnTheGroundAndInTheAir) {
  struct Case {
    const char* what;
    int hurtAct;
    Cells cells;
    std::vector<std::string> queue;
    int actAfter;  // the act playing after the hit
  };
  // The ground's instant attack in cells 42 and 43 is not used in the air, even at chance 1. The
  // last case has an air chance but neither an act nor a ustate for it, so it passes over 211 and
  // takes the stand attack 241.
  const std::vector<Case> cases = {
      {"ground: instant forced attack", 301, {{42, "1"}, {43, "211"}}, {"forced 211", "state Alarm"}, 211},
      {"ground: turn and attack", 301, {{44, "1"}, {45, "241"}}, {"turn", "attack 241", "state Alarm"}, 301},
      {"ground: a pause", 301, {{40, "1"}, {41, "0.5,1"}}, {"wait", "state Alarm"}, 301},
      {"ground: nothing chosen", 301, {}, {}, 301},
      {"air: forced attack", 311, {{46, "1"}, {47, "251"}, {42, "1"}, {43, "211"}}, {"forced 251", "state Alarm"}, 251},
      {"air: no air reaction goes on to the stand attack", 311, {{46, "1"}, {42, "1"}, {43, "211"}, {44, "1"}, {45, "241"}},
       {"turn", "attack 241", "state Alarm"}, 311},
  };
  for (const Case& c : cases) {
    // The start leaves a wait in the queue. The case where nothing is chosen ends with an empty
    // queue, so a hit that knocks the monster about clears the old actions even without a
    // reaction.
    PlayerMain* pl = Monster(3, With({{5, "1"}}, c.cells));
    // The hurt act must be playing before the hit is reported, since the brain reacts by the state
    // it finds: 301 on the ground, 311 in the air.
    ASSERT_TRUE(pl->mStateMgr->SetStateByParam(c.hurtAct));
    pl->mAI->OnBeHit(Hero(), PlayerHitResult{});
    EXPECT_EQ(Queue(pl), c.queue) << c.what;
    EXPECT_EQ(pl->mTargetMgr->GetDefaultTarget(), Hero()) << c.what;
    // A forced attack replaces the hurt act within the hit; an attack that is not forced only
    // waits in the queue while the hurt act goes on.
    EXPECT_EQ(pl->mStateMgr->GetCurActParam(), c.actAfter) << c.what;
    if (!c.queue.empty() && c.queue.front() == "wait") {
      EXPECT_GE(Head<AIAction_Wait>(pl)->m_fWait, 0.5f);
      EXPECT_LE(Head<AIAction_Wait>(pl)->m_fWait, 1);
    }
  }
  // An air reaction of a ustate only ends the reaction there.
  ConfigMgr::Instance().SetConfigText("Ustate", R"(<L><Ustate id="6"><Logic type="AC" ValueConst="1"/></Ustate></L>)");
  UstateConfigMgr::Instance().ReloadConf();
  // Cell 48 gives ustate 6 for a duration of 3, and cell 47 has no act. The stand attack in cells
  // 44 and 45 is certain, so the empty queue shows that it was not tried after the ustate.
  PlayerMain* pl = Monster(3, {{5, "1"}, {46, "1"}, {48, "6,3"}, {44, "1"}, {45, "241"}});
  ASSERT_TRUE(pl->mStateMgr->SetStateByParam(311));
  pl->mAI->OnBeHit(Hero(), PlayerHitResult{});
  EXPECT_TRUE(Queue(pl).empty());
  ASSERT_NE(pl->mUstateMgr->Find(6), nullptr);
  EXPECT_FLOAT_EQ(pl->mUstateMgr->Find(6)->mStartParam.fDuration, 3);
}

TEST_F(MeleeBrainTest, Melee2WalksOnceToASpotBesideTheTargetAndThenAttacks) {
  PlayerMain* pl = Monster(5, With({{3, "9,9"}, {12, "1"}, {14, "0.8"}, {15, "1"}}, Attack0("1,1.5", "0.5")), "melee2");
  ASSERT_NE(dynamic_cast<PlayerAIBrain_DefaultMelee2*>(Brain(pl)), nullptr);
  // The hero is moved off depth 0, so that the destination can be seen to take its depth from the
  // target.
  Hero()->SetPos(0, 0, 0.3f);
  pl->mTargetMgr->SetTarget(Hero());
  Brain(pl)->Alarm();
  EXPECT_EQ(Queue(pl), (std::vector<std::string>{"state Approach"}));
  pl->mAI->ForceUpdate();  // the state action calls the most derived approach
  // Unlike "melee", which follows the target and comes back to Approach, this brain walks to a
  // fixed point and then goes straight to Attack.
  ASSERT_EQ(Queue(pl), (std::vector<std::string>{"move", "state Attack"}));
  auto* mv = Head<AIAction_MoveToPoint>(pl);
  EXPECT_GE(mv->m_fDestx, 1 - 1e-4f);
  EXPECT_LE(mv->m_fDestx, 1.5f + 1e-4f);
  EXPECT_FLOAT_EQ(mv->m_fDestz, Hero()->GetPos().z);
  EXPECT_FLOAT_EQ(mv->m_fTimeOut, 0.8f);
  EXPECT_EQ(Status(pl), "T859");
  // The first step is used up, so the give-up chance of 1 in cell 15 applies and leads back to
  // Alarm.
  Brain(pl)->Approach();
  EXPECT_EQ(Queue(pl), (std::vector<std::string>{"state Alarm"}));
  EXPECT_EQ(Status(pl), "T857");
  pl->mTargetMgr->SetTarget(static_cast<PlayerMain*>(nullptr));
  Brain(pl)->Approach();
  EXPECT_EQ(Queue(pl), (std::vector<std::string>{"wait", "state Idle"}));
  EXPECT_FLOAT_EQ(Head<AIAction_Wait>(pl)->m_fWait, 1);
  EXPECT_EQ(Status(pl), "T856");
}

// The brain in the character's own logic steps: it finds the hero, closes in from the near
// side until the attack is in range and plays the attack act.
TEST_F(MeleeBrainTest, InItsLogicStepsAMonsterClosesInAndPlaysItsAttack) {
  // The row leaves little to chance: the near approach is certain, the empty cell 15 means no step
  // gives up, and cell 16 at 1 rules out an abort. The band of 1 to 1.2 is narrow, so the monster
  // must really walk up to the hero.
  PlayerMain* pl = Monster(4, With({{2, "2,6"}, {3, "9,9"}, {12, "1"}, {14, "1"}, {16, "1"}}, Attack0("1,1.2", "0.5")));
  bool attacked = false;
  float xAtAttack = 0;
  // 400 steps of 0.02 allow 8 seconds of logic time before the test gives up.
  for (int i = 0; i < 400 && !attacked; ++i) {
    Frames(1);
    pl->OnUpdateLogic(0.02f);
    if (pl->mStateMgr->GetCurActParam() == 201) {
      attacked = true;
      // Taken in the first step that shows the act, so it is the place where the attack started.
      xAtAttack = pl->GetPos().x;
    }
  }
  ASSERT_TRUE(attacked) << Status(pl);
  EXPECT_EQ(pl->mTargetMgr->GetDefaultTarget(), Hero());
  // The range test widens the band by the margin at both ends, so the start may lie that much
  // outside 1 to 1.2.
  EXPECT_GE(xAtAttack, 1 - AIUtil::ATTACK_RANGE_MARGIN);
  EXPECT_LE(xAtAttack, 1.2f + AIUtil::ATTACK_RANGE_MARGIN) << "in range when the attack starts";
  EXPECT_EQ(pl->GetFace(), ePlayerFaceDir::left) << "turned to the hero";
}

TEST_F(MeleeBrainTest, AnUnknownStateNameOnlyWarns) {
  PlayerMain* pl = Monster(3, {{5, "1"}});
  const std::vector<std::string> before = Queue(pl);
  // An unknown state name still returns true, so the result does not tell whether a state was run;
  // the log line does.
  EXPECT_TRUE(pl->mAI->CallAIState("Roam"));
  EXPECT_EQ(Queue(pl), before);
  EXPECT_TRUE(Logged("Method state not exist.Roam"));
}

// The store of the running client: made at the level load, read again by the debug key with its HUD line.
TEST_F(MeleeBrainTest, TheStoreIsReadAtTheLevelLoadAndAgainByTheDebugKey) {
  h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
  // Both stores are dropped, so the ones found later must have been made during the level load.
  AIParamMgr::DestroyInstance();
  MPRegenConfMgr::DestroyInstance();
  ConfigMgr::Instance().SetConfigText("AIParam", kHeaders + Line({{0, "a"}, {1, "melee"}}));
  ConfigMgr::Instance().SetConfigText("MP", "head\nt\tx\t2.5\n");
  ChangeScene(122, 9002);
  ASSERT_TRUE(PumpUntil([&] { return LoadLevel::Cur() != nullptr; }));
  // Replacing the texts after the load tells the two moments apart: a store first made by the
  // Instance() call below would hold "b" and not "a".
  ConfigMgr::Instance().SetConfigText("AIParam", kHeaders + Line({{0, "b"}, {1, "melee"}}));
  ConfigMgr::Instance().SetConfigText("MP", "head\nt\tx\t9\n");
  EXPECT_TRUE(AIParamMgr::Instance().Find("a")) << "read when the level loaded";
  EXPECT_FALSE(AIParamMgr::Instance().Find("b"));
  EXPECT_FLOAT_EQ(MPRegenConfMgr::Instance().fRegenByTime, 2.5f) << "the MP constants too";
  // Cleared just before the reload, so the notice found afterwards comes from it.
  FeedbackProbe::ClearNotices();
  GlobalOP::ReloadAI();
  EXPECT_FALSE(AIParamMgr::Instance().Find("a"));
  EXPECT_TRUE(AIParamMgr::Instance().Find("b"));
  bool shown = false;
  for (const auto& n : FeedbackProbe::Notices()) shown |= n.sMsg == "Reload AI";
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace clienttest
