// The summary the client prints at exit, over the unattended run against the dev servers and
// the packaged data: its counts come from the managers that did each thing (checked against
// what the dev servers saw where they see it), the sample reaches each of them, they survive
// the scene changes and the next login's clearing, and are the numbers its lines show.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "UnattendedRun.h"
#include "app/PlaySummary.h"
#include "support/DevServersRun.h"

namespace {

class UnattendedSummaryTest : public UnattendedRunFixture {
 protected:
  UnattendedSummaryTest() : UnattendedRunFixture("unattended_summary") {}
  // The dev level from the town and back, against monsters the hero beats or not.
  bool Play(bool bStrongMonsters) {
    devservers::Options o;
    o.nCandidates = 1;
    o.bTownEntry = true;
    o.bPVELevel = true;
    o.bStrongMonsters = bStrongMonsters;
    Boot(o);
    return h.StepUntil([&] { return h.Logged("AutoFight: back in the town"); }, 90, 0.025f);
  }
};

TEST_F(UnattendedSummaryTest, TheCountsOfTheRunComeFromTheManagers) {
  const PlayCounts before = PlaySummary::Read();
  ASSERT_TRUE(Play(false));
  const PlayCounts run = PlaySummary::Read() - before;

  EXPECT_EQ(run.nLevelsFought, 1u);
  EXPECT_EQ(run.nLevelsWon, servers->LevelEnds().size());
  EXPECT_EQ(run.nLevelsLost, 0u);
  EXPECT_EQ(run.nTownsEntered, 2u) << "the login's entry and the return";
  EXPECT_EQ(run.nFailureCodes, 0u);
  // The sample plays the whole of what is built: every other count is above zero.
  for (const auto& [name, n] : run.Named()) {
    if (name == "levels lost" || name == "failure codes") continue;
    EXPECT_GT(n, 0u) << name;
  }
  // Every frame the link wrote reached the game server (no frame runs meanwhile).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (servers->Received().size() < run.nRequestsSent && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(run.nRequestsSent, 0u);
  EXPECT_EQ(run.nRequestsSent, servers->Received().size());

  // The next login clears the role data, not the process's counts.
  Client::Cur()->ClearCurrentRoleData();
  EXPECT_EQ(PlaySummary::Read() - before, run);

  // The lines show every count under its name.
  std::string text;
  for (const std::string& l : PlaySummary::Lines(run)) {
    EXPECT_EQ(l.rfind("summary: ", 0), 0u) << l;
    text += l + ",";
  }
  for (const auto& [name, n] : run.Named())
    EXPECT_NE(text.find(std::string(name) + " " + std::to_string(n) + ","), std::string::npos) << name;
}

TEST_F(UnattendedSummaryTest, ALostLevelCountsAsFoughtAndLost) {
  const PlayCounts before = PlaySummary::Read();
  ASSERT_TRUE(Play(true));
  const PlayCounts run = PlaySummary::Read() - before;
  EXPECT_EQ(servers->LevelEnds(), (std::vector<int32_t>{0}));
  EXPECT_EQ(run.nLevelsFought, 1u);
  EXPECT_EQ(run.nLevelsWon, 0u);
  EXPECT_EQ(run.nLevelsLost, 1u);
  EXPECT_EQ(run.nTownsEntered, 2u);
}

}  // namespace
