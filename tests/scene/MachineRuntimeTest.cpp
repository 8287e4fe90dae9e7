// Machines read from the machine bundle and stepped frame by frame: triggers, threads,
// waits, forks, variable scopes, bound calls, and the containment of faulty graphs.
#include <limits>

#include "scene/ActionNodeUtils.h"
#include "script/ScriptMgr.h"
#include "scene/MachineTestSupport.h"

namespace machinetest {
namespace {

using ActionNode::ActionMachine;
using ActionNode::MachineThread;
using ActionNode::MachineValue;

// Each test builds a graph as JSON, and Run ships it, starts a machine on it and returns that
// machine. The test then drives DoUpdate with chosen frame times and reads results in three
// places: the machine's variables through V, its live threads through lstThread, and the captured
// console through LinesWith. Count and Assign actions serve as marks, so a variable that is still
// none means its action has not run. Console lines add up over a whole test, so a count of them
// covers every update and every Run made before it.
TEST_F(MachineTest, TheStartThreadFirstStepsOnTheNextUpdate) {
  ActionMachine& mc = Run(Doc({StartNode(1, {}, {Count("n")})}));
  ASSERT_EQ(mc.lstThread.size(), 1u);
  // Starting has already listed the thread, but none of its actions has run.
  EXPECT_TRUE(V("n").IsNone());
  mc.DoUpdate(0.1f);
  EXPECT_EQ(V("n"), MachineValue(1));
  EXPECT_TRUE(mc.lstThread.empty());
}

// A machine with nothing left to run sits out its updates; a thread an event starts then
// steps on the next one.
TEST_F(MachineTest, AThreadStartedAfterTheMachineRanDryStepsOnTheNextUpdate) {
  ActionMachine& mc = Run(Doc({StartNode(1, {}, {Count("n")}), EventNode(2, "Go", {}, {Count("n")})}));
  for (int i = 0; i < 3; ++i) mc.DoUpdate(0.1f);
  ASSERT_EQ(V("n"), MachineValue(1));
  ASSERT_TRUE(mc.lstThread.empty());
  // The event adds its thread outside an update, so the count can only move with the DoUpdate that
  // follows.
  mc.OnStringEvent("Go", 0);
  mc.DoUpdate(0.1f);
  EXPECT_EQ(V("n"), MachineValue(2));
  EXPECT_TRUE(mc.lstThread.empty());
}

// The timer starts again from zero when it fires and drops the surplus. At 0.4 a frame it stands
// at 0.4, 0.8, 1.2 and fires on frame three, 0.2 over. Had that 0.2 been kept, the second firing
// would come on frame five (0.2 + 0.4 + 0.4 = 1.0) and not on six.
TEST_F(MachineTest, ATimerOfOneSecondFiresOnTheThirdAndSixthFrameOfPointFour) {
  ActionMachine& mc = Run(Doc({Node(1, 2, {}, {Count("n")},
                                    {{"timerinterval", 1.0}, {"startactive", 1}, {"closeaftertrigger", 0}})}));
  std::vector<int> fired;
  for (int frame = 1; frame <= 7; ++frame) {
    mc.DoUpdate(0.4f);
    // Before the first firing the variable is none, which is recorded as 0. The reading follows
    // the update directly, so the thread a timer starts must also step in that same update.
    fired.push_back(V("n").IsNone() ? 0 : V("n").ToInt());
  }
  EXPECT_EQ(fired, (std::vector<int>{0, 0, 1, 1, 1, 2, 2}));
}

// On the line: a timer of one second at frames of 0.25 fires on the fourth, whose time
// reaches it; a wait of 0.5 ends on the frame that brings its time to 0.5.
TEST_F(MachineTest, ATimerAndAWaitEndOnTheFrameThatReachesTheirTime) {
  ActionMachine& mc = Run(Doc({Node(1, 2, {}, {Count("n")},
                                    {{"timerinterval", 1.0}, {"startactive", 1}, {"closeaftertrigger", 0}})}));
  std::vector<int> fired;
  for (int frame = 1; frame <= 5; ++frame) {
    // 0.25 and its sums are exact in binary floating point, so this tests "reaches" against
    // "passes" with no rounding involved.
    mc.DoUpdate(0.25f);
    fired.push_back(V("n").IsNone() ? 0 : V("n").ToInt());
  }
  EXPECT_EQ(fired, (std::vector<int>{0, 0, 0, 1, 1}));

  // This second Run destroys the first machine, so mc must not be used from here on.
  ActionMachine& w = Run(Doc({StartNode(1, {}, {WaitTime(0.5f), Assign("m", Cons(1))})}));
  std::vector<bool> done;
  for (int frame = 1; frame <= 4; ++frame) {
    w.DoUpdate(0.25f);
    done.push_back(!V("m").IsNone());
  }
  // Frame one only arrives at the wait, and its own 0.25 does not count. Frames two and three
  // bring the time to 0.25 and 0.5, so the mark appears on the third.
  EXPECT_EQ(done, (std::vector<bool>{false, false, true, true}));
}

TEST_F(MachineTest, ARangeCheckFiresOnlyOutsideItsBounds) {
  // EventNode sets the bounds to 1 and 2, and check 2 asks for a parameter outside them. Both
  // bounds count as inside, so 1 and 2 start nothing while 0 and 3 do.
  ActionMachine& mc = Run(Doc({EventNode(1, 3, {}, {Count("n")}, /*range*/ 2)}));
  struct Case {
    int param;
    bool fires;
  };
  for (Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, true}}) {
    // The count is taken anew for each case, and a matching event lists its thread at once, so the
    // difference shows the firing before any update runs.
    size_t before = mc.lstThread.size();
    mc.OnSceneEvent(3, c.param);
    EXPECT_EQ(mc.lstThread.size() - before, c.fires ? 1u : 0u) << "param " << c.param;
    mc.OnSceneEvent(4, c.param);  // no trigger listens: dropped
    EXPECT_EQ(mc.lstThread.size() - before, c.fires ? 1u : 0u) << "param " << c.param;
    // Lets the started thread count and end. The total of 2 below comes from the parameters 0 and
    // 3.
    mc.DoUpdate(0.1f);
  }
  EXPECT_EQ(V("n"), MachineValue(2));
}

// The wait of ten seconds keeps the first thread alive when the event comes again. Rule 0 lets
// both threads live, rule 1 ignores the second firing, and rule 2 removes the old thread in favour
// of the new one, which is why the id left over is 2.
TEST_F(MachineTest, RepeatRulesDecideWhatASecondFiringDoesWhileTheFirstThreadLives) {
  struct Case {
    int rep;
    size_t threads;
    int firstId;  // id of the first thread left
  };
  for (Case c : {Case{0, 2, 1}, Case{1, 1, 1}, Case{2, 1, 2}}) {
    // A fresh machine for each rule, so thread ids begin at 1 again and the expected ids hold.
    ActionMachine& mc = Run(Doc({EventNode(1, "Go", {}, {WaitTime(10)}, 0, c.rep)}));
    mc.OnStringEvent("Go", 0);
    mc.DoUpdate(0.1f);
    mc.OnStringEvent("Go", 0);
    mc.DoUpdate(0.1f);
    ASSERT_EQ(mc.lstThread.size(), c.threads) << "rule " << c.rep;
    EXPECT_EQ(mc.lstThread.front()->nUniqueID, c.firstId) << "rule " << c.rep;
  }
}

// The thread raises the event its own node listens to, under the rule that replaces a running
// thread. The stepping code must therefore keep a thread alive until its step is over, even after
// the list has let go of it.
TEST_F(MachineTest, AThreadThatRestartsItsOwnTriggerFinishesItsStepAndLeavesItsSuccessor) {
  ActionMachine& mc = Run(Doc({EventNode(1, "Go", {}, {Act(0, Op("ActionMachine.TriggerEvent", {Cons("Go"), Cons(0)})),
                                                     Count("n"), WaitTime(5)},
                                         0, 2)}));
  mc.OnStringEvent("Go", 0);
  mc.DoUpdate(0.1f);  // thread 1 is removed by its own restart while it steps, and goes on
  // Count stands after the restart, so 1 proves the removed thread went on. It also proves the
  // successor has not stepped yet, or n would be 2.
  EXPECT_EQ(V("n"), MachineValue(1));
  ASSERT_EQ(mc.lstThread.size(), 1u);
  EXPECT_EQ(mc.lstThread.front()->nUniqueID, 2);
  mc.DoUpdate(0.1f);
  EXPECT_EQ(V("n"), MachineValue(2));
  ASSERT_EQ(mc.lstThread.size(), 1u);
  EXPECT_EQ(mc.lstThread.front()->nUniqueID, 3);
}

TEST_F(MachineTest, AForkRepeatStartsOneThreadPerCounterValueAndTakenLink) {
  // Both ends of the range are included, so the counter takes 2, 3 and 4. Links 10 and 11 have no
  // condition and are taken, while link 12 has the constant 0 and is not: two links times three
  // values gives six threads.
  Json fork = Node(2, 4, {10, 11, 12}, {}, {{"repeatstart", Cons(2)}, {"repeatend", Cons(4)}});
  ActionMachine& mc = Run(Doc({StartNode(1, {9}, {}), fork, Node(3, 0, {}, {WaitTime(5)}), Node(4, 0, {}, {WaitTime(5)})},
                              {Link(9, 1, 2), Link(10, 2, 3), Link(11, 2, 4), Link(12, 2, 4, Cons(0))}));
  mc.DoUpdate(0.1f);
  std::vector<std::pair<int, int>> got;
  // The waits in nodes 3 and 4 hold the new threads in the list, where each carries its own
  // counter in "@i". The order is part of the check: all values for one link come before the next
  // link, and the forking thread itself is gone.
  for (const auto& th : mc.lstThread) got.emplace_back(th->mCurNodeConf->nodeID, th->tVarTable.Get("@i").ToInt());
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}}));
}

// A graph can use a zero wait to put off the rest of a node to the next frame, so it must not be
// skipped as already over.
TEST_F(MachineTest, AWaitOfZeroSecondsStillEndsTheStep) {
  ActionMachine& mc = Run(Doc({StartNode(1, {}, {WaitTime(0), Assign("n", Cons(1))})}));
  mc.DoUpdate(0.1f);
  EXPECT_TRUE(V("n").IsNone());
  mc.DoUpdate(0.1f);
  EXPECT_EQ(V("n"), MachineValue(1));
}

TEST_F(MachineTest, AtVariablesBelongToTheirThreadAndPlainOnesToTheMachine) {
  Json fork = Node(2, 4, {10}, {}, {{"repeatstart", Cons(0)}, {"repeatend", Cons(1)}});
  // The first operator multiplies, so "@x" becomes 0 in one thread and 10 in the other. The zero
  // wait makes both threads write the shared "x" before either reads it back. Without it the first
  // thread would see its own 0.
  Json body = Node(3, 0, {}, {Assign("@x", Op("\xC3\x97", {Var("@i"), Cons(10)})), Assign("x", Var("@i")), WaitTime(0),
                              Assign("@seen", Var("x")), Assign("@mine", Var("@x")), WaitTime(5)});
  ActionMachine& mc = Run(Doc({StartNode(1, {9}, {}), fork, body}, {Link(9, 1, 2), Link(10, 2, 3)}));
  mc.DoUpdate(0.1f);
  mc.DoUpdate(0.1f);
  ASSERT_EQ(mc.lstThread.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const MachineThread& th = *mc.lstThread[i];
    EXPECT_EQ(th.tVarTable.Get("@mine"), MachineValue(i * 10));
    EXPECT_EQ(th.tVarTable.Get("@seen"), MachineValue(1));  // the last write of the machine's "x"
    EXPECT_TRUE(th.tVarTable.Get("x").IsNone());
  }
  // The reverse direction: a thread's variable does not show up in the machine's table.
  EXPECT_TRUE(V("@x").IsNone());
}

TEST_F(MachineTest, BoundCallsGiveNoneWithoutTheirObjectAndContainConversionErrors) {
  // Action numbers in the log count from 0, so "action 1" is the TriggerEvent whose "abc" cannot
  // become an integer. The GetPos call on a null object is action 0, and it yields none and no
  // error.
  ActionMachine& mc = Run(Doc({StartNode(7, {}, {Assign("pos", Op("PlayerMain.GetPos", {Op("ActionNodeUtils.Null")})),
                                                 Act(0, Op("ActionMachine.TriggerEvent", {Cons("Go"), Cons("abc")})),
                                                 Assign("after", Cons(1))})}));
  mc.DoUpdate(0.1f);
  EXPECT_TRUE(V("pos").IsNone());
  // The failing action is passed over and the thread carries on with the next one.
  EXPECT_EQ(V("after"), MachineValue(1));
  EXPECT_EQ(LinesWith("Error in node 7 action 1"), 1);
  EXPECT_EQ(LinesWith("Convert Fail: From String to Int32"), 1);
}

// A wait object whose update raises.
class FailingWait : public ActionNode::ActionWaitObject {
 public:
  void OnUpdate(float) override { throw ActionNode::MachineError("wait broke"); }
  // It never reports its end, so a thread can get past this object only if the machine drops it
  // after the error.
  bool IsEnded() override { return false; }
};

// Node 1 links to itself and nothing in the loop waits, so a step without a limit would never
// return. The guard cuts the step short but keeps the thread, which goes on counting in the next
// update.
TEST_F(MachineTest, ACycleWithoutAWaitYieldsAtTheGuardAndGoesOnNextFrame) {
  ActionMachine& mc = Run(Doc({StartNode(1, {9}, {Count("n")})}, {Link(9, 1, 1)}));
  mc.DoUpdate(0.1f);
  int first = V("n").ToInt();
  EXPECT_GT(first, 0);
  EXPECT_LE(first, MachineThread::MAX_ACTIONS_PER_STEP);
  ASSERT_EQ(mc.lstThread.size(), 1u);
  mc.DoUpdate(0.1f);
  EXPECT_GT(V("n").ToInt(), first);
  // Both updates run into the guard, yet the message is expected once.
  EXPECT_EQ(LinesWith("actions in one step at node 1"), 1);
}

TEST_F(MachineTest, ErrorsInWaitChecksWaitObjectsAndRepeatRangesStayInTheFrame) {
  // The function map is a singleton, and the static keeps this registration to one per process
  // even when the test is repeated.
  static bool registered = ActionNode::GameFunctionMap::Instance()._RegisterOPFunc(
      "Test.FailingWait", [](const ActionNode::Args&) { return MachineValue(std::shared_ptr<ActionNode::ActionWaitObject>(std::make_shared<FailingWait>())); }, 0);
  ASSERT_TRUE(registered);
  Json badRange = Node(4, 4, {12}, {}, {{"repeatstart", Op("ToString", {Op("ActionNodeUtils.Null")})}, {"repeatend", Cons(1)}});
  // Three start nodes give three independent threads, one for each kind of failure: a condition to
  // wait for, a wait object, and the range of a fork. An error in one must not disturb the others.
  ActionMachine& mc = Run(Doc({StartNode(1, {}, {Act(1, Op("+", {Op("ActionNodeUtils.Null"), Cons("a")})), Assign("a", Cons(1))}),
                               StartNode(2, {}, {Act(4, Op("Test.FailingWait")), Assign("b", Cons(1))}),
                               StartNode(3, {11}, {}), badRange, Node(5, 0, {}, {Assign("c", Cons(1))})},
                              {Link(11, 3, 4), Link(12, 4, 5)}));
  // Several updates are needed to tell a failure that is retried from one that ends after the
  // first time.
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(mc.DoUpdate(0.1f));
  EXPECT_TRUE(V("a").IsNone());     // the failing condition keeps its thread waiting
  EXPECT_EQ(V("b"), MachineValue(1));  // the failing wait object is dropped
  EXPECT_TRUE(V("c").IsNone());     // the failing range starts nothing
  // The condition is evaluated again in each of the three updates and fails each time, unlike the
  // two errors below, which appear once.
  EXPECT_GE(LinesWith("Error in node 1 action 0"), 3);
  EXPECT_EQ(LinesWith("wait broke"), 1);
  EXPECT_EQ(LinesWith("Error in node 4 repeat range"), 1);
}

TEST_F(MachineTest, AHugeRepeatRangeIsCappedInsteadOfExhaustingMemory) {
  // The widest range an int32 can express holds 2^32 values. That does not fit a 32-bit count, and
  // a 32-bit counter can never pass the upper end, so the fork must stop at the thread limit and
  // not rely on the range running out.
  Json fork = Node(2, 4, {10}, {}, {{"repeatstart", Cons(std::numeric_limits<int32_t>::min())},
                                    {"repeatend", Cons(std::numeric_limits<int32_t>::max())}});
  ActionMachine& mc = Run(Doc({StartNode(1, {9}, {}), fork, Node(3, 0, {}, {WaitTime(5)})}, {Link(9, 1, 2), Link(10, 2, 3)}));
  mc.DoUpdate(0.1f);
  // The forking thread held one place while it forked.
  EXPECT_EQ(mc.lstThread.size(), ActionMachine::MAX_THREADS - 1);
  EXPECT_GE(LinesWith("Too many threads"), 1);
}

TEST_F(MachineTest, ScriptTextFromAGraphRunsInTheSandbox) {
  ASSERT_TRUE(ScriptMgr::Instance().env());
  // Replaces os.exit in the client's own Lua state with a marker. Should a graph's script reach
  // it, the flag shows it, where the real function would end the test process.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("machineExited = false; os.exit = function() machineExited = true end"));
  ActionMachine& mc = Run(Doc({StartNode(1, {}, {Assign("sum", Op("ScriptDoString", {Cons("return 1 + 2")})),
                                                 Assign("exit", Op("ScriptDoString", {Cons("os.exit(0) return 5")})),
                                                 Assign("after", Cons(1))})}));
  mc.DoUpdate(0.1f);
  EXPECT_EQ(V("sum"), MachineValue(3));
  // The script returns 5 after the call to os.exit. None shows that the call failed and ended the
  // script there.
  EXPECT_TRUE(V("exit").IsNone());
  EXPECT_EQ(V("after"), MachineValue(1));
  lua::LuaValue exited;
  // Read through the client's own Lua state, where the marker function would have set the flag.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return machineExited", &exited));
  EXPECT_FALSE(exited.ToBool());
  EXPECT_EQ(LinesWith("Sandboxed chunk machine failed"), 1);
}

TEST_F(MachineTest, ScriptCallsReachOnlyTheGamesOwnFunctionsWithTheirArguments) {
  // Sum treats absent arguments as 0, so one function checks all three call forms, and a lost or
  // misplaced argument changes the result: 1, then 1 + 2 = 3, then 1 + 2 + 3.5 = 6.5.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "MachineLua = {Sum = function(a, b, c) return a + (b or 0) + (c or 0) end, Name = function(s) return s .. '!' end}"));
  ActionMachine& mc = Run(Doc({StartNode(1, {}, {Assign("one", Op("ScriptCall1", {Cons("MachineLua.Sum"), Cons(1)})),
                                                 Assign("two", Op("ScriptCall2", {Cons("MachineLua.Sum"), Cons(1), Cons(2)})),
                                                 Assign("three", Op("ScriptCall3", {Cons("MachineLua.Sum"), Cons(1), Cons(2), Cons(3.5f)})),
                                                 Assign("text", Op("ScriptCall1", {Cons("MachineLua.Name"), Cons("a")})),
                                                 Assign("missing", Op("ScriptCall1", {Cons("MachineLua.Nothing"), Cons(1)})),
                                                 Assign("system", Op("ScriptCall1", {Cons("os.time"), Cons(1)})),
                                                 Assign("after", Cons(1))})}));
  mc.DoUpdate(0.1f);
  EXPECT_EQ(V("one"), MachineValue(1));
  EXPECT_EQ(V("two"), MachineValue(3));
  EXPECT_EQ(V("three"), MachineValue(6.5f));
  EXPECT_EQ(V("text"), MachineValue(std::string("a!")));
  EXPECT_TRUE(V("missing").IsNone());
  EXPECT_TRUE(V("system").IsNone());
  EXPECT_EQ(V("after"), MachineValue(1));
  EXPECT_EQ(LinesWith("Sandboxed call machine failed"), 1) << "the refused call; a missing one is quiet";
}

TEST_F(MachineTest, StepRecordsFollowTheThreadWhenARecorderIsAttached) {
  ActionMachine& mc = Run(Doc({StartNode(1, {9}, {}), Node(2, 0, {}, {Act(0, Op("ToString", {Op("ActionNodeUtils.Null")}))})},
                              {Link(9, 1, 2)}));
  // Run has already started thread 1 with no recorder attached. It is thrown away, and the "Start"
  // event is raised again to get a thread recorded from its first step. Ids are not reused, so
  // that thread is number 2, as the last check expects.
  mc.lstThread.clear();
  mc.mDebug = std::make_unique<ActionNode::ActionMachineDebug>(&mc);
  mc.OnStringEvent("Start", 0);
  mc.DoUpdate(0.1f);
  using ActionNode::ActionMachineStepRec;
  using ActionNode::eStepRecType;
  ASSERT_EQ(mc.mDebug->lstThreadHist.size(), 1u);
  // The expected trail: node 1 twice, then link 9, then node 2. Records are compared in their
  // packed integer form, so order, kind and id must all match.
  std::vector<int64_t> want = {ActionMachineStepRec{eStepRecType::node, 1, 0}.ConvToLongRec(),
                               ActionMachineStepRec{eStepRecType::node, 1, 0}.ConvToLongRec(),
                               ActionMachineStepRec{eStepRecType::link, 9, 0}.ConvToLongRec(),
                               ActionMachineStepRec{eStepRecType::node, 2, 0}.ConvToLongRec()};
  EXPECT_EQ(mc.mDebug->lstThreadHist[0].lstRec, want);
  ASSERT_TRUE(mc.mDebug->GetErrorInNode(2, 0));
  EXPECT_EQ(mc.mDebug->GetErrorInNode(2, 0)->nThreadID, 2);
}

TEST_F(MachineTest, MachineOperationsActOnTheCurrentMachineAndThread) {
  // The closing wait keeps the thread named "worker" alive, so that the "Stop" event can later
  // find and remove it by that name.
  ActionMachine& mc = Run(Doc({StartNode(1, {}, {Act(0, Op("ActionMachine.SetThreadName", {Cons("worker")})),
                                                 Assign("id", Op("ActionMachine.CurThreadID")),
                                                 Act(0, Op("ActionMachine.DisableTrigger", {Cons("n2")})),
                                                 Act(0, Op("ActionMachine.TriggerEvent", {Cons("Go"), Cons(0)})),
                                                 Act(0, Op("ActionMachine.Print", {Cons("hello")})), WaitTime(5)}),
                               EventNode(2, "Go", {}, {Count("go")}), EventNode(3, "Go", {}, {Count("go")}),
                               EventNode(4, "Stop", {}, {Assign("removed", Op("ActionMachine.RemoveThread", {Cons("worker")}))})}));
  mc.DoUpdate(0.1f);
  EXPECT_EQ(V("id"), MachineValue(1));
  // The value is there after a single update, so the thread started by "Go" stepped in the same
  // update as the thread that raised it.
  EXPECT_EQ(V("go"), MachineValue(1));  // node 2 was closed by name
  EXPECT_EQ(mc.sLastLog, "hello");
  mc.OnStringEvent("Stop", 0);
  mc.DoUpdate(0.1f);
  EXPECT_EQ(V("removed"), MachineValue(true));
  // The worker was removed in the middle of its wait, and the thread that removed it has run out
  // of actions.
  EXPECT_TRUE(mc.lstThread.empty());
}

}  // namespace
}  // namespace machinetest
