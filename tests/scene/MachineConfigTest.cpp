// The machine document: what it reads, what fails it, writing and reading back, the store's
// cache across bundle reloads, the authoring ids and the packed step keys.
#include "scene/MachineTestSupport.h"

namespace machinetest {
namespace {

using ActionNode::ConfANMgr;
using ActionNode::MachineConfig;
using ActionNode::NodeConfig;

// The interval comes in as JSON so that a caller can choose its number form: 2.0 is read, while
// the integer 2 fails the document.
Json Timer(Json interval) {
  return Node(1, 2, {}, {}, {{"timerinterval", std::move(interval)}, {"startactive", 1}, {"closeaftertrigger", 0}});
}

TEST_F(MachineTest, ReadsTriggersLinksAndActionsFromTheBundle) {
  // Two usable actions surround two broken ones, to show that a bad entry in the action list costs
  // only itself and not the document.
  Json ev = EventNode(3, 7, {65537}, {Act(1, Cons(1)), Json(5), Json{{"tp", "x"}}, Assign("v", Cons(2))});
  // A start flag of 2 still reads as active, so the flag is not compared with 1.
  ev["startactive"] = 2;
  ev["eventtype"] = 1;
  Json start = StartNode(1, {}, {});
  // Three parts instead of four leave the rectangle at its default. A part that is no integer, in
  // contrast, fails the whole document.
  start["pos"] = "1,2,3";
  Ship({{"M", Doc({start, ev, Timer(2.0)}, {Link(65537, 3, 1), Link(65538, 3, 0, Json(4))}).dump()}});
  auto conf = ConfANMgr::Instance().GetConfig("M");
  ASSERT_TRUE(conf);
  EXPECT_EQ(ConfANMgr::Instance().GetConfig("M"), conf);  // cached
  EXPECT_FALSE(ConfANMgr::Instance().GetConfig("m"));     // names are exact
  // The timer also carries id 1, and the lookup gives the start node, which stands first in the
  // list. That is why the timer is reached by its list position further down.
  const NodeConfig* s = conf->GetNodeConfigFromID(1);
  EXPECT_EQ(s->sEvent, "Start");
  EXPECT_EQ(s->nEvent, 0);
  EXPECT_EQ(s->rectPos, engine::Rect{});
  // An event is either a text or a number: this node has the number 7 and an empty text, the start
  // node has the text and the number 0.
  const NodeConfig* e = conf->GetNodeConfigFromID(3);
  EXPECT_EQ(e->nEvent, 7);
  EXPECT_TRUE(e->sEvent.empty());
  EXPECT_TRUE(e->bStartActive);
  EXPECT_EQ(e->eEventType, ActionNode::eTriggerEventType::sceneevent);
  EXPECT_EQ(e->rectPos, (engine::Rect{10, 20, 200, 300}));
  // Broken entries keep their place as null pointers, so an action's index still matches its
  // position in the document. Code that walks this list must check each entry before using it.
  ASSERT_EQ(e->listActions.size(), 4u);
  EXPECT_TRUE(e->listActions[0]);
  EXPECT_FALSE(e->listActions[1]);  // not an object
  EXPECT_FALSE(e->listActions[2]);  // "tp" not an integer
  EXPECT_EQ(e->listActions[3]->varname, "v");
  EXPECT_EQ(conf->GetNodeConfigFromID(1 + 1), nullptr);
  EXPECT_FLOAT_EQ(conf->listNodeConfig[2]->fTimerTriggerInterval, 2.0f);
  // Without "expression", or with one that is no object, a link is always taken.
  EXPECT_EQ(conf->GetLinkConfigFormID(65537)->expression->Eval(), ActionNode::MachineValue(1));
  EXPECT_EQ(conf->GetLinkConfigFormID(65538)->expression->Eval(), ActionNode::MachineValue(1));
  EXPECT_EQ(conf->GetLinkConfigFormID(65537)->vEndPos, (engine::Vector2{3, 4}));
}

TEST_F(MachineTest, AValueOfTheWrongJsonTypeFailsTheWholeDocument) {
  // Sets one key of an otherwise valid node and wraps the node in a document, so that each case
  // fails for that key alone.
  auto withKey = [](Json node, const char* key, Json v) {
    node[key] = std::move(v);
    return Doc({std::move(node)}).dump();
  };
  struct Case {
    std::string what;
    std::string doc;
  };
  const std::vector<Case> cases = {
      {"interval without fraction", Doc({Timer(2)}).dump()},
      {"boolean start-active", withKey(StartNode(1, {}, {}), "startactive", true)},
      {"id beyond 32 bits", withKey(StartNode(1, {}, {}), "id", int64_t{1} << 32)},
      {"fractional id", withKey(StartNode(1, {}, {}), "id", 1.5)},
      {"pos not a text", withKey(StartNode(1, {}, {}), "pos", 5)},
      {"pos part not an integer", withKey(StartNode(1, {}, {}), "pos", "1,2,x,4")},
      {"event neither text nor integer", withKey(StartNode(1, {}, {}), "event", Json::array())},
      {"missing links", [] {
         // The key has to be removed here, since the helper above can only set one.
         Json n = StartNode(1, {}, {});
         n.erase("links");
         return Doc({n}).dump();
       }()},
      {"missing link key", Doc({}, {Json{{"id", 1}, {"prenode", 0}, {"nextnode", 0}, {"startp", "0,0"}}}).dump()},
      {"no links array", R"({"nodes": []})"},
      {"not JSON", R"({"nodes": [)"},
      {"expression tp not a text", withKey(Node(1, 0, {}, {}), "actions", Json::array({Json{{"tp", 0}, {"exp", {{"tp", 1}}}}}))},
  };
  for (const Case& c : cases) {
    Ship({{"M", c.doc}});
    EXPECT_ANY_THROW(ConfANMgr::Instance().GetConfig("M")) << c.what;
    // A failed read must leave no entry in the map, otherwise a later request for the name could
    // be answered from the cache instead of raising again.
    EXPECT_FALSE(ConfANMgr::Instance().mapConf.contains("M")) << c.what;
  }
  // Nothing was cached: the next try reads the mended text.
  Ship({{"M", Doc({Timer(2.0)}).dump()}});
  EXPECT_TRUE(ConfANMgr::Instance().GetConfig("M"));
  // A document without nodes is valid: the machine starts and updates, but has no threads to run.
  Ship({{"M", Doc({}).dump()}});
  auto empty = ConfANMgr::Instance().GetConfig("M");
  ASSERT_TRUE(empty);
  ActionNode::ActionMachine mc;
  mc.SetConfig(empty);
  mc.DoStart();
  mc.DoUpdate(0.1f);
  EXPECT_TRUE(mc.lstThread.empty());
}

TEST_F(MachineTest, ReloadingTheBundleDropsParsedMachines) {
  Ship({{"M", Doc({StartNode(1, {}, {})}).dump()}});
  auto first = ConfANMgr::Instance().GetConfig("M");
  ASSERT_TRUE(first);
  // Shipping a new bundle under the same name must drop the parsed machine. The test still holds
  // the first pointer, so that object stays alive and the second one cannot reuse its address and
  // compare equal by chance.
  Ship({{"M", Doc({StartNode(5, {}, {})}).dump()}});
  auto second = ConfANMgr::Instance().GetConfig("M");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->GetNodeConfigFromID(5));
  // With the name gone from the bundle the result is null, not the machine parsed before.
  Ship({});
  EXPECT_FALSE(ConfANMgr::Instance().GetConfig("M"));
}

TEST_F(MachineTest, WritingAndReadingBackKeepsTheGraph) {
  Json fork = Node(4, 4, {65538}, {}, {{"repeatstart", Cons(2)}, {"repeatend", Op("+", {Var("n"), Cons(1)})}});
  Json ev = EventNode(2, 9, {65537}, {Act(1, Op(">", {Var("@t"), Cons(1.5)})), Assign("@t", Cons("txt")), Act(4)}, 2, 1);
  // An explicit wait of 0 is set to check that the writer keeps the key, rather than leaving it
  // out for its zero value.
  ev["actions"][0]["wait"] = 0;
  ev["eventtype"] = 1;
  Json doc = Doc({StartNode(1, {}, {WaitTime(0.25f)}), ev, Timer(0.5), fork, Node(5, 3, {}, {}), Node(6, 0, {}, {})},
                 {Link(65537, 2, 4, Op("!", {Cons(0)})), Link(65538, 4, 5)});
  Ship({{"M", doc.dump()}});
  auto conf = ConfANMgr::Instance().GetConfig("M");
  ASSERT_TRUE(conf);
  Json once = conf->Serialize();
  MachineConfig back;
  back.Deserialize(once);
  // The second writing is compared with the first, not with the source document, because writing
  // settles the form of some values: the number 0.25 becomes a text and positions get four
  // decimals. From then on reading and writing must change nothing.
  EXPECT_EQ(back.Serialize().dump(), once.dump());
  // Keys in the writer's order.
  EXPECT_EQ(once["nodes"][1].begin().key(), "id");
  std::vector<std::string> keys;
  // Walking the object collects the keys in their stored order, so the comparison fixes the order
  // of the keys as well as their presence.
  for (auto it = once["nodes"][1].begin(); it != once["nodes"][1].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "pos", "type", "eventtype", "event", "evpcheck", "eventrep",
                                            "evpmin", "evpmax", "startactive", "closeaftertrigger", "links", "actions"}));
  EXPECT_EQ(once["nodes"][1]["actions"][0]["wait"], 0);
  EXPECT_EQ(once["nodes"][1]["actions"][1]["var"], "@t");
  // Constants are written as text, which the reader turns back into a number by its form: with a
  // decimal point it is a float, without one an integer.
  EXPECT_EQ(once["nodes"][0]["actions"][0]["exp"]["cons"], "0.25");
  EXPECT_EQ(once["links"][0]["startp"], "1.0000,2.0000");
}

TEST(MachineAuthoring, GivesFreeIdsAndCopiesNodesDeeply) {
  MachineConfig c;
  c.CreateNewNodeConfig(1, {}, {});
  c.CreateNewNodeConfig(2, {}, {});
  // Ids 1 and 2 were taken by the explicit calls, so the next free one is 3. The generator then
  // holds the id to be given next, 4, not the last one used.
  EXPECT_EQ(c.CreateEmptyNode()->nodeID, 3);
  EXPECT_EQ(c.nNodeIDGen, 4);
  NodeConfig* fr = c.CreateForkRepeatNode();
  EXPECT_EQ(fr->rectPos, (engine::Rect{200, 200, 80, 50}));
  fr->listActions.push_back(std::make_unique<ActionNode::ActionConf>());
  fr->listActions.back()->exp = ActionNode::ExpressionNode::NewConstantNode(7);
  NodeConfig* copy = c.CopyFromCurrentNode(*fr);
  // The copy is shifted by 30 and 80 from the original and keeps its size: 200 + 30 = 230 and 200
  // + 80 = 280.
  EXPECT_EQ(copy->rectPos, (engine::Rect{230, 280, 80, 50}));
  // The copy owns its own expression object. Sharing it would let an edit of one node change the
  // other.
  EXPECT_NE(copy->listActions[0]->exp.get(), fr->listActions[0]->exp.get());
  EXPECT_EQ(copy->listActions[0]->exp->Eval(), ActionNode::MachineValue(7));
  EXPECT_FALSE(copy->expRepeatStart);
  // Links are numbered apart from nodes: the first link gets 65537 although only a few node ids
  // have been given out.
  EXPECT_EQ(c.CreateEmptyLink()->linkID, 65537);
  c.DeleteNode(2);
  EXPECT_FALSE(c.GetNodeConfigFromID(2));
}

TEST(MachineDebugRecords, PackStepsIntoOneKeyAndKeepTheLastErrorPerAction) {
  using ActionNode::ActionMachineStepRec;
  using ActionNode::eStepRecType;
  ActionMachineStepRec r{eStepRecType::node, 18, 3};
  // The index sits from bit 48 up, the record type from bit 32 and the node id in the low 32 bits,
  // so a single 64-bit key identifies the step.
  EXPECT_EQ(r.ConvToLongRec(), 3 * (int64_t{1} << 48) + (int64_t{1} << 32) + 18);
  ActionMachineStepRec back = ActionMachineStepRec::ParseFromLong(r.ConvToLongRec());
  EXPECT_EQ(back.tp, eStepRecType::node);
  EXPECT_EQ(back.node, 18);
  EXPECT_EQ(back.index, 3);
  ActionNode::ActionMachineDebug d(nullptr);
  // Both errors name the same step, so the second replaces the first although it comes from
  // another thread. The thread id is stored with the error but is not part of the key.
  d.RecordErrorInNode(1, r, "first");
  d.RecordErrorInNode(2, r, "second");
  ASSERT_TRUE(d.GetErrorInNode(18, 3));
  EXPECT_EQ(d.GetErrorInNode(18, 3)->sErr, "second");
  EXPECT_EQ(d.GetErrorInNode(18, 3)->nThreadID, 2);
  // The link lookup does not find the error stored for node 18, so equal ids of nodes and links
  // stay apart.
  EXPECT_FALSE(d.GetErrorInLink(18));
}

}  // namespace
}  // namespace machinetest
