// The AI component on characters of a running fight: started by name through the character,
// stepped by the fight's logic frames at its interval of AI time, asking its brain for Idle
// once the queue stays empty, resting while held, stunned or not in the scene, told of the
// hits that land, released at zero HP, stopped by the character; the brain registry.
#include <gtest/gtest.h>

#include "AIFightSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "combat/PlayerHitProMgr.h"
#include "actor/act/PlayerInput.h"
#include "combat/ai/PlayerAIBrain_PVP.h"
#include "combat/ai/PlayerAI_Extern.h"

namespace clienttest {
namespace {

// One fight frame of dt, so that each frame that is longer than the interval is one AI step.
struct TraceCase {
  const char* name;
  // The "AIParam" row to start with. The fixture writes T with interval 0, T05 with 0.05 and Tneg
  // with -1, so only T05 brings an interval of its own.
  const char* id;
  bool mainRole;
  float frame;
  // The interval expected after the start. It must stay below the frame length, or a frame would
  // no longer be one step and the frame counts below would shift.
  float interval;
  // Frames count from 1, and frame 1 is the step that empties the queue. The empty steps after it
  // add up to the same 0.2 of AI time in each row: 1 x 0.2, 2 x 0.1, 4 x 0.05.
  int idleOnFrame;  // the empty step that asks for Idle
};

TEST_F(AIFightTest, TheFirstStepRunsAtOnceAndIdleIsAskedOnceTheQueueStaysEmpty) {
  EnterFight();
  const TraceCase cases[] = {
      {"default interval 0.2", "T", false, 0.25f, 0.2f, 2},
      {"the main role's 0.1", "T", true, 0.15f, 0.1f, 3},
      {"the row's 0.05", "T05", false, 0.06f, 0.05f, 5},
      {"a negative row keeps 0.2", "Tneg", false, 0.25f, 0.2f, 2},
  };
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case but the main role's builds another fighter, so no case inherits a queue, an idle
    // time or a brain from the one before.
    PlayerMain* pl = c.mainRole ? hero : Fighter(2, 5);
    ASSERT_NE(pl, nullptr);
    ProbeBrain* brain = StartProbe(pl, c.id);
    ASSERT_NE(brain, nullptr);
    EXPECT_FLOAT_EQ(pl->mAI->m_fUpdateInterval, c.interval);
    pl->mAI->PushActionAddLog("first");
    Frames(1, c.frame);
    ASSERT_EQ(pl->mAI->lstLog.size(), 1u) << "the first frame runs a step";
    EXPECT_EQ(brain->nIdle, 0) << "the queue emptied in that step: not yet idle";
    int frame = 1;
    // The cap of 20 ends the loop when Idle is never asked; the frame count then fails the check
    // below instead of the test hanging.
    while (brain->nIdle == 0 && frame < 20) {
      Frames(1, c.frame);
      ++frame;
    }
    EXPECT_EQ(frame, c.idleOnFrame);
    EXPECT_EQ(brain->nFrames, frame) << "the brain's per-frame step runs every frame";
    EXPECT_EQ(pl->mAI->sAIID, c.id);
  }
}

// A step comes once the time since the last one exceeds the interval, not when it reaches it.
TEST_F(AIFightTest, AStepWaitsUntilTheIntervalIsExceeded) {
  EnterFight();
  PlayerMain* pl = Fighter(2, 5);
  ASSERT_NE(pl, nullptr);
  ASSERT_NE(StartProbe(pl, "T"), nullptr);
  pl->mAI->PushActionAddLog("first");
  Frames(1, 0.125f);
  ASSERT_EQ(pl->mAI->lstLog.size(), 1u);
  // Set by hand because row T gives 0.2, which two frames would already exceed. 0.125 and 0.25 are
  // exact in binary, so two frames sum to exactly the interval and the check meets equality
  // without rounding; the third frame makes it 0.375.
  pl->mAI->m_fUpdateInterval = 0.25f;
  pl->mAI->PushActionAddLog("second");
  Frames(2, 0.125f);
  EXPECT_EQ(pl->mAI->lstLog.size(), 1u) << "0.25 s since the last step: not yet";
  Frames(1, 0.125f);
  EXPECT_EQ(pl->mAI->lstLog.size(), 2u);
}

// A fighter with an AI turns to its target only when the target is more than half a unit
// to that side.
TEST_F(AIFightTest, AFighterTurnsToItsTargetOnlyBeyondHalfAUnit) {
  EnterFight();
  PlayerMain* pl = Fighter(2, 5);
  PlayerMain* t = Fighter(1, 5);
  ASSERT_NE(pl, nullptr);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(StartProbe(pl, "T"), nullptr);
  pl->mTargetMgr->SetTarget(t);
  ASSERT_EQ(pl->mTargetMgr->GetDefaultTarget(), t);
  // The starting side matters: the first case must leave it unchanged, which shows only if the
  // character does not already face the target at 4.5.
  pl->mStateMgr->SetFaceDir(ePlayerFaceDir::right);
  struct Case {
    float tx;
    int face;
  };
  // The order of the cases carries the test, as each starts from the face the last one left. With
  // the character at 5, 4.5 is 0.5 away and keeps right, 4.4 is 0.6 away and turns left, 5.5 keeps
  // that left, and 5.6 turns right again.
  for (const Case& c : {Case{4.5f, ePlayerFaceDir::right}, Case{4.4f, ePlayerFaceDir::left}, Case{5.5f, ePlayerFaceDir::left},
                        Case{5.6f, ePlayerFaceDir::right}}) {
    t->SetPos(c.tx, 0, 0);
    // The call returns true even when the target is too near for a turn, so the result does not
    // tell whether the face changed.
    EXPECT_TRUE(pl->mStateMgr->SetFaceDirToAITarget());
    EXPECT_EQ(pl->mStateMgr->eFaceDir, c.face) << c.tx;
  }
}

TEST_F(AIFightTest, TheStartAsksForAParameterRowWithARegisteredBrain) {
  EnterFight();
  PlayerMain* pl = Fighter(2, 5);
  ASSERT_NE(pl, nullptr);

  pl->StartAI("Missing");
  EXPECT_EQ(pl->mAI, nullptr) << "no row: no component";

  // Both rows exist, so a component is made, but neither leads to a registered factory: "nosuch"
  // is a name the fixture never registers.
  for (const char* id : {"NoBrain", "Ghost"}) {
    SCOPED_TRACE(id);
    pl->StartAI(id);
    ASSERT_NE(pl->mAI, nullptr);
    EXPECT_FALSE(pl->mAI->m_bAIInitOK) << "an empty or unknown brain leaves the AI unstarted";
    EXPECT_EQ(pl->mAI->m_AIBrain, nullptr);
    pl->mAI->PushActionAddLog("never");
    // Each frame is longer than the default 0.2, so a started AI would have written the line on
    // the first of them.
    Frames(2, 0.25f);
    EXPECT_TRUE(pl->mAI->lstLog.empty());
  }

  // The comma makes the start run before mAI is read; the start replaces the component, so a
  // pointer read earlier would be the wrong one.
  PlayerAI* before = (StartProbe(pl), pl->mAI);
  // The handle turns false once its object is destroyed, which the raw pointer cannot show. The
  // raw pointer serves only for comparing addresses after the second start.
  const engine::Handle<PlayerAI> old(before);
  ProbeBrain* first = dynamic_cast<ProbeBrain*>(before->m_AIBrain.get());
  ProbeBrain* second = StartProbe(pl);
  EXPECT_NE(pl->mAI, before) << "each start replaces the component";
  EXPECT_NE(second, first) << "and makes a new brain";
  Frames(1);
  EXPECT_FALSE(old) << "the old one is gone by the frame's end";
}

TEST_F(AIFightTest, NothingRunsWhileHeldStunnedOutOfTheSceneDisabledOrAtZeroDelta) {
  EnterFight();
  PlayerMain* pl = Fighter(2, 5);
  ASSERT_NE(pl, nullptr);
  ProbeBrain* brain = StartProbe(pl);
  ASSERT_NE(brain, nullptr);
  // A long wait keeps the queue filled, so Idle is never asked and the wait's timer alone tells
  // whether a step has run.
  pl->mAI->PushActionWait(10);
  Frames(1, 0.25f);
  const float timer = pl->mAI->m_ActionQueue->m_qActions.front()->m_fActionTimer;
  ASSERT_NEAR(timer, 0.2001f, 1e-5);

  struct Case {
    const char* name;
    std::function<void(bool)> set;
    // Stun and grab rest only the queue, while the other conditions stop the brain's per-frame
    // step as well.
    bool brainSteps;  // the brain's per-frame step still runs
  };
  UstateMgr* us = pl->mUstateMgr;
  ASSERT_NE(us, nullptr);
  const Case cases[] = {
      {"the fight holds its logic", [](bool on) { Battle::Cur()->mHoldBattleLogic = on; }, false},
      {"stunned", [us](bool on) { us->mUstateAttr.bStun = on; }, true},
      {"grabbed", [us](bool on) { us->mUstateAttr.bGrab = on; }, true},
      {"born, not in the scene yet",
       [pl](bool on) { pl->eInSceneState = on ? ePlayerInSceneState::born : ePlayerInSceneState::normal; }, false},
      {"disabled", [pl](bool on) { pl->mAI->SetEnabled(!on); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int frames = brain->nFrames;
    c.set(true);
    // Three frames of 0.25 would be three steps at the interval of 0.2, so a condition that failed
    // to hold the AI would visibly move the timer.
    Frames(3, 0.25f);
    // Lifted before the checks so that a failure cannot carry the condition into the next case; no
    // frame runs in between, so the values read are still those of the held frames.
    c.set(false);
    EXPECT_NEAR(pl->mAI->m_ActionQueue->m_qActions.front()->m_fActionTimer, timer, 1e-5) << "the wait does not run down";
    EXPECT_EQ(brain->nFrames, frames + (c.brainSteps ? 3 : 0));
  }
  const int frames = brain->nFrames;
  const float ellaps = pl->mAI->m_fTimeEllaps;
  Frames(3, 0.0f);
  EXPECT_EQ(brain->nFrames, frames) << "paused time runs nothing";
  EXPECT_FLOAT_EQ(pl->mAI->m_fTimeEllaps, ellaps);
}

TEST_F(AIFightTest, APassiveCharacterTakesNoAIStep) {
  EnterFight();
  PlayerMain* pl = Fighter(2, 5);
  ASSERT_NE(pl, nullptr);
  ProbeBrain* brain = StartProbe(pl);
  ASSERT_NE(brain, nullptr);
  pl->mAI->PushActionWait(10);
  pl->mStateMgr->SetStateByTypeParam(ePlayerState::hurtfly, 310);  // refused on entry without acts, but current
  ASSERT_TRUE(pl->mStateMgr->IsCurPassive());
  // The step is called directly, so no fight frame passes between setting the passive state and
  // the AI's look at it. A step that ran would have left the wait's timer near 0.2001 instead of
  // 0.
  pl->mAI->_UpdateAI(0.2f);
  EXPECT_FLOAT_EQ(pl->mAI->m_ActionQueue->m_qActions.front()->m_fActionTimer, 0) << "not started";
  EXPECT_EQ(brain->nIdle, 0);
}

TEST_F(AIFightTest, AReleasedAIRestsEntirelyAndCanStartAgain) {
  EnterFight();
  PlayerMain* pl = Fighter(2, 5);
  ASSERT_NE(pl, nullptr);
  ProbeBrain* brain = StartProbe(pl);
  ASSERT_NE(brain, nullptr);
  Frames(1, 0.25f);
  ASSERT_EQ(brain->nFrames, 1);

  pl->mPlayerAttr->SetHP(0);
  Frames(1, 0.25f);  // the logic step sees zero HP: the character's death releases the AI
  EXPECT_FALSE(pl->mAI->m_bAIInitOK);
  EXPECT_TRUE(pl->mAI->enabled()) << "released, not disabled";
  EXPECT_NE(pl->mAI->m_AIBrain, nullptr) << "the brain stays";
  // Counted only after the frame of the death, since the brain may still have had its step in that
  // frame before the release.
  const int frames = brain->nFrames, idles = brain->nIdle;
  // With an empty queue and row T's interval, a running AI would ask for Idle within these five
  // frames, as it does on its second frame in the trace test.
  Frames(5, 0.25f);
  EXPECT_EQ(brain->nFrames, frames) << "a released AI's brain takes no frames";
  EXPECT_EQ(brain->nIdle, idles);
  EXPECT_FALSE(pl->mAI->CallAIState("Idle"));

  pl->mAI->StartAI();
  EXPECT_TRUE(pl->mAI->m_bAIInitOK);
  EXPECT_NE(pl->mAI->m_AIBrain.get(), brain) << "a restart makes its brain anew";
}

TEST_F(AIFightTest, AnNPCForcedToDieAtTheFightsEndReleasesItsAI) {
  EnterFight();
  PlayerMain* pl = Fighter(2, 5);
  ASSERT_NE(pl, nullptr);
  ASSERT_NE(StartProbe(pl), nullptr);
  // The forced death releases through the character's AI-release hook.
  ASSERT_TRUE(PlayerMain::fnAIRelease);
  PlayerMain::fnAIRelease(pl->mAI);
  EXPECT_FALSE(pl->mAI->m_bAIInitOK);
}

TEST_F(AIFightTest, LandedHitsOfTheNormalAndSuperArmourKindsReachTheBrain) {
  EnterFight();
  PlayerMain* pl = Fighter(2, 5);
  PlayerMain* att = Fighter(1, 4);
  ASSERT_NE(pl, nullptr);
  ASSERT_NE(att, nullptr);
  ProbeBrain* brain = StartProbe(pl);
  ASSERT_NE(brain, nullptr);
  Frames(1, 0.02f);  // started characters only take hits
  struct Case {
    eBattlePlayerBeHitType type;
    bool reaches;
  };
  const Case cases[] = {{eBattlePlayerBeHitType::normalhit, true},
                        {eBattlePlayerBeHitType::bati, true},
                        {eBattlePlayerBeHitType::invincipal, false},
                        {eBattlePlayerBeHitType::none, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    brain->hits.clear();
    PlayerHitResult hit;
    hit.eBeHitType = c.type;
    // The hit is reported directly, without the fight's hit resolution, so its kind is exactly the
    // one set above and nothing else changes the character's state.
    pl->NotifyBeHit(att, hit);
    ASSERT_EQ(brain->hits.size(), c.reaches ? 1u : 0u);
    if (c.reaches) {
      EXPECT_EQ(brain->hits[0].attacker, att);
    }
  }

  // A hit in a passive state empties the queue first; an unstarted AI ignores hits.
  pl->mAI->PushActionWait(10);
  pl->mStateMgr->SetStateByTypeParam(ePlayerState::hurtfly, 310);  // refused on entry without acts, but current
  ASSERT_TRUE(pl->mStateMgr->IsCurPassive());
  PlayerHitResult hit;
  hit.eBeHitType = eBattlePlayerBeHitType::normalhit;
  // No frame runs after the wait is pushed, so only the hit itself can empty the queue. The hit
  // must still reach the brain after that.
  brain->hits.clear();
  pl->NotifyBeHit(att, hit);
  EXPECT_TRUE(pl->mAI->m_ActionQueue->IsEmpty());
  EXPECT_EQ(brain->hits.size(), 1u);
  // The release keeps the brain object, so its hit list can still be read; the count staying at 1
  // shows that the second hit was ignored.
  pl->mAI->Release();
  pl->NotifyBeHit(att, hit);
  EXPECT_EQ(brain->hits.size(), 1u);
}

// A hit of the fight's hit resolution, from a hit property of the "HitPro" text onto a
// character of act group 101, reaches the brain with its attacker.
TEST_F(AIFightTest, AHitOfTheFightsHitResolutionReachesTheBrain) {
  ConfigMgr::Instance().SetConfigText("HitPro", R"(<HitProList>
    <HitPro id="1"><Damage Attack="1"/><HitProc type="Default" DestStateParam="301"/></HitPro></HitProList>)");
  // Dropped after the text is set, so that the next instance is built from this text and not from
  // one loaded earlier.
  PlayerHitProMgr::DestroyInstance();
  pugi::xml_document acts;
  ASSERT_TRUE(acts.load_string(R"(<AnmType><Anm id="100"><SubAct TimeRange="0,100000"/></Anm>
    <Anm id="301"><SubAct TimeRange="0,100000"/></Anm></AnmType>)"));
  // The group is put straight into the shared map, which the fixture's TearDown clears again. It
  // holds act 301, the one the hit's DestStateParam names.
  PlayerActConfMgr::Instance().m_mapActGroup[101] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 101);
  EnterFight();
  PlayerMain* pl = Fighter(2, 5);
  PlayerMain* att = Fighter(1, 4);
  ASSERT_NE(pl, nullptr);
  ASSERT_NE(att, nullptr);
  // The group is set before the state is started, so that standing is entered with the acts of
  // group 101.
  pl->mStateMgr->nActType = 101;
  pl->mStateMgr->Start(ePlayerState::stand);
  ProbeBrain* brain = StartProbe(pl);
  ASSERT_NE(brain, nullptr);
  Frames(1, 0.02f);
  pl->mAI->PushActionWait(10);
  pl->BeHit(1, 0, att);
  ASSERT_EQ(brain->hits.size(), 1u);
  EXPECT_EQ(brain->hits[0].attacker, att);
  EXPECT_EQ(brain->hits[0].type, eBattlePlayerBeHitType::normalhit);
  EXPECT_EQ(pl->mStateMgr->CurStateType(), 30);
  EXPECT_TRUE(pl->mAI->m_ActionQueue->IsEmpty()) << "hurt before the brain hears of it: the queue is emptied";
}

TEST_F(AIFightTest, TheMainRolesAutomaticPlaySwitchesItsManualInput) {
  EnterFight();
  auto* self = dynamic_cast<PlayerInput_Self*>(hero->mInput.get());
  ASSERT_NE(self, nullptr);
  ASSERT_NE(StartProbe(hero), nullptr);
  EXPECT_FALSE(self->m_bEnableManualInput);
  EXPECT_FLOAT_EQ(hero->mAI->m_fUpdateInterval, 0.1f);
  // A direction left over from automatic play; without a nonzero value here, the check for a
  // cleared input after the stop would prove nothing.
  self->mfDirXOuter = 1;
  hero->StopAI();
  EXPECT_TRUE(self->m_bEnableManualInput);
  EXPECT_FALSE(hero->mAI->enabled());
  EXPECT_FLOAT_EQ(self->mfDirXOuter, 0) << "the input is cleared once";
}

TEST_F(AIFightTest, AnExternAIRunsWhatIsPushedAndNeverAsksForIdle) {
  EnterFight();
  PlayerMain* pl = Fighter(2, 5);
  ASSERT_NE(pl, nullptr);
  // Added to the character's object and assigned by hand, since the start by name needs a
  // parameter row and would make the ordinary component with a brain.
  PlayerAI_Extern* ai = pl->gameObject()->AddComponent<PlayerAI_Extern>();
  pl->mAI = ai;
  ai->StartAI();
  ai->PushActionAddLog("pushed");
  // By the second of these frames an AI with a probe brain would have asked for Idle; here even
  // the idle time stays at 0.
  Frames(3, 0.25f);
  ASSERT_EQ(ai->lstLog.size(), 1u);
  EXPECT_EQ(ai->lstLog.front(), "pushed");
  EXPECT_FLOAT_EQ(ai->m_fIdleTime, 0);
  EXPECT_FALSE(ai->CallAIState("Idle")) << "no brain";
}

TEST(AIBrainRegistry, PVPMakesANewBrainEachCallAndOtherNamesNone) {
  PlayerAIBrainManager& m = PlayerAIBrainManager::GetInstance();
  // Both brains are held at the same time, so their addresses must differ if each call makes a new
  // one.
  auto a = m.CreatePlayerAI("PVP"), b = m.CreatePlayerAI("PVP");
  ASSERT_NE(dynamic_cast<PlayerAIBrain_PVP*>(a.get()), nullptr);
  ASSERT_NE(dynamic_cast<PlayerAIBrain_PVP*>(b.get()), nullptr);
  EXPECT_NE(a, b);
  // The lookup takes the whole name and minds its case: neither a longer name that begins with PVP
  // nor the lower-case form finds the factory.
  for (const char* name : {"PVP101", "", "pvp"}) EXPECT_EQ(m.CreatePlayerAI(name), nullptr) << name;
}

TEST(AILog, TheNewestLineLeadsAndTheHundredAndFirstPushesTheOldestOut) {
  // A bare component with no character, fight or start: the log needs none of them.
  PlayerAI ai;
  for (int i = 1; i <= 101; ++i) ai.AddLog("l" + std::to_string(i));
  ASSERT_EQ(ai.lstLog.size(), 100u);
  EXPECT_EQ(ai.lstLog.front(), "l101");
  EXPECT_EQ(ai.lstLog.back(), "l2");
}

}  // namespace
}  // namespace clienttest
