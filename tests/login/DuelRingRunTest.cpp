// The same duel of two client processes through the fault proxy, in the ring of chance: its
// scene events draw from the fight's random and a crate stands between the fighters, and
// still no sync frame differs.
#include <set>

#include "DuelData.h"
#include "DuelRunSupport.h"

namespace {

TEST(DuelRingRunTest, TheRingsRandomSceneEventsAndItsCrateKeepBothDevicesInStep) {
  duelrun::DuelRun run(true);
  duelrun::ExpectADuelOfBlowsInSync(run);
  const std::string road = run.Log("road");
  EXPECT_NE(road.find("Build scene : " + std::to_string(devservers::kDuelEventScene)), std::string::npos)
      << "fought in the ring of chance";
  // The ring's draws moved the fight's random and the crate took blows, on both devices alike.
  std::set<std::string> rand, props;
  for (const auto& [frame, d] : devservers::DuelDigestsIn(road)) {
    rand.insert(d.fields.at("rand"));
    props.insert(d.fields.at("props"));
  }
  EXPECT_GE(rand.size(), 4u) << "the start's table and the ring's three draws at least";
  EXPECT_GT(props.size(), 1u) << "the crate's state moved";
}

}  // namespace
