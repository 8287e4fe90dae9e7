// The unattended player's road as its list plays it against the dev servers and the packaged
// data: from a middle step the steps before it are not played and the ones after follow in
// their order (the gem step, then the artifact's activation, promotion, runes, level and skill,
// each answered); the road's summary names what was done and given up; the client refuses a step
// the road does not have and lists the steps in its help.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UnattendedRun.h"
#include "../../apps/client/AutoRoad.h"
#include "support/RunCommand.h"

namespace {

class RoadFromTest : public UnattendedRunFixture {
 protected:
  RoadFromTest() : UnattendedRunFixture("road_from") {}
  AutoRoad* Road() {
    const auto roads = h.eng->FindObjectsOfType<AutoRoad>();
    return roads.empty() ? nullptr : roads.front();
  }
  std::string StepLines(const std::string& part) const {
    std::string out;
    for (const auto& l : h.console.lines)
      if (l.text.find(part) != std::string::npos) out += l.text + "\n";
    return out;
  }
};

TEST_F(RoadFromTest, FromTheGemStepTheStepsBeforeItAreNotPlayedAndTheNextOnesFollow) {
  sFrom = "gems";
  BootWholeRoad();
  const bool reached = h.StepUntil([&] { return LineOf("road: artifact done") >= 0 || LineOf("road: artifact given up") >= 0; },
                                   180, 0.025f);
  ASSERT_TRUE(reached) << StepLines("road: ") << StepLines("AutoGems");
  const auto names = RoadStepNames();
  const auto gems = std::find(names.begin(), names.end(), "gems");
  ASSERT_NE(gems, names.end());
  ExpectInOrder({"road: playing from gems; " + std::to_string(gems - names.begin()) + " steps before it are not played",
                 "road: gems begins", "AutoGems: the hub opens the gem form", "AutoGems: done", "road: gems done",
                 "road: artifact begins", "AutoArtifact: the hub opens the artifact form",
                 "AutoArtifact: request Msg.OperItems.Req 203005: activate Mirror of Dawn",
                 "AutoArtifact: answer 203005: the form shows Mirror of Dawn (active, level 1, star 0",
                 "AutoArtifact: answer 203002: the form shows Mirror of Dawn (active, level 1, star 1",
                 "AutoArtifact: request Msg.OperItems.Req 203004 x1", "AutoArtifact: answer 203004",
                 "AutoArtifact: request Msg.OperItems.Req 203003: level up",
                 "AutoArtifact: answer 203003: the form shows Mirror of Dawn (active, level 2",
                 "AutoArtifact: request Msg.OperItems.Req 200301: arm Dawn Flash", "AutoArtifact: answer 200301",
                 "AutoArtifact: done", "road: artifact done"});
  // No step before it moved: neither the walk nor the fight, nor the town's forms before the gems.
  for (const char* before : {"AutoWalk: ", "AutoFight: ", "AutoItems: ", "AutoEquip: ", "AutoSkill: ", "AutoJewelry: "})
    EXPECT_EQ(LineOf(before), -1) << before;
  AutoRoad* road = Road();
  ASSERT_NE(road, nullptr);
  ASSERT_FALSE(road->Done().empty());
  EXPECT_EQ(road->Done().front(), "gems");
  const std::vector<std::string> summary = road->SummaryLines();
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_NE(summary[0].find("not played " + std::to_string(gems - names.begin())), std::string::npos) << summary[0];
  EXPECT_EQ(summary[1].rfind("summary: road steps done: gems, artifact", 0), 0u) << summary[1];
}

TEST(RoadOptionTest, TheClientRefusesAStepTheRoadDoesNotHaveAndListsItsStepsInItsHelp) {
  const auto bad = testsupport::RunCommand(std::string(CLIENT_EXE) + " --auto --from nowhere 2>&1");
  EXPECT_EQ(bad.status, 2) << bad.out;
  EXPECT_NE(bad.out.find("--from takes a step of the road, not nowhere"), std::string::npos) << bad.out;
  const auto help = testsupport::RunCommand(std::string(CLIENT_EXE) + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--from STEP"), std::string::npos) << help.out;
  for (const std::string& n : RoadStepNames()) EXPECT_NE(help.out.find(" " + n), std::string::npos) << n;
}

}  // namespace
