// The unattended run's skill step against the dev servers with the packaged data: it waits for
// the strengthen form to be done with the hub, opens the skill form, arms the spare skill into
// chain 2 and saves, takes it out and saves again; each save is answered by the echo, and the
// role ends holding its chains as it began.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../login/UnattendedRun.h"
#include "Msg/Echo.pb.h"

namespace {

class SkillRoadTest : public UnattendedRunFixture {
 protected:
  SkillRoadTest() : UnattendedRunFixture("unattended-skill") {}
};

TEST_F(SkillRoadTest, TheSkillStepWaitsForTheStrengthenFormAndSavesBothArrangements) {
  BootWholeRoad();
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoSkill: closes the skill form") >= 0; }, 240, 0.025f));
  EXPECT_EQ(LineOf("AutoSkill: closes the skill form: the skill form did not open"), -1);
  ExpectInOrder({"AutoEquip: done", "AutoSkill: opens the skill form from the hub", "AutoSkill: the skill form lists",
                 "AutoSkill: request Msg.OperItems.Req: arm Spark Step into field",
                 "AutoSkill: answer Msg.Echo.Res code 2: the form reports the skill chains saved",
                 "AutoSkill: request Msg.OperItems.Req: unarm Spark Step", "AutoSkill: closes the skill form: done"});
  // Each save reported back: the spare skill went into chain 2 and out again.
  int saved = 0;
  for (const auto& l : h.console.lines) saved += l.text.find("AutoSkill: answer Msg.Echo.Res code 2") != std::string::npos;
  EXPECT_EQ(saved, 2);
  int echoes = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.Echo.Req")) {
    Msg::Echo::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.code() == 2) ++echoes;
  }
  EXPECT_EQ(echoes, 2);
}

}  // namespace
