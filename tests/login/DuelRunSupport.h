#pragma once
// Two real client processes in one duel: the dev servers with the duel's relay behind a UDP
// fault proxy, both accounts scripted to ask for the match from the town, and the two log
// files judged as the unattended run judges them. Each test program plays one duel: a run
// takes most of the time a test may use.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "DevServers.h"
#include "RunVerdict.h"
#include "ScriptedAccount.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/UdpFaultProxy.h"

namespace duelrun {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The loss, jitter, duplicates and reordering of a bad mobile network, from a fixed seed.
inline testsupport::UdpFaultProxy::Faults BadNetwork() {
  testsupport::UdpFaultProxy::Faults f;
  f.loss = 0.1;
  f.delayMs = 30;
  f.jitterMs = 100;
  f.duplicate = 0.05;
  f.reorder = 0.05;
  f.seed = 7;
  return f;
}

class DuelRun {
 public:
  explicit DuelRun(bool bEventRing) : mDir("duel-run") {
    devservers::Options o;
    o.nCandidates = 1;
    o.bTownEntry = o.bPVELevel = o.bTeamFight = true;
    o.bDuelEventRing = bEventRing;
    servers = std::make_unique<devservers::DevServers>(o);
    servers->Start();
    proxy = std::make_unique<testsupport::UdpFaultProxy>(uint16_t(servers->DuelRelayPort()), BadNetwork());
    servers->ShowDuelRelayAt(proxy->Port());
    // Each asks for the duel once it stands in the town; the server pairs the two.
    mScript = mDir / "duel.lua";
    std::ofstream(mScript) << "ScriptInterface.NetworkScriptInterface.SendPack('Msg.MatchMaking.Req', "
                              "{event = 206100, mode = 23})\n";
  }
  ~DuelRun() {
    a.reset();
    b.reset();
    proxy.reset();
    if (servers) servers->Stop();
  }

  void Start() {
    a = Client("road", "");
    b = Client("mira", devservers::kScriptedUser);
  }
  std::filesystem::path Persist(const std::string& who) const { return mDir / who; }
  std::string Log(const std::string& who) const { return ReadFile(Persist(who) / "LogMgr.txt"); }
  std::string Console(const std::string& who) const { return ReadFile(Persist(who) / "console.txt"); }
  // Both devices back in the town after their duel's result, within the limit.
  bool BothDone(std::chrono::seconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    const auto done = [&](const std::string& who) {
      const std::string log = Log(who);
      const size_t result = log.find("AutoDuel: result ");
      return result != std::string::npos && log.find("AutoDuel: back in the town", result) != std::string::npos;
    };
    while (std::chrono::steady_clock::now() < end) {
      if (done("road") && done("mira")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return false;
  }
  // A failure's message: the verdict's failures and the two consoles' ends.
  std::string Describe(const devservers::DuelVerdict& v) const {
    std::string out;
    for (const std::string& f : v.lstFailures) out += "verdict: " + f + "\n";
    // The first differing frame as each device logged it.
    if (v.nFirstDiffering >= 0)
      for (const char* who : {"road", "mira"}) {
        const std::string log = Log(who), mark = "duel digest sync frame " + std::to_string(v.nFirstDiffering) + ":";
        const size_t at = log.find(mark);
        out += std::string(who) + ": " +
               (at == std::string::npos ? "-" : log.substr(at, log.find('\n', at) - at)) + "\n";
      }
    for (const char* who : {"road", "mira"}) {
      const std::string c = Console(who);
      out += std::string("--- ") + who + "'s console:\n" + (c.size() > 3000 ? c.substr(c.size() - 3000) : c);
    }
    return out;
  }

  std::unique_ptr<devservers::DevServers> servers;
  std::unique_ptr<testsupport::UdpFaultProxy> proxy;
  std::unique_ptr<testsupport::ChildProcess> a, b;

 private:
  std::unique_ptr<testsupport::ChildProcess> Client(const std::string& who, const std::string& user) {
    const std::filesystem::path persist = Persist(who);
    std::filesystem::create_directories(persist);
    std::vector<std::string> args = {CLIENT_EXE, "--data", std::string(CLIENT_BINARY_DIR) + "/data", "--persist",
                                     persist.string(), "--gate-url", servers->GateUrl(), "--update-url",
                                     servers->UpdateUrl(), "--account-url", servers->BaseUrl(), "--auto", "--script",
                                     mScript.string(), "--console", "road", "--seconds", "200"};
    if (!user.empty()) args.insert(args.end(), {"--sdk-user", user});
    auto p = std::make_unique<testsupport::ChildProcess>(args, (persist / "console.txt").string());
    EXPECT_TRUE(p->Started());
    return p;
  }
  TempDir mDir;
  std::filesystem::path mScript;
};

// The HP each device logged for both fighters at its result: "HP #2000 4100, #3000 0".
inline std::vector<int> ResultHP(const std::string& result) {
  std::vector<int> out;
  static const std::regex hp(R"(#\d+ (-?\d+))");
  const size_t at = result.find("HP #");
  if (at == std::string::npos) return out;
  const std::string part = result.substr(at + 3);
  for (auto it = std::sregex_iterator(part.begin(), part.end(), hp); it != std::sregex_iterator(); ++it)
    out.push_back(std::stoi((*it)[1].str()));
  return out;
}

// The duel played through the proxy: every sync frame both logged agrees, both logged every
// frame to the end, both reached their result forms, and blows landed on both sides.
inline void ExpectADuelOfBlowsInSync(DuelRun& run) {
  run.Start();
  ASSERT_TRUE(run.BothDone(std::chrono::seconds(170)))
      << "road:\n" << run.Console("road") << "\nmira:\n" << run.Console("mira");
  const std::string road = run.Log("road"), mira = run.Log("mira");
  const devservers::DuelVerdict v = devservers::JudgeDuel(road, mira);
  EXPECT_TRUE(v.Passed()) << run.Describe(v);
  EXPECT_EQ(v.nDiffering, 0);
  EXPECT_GT(v.nCompared, 100);
  const auto totals = run.proxy->Totals();
  EXPECT_GT(totals.lost, 0) << "the network was bad";
  EXPECT_GT(totals.duplicated, 0);
  EXPECT_GT(totals.reordered, 0);
  // Blows landed on both sides: each fighter ends below the full HP it started with.
  const std::string ra = devservers::DuelResultIn(road), rb = devservers::DuelResultIn(mira);
  const std::vector<int> hp = ResultHP(ra);
  ASSERT_EQ(hp.size(), 2u) << ra;
  const auto start = [](const std::string& log) {
    std::smatch m;
    static const std::regex full(R"(duel start HP (\d+))");
    return std::regex_search(log, m, full) ? std::stoi(m[1].str()) : -1;
  };
  const int full = start(road);
  ASSERT_GT(full, 0) << "the start's HP is logged";
  EXPECT_LT(hp[0], full) << ra;
  EXPECT_LT(hp[1], full) << ra;
  EXPECT_NE(hp[0], hp[1]) << "a knock-out or a time limit with the HP apart";
  // Each device shows its own result form: the winner's and the loser's.
  const bool roadWon = ra.rfind("win", 0) == 0;
  EXPECT_NE(rb.rfind(roadWon ? "lose" : "win", 0), std::string::npos) << rb;
  const std::string& winner = roadWon ? road : mira;
  const std::string& loser = roadWon ? mira : road;
  EXPECT_NE(winner.find("hud: result form UIBattleArenaSucc"), std::string::npos);
  EXPECT_NE(loser.find("hud: result form UIBattleArenaFail"), std::string::npos);
  EXPECT_EQ(loser.find("Bundle res cant be loaded"), std::string::npos);
}

}  // namespace duelrun
