// The AI's action queue on a character of a running fight: actions count AI steps of the
// owner's interval, instant actions and the action after a finished one run in the same
// step, a state call that refills the queue stops the run, moves steer through the input's
// outer direction and stop the character when they end.
#include <gtest/gtest.h>

#include <cmath>

#include "AIFightSupport.h"
#include "combat/ai/AIAction.h"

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
  for (const Case& c : {Case{0.5f, 3}, Case{0, 1}, Case{0.2f, 1}, Case{0.21f, 2}}) {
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

TEST_F(AIActionQueueTest, AMissingSkillChainEndsTheSkillActionAtOnce) {
  Start();
  ai->PushActionSkill(99);
  ai->PushActionWait(100);
  Step();
  EXPECT_NE(dynamic_cast<AIAction_Wait*>(Head()), nullptr);
}

}  // namespace
}  // namespace clienttest
