// The unattended run's skill step against the dev servers with the packaged data: it waits for
// the strengthen form to be done with the hub, opens the skill form, arms the spare skill into
// chain 2 and saves, takes it out and saves again; then opens the helper panel by its control on
// the list, arms the helper skill into field 6100 and saves, takes it out and saves again; each
// save is answered by the echo, and the role ends holding its chains and helper as it began.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../login/UnattendedRun.h"
#include "Msg/Echo.pb.h"
#include "Msg/OperItems.pb.h"

namespace {

class SkillRoadTest : public UnattendedRunFixture {
 protected:
  SkillRoadTest() : UnattendedRunFixture("unattended-skill") {}
};

TEST_F(SkillRoadTest, TheSkillStepWaitsForTheStrengthenFormAndSavesBothArrangements) {
  BootWholeRoad();
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoSkill: closes the skill form") >= 0; }, 240, 0.025f));
  std::string step;  // the step's lines, told when it does not end well
  for (const auto& l : h.console.lines)
    if (l.text.find("AutoSkill") != std::string::npos) step += l.text + "\n";
  SCOPED_TRACE(step);
  EXPECT_EQ(LineOf("AutoSkill: closes the skill form: the skill form did not open"), -1);
  ExpectInOrder({"AutoEquip: done", "AutoSkill: opens the skill form from the hub", "AutoSkill: the skill form lists",
                 "AutoSkill: request Msg.OperItems.Req: arm Spark Step into field",
                 "AutoSkill: answer Msg.Echo.Res code 2: the form reports the skill chains saved",
                 "AutoSkill: request Msg.OperItems.Req: unarm Spark Step",
                 "AutoSkill: the helper panel lists 1 skills: Ember Ward; its slot holds none",
                 "AutoSkill: request Msg.OperItems.Req: arm Ember Ward into field 6100",
                 "AutoSkill: answer Msg.OperItems.Res oper 200301 code 0: 335002 in field 6100",
                 "AutoSkill: answer Msg.Echo.Res code 2: the form reports the helper skill saved, field 6100 holds Ember Ward",
                 "AutoSkill: the helper panel lists 1 skills: Ember Ward; its slot holds Ember Ward",
                 "AutoSkill: request Msg.OperItems.Req: unarm Ember Ward",
                 "AutoSkill: answer Msg.Echo.Res code 2: the form reports the helper skill saved, field 6100 holds none",
                 "AutoSkill: closes the skill form: done"});
  // Each save reported back: the spare skill went into chain 2 and out again, the helper into
  // its field and out again.
  int saved = 0;
  for (const auto& l : h.console.lines) saved += l.text.find("AutoSkill: answer Msg.Echo.Res code 2") != std::string::npos;
  EXPECT_EQ(saved, 4);
  int echoes = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.Echo.Req")) {
    Msg::Echo::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.code() == 2) ++echoes;
  }
  EXPECT_EQ(echoes, 4);
  // The requests for the item armed into the helper field: that arm, then its unarm.
  std::vector<Msg::OperItems::Req> ops;
  int64_t helper = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.OperItems.Req")) {
    ASSERT_TRUE(ops.emplace_back().ParseFromString(body));
    if (ops.back().field() == 6100) helper = ops.back().id();
  }
  std::vector<std::pair<int32_t, int32_t>> helperOps;  // (oper, field)
  for (const auto& req : ops)
    if (helper && req.id() == helper) helperOps.emplace_back(req.oper(), req.field());
  EXPECT_EQ(helperOps, (std::vector<std::pair<int32_t, int32_t>>{{200301, 6100}, {200302, 0}}));
}

}  // namespace
