// The dev servers' duel helpers the run's verdict rests on: the sync-frame digests and the
// result read back from a client's log, and the log cut before the duel for the team fight's
// verdict; the match the server announces, as the client's match record reads it.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "Def/Common.pb.h"
#include "DuelData.h"
#include "battle/Battle_Duel.h"
#include "support/Mutate.h"

namespace {

const std::string kDuelLog =
    "00:01  [8:battle outcome digest at frame 9: 00000000000000aa]\n"
    "00:02  [5:AutoDuel: looking for a duel]\n"
    "00:03  [8:duel digest sync frame 0: 0123456789abcdef]\n"
    "00:03  [8:duel digest sync frame 1: 00000000000000bb]\n"
    "00:04  [5:AutoDuel: result win: winner #2000, HP #2000 1000, #3000 900 at sync frame 1]\n";

TEST(DuelDataTest, DigestsAndTheResultAreReadBackAndTheTeamFightPartEndsAtTheDuel) {
  const auto d = devservers::DuelDigestsIn(kDuelLog);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d.at(0), "0123456789abcdef");
  EXPECT_EQ(d.at(1), "00000000000000bb");
  EXPECT_EQ(devservers::DuelResultIn(kDuelLog), "win: winner #2000, HP #2000 1000, #3000 900 at sync frame 1");
  const std::string before = devservers::BeforeDuel(kDuelLog);
  EXPECT_EQ(before.find("AutoDuel"), std::string::npos);
  EXPECT_NE(before.find("battle outcome digest"), std::string::npos);
  struct Case {
    const char* text;
    size_t digests;
  } cases[] = {
      {"", 0},
      {"duel digest sync frame 3: 0123", 0},                // cut short
      {"duel digest sync frame 3: 0123456789abcdeg", 0},    // not hex
      {"duel digest sync frame x: 0123456789abcdef", 0},    // no frame
      {"duel digest sync frame 3 0123456789abcdef", 0},     // no colon
      {"duel digest sync frame -2: 0123456789abcdef", 1},   // a frame before the start counts too
  };
  for (const Case& c : cases) EXPECT_EQ(devservers::DuelDigestsIn(c.text).size(), c.digests) << c.text;
  EXPECT_EQ(devservers::DuelResultIn("no duel here"), "");
}

TEST(DuelDataTest, DamagedLogsGiveWellFormedDigestsOrNone) {
  std::mt19937 rng(2913);
  for (int i = 0; i < 2000; ++i) {
    const std::string log = testsupport::Mutate(kDuelLog, rng);
    for (const auto& [frame, hex] : devservers::DuelDigestsIn(log)) {
      ASSERT_EQ(hex.size(), 16u) << log;
      for (char ch : hex) ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(ch))) << log;
    }
    const std::string r = devservers::DuelResultIn(log);
    ASSERT_EQ(r.find('\n'), std::string::npos) << log;
  }
}

TEST(DuelDataTest, TheAnnouncedMatchIsTakenByTheClientsMatchRecord) {
  Duel_Match::ClearSavedValues();
  ASSERT_TRUE(Duel_Match::FillFromEvent(devservers::DuelMatchEvent(2000, 3000, 40555)));
  EXPECT_EQ(Duel_Match::m_duel_ip, "127.0.0.1");
  EXPECT_EQ(Duel_Match::m_duel_port, 40555);
  EXPECT_EQ(Duel_Match::sceneId, devservers::kDuelDsid);
  EXPECT_TRUE(Duel_Match::isContainPlayerID(3000));
  Duel_Match::ClearSavedValues();
  // Both teams one member each, one camp each, of the duel's type.
  const auto teams = devservers::DuelTeams(Def::RoleTip(), Def::RoleTip());
  ASSERT_EQ(teams.team_size(), 2);
  EXPECT_EQ(teams.team(0).camp(), 1);
  EXPECT_EQ(teams.team(1).camp(), 2);
  EXPECT_EQ(teams.team(0).type(), Def::SCENE_PVP_DUEL);
}

}  // namespace
