// The team dungeon played by two clients: the test's own (the road's player) and a second
// `client` process playing Mira, both logged in to the dev servers, which also run the
// battle-sync relay and hand its port to the clients through the configuration update. Mira
// hosts, the own client follows; both must reach the same result with the same outcome digest.
// Also the dev servers' helpers the run's verdict rests on: the configuration bundle rewritten
// for the relay's port, and the digests read back from a client's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "../../apps/client/AutoTeamFight.h"
#include "ScriptedAccount.h"
#include "RunVerdict.h"
#include "TeamFightData.h"
#include "UnattendedRun.h"
#include "core/ClientSettings.h"
#include "data/EncryptUtil.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Resources.h"
#include "support/ChildProcess.h"
#include "support/Mutate.h"
#include "support/TempDir.h"

namespace {

const std::string kPackagedConf = std::string(CLIENT_BINARY_DIR) + "/data/Resources/Bundles/android/conf.bytes";

class TeamFightRunTest : public UnattendedRunFixture {
 protected:
  TeamFightRunTest() : UnattendedRunFixture("team-fight-run") {}
  void TearDown() override {
    ClientSettings::Instance().nFrameSyncServerPort = kDefaultPort;
    UnattendedRunFixture::TearDown();
  }

  // Steps the own client by the wall clock, as the executable paces it: the battle link and
  // the other device keep real time.
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + limit;
    auto last = clock::now();
    while (clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const auto now = clock::now();
      h.eng->Step(std::min(0.05f, std::chrono::duration<float>(now - last).count()));
      last = now;
    }
    return done();
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The own console's lines, for a failure's message.
  std::string OwnLog() const {
    std::string out;
    for (const auto& l : h.console.lines) out += l.text + "\n";
    return out;
  }
  const int kDefaultPort = ClientSettings::Instance().nFrameSyncServerPort;
};

TEST_F(TeamFightRunTest, MiraHostsTheOwnClientFollowsAndBothEndTheFightAlike) {
  devservers::Options o;
  o.bTownEntry = o.bPVELevel = o.bItemRoad = o.bSocial = o.bTeamFight = true;
  o.sConfBundle = kPackagedConf;
  engine::Engine& e = StartClient(o);
  RegisterPackagedScenes(e);
  engine::GameObject* go = e.CreateGameObject("AutoTeamFight");
  e.DontDestroyOnLoad(go);
  auto* fighter = go->AddComponent<AutoTeamFight>();
  e.scenes().LoadScene(0);
  ASSERT_NE(servers->RelayPort(), 0);

  TempDir dir("team-fight-mate");
  const auto script = dir / "mira.lua";
  std::ofstream(script) << "print('Mira waits')\n";
  const auto persist = dir / "persist";
  testsupport::ChildProcess mira({CLIENT_EXE, "--data", std::string(CLIENT_BINARY_DIR) + "/data", "--persist",
                                  persist.string(), "--gate-url", servers->GateUrl(), "--update-url",
                                  servers->UpdateUrl(), "--account-url", servers->BaseUrl(), "--sdk-user", devservers::kScriptedUser,
                                  "--auto", "--script", script.string(), "--console", "road", "--seconds", "90"},
                                 (dir / "console.txt").string());
  ASSERT_TRUE(mira.Started());

  // The own client took the relay's port from the update, and joins Mira's team on her invitation.
  // (A mode left by an earlier test of this process is not this run's town: its line comes first.)
  ASSERT_TRUE(RunUntil([&] { return LineOf("Town 991000 entered by") >= 0 && Lobby::UI() && !Lobby::UI()->Res.team.empty(); },
                       std::chrono::seconds(20)))
      << Read(dir / "console.txt");
  EXPECT_EQ(ClientSettings::Instance().nFrameSyncServerPort, servers->RelayPort());
  Lobby::UI()->starTeamPveHandler();

  // Under a loaded machine lost datagrams back the battle link's resends off for seconds at a time.
  ASSERT_TRUE(RunUntil([&] { return fighter->IsDone(); }, std::chrono::seconds(90)))
      << servers->Sessions() << " sessions; own:\n" << OwnLog() << "\nMira's:\n" << Read(persist / "LogMgr.txt");
  const std::string hers = Read(persist / "LogMgr.txt");
  EXPECT_EQ(fighter->Result(), "win");
  EXPECT_NE(hers.find("AutoTeamFight: fight start in stage 102501, hosted by Mira (this device)"), std::string::npos);
  EXPECT_NE(hers.find("AutoTeamFight: result win"), std::string::npos);
  EXPECT_GE(LineOf("AutoTeamFight: fight start in stage 102501, hosted by Mira"), 0);
  EXPECT_LT(LineOf("(this device)"), 0) << "the own client is the member";
  // Each sees what the other's device did.
  EXPECT_GE(LineOf("AutoTeamFight: Mira hits NPC"), 0);
  EXPECT_NE(hers.find("hits NPC"), std::string::npos);
  // Both ended the same fight alike, and each logged its frames.
  ASSERT_FALSE(fighter->Outcome().empty());
  EXPECT_EQ(devservers::OutcomeDigestIn(hers), fighter->Outcome());
  EXPECT_GT(devservers::FrameDigestsIn(hers), 0);
  EXPECT_GE(LineOf("battle digest frame "), 0);
  // And what state sync promises beyond the outcome: every member's and monster's end HP.
  const devservers::TeamVerdict verdict = devservers::JudgeTeamFight(OwnLog(), hers);
  EXPECT_TRUE(verdict.Passed()) << (verdict.lstFailures.empty() ? "" : verdict.lstFailures[0]);
  EXPECT_FALSE(verdict.sEndHPA.empty());
  const auto ends = servers->TeamFightEnds();
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_GT(ends[0].second, 0);
  EXPECT_GT(ends[1].second, 0);
  EXPECT_NE(ends[0].first, ends[1].first);
  // On the result form each turned one free card, which the server drew, and each shows the
  // other's card with its name.
  const auto flips = servers->TeamFlips();
  ASSERT_EQ(flips.size(), 2u);
  EXPECT_NE(std::get<0>(flips[0]), std::get<0>(flips[1]));
  for (const auto& flip : flips) EXPECT_EQ(std::get<2>(flip), 1) << "free cards";
  EXPECT_GE(LineOf("shows Mira's 101002 x1"), 0);
  EXPECT_NE(hers.find("AutoTeamFight: sees the mate's card"), std::string::npos);
  EXPECT_GE(LineOf("AutoTeamFight: sees the mate's card"), 0);
}

TEST(TeamFightDataTest, TheConfigurationUpdateNamesTheRelaysPortAndKeepsEveryOtherText) {
  const auto packaged = engine::ReadFileText(kPackagedConf);
  ASSERT_TRUE(packaged);
  const auto conf = devservers::ConfWithBattlePort(*packaged, 40123);
  ASSERT_TRUE(conf);
  auto open = [](const std::string& enciphered) {
    auto plain = EncryptUtil::Instance().DecryptStringFromBytes_Aes(enciphered);
    std::string err;
    return plain ? engine::AssetBundle::LoadFromMemory(*plain, &err) : nullptr;
  };
  auto before = open(*packaged), after = open(*conf);
  ASSERT_TRUE(before && after);
  ASSERT_EQ(before->GetAllAssetNames(), after->GetAllAssetNames());
  for (const std::string& name : before->GetAllAssetNames()) {
    if (name == "ClientSettings") continue;
    EXPECT_EQ(before->Find(name)->data, after->Find(name)->data) << name;
  }
  EXPECT_NE(after->Find("ClientSettings")->data.find("<FrameSync ServerPort=\"40123\" />"), std::string::npos);
  // Not a configuration bundle: nothing to offer.
  EXPECT_FALSE(devservers::ConfWithBattlePort("not a bundle", 40123));
}

TEST(TeamFightDataTest, DigestsAreReadBackFromALogAndMangledLinesGiveNone) {
  const std::string log = "x [8:battle digest frame 1: 00000000000000aa]\n"
                          "x [8:battle digest frame 2: 00000000000000bb]\n"
                          "x [8:battle outcome digest at frame 2: 0123456789abcdef]\n";
  EXPECT_EQ(devservers::OutcomeDigestIn(log), "0123456789abcdef");
  EXPECT_EQ(devservers::FrameDigestsIn(log), 2);
  struct Case {
    const char* text;
    const char* outcome;
  } cases[] = {
      {"", ""},
      {"battle outcome digest at frame 2: 0123", ""},                // cut short
      {"battle outcome digest at frame 2: 0123456789abcdeg", ""},    // not hex
      {"battle outcome digest at frame 2", ""},                      // no value
  };
  for (const Case& c : cases) EXPECT_EQ(devservers::OutcomeDigestIn(c.text), c.outcome) << c.text;
  // Whatever a damaged log holds: sixteen hex digits or nothing.
  std::mt19937 rng(2812);
  for (int i = 0; i < 2000; ++i) {
    const std::string got = devservers::OutcomeDigestIn(testsupport::Mutate(log, rng));
    ASSERT_TRUE(got.empty() || got.size() == 16) << got;
    for (char ch : got) ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(ch)));
  }
}

}  // namespace
