// The unattended run's bounty against the dev servers with the packaged data, on its own in the
// road's town: the hero walks to the bounty's imp and fights it on foot, in the frenzy the imp's
// war cry gives it; the blows break the crate where the imp is knocked back to (the run's summary
// counts it), and the fight's HUD shows its numbers, tips and the imp's drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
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
      if (l.text.find("AutoBounty") != std::string::npos || l.text.find("hud: shown") != std::string::npos ||
          l.text.find("Frenzy") != std::string::npos || l.text.find("bag count") != std::string::npos)
        step += l.text + "\n";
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

// The count after `name ` in the first console line from `from` on that holds `line`; -1 without.
int CountIn(const std::vector<ConsoleLine>& lines, int from, const std::string& line, const std::string& name) {
  for (size_t i = size_t(std::max(from, 0)); i < lines.size(); ++i) {
    const std::string& t = lines[i].text;
    if (t.find(line) == std::string::npos) continue;
    const size_t at = t.find(name + " ");
    return at == std::string::npos ? -1 : std::atoi(t.c_str() + at + name.size() + 1);
  }
  return -1;
}

// The imp's war cry sends the hero into a frenzy (the level's machine): the fight's HUD shows
// critical, penetrating, counter and hit-fly numbers, heals, the counter tip, the smash and
// knocked-flying tips of the uppercut and blows the machine lands once the crate breaks, and the
// imp's drop reaches the bag icon.
TEST_F(BountyRoadTest, TheFrenzyFightShowsEveryKindOfNumberAHealEveryHitTipAndTheDrop) {
  ASSERT_TRUE(PlayBounty()) << StepLines();
  SCOPED_TRACE(StepLines());
  const int fight = LineOf("AutoBounty: fight start in level");
  ASSERT_GE(fight, 0);
  const auto& lines = h.console.lines;
  for (const char* kind : {"normal", "critical", "penetrate", "self", "special", "heal"})
    EXPECT_GT(CountIn(lines, fight, "hud: shown numbers", kind), 0) << kind;
  for (const char* tip : {"tips counter", "smash", "knocked flying"})
    EXPECT_GT(CountIn(lines, fight, "hud: shown boards", tip), 0) << tip;
  EXPECT_GT(CountIn(lines, fight, "hud: shown numbers", "most unit-state icons"), 0) << "the frenzy's icon";
  EXPECT_GT(LineOf("hud: bag count 1"), fight);
}

}  // namespace
