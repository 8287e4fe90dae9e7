// The unattended run's escort step against the dev servers with the packaged data, on its own
// in the road's town: it buys and uses a cart, which starts the escort quest, robs the rival's
// cart, strikes back from the diary and buys an attack inspiration.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "../../../apps/client/AutoEscort.h"
#include "../../login/UnattendedRun.h"
#include "EscortData.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetEvent.pb.h"

namespace {

class EscortRoadTest : public UnattendedRunFixture {
 protected:
  EscortRoadTest() : UnattendedRunFixture("unattended-escort") {}
};

TEST_F(EscortRoadTest, TheWalkerBuysAndUsesACartRobsStrikesBackAndIsInspired) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = o.bPVELevel = o.bItemRoad = o.bSocial = true;
  engine::Engine& e = StartClient(std::move(o));
  RegisterPackagedScenes(e);
  engine::GameObject* go = e.CreateGameObject("AutoEscort");
  e.DontDestroyOnLoad(go);
  go->AddComponent<AutoEscort>();
  e.scenes().LoadScene(0);
  const bool done = h.StepUntil([&] { return LineOf("AutoEscort: done") >= 0 || LineOf("AutoEscort: giving up") >= 0; },
                                300, 0.025f);
  std::string step;  // the step's lines, told when it does not end well
  for (const auto& l : h.console.lines)
    if (l.text.find("AutoEscort") != std::string::npos) step += l.text + "\n";
  ASSERT_TRUE(done) << step;
  EXPECT_LT(LineOf("AutoEscort: giving up"), 0) << step;
  SCOPED_TRACE(step);
  ExpectInOrder({"AutoEscort: escort rules: 3 of 3 escorts left, 2 of 2 robberies left, an escort does not run",
                 "AutoEscort: the cart choice offers 4 carts: Mule cart (5), Ox cart (10), Silk wagon (15), Lucky cart (20)",
                 "AutoEscort: buying Mule cart", "AutoEscort: the cart was used: escort quest 98101 runs, 2 escorts left",
                 "AutoEscort: the robbery form shows Caravan Wu: loot ", "AutoEscort: the robbery was answered: 1 robberies left",
                 "AutoEscort: striking back at Caravan Wu", "AutoEscort: diary, committed: You robbed",
                 "AutoEscort: inspired: attack +10%, next price 20", "AutoEscort: done"});
  int used = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.OperItems.Req")) {
    Msg::OperItems::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.oper() != 200103) continue;
    ++used;
    ASSERT_EQ(req.item_size(), 1);
    EXPECT_EQ(req.item(0).idx(), devservers::EscortState::kCarts[0]);
  }
  EXPECT_EQ(used, 1) << step;
  int robbed = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.SetEvent.Req")) {
    Msg::SetEvent::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.evt() == 100711) robbed += req.role() == devservers::EscortState::kRivalId;
  }
  EXPECT_EQ(robbed, 1) << step;
}

}  // namespace
