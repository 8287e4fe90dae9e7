// The unattended run's bounty against the dev servers with the packaged data, on its own in the
// road's town: the hero walks to the bounty's imp and fights it on foot, and the blows that
// reach the imp break the crate standing just short of it; the run's summary counts it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "../../../apps/client/AutoBounty.h"
#include "../../login/UnattendedRun.h"
#include "BountyData.h"
#include "app/PlaySummary.h"

namespace {

class BountyRoadTest : public UnattendedRunFixture {
 protected:
  BountyRoadTest() : UnattendedRunFixture("unattended-bounty") {}
  // The bounty from the town and back; false when the step did not end.
  bool PlayBounty() {
    devservers::Options o;
    o.nCandidates = 1;
    o.bTownEntry = o.bPVELevel = o.bTeamFight = true;
    engine::Engine& e = StartClient(std::move(o));
    RegisterPackagedScenes(e);
    engine::GameObject* go = e.CreateGameObject("AutoBounty");
    e.DontDestroyOnLoad(go);
    go->AddComponent<AutoBounty>();
    e.scenes().LoadScene(0);
    return h.StepUntil([&] { return h.Logged("AutoBounty: back in the town"); }, 300, 0.025f);
  }
  // The step's lines, told when it does not end well.
  std::string StepLines() const {
    std::string step;
    for (const auto& l : h.console.lines)
      if (l.text.find("AutoBounty") != std::string::npos) step += l.text + "\n";
    return step;
  }
};

TEST_F(BountyRoadTest, TheBlowsAtTheImpBreakTheCrateAndTheSummaryCountsIt) {
  const PlayCounts before = PlaySummary::Read();
  ASSERT_TRUE(PlayBounty()) << StepLines();
  const PlayCounts run = PlaySummary::Read() - before;
  SCOPED_TRACE(StepLines());
  ExpectInOrder({"AutoBounty: fight start in level " + std::to_string(devservers::kBountyScene), "AutoBounty: result win",
                 "AutoBounty: back in the town"});
  EXPECT_EQ(run.nSceneObjsBroken, 1u);
  std::string text;
  for (const std::string& l : PlaySummary::Lines(run)) text += l + ",";
  EXPECT_NE(text.find("scene objects broken 1,"), std::string::npos) << text;
}

}  // namespace
