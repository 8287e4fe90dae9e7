// The unattended run's wing and costume step against the dev servers with the packaged data:
// the walker opens the wing form from the hub, fuses the spare copies, wears an owned wing,
// takes it off and wears it again, then wears the owned costume on the costume form, and the
// dev server's answers show on the forms.
#include <gtest/gtest.h>

#include <string>

#include "../../login/UnattendedRun.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "WingData.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"

namespace {

using devservers::WingState;

class WingRoadTest : public UnattendedRunFixture {
 protected:
  WingRoadTest() : UnattendedRunFixture("unattended-wings") {}
};

TEST_F(WingRoadTest, TheWalkerFusesWearsAndTakesOffAWingAndWearsACostume) {
  BootWholeRoad();
  const bool done = h.StepUntil([&] { return LineOf("AutoWings: done") >= 0 || LineOf("AutoWings: no") >= 0; }, 300,
                                0.025f);
  std::string wings;  // the step's lines, told when it does not end
  for (const auto& l : h.console.lines)
    if (l.text.find("AutoWings") != std::string::npos) wings += l.text + "\n";
  ASSERT_TRUE(done) << wings;
  ExpectInOrder({"AutoWings: the hub opens the wing form", "AutoWings: the wing form shows Gale Wings level 1",
                 "AutoWings: request Msg.OperItems.Req 200212: fuse 2 spares: Ember Wings/2 Frost Wings/1",
                 "AutoWings: answer: fuse code 0; 3 wings left in the bag, 0 spares",
                 "AutoWings: request Msg.OperItems.Req 200313: wear Gale Wings",
                 "AutoWings: answer: counter 10000103 = 810101; the wing is shown",
                 "AutoWings: request Msg.SetCounter.Req: take off Gale Wings (counter 10000103 := 0)",
                 "AutoWings: applied at once: counter 10000103 = 0; the wing is owned",
                 "AutoWings: answer: counter 10000103 = 0",
                 "AutoWings: the hub opens the costume form",
                 "AutoWings: request Msg.OperItems.Req 200311: wear Traveller's Coat",
                 "AutoWings: answer: counter 10000101 = 410121; the costume is worn", "AutoWings: done"});
  int fused = 0, off = 0, worn = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.OperItems.Req")) {
    Msg::OperItems::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.oper() == 200212) fused += req.item_size();
    worn += req.oper() == 200313;
  }
  for (const std::string& body : servers->ReceivedBodies("Msg.SetCounter.Req")) {
    Msg::SetCounter::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    off += req.type() == WingState::kCounterWing && req.num() == 0;
  }
  EXPECT_EQ(fused, 2);
  EXPECT_EQ(off, 1);
  EXPECT_EQ(worn, 2) << "worn, taken off and worn again";
  EXPECT_EQ(PlayerManager::CurMainRole()->GetCounterNum(WingState::kCounterWing, 0), WingState::kGale);
  EXPECT_EQ(LineOf("Undefined #"), -1) << "the forms' texts ship in the language table";
}

}  // namespace
