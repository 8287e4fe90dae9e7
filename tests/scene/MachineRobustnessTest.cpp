// Damaged machine documents and expressions from the bundle: reading either fails with an
// error or gives a configuration that runs, writes and steps without escaping errors.
#include <random>

#include "support/Mutate.h"
#include "scene/MachineTestSupport.h"

namespace machinetest {
namespace {

// Builds one graph with a start, an event, a timer, a fork with computed bounds and a loop, so
// that damage can hit each of these. The last link leads node 6 back to itself while "n" is not
// 50.
Json SampleDoc() {
  Json fork = Node(4, 4, {65539, 65540}, {}, {{"repeatstart", Cons(0)}, {"repeatend", Op("+", {Var("n"), Cons(2)})}});
  Json loop = Node(6, 0, {65542}, {Count("n"), Act(1, Op("<", {Var("n"), Cons(3)}))});
  return Doc({StartNode(1, {65537}, {Assign("@a", Op("Vector.New3", {Cons(1), Cons("2.5"), Var("@i")})), WaitTime(0.1f)}),
              EventNode(2, 5, {65538}, {Act(0, Op("ActionMachine.TriggerEvent", {Cons("Go"), Cons(1)}))}, 2),
              Node(3, 2, {65541}, {Act(0, Op("ToString", {Var("@a")}))}, {{"timerinterval", 0.3}, {"startactive", 1}, {"closeaftertrigger", 0}}),
              fork, Node(5, 3, {65541}, {}), loop},
             {Link(65537, 1, 4), Link(65538, 2, 5, Op("==", {Cons(1), Cons(1)})), Link(65539, 4, 6), Link(65540, 4, 6, Cons(0)),
              Link(65541, 5, 6), Link(65542, 6, 6, Op("!=", {Var("n"), Cons(50)}))});
}

TEST_F(MachineTest, DamagedDocumentsFailCleanlyOrRunContained) {
  const std::string valid = SampleDoc().dump(1);
  // The fixed seed gives the same damaged texts on each run, so a failure can be repeated.
  std::mt19937 rng(20261227);
  int loaded = 0;
  for (int round = 0; round < 400; ++round) {
    std::string text = testsupport::Mutate(valid, rng);
    Ship({{"M", text}});
    std::shared_ptr<const ActionNode::MachineConfig> conf;
    try {
      conf = ActionNode::ConfANMgr::Instance().GetConfig("M");
    } catch (const std::exception&) {
      // A failed read is accepted here, but it must leave nothing in the cache.
      EXPECT_FALSE(ActionNode::ConfANMgr::Instance().mapConf.contains("M"));
      continue;
    }
    ASSERT_TRUE(conf);
    ++loaded;
    ActionNode::ActionMachine mc;
    mc.SetConfig(conf);
    EXPECT_NO_THROW({
      mc.DoStart();
      for (int f = 0; f < 5; ++f) {
        // The sample's event node listens for event 5, so its branch runs too, with the frame
        // number as the event's value. Five updates of 0.2 make one second, enough for the timer
        // interval of 0.3 and the wait of 0.1.
        mc.OnSceneEvent(5, f);
        mc.DoUpdate(0.2f);
      }
      (void)conf->Serialize().dump();
    }) << text;
    // Damaged links or bounds may start many threads, and the machine's limit must hold even then.
    EXPECT_LE(mc.lstThread.size(), ActionNode::ActionMachine::MAX_THREADS);
  }
  // If no damaged text could be read, the running part above would never have been tested.
  EXPECT_GT(loaded, 0);
}

TEST_F(MachineTest, DamagedExpressionsEvaluateOrRaiseMachineErrors) {
  // The valid form includes the smallest integer divided by -1 and a remainder by -1, which can
  // trap in plain C++ arithmetic. The smallest value is written as a subtraction because
  // 2147483648 does not fit an int.
  const std::string valid =
      Op("Cond", {Op(">=", {Var("n"), Cons(2)}), Op("\xC3\xB7", {Cons(-2147483647 - 1), Op("Neg", {Cons(1)})}),
                  Op("Remainder", {Op("+", {Cons("7"), Cons(1.5)}), Cons(-1)})})
          .dump();
  std::mt19937 rng(7);
  ActionNode::ActionMachine mc;
  ActionNode::ActionMachineContext::CurMachine = &mc;
  mc.mVarTable.Set("n", 3);
  for (int round = 0; round < 400; ++round) {
    std::string text = testsupport::Mutate(valid, rng);
    Json js;
    try {
      js = Json::parse(text);
    } catch (const Json::exception&) {
      continue;
    }
    // Damage can leave valid JSON that is no longer an object, such as a bare number, and that is
    // not an expression to read.
    if (!js.is_object()) continue;
    std::unique_ptr<ActionNode::ExpressionNode> e;
    // Reading may fail with any standard exception, but evaluating, writing and measuring may
    // raise only a MachineError; another kind escapes the handler below and fails the test.
    try {
      e = ActionNode::ExpressionNode::Deserialize(js);
    } catch (const std::exception&) {
      continue;
    }
    try {
      (void)e->Eval();
      (void)e->Serialize().dump();
      (void)e->GetDepth();
    } catch (const ActionNode::MachineError&) {
    }
  }
  // The machine is a local, so the static pointer must not outlive it.
  ActionNode::ActionMachineContext::CurMachine = nullptr;
}

}  // namespace
}  // namespace machinetest
