// The AI's action queue on a character of a running fight: actions count AI steps of the
// owner's interval, instant actions and the action after a finished one run in the same
// step, a state call that refills the queue stops the run, moves steer through the input's
// outer direction and stop the character when they end.
#include <gtest/gtest.h>

#include <cmath>

#include "AIFightSupport.h"
#include "Cfg/AbilityChainCD.pb.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerSkillChain.h"
#include "actor/skill/PlayerSkillList.h"
#include "actor/skill/SkillConfMgr.h"
#include "combat/ai/AIAction.h"
#include "item/SkillItem.h"

namespace clienttest {
namespace {

class AIActionQueueTest : public AIFightTest {
 protected:
  void Start() {
    EnterFight();
    pl = Fighter(2, 5);
    ASSERT_NE(pl, nullptr);
    brain = StartProbe(pl);
    ASSERT_NE(brain, nullptr);
    ai = pl->mAI;
    q = ai->m_ActionQueue.get();
  }
  // One AI step of the queue alone (the character does not move).
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) ai->ForceUpdate();
  }
  AIAction* Head() const { return q->IsEmpty() ? nullptr : q->m_qActions.front().get(); }
  float OuterX() const { return pl->mInput->mfDirXOuter; }
  float OuterZ() const { return pl->mInput->mfDirZOuter; }

  PlayerMain* pl = nullptr;
  ProbeBrain* brain = nullptr;
  PlayerAI* ai = nullptr;
  AIActionQueue* q = nullptr;
};

TEST_F(AIActionQueueTest, WaitsCountStepsOfTheInterval) {
  Start();
  struct Case {
    float wait;
    int steps;  // the step on which it ends
  };
  // The timer one step gives, measured: a wait ends once the timer is above it, so a wait of
  // exactly that timer takes a second step; an attack's duration ends at it.
  ai->PushActionWait(100);
  Step();
  const float oneStep = Head()->m_fActionTimer;
  const float below = std::nextafter(oneStep, 0.0f);
  q->Clear();
  for (auto [duration, steps] : {std::pair{oneStep, 1}, std::pair{std::nextafter(oneStep, 1.0f), 2}}) {
    SCOPED_TRACE(duration);
    q->Clear();
    ai->PushActionAttack(999, duration);  // an act the group lacks: only the duration ends it
    ai->PushActionWait(100);
    AIAction* attack = Head();
    for (int s = 1; s <= steps; ++s) {
      ASSERT_EQ(Head(), attack) << "still attacking before step " << s;
      Step();
    }
    EXPECT_NE(Head(), attack);
  }
  for (const Case& c : {Case{0.5f, 3}, Case{0, 1}, Case{0.2f, 1}, Case{0.21f, 2}, Case{oneStep, 2}, Case{below, 1}}) {
    SCOPED_TRACE(c.wait);
    q->Clear();
    ai->PushActionWait(c.wait);
    ai->PushActionWait(100);  // the next one, to see where the first ended
    AIAction* first = Head();
    for (int s = 1; s <= c.steps; ++s) {
      ASSERT_EQ(Head(), first) << "still waiting before step " << s;
      Step();
    }
    EXPECT_NE(Head(), first);
    EXPECT_NEAR(Head()->m_fActionTimer, 0.2001f, 1e-5) << "the next action started in the same step";
  }
}

TEST_F(AIActionQueueTest, AStateCallThatRefillsTheQueueStopsTheRun) {
  Start();
  brain->onIdle = [](ProbeBrain& b) {
    b.mActionQueue->Clear();
    auto log = std::make_unique<AIAction_Log>("the brain's own");
    b.mActionQueue->PushAction(std::move(log));
  };
  ai->PushActionState("Idle");
  ai->PushActionWait(1);
  Step();
  EXPECT_EQ(brain->nIdle, 1);
  ASSERT_EQ(q->m_qActions.size(), 1u) << "the old wait is gone";
  EXPECT_TRUE(ai->lstLog.empty()) << "the brain's first action waits for the next step";
  Step();
  ASSERT_EQ(ai->lstLog.size(), 1u);
  EXPECT_EQ(ai->lstLog.front(), "the brain's own");

  // A state call that only clears the queue: the run stops, the queue stays empty.
  brain->onIdle = [](ProbeBrain& b) { b.mActionQueue->Clear(); };
  ai->PushActionState("Idle");
  ai->PushActionAddLog("dropped");
  Step();
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_EQ(ai->lstLog.size(), 1u);
}

// Empties or refills its owner's queue in its own step and tells when it goes.
class SelfClearing : public AIAction {
 public:
  SelfClearing(std::vector<std::string>& log, bool refill) : mLog(log), bRefill(refill) {}
  ~SelfClearing() override { mLog.push_back("gone"); }
  void Update() override {
    AIAction::Update();
    mLog.push_back("step");
    mOwner->Clear();
    if (bRefill) mOwner->PushActionAddLog("refilled");
    mLog.push_back("step done");
  }
  std::vector<std::string>& mLog;
  bool bRefill;
};

TEST_F(AIActionQueueTest, TheRunningActionOutlivesItsOwnStepWhenTheQueueChanges) {
  Start();
  for (bool refill : {false, true}) {
    SCOPED_TRACE(refill ? "refilled" : "emptied");
    std::vector<std::string> log;
    q->PushAction(std::make_unique<SelfClearing>(log, refill));
    ai->PushActionAddLog("old");
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"step", "step done", "gone"}));
    EXPECT_EQ(q->m_qActions.size(), refill ? 1u : 0u) << "the run stopped at the change";
    EXPECT_TRUE(ai->lstLog.empty());
    q->Clear();
  }
}

// Runs its owner's queue again from inside its own first step, where it is still the head: the
// nested run steps it once more, ends it and goes on; it must live until the outer step is done.
class Reentrant : public AIAction {
 public:
  explicit Reentrant(std::vector<std::string>& log) : mLog(log) {}
  ~Reentrant() override { mLog.push_back("gone"); }
  void Update() override {
    AIAction::Update();
    mLog.push_back("step");
    if (bNested) return;
    bNested = true;
    mOwner->ForceUpdate();
    mLog.push_back("step done");
  }
  std::vector<std::string>& mLog;
  bool bNested = false;
};

TEST_F(AIActionQueueTest, ANestedRunThatEndsTheRunningActionKeepsItAliveUntilItsStepReturns) {
  Start();
  std::vector<std::string> log;
  q->PushAction(std::make_unique<Reentrant>(log));
  ai->PushActionAddLog("after");
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"step", "step", "step done", "gone"}));
  EXPECT_TRUE(q->IsEmpty()) << "the nested run went on past it";
  ASSERT_EQ(ai->lstLog.size(), 1u);
  EXPECT_EQ(ai->lstLog.front(), "after");
}

// The queue's actions reuse its blocks: many alive at once, freshly made or made again after
// others went unrun, each keeps its own contents.
TEST_F(AIActionQueueTest, ManyActionsAliveAtOnceKeepTheirOwnContents) {
  Start();
  auto fill = [&](int round) {
    std::vector<std::string> sent;
    for (int i = 0; i < 20; ++i) {
      // Longer than a text kept inside the string, so each message holds a block of its own.
      sent.push_back("round " + std::to_string(round) + ", line " + std::to_string(i) + " of a long run");
      ai->PushActionAddLog(sent.back());
      ai->PushActionWait(0);
    }
    return sent;
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round == 2) {
      fill(99);
      q->Clear();  // dropped unrun: their blocks serve the next ones
    }
    const std::vector<std::string> sent = fill(round);
    ai->lstLog.clear();
    Step();
    EXPECT_TRUE(q->IsEmpty());
    EXPECT_EQ(std::vector<std::string>(ai->lstLog.rbegin(), ai->lstLog.rend()), sent);
  }
}

TEST_F(AIActionQueueTest, InstantActionsRunInOneStepUpToTheAttack) {
  Start();
  PlayerMain* target = Fighter(1, 3);
  ASSERT_NE(target, nullptr);
  pl->mTargetMgr->m_listTarget = {target};
  ASSERT_TRUE(pl->SetFace(ePlayerFaceDir::right));
  ai->PushActionAddLog("log");
  q->PushAction(std::make_unique<AIAction_Msg>("status"));
  ai->PushActionTurnToTarget();
  ai->PushActionAttack(0, 1);
  Step();
  ASSERT_EQ(ai->lstLog.size(), 1u);
  EXPECT_EQ(ai->m_AIOutput, "status");
  EXPECT_EQ(pl->GetFace(), ePlayerFaceDir::left) << "turned to the target on its left";
  auto* att = dynamic_cast<AIAction_Attack*>(Head());
  ASSERT_NE(att, nullptr);
  EXPECT_TRUE(att->m_bStartOK);
  EXPECT_NEAR(att->m_fActionTimer, 0.2001f, 1e-5);
  Step(3);
  EXPECT_EQ(Head(), att) << "a duration of 1 lasts until the timer reaches it (0.8001 after four steps)";
  Step();
  EXPECT_TRUE(q->IsEmpty());
}

TEST_F(AIActionQueueTest, MovesToAPointSteerUntilReachedOrOutOfTime) {
  Start();
  // At the point already: the dot product is 0 on the first step.
  ai->PushActionMove(5, 0, 10);
  Step();
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_FLOAT_EQ(OuterX(), 0);

  ai->PushActionMove(8, 4, 10);
  Step();
  EXPECT_NEAR(OuterX(), 0.6f, 1e-5);
  EXPECT_NEAR(OuterZ(), 0.8f, 1e-5);
  pl->SetPos(8.5f, 0, 4.5f);  // passed along the line from the start
  Step();
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_FLOAT_EQ(OuterX(), 0);
  EXPECT_FLOAT_EQ(OuterZ(), 0);

  pl->SetPos(5, 0, 0);
  ai->PushActionMove(15, 0, 0.5f);
  ai->PushActionWait(100);
  Step(2);
  EXPECT_FLOAT_EQ(OuterX(), 1);
  Step();  // timer 0.6001 is past the limit
  EXPECT_FLOAT_EQ(OuterX(), 0) << "out of time: the character stops";
  EXPECT_NE(dynamic_cast<AIAction_Wait*>(Head()), nullptr);

  // A limit of exactly two steps' timer: the second step still steers, the third stops.
  q->Clear();
  ai->PushActionWait(100);
  Step(2);
  const float twoSteps = Head()->m_fActionTimer;
  q->Clear();
  pl->SetPos(5, 0, 0);
  ai->PushActionMove(15, 0, twoSteps);
  Step(2);
  EXPECT_FLOAT_EQ(OuterX(), 1) << "a timer equal to the limit";
  Step();
  EXPECT_FLOAT_EQ(OuterX(), 0);
  EXPECT_TRUE(q->IsEmpty());
}

TEST_F(AIActionQueueTest, AMoveIntoTheSceneEdgeIsClippedToTheWalkableWidth) {
  Start();
  ai->PushActionMove(50, 0, 10);
  auto* mv = dynamic_cast<AIAction_MoveToPoint*>(Head());
  ASSERT_NE(mv, nullptr);
  EXPECT_FLOAT_EQ(mv->m_fDestx, 19.5f);
}

TEST_F(AIActionQueueTest, AFollowMoveEndsBesideTheMovingTarget) {
  Start();
  PlayerMain* target = Fighter(1, 9);
  ASSERT_NE(target, nullptr);
  ai->PushActionFollowMove(target, -1, 0.5f, 10);
  Step();
  EXPECT_FLOAT_EQ(OuterX(), 1) << "towards 8, 0";
  target->SetPos(12, 0, 0);
  pl->SetPos(8, 0, 0);
  Step();
  EXPECT_FLOAT_EQ(OuterX(), 1) << "the point follows the target to 11";
  pl->SetPos(11, 0, -0.5f);
  Step();
  EXPECT_FALSE(q->IsEmpty()) << "0.5 in z is not within 0.5";
  EXPECT_FLOAT_EQ(OuterZ(), 1);
  pl->SetPos(10.85f, 0, 0.4f);
  Step();
  EXPECT_TRUE(q->IsEmpty()) << "within 0.2 in x and 0.5 in z";
  EXPECT_FLOAT_EQ(OuterX(), 0);

  ai->PushActionFollowMove(nullptr, 0, 1, 1);
  EXPECT_TRUE(q->IsEmpty()) << "no target: nothing queued";

  // A target object that is gone ends the follow.
  engine::GameObject* marker = eng->CreateGameObject("marker");
  q->PushAction(std::make_unique<AIAction_MoveToPlayer>(marker->transform(), 0, 0.5f, 10));
  eng->DestroyImmediate(marker);
  Step();
  EXPECT_TRUE(q->IsEmpty());
}

// A skill of the combination subclass 131 (chain cool-down row (131, 1) of 4 s), 0.3 s of
// cool-down at its start, no act.
std::shared_ptr<SkillItem> Combination(int64_t id, int idx, int field) {
  Def::Item rec;
  rec.set_id(id);
  rec.set_idx(idx);
  rec.set_field(field);
  rec.set_lvl(1);
  rec.set_stack(1);
  auto pro = std::make_shared<Config::ItemBase::Item>();
  pro->set_idx(idx);
  pro->set_subclass(131);
  auto sk = std::make_shared<SkillItem>(rec, pro);
  auto row = std::make_shared<Config::AbilityDetail::Item>();
  row->set_cd_onstart(0.3f);
  row->set_timeout_ellapse(1.5f);
  row->set_cd_ontimeout(2);
  sk->skdetail = row;
  return sk;
}

TEST_F(AIActionQueueTest, SkillActionsPressTheirChainAndLastByItsCoolDowns) {
  Start();
  auto cd = std::make_shared<Config::AbilityChainCD>();
  auto* row = cd->add_item();
  row->set_type(131);
  row->set_len(1);
  row->set_cd(4);
  SkillConfMgr::Instance().mChainCD = cd;
  // Layout 1: the three combination skills on chain 1; layout 2: each on its own chain (1 to 3).
  for (int i = 0; i < 3; ++i) pl->mOwner->mSkills->AddUpdate(Combination(200 + i, 2000 + i, 6311 + i), false);
  auto layout = [&](int n) {
    eng->prefs().SetInt("BattleBtnModel", n);
    pl->mBattleSkills->InitForBattle();
  };

  {
    SCOPED_TRACE("a chain of three: ends once the next press is allowed");
    layout(1);
    PlayerSkillChain* ch = pl->mBattleSkills->GetChainByIndex(1);
    ASSERT_NE(ch, nullptr);
    ASSERT_EQ(ch->ChainLength(), 3);
    ai->PushActionSkill(1);
    Step();
    EXPECT_EQ(ch->mCurStage, 0) << "pressed";
    auto* sk = dynamic_cast<AIAction_Skill*>(Head());
    ASSERT_NE(sk, nullptr);
    EXPECT_EQ(sk->nState, AIAction_Skill::STATE_STARTED);
    EXPECT_FLOAT_EQ(sk->fDurationTotal, 0.3f);
    Step(3);
    EXPECT_EQ(Head(), sk) << "the chain's input is still cooling down";
    ch->SetCoolDownRemain(0);
    Step();
    EXPECT_TRUE(q->IsEmpty());

    ch->SetCoolDownRemain(1);
    ai->PushActionSkill(1);
    ai->PushActionWait(100);
    Step();
    EXPECT_EQ(ch->mCurStage, 0) << "not pressed while cooling down";
    EXPECT_NE(dynamic_cast<AIAction_Wait*>(Head()), nullptr) << "ended on its first step";
    q->Clear();
  }
  {
    SCOPED_TRACE("a chain of one: lasts its start cool-down of AI time");
    layout(2);
    PlayerSkillChain* ch = pl->mBattleSkills->GetChainByIndex(1);
    ASSERT_NE(ch, nullptr);
    ASSERT_EQ(ch->ChainLength(), 1);
    ai->PushActionSkill(1);
    Step();
    ASSERT_TRUE(ch->IsLastSkillOfChain());
    EXPECT_FALSE(q->IsEmpty()) << "0.2 of 0.3";
    Step();
    EXPECT_TRUE(q->IsEmpty()) << "0.4 is past 0.3";
  }
  {
    SCOPED_TRACE("a missing chain");
    ai->PushActionSkill(99);
    ai->PushActionWait(100);
    Step();
    EXPECT_NE(dynamic_cast<AIAction_Wait*>(Head()), nullptr);
  }
  SkillConfMgr::Instance().mChainCD.reset();
}

}  // namespace
}  // namespace clienttest
