// The script-driven AI on characters of a running fight of the real client, with real Lua
// classes: made by "s/<class>" names, started, asked for Idle on the second empty step,
// stepped by its update member also while unstarted, told of hits by state, driving its
// queue from the script, surviving a script error, released at zero HP; and what the script
// sees of the AI, its rules, the reaches and the grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../HitTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerHitResult.h"
#include "combat/ai/AIActionQueue.h"
#include "combat/ai/BattleInfluenceFieldMgr.h"
#include "combat/UstateMgr.h"
#include "combat/ai/PlayerScriptAI.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerSkillChain.h"
#include "script/ScriptMgr.h"
#include "support/LogSink.h"

namespace clienttest {
namespace {

// The ids are the act params that the tests below pass to SetStateByTypeParam: 100 for stand, 200
// for skill1, 300 for hurtback, 310 for hurtfly and 320 for hurtlie. A new case with another param
// needs its act here too.
constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="200"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="300"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="310"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="320"><SubAct TimeRange="0,100000"/></Anm>
</AnmType>)";

// Every member writes its name to the global trace. Members are found in the instance's
// class table "mt".
constexpr const char* kClasses = R"(
AITrace = {}
local function trace(s) AITrace[#AITrace + 1] = s end
TraceAI = {}
function TraceAI.new(pl, ai)
  trace("new")
  return {mt = TraceAI, pl = pl, ai = ai}
end
for _, m in ipairs({"Start", "Idle", "Tick", "OnHurtBack", "OnHurtFly", "OnHurtBati", "Chase"}) do
  TraceAI[m] = function(self) trace(m) end
end
function TraceAI:OnEvent(fps) trace("OnEvent " .. fps:GetS("what")) end

-- Idle fails the first time it is asked.
BrokenAI = {}
function BrokenAI.new(pl, ai) return {mt = BrokenAI, broken = true} end
function BrokenAI:Idle()
  trace("Idle")
  if self.broken then self.broken = false; error("idle broke") end
end

-- Drives the queue through the push operations: a state call, a target scan and a message
-- (all instant), then a wait that keeps the queue busy for two more steps.
PlanAI = {}
function PlanAI.new(pl, ai) return {mt = PlanAI, pl = pl, ai = ai} end
function PlanAI:Start()
  trace("Start " .. self.ai.ScriptClassName)
  self.ai.sUpdateFunc = "Tick"
  self.ai:PushActionState("Chase")
  self.ai:PushActionScanTarget(-50, -50, 100, 100)
  self.ai:PushActionMsg("planned")
  self.ai:PushActionWait(0.5)
end
function PlanAI:Tick() trace("Tick") end
function PlanAI:Chase() trace("Chase"); self.ai:SetMsg("chasing") end
function PlanAI:Idle() trace("Idle") end

-- Gives its character another AI from inside its own member.
SwapAI = {}
function SwapAI.new(pl, ai) return {mt = SwapAI, pl = pl} end
function SwapAI:Idle() trace("swap"); self.pl:StartAI("s/TraceAI"); trace("swapped") end

-- Reads what scripts see of the AI and its rules into the trace.
ViewAI = {}
function ViewAI.new(pl, ai) return {mt = ViewAI, pl = pl, ai = ai} end
function ViewAI:Start()
  local pl, ai = self.pl, self.ai
  trace(PlayerScriptAI.LUA_AI_ROOT_INDEX)
  trace(tostring(pl:GetAITable() == self))
  trace(tostring(pl.mAI == ai))
  ai.m_fUpdateInterval = 0.5
  ai:AddLog("seen")
  trace(tostring(AIUtil.PlayerIsNear(pl, pl, 0, 0)))
  trace(tostring(AIUtil.MultiProbability({0, 0, 0})))
  local b = AIUtil.GetSkillBounds(nil)
  trace(b.x .. "," .. b.y)
  local r = StateInfluenceQuery.Result.New()
  StateInfluenceQuery.Instance():QueryInfluence(pl:GetPos(), pl, r)
  trace(r.fDanger .. "/" .. #r.lstDangerRanges)
  local g = BattleInfluenceFieldMgr.Instance()
  g:Recreate(Battle.GetCur())
  local vf = g:NewValueFieldForBattle()
  trace(vf:Width() .. "x" .. vf:Height() .. " " .. g:PosToCellx(g:CellToPosx(3)))
  trace(PlayerStateRangeMgr.Instance():GetRangeForPlayer(1, 999).fRx)
end
)";

// The tests watch the script through the Lua global AITrace: members append to it, Trace() copies
// it out and ClearTrace() puts a new table in its place. That works because the Lua trace function
// looks the global up on each call instead of holding the table.
class ScriptAITest : public FightTest {
 protected:
  // The group id 101 appears three times and must agree: as the map key, as the id given to the
  // parser and as nActType in Fighter. The Lua classes have to be loaded before a test calls
  // StartAI, since that call looks the class up by name.
  void SetUp() override {
    FightTest::SetUp();
    EnterFight();
    pugi::xml_document acts;
    ASSERT_TRUE(acts.load_string(kActs));
    PlayerActConfMgr::Instance().m_mapActGroup[101] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 101);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kClasses));
  }
  // The act map belongs to a singleton and would outlive the test, so it is emptied here.
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    FightTest::TearDown();
  }

  // A started enemy of act group 101 standing, with the AI of `name` started.
  PlayerMain* Fighter(const std::string& name) {
    PlayerMain* e = Enemy(3);
    // One frame lets the new character start, which the next line checks.
    Frames(1);
    EXPECT_TRUE(e->bStarted);
    // The act group is chosen before the stand state is entered. StartAI comes last because it
    // runs the script's new and Start at once, and these should find a character that already
    // stands.
    e->mStateMgr->nActType = 101;
    e->mStateMgr->Start(ePlayerState::stand);
    e->StartAI(name);
    return e;
  }
  // Reads mAI anew on each call, so after a second StartAI it gives the new component. The result
  // is null when there is no AI or when it is of another kind, hence the null checks in the tests.
  static PlayerScriptAI* AI(PlayerMain* e) { return dynamic_cast<PlayerScriptAI*>(e->mAI); }

  std::vector<std::string> Trace() {
    std::vector<std::string> out;
    // Lua lists count from 1. Entries may be numbers as well as strings: ViewAI traces a reach as
    // a number, which comes out here as "2".
    lua::LuaTable t = ScriptMgr::Instance().env()->GetGlobal("AITrace").ToTable();
    for (int64_t i = 1; i <= t.Length(); ++i) out.push_back(t.Get(i).ToString());
    return out;
  }
  // A failed ASSERT in a helper leaves the helper but not the test that called it.
  void ClearTrace() { ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("AITrace = {}")); }

  // `n` AI steps through the character's logic step: each frame is one step's interval.
  static void Steps(PlayerMain* e, int n) {
    // The small surplus keeps rounding from leaving a frame just short of the interval. mAI is
    // read again in each round because a script member may replace the AI during a step, and the
    // new one may have its own interval.
    for (int i = 0; i < n; ++i) e->OnUpdateLogic(e->mAI->m_fUpdateInterval + 0.001f);
  }

  // The hit type is the same for all callers. What differs between them is the state they put the
  // character in beforehand, and that decides which member is called.
  static void Hit(PlayerMain* e, PlayerMain* att) {
    PlayerHitResult hit;
    hit.eBeHitType = eBattlePlayerBeHitType::normalhit;
    e->NotifyBeHit(att, hit);
  }
};

TEST_F(ScriptAITest, AScriptNameStartsTheClassAndIdleComesOnTheSecondEmptyStep) {
  PlayerMain* e = Fighter("s/TraceAI");
  PlayerScriptAI* ai = AI(e);
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->ScriptClassName(), "TraceAI");
  EXPECT_TRUE(ai->m_bAIInitOK);
  // A script AI runs without the brain and its parameters.
  EXPECT_EQ(ai->m_AIBrain, nullptr);
  EXPECT_EQ(ai->m_AIParam, nullptr);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"new", "Start"}));
  // The character hands out the very table that new returned, so scripts and C++ share one
  // instance.
  EXPECT_EQ(lua::LuaTable(e->GetAITable()), ai->mScriptObj->GetTable());

  // TraceAI does not name an update member itself, so the test sets it after the start. Clearing
  // the trace then drops "new" and "Start".
  ai->sUpdateFunc = "Tick";
  ClearTrace();
  // Nothing is queued, so each step is an empty one. Step 1 gives Tick, step 2 gives Tick and
  // Idle, then the count begins again: step 3 gives Tick, step 4 Tick and Idle.
  Steps(e, 4);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Tick", "Tick", "Idle", "Tick", "Tick", "Idle"}));

  ai->StartAI();
  EXPECT_EQ(Trace().size(), 6u) << "a started AI does not start again";
}

TEST_F(ScriptAITest, ScriptNamesWithoutAClassOrWithAMissingClass) {
  PlayerMain* e = Fighter("s/");
  PlayerScriptAI* ai = AI(e);
  ASSERT_NE(ai, nullptr);
  EXPECT_FALSE(ai->m_bAIInitOK) << "an empty class name stays unstarted";
  EXPECT_EQ(ai->mScriptObj, nullptr);
  EXPECT_FALSE(e->GetAITable().IsValid());
  // The result tells whether a script object exists, not whether a member ran: it is false here,
  // but true further down for the missing class, which has an object without an instance.
  EXPECT_FALSE(ai->CallAIState("Chase"));
  Steps(e, 3);
  Hit(e, Hero());
  EXPECT_TRUE(Trace().empty());

  PlayerMain* m = Fighter("s/NoSuchClass");
  PlayerScriptAI* mai = AI(m);
  ASSERT_NE(mai, nullptr);
  EXPECT_TRUE(mai->m_bAIInitOK) << "started, though without an instance";
  EXPECT_FALSE(m->GetAITable().IsValid());
  // The push just queues the action; the log entry appears when the next step runs the queue.
  mai->PushActionAddLog("queued");
  Steps(m, 1);
  ASSERT_FALSE(mai->lstLog.empty()) << "its queue still runs";
  EXPECT_EQ(mai->lstLog.front(), "queued");
  EXPECT_TRUE(mai->CallAIState("Chase")) << "there is an object, without instance";
}

TEST_F(ScriptAITest, TheUpdateMemberRunsOnEveryStepAlsoWhileUnstarted) {
  PlayerMain* e = Fighter("s/");
  PlayerScriptAI* ai = AI(e);
  // Gives the unstarted AI an instance by hand while m_bAIInitOK stays false, which separates
  // having a script from being started. Creating the instance traces "new", so the trace is
  // cleared afterwards.
  ai->mScriptObj = std::make_shared<ScriptObject>(
      "TraceAI.new", lua::LuaValues{lua::LuaValue::Object(e), lua::LuaValue::Object(static_cast<PlayerAI*>(ai))});
  ai->sUpdateFunc = "Tick";
  ClearTrace();
  // A started AI would add an Idle on the second of these steps.
  Steps(e, 3);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Tick", "Tick", "Tick"})) << "no Idle while unstarted";
  Hit(e, Hero());
  EXPECT_EQ(Trace().size(), 3u) << "no hit reaction while unstarted";
}

// Lying and hurt states stop the step after the update member; stun and grab do not, unlike
// a brain's step; a fight holding its logic stops all of it.
TEST_F(ScriptAITest, TheStepByTheCharactersStateAndTheFightsHold) {
  // `trace` is what two steps must write, and `waitRan` tells whether the queued wait is gone
  // after them, which shows if the step got as far as the queue.
  struct Case {
    const char* name;
    int state, param;
    bool stun, grab, hold;
    std::vector<std::string> trace;
    bool waitRan;
  };
  // The wait of 0 ends in step 1, which thereby counts as the first empty step, so Idle comes in
  // step 2. In the hurt states the wait stays queued and Tick alone is traced; under the hold not
  // even Tick is.
  const Case cases[] = {
      {"standing", ePlayerState::stand, 100, false, false, false, {"Tick", "Tick", "Idle"}, true},
      {"hurt fly", ePlayerState::hurtfly, 310, false, false, false, {"Tick", "Tick"}, false},
      {"hurt back", ePlayerState::hurtback, 300, false, false, false, {"Tick", "Tick"}, false},
      {"stunned", ePlayerState::stand, 100, true, false, false, {"Tick", "Tick", "Idle"}, true},
      {"grabbed", ePlayerState::stand, 100, false, true, false, {"Tick", "Tick", "Idle"}, true},
      {"the fight holds its logic", ePlayerState::stand, 100, false, false, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fighter for each case, so no queue, state or idle count carries over.
    PlayerMain* e = Fighter("s/TraceAI");
    PlayerScriptAI* ai = AI(e);
    ai->sUpdateFunc = "Tick";
    ai->PushActionWait(0);  // ends on its first step
    ASSERT_TRUE(e->mStateMgr->SetStateByTypeParam(c.state, c.param));
    ASSERT_NE(e->mUstateMgr, nullptr);
    // The flags are written straight into the attributes, without a real stun or grab effect
    // behind them.
    e->mUstateMgr->mUstateAttr.bStun = c.stun;
    e->mUstateMgr->mUstateAttr.bGrab = c.grab;
    Battle::Cur()->mHoldBattleLogic = c.hold;
    ClearTrace();
    // Calls the AI's step directly, so the character's own logic does not run in between and
    // cannot change the state or the flags just set.
    ai->_UpdateAI(ai->m_fUpdateInterval);
    ai->_UpdateAI(ai->m_fUpdateInterval);
    // The hold sits on the fight, which the next case shares, so it is lifted before the checks
    // and before another fighter is made.
    Battle::Cur()->mHoldBattleLogic = false;
    e->mUstateMgr->mUstateAttr.bStun = e->mUstateMgr->mUstateAttr.bGrab = false;
    EXPECT_EQ(Trace(), c.trace);
    EXPECT_EQ(ai->m_ActionQueue->IsEmpty(), c.waitRan);
  }
}

TEST_F(ScriptAITest, HitsCallTheMemberOfTheStateAndClearTheQueueOnlyWhenPassive) {
  // `cleared` tells whether the hit must empty the queue.
  struct Case {
    const char* name;
    int state, param;
    const char* member;
    bool cleared;
  };
  // Lying shares OnHurtFly with flying. Attacking and standing characters are not thrown out of
  // their action, so they get OnHurtBati and keep what they had queued.
  const Case cases[] = {
      {"hurt fly", ePlayerState::hurtfly, 310, "OnHurtFly", true},
      {"hurt lie", ePlayerState::hurtlie, 320, "OnHurtFly", true},
      {"hurt back", ePlayerState::hurtback, 300, "OnHurtBack", true},
      {"attacking", ePlayerState::skill1, 200, "OnHurtBati", false},
      {"standing", ePlayerState::stand, 100, "OnHurtBati", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMain* e = Fighter("s/TraceAI");
    PlayerScriptAI* ai = AI(e);
    ASSERT_TRUE(e->mStateMgr->SetStateByTypeParam(c.state, c.param));
    // Confirms that the state was really entered, since the choice of member rests on it.
    ASSERT_EQ(e->mStateMgr->GetCurState(), c.state);
    // No step runs after this push, so the wait cannot end by itself; if the queue is empty at the
    // end, the hit emptied it.
    ai->PushActionWait(5);
    ClearTrace();
    Hit(e, Hero());
    EXPECT_EQ(Trace(), (std::vector<std::string>{c.member}));
    EXPECT_EQ(ai->m_ActionQueue->IsEmpty(), c.cleared);
  }
}

TEST_F(ScriptAITest, TheScriptDrivesTheQueueThroughThePushOperations) {
  PlayerMain* e = Fighter("s/PlanAI");
  PlayerScriptAI* ai = AI(e);
  // Start has queued Chase but not run it: pushed actions wait for the first step.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Start PlanAI"}));
  EXPECT_EQ(ai->sUpdateFunc, "Tick");
  ClearTrace();
  // Within a step the update member runs before the queue, so step 1 traces Tick and then Chase.
  Steps(e, 6);
  // Step 1 runs the state call and starts the wait of 0.5, which ends on its third step; that
  // step is the first empty one, so Idle comes on step 4 and again on step 6.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Tick", "Chase", "Tick", "Tick", "Tick", "Idle", "Tick", "Tick", "Idle"}));
  // Chase sets the message "chasing" and the queued message action then overwrites it. In the
  // opposite order "chasing" would remain.
  EXPECT_EQ(ai->m_AIOutput, "planned") << "the message action comes after the state call";
  EXPECT_EQ(e->mTargetMgr->GetDefaultTarget(), Hero()) << "the scan found the other team's hero";

  const FunctionParamSet fps("what=door");
  ClearTrace();
  ai->CallAIEvent("OnEvent", fps);
  EXPECT_TRUE(Trace().empty()) << "PlanAI has no such member";
}

TEST_F(ScriptAITest, EventsReachTheScriptWithTheirParameters) {
  PlayerMain* e = Fighter("s/TraceAI");
  const FunctionParamSet fps("what=door");
  ClearTrace();
  // Goes through the character's mAI pointer, without the cast to the script AI.
  e->mAI->CallAIEvent("OnEvent", fps);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"OnEvent door"}));
}

TEST_F(ScriptAITest, AScriptErrorIsLoggedAndTheAIGoesOn) {
  // Captures from before the AI is made until the end of the test.
  ConsoleCapture console;
  PlayerMain* e = Fighter("s/BrokenAI");
  ClearTrace();
  // BrokenAI has no update member, so steps 1 and 3 trace nothing. Idle writes its name before it
  // raises the error, so the failed call of step 2 is in the trace as well as the good one of step
  // 4.
  Steps(e, 4);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Idle", "Idle"})) << "the next Idle comes as usual";
  bool logged = false;
  for (const ConsoleLine& l : console.lines) logged = logged || l.text.find("idle broke") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_TRUE(AI(e)->m_bAIInitOK);
}

TEST_F(ScriptAITest, ZeroHPReleasesTheScriptObject) {
  PlayerMain* e = Fighter("s/TraceAI");
  PlayerScriptAI* ai = AI(e);
  ai->sUpdateFunc = "Tick";
  // The component itself stays alive after this call, so `ai` can still be read and called below;
  // what goes is its script object.
  e->OnHPZero();
  EXPECT_FALSE(ai->m_bAIInitOK);
  EXPECT_EQ(ai->mScriptObj, nullptr);
  EXPECT_FALSE(e->GetAITable().IsValid());
  EXPECT_FALSE(ai->CallAIState("Chase"));
  ClearTrace();
  // Updates the component directly, so the empty trace cannot come from the character merely
  // skipping its AI.
  ai->DoUpdate(0.3f);
  ai->DoUpdate(0.3f);
  Hit(e, Hero());
  EXPECT_TRUE(Trace().empty()) << "no update, idle or hit member after the release";

  e->StartAI("s/TraceAI");
  // The addresses can be compared because the replaced component is not freed before the frame's
  // end, so the new one cannot reuse its memory.
  EXPECT_NE(AI(e), ai);
  EXPECT_TRUE(AI(e)->m_bAIInitOK) << "a new start-AI makes a new component";
}

TEST_F(ScriptAITest, AMemberMayReplaceItsOwnAI) {
  PlayerMain* e = Fighter("s/SwapAI");
  PlayerScriptAI* old = AI(e);
  ClearTrace();
  // Step 1 traces nothing, as SwapAI has no update member; step 2 asks for Idle. StartAI runs the
  // new class's new and Start before it returns, so both stand between "swap" and "swapped".
  Steps(e, 2);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"swap", "new", "Start", "swapped"}));
  // `old` may be read here because no frame has ended since the swap. After the Frames call below
  // it must not be touched.
  EXPECT_FALSE(old->m_bAIInitOK);
  EXPECT_EQ(old->mScriptObj, nullptr);
  ASSERT_NE(AI(e), old);
  EXPECT_EQ(AI(e)->ScriptClassName(), "TraceAI");
  Frames(1);  // the old component goes at the frame's end
  // The new AI counts its empty steps from its own start, so its Idle falls on the second of
  // these.
  Steps(e, 2);
  EXPECT_EQ(Trace().back(), "Idle");
}

TEST_F(ScriptAITest, ScriptsSeeTheAIItsRulesTheReachesAndTheGrid) {
  PlayerMain* e = Fighter("s/ViewAI");
  PlayerScriptAI* ai = AI(e);
  const std::vector<std::string> t = Trace();
  // Stops the test if ViewAI:Start broke off early, as the checks below index all nine entries.
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[0], "AIInst");
  EXPECT_EQ(t[1], "true") << "the character's AI table is the instance";
  EXPECT_EQ(t[2], "true");
  // A character is at distance 0 from itself, and 0 is not less than the range 0.
  EXPECT_EQ(t[3], "false") << "the strict nearness test";
  // The index counts from 0, so 2 is the last of three weights.
  EXPECT_EQ(t[4], "2") << "weights all 0 give the last index";
  EXPECT_EQ(t[5], "0.0,0.0");
  EXPECT_EQ(t[6], "0.0/0");
  // This entry reads "<width>x<height> <cell>". Cell 3 turned into a position and back must give 3
  // again.
  EXPECT_EQ(t[7].substr(t[7].find(' ') + 1), "3");
  EXPECT_EQ(t[7].substr(0, t[7].find(' ')),
            std::to_string(BattleInfluenceFieldMgr::Instance().nCellCountX) + "x" +
                std::to_string(BattleInfluenceFieldMgr::Instance().nCellCountZ));
  EXPECT_EQ(t[8], "2") << "a missing act: the default reach";
  // The script's assignment to m_fUpdateInterval went through to the C++ field.
  EXPECT_FLOAT_EQ(ai->m_fUpdateInterval, 0.5f);
  ASSERT_FALSE(ai->lstLog.empty());
  EXPECT_EQ(ai->lstLog.front(), "seen");
}

// A script that keeps its character's skill manager or one of its chains reads them as gone once
// they are freed: a chain when the manager's chains are built again, the manager with its
// character (freed at the frame's end); a call then fails the script instead of reaching freed memory.
TEST_F(ScriptAITest, ASkillManagerAndAChainAScriptKeepsReadAsGoneOnceFreed) {
  PlayerMain* e = Fighter("s/TraceAI");
  // A fight's enemy built without skill rows has no manager yet; give it one as a build would.
  if (!e->mBattleSkills) e->mBattleSkills = std::make_unique<PlayerBattleSkillMgr>(e);
  e->mBattleSkills->m_arSkillChain.push_back(std::make_unique<PlayerSkillChain>());
  ScriptMgr& sm = ScriptMgr::Instance();
  sm.env()->SetGlobal("KeptPl", lua::LuaValue::Object(e));
  // Both calls must succeed while the objects live; otherwise the failures expected below would
  // prove nothing about freeing.
  ASSERT_TRUE(sm.ScriptDoString("KeptMgr = KeptPl.mBattleSkills KeptChain = KeptMgr:GetChainByIndex(0) "
                                "assert(KeptChain:IsEmpty() ~= nil and KeptMgr:ChainCD(0) ~= nil)"));
  // The manager's list owns its chains, so clearing it frees the chain while the script still
  // holds KeptChain.
  e->mBattleSkills->m_arSkillChain.clear();
  EXPECT_FALSE(sm.ScriptDoString("return KeptChain:IsEmpty()")) << "the chain went";
  EXPECT_TRUE(sm.ScriptDoString("return KeptMgr:ChainCD(0)")) << "its manager lives on";
  // `e` is not used again after this, since the coming frame frees it.
  eng->DestroyImmediate(e->gameObject());
  Frames(1);  // the frame's end frees what was destroyed
  EXPECT_FALSE(sm.ScriptDoString("return KeptMgr:ChainCD(0)")) << "the manager went with its character";
  EXPECT_TRUE(sm.ScriptDoString("KeptPl, KeptMgr, KeptChain = nil"));
}

}  // namespace
}  // namespace clienttest
