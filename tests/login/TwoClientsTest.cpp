// Two clients in one world: the test's own client and a second `client` process playing a
// scripted account, both logged in to one dev game server, each in a session of its own; what
// the second says on the world channel reaches the first through the server.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "UnattendedRun.h"
#include "lobby/Lobby.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

class TwoClientsTest : public UnattendedRunFixture {
 protected:
  TwoClientsTest() : UnattendedRunFixture("two-clients") {}

  // Steps the own client in real time (the other process keeps its own) until done.
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      h.eng->Step(0.025f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(TwoClientsTest, ASecondAccountsWorldLineReachesTheFirstClientThroughTheServer) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  engine::Engine& e = StartClient(o);
  RegisterPackagedScenes(e);
  e.scenes().LoadScene(0);
  ASSERT_TRUE(RunUntil([] { return Lobby::Cur() && Lobby::Cur()->bMainRoleBuiltAlready; }, std::chrono::seconds(30)));

  TempDir dir("second-client");
  const auto script = dir / "say.lua";
  std::ofstream(script) << "ScriptInterface.NetworkScriptInterface.SendPack('Msg.Chat.Req', "
                           "{channel = 1, content = 'hello from the second account'})\n";
  const auto out = dir / "console.txt";
  testsupport::ChildProcess second({CLIENT_EXE, "--data", std::string(CLIENT_BINARY_DIR) + "/data", "--persist",
                                    (dir / "persist").string(), "--gate-url", servers->GateUrl(), "--update-url",
                                    servers->UpdateUrl(), "--account-url", servers->BaseUrl(), "--sdk-user", "dev002",
                                    "--auto", "--script", script.string(), "--seconds", "60"},
                                   out.string());
  ASSERT_TRUE(second.Started());
  EXPECT_TRUE(RunUntil([&] { return LineOf("chat on channel 1 from Guest1-0") >= 0; }, std::chrono::seconds(60)))
      << Read(out);
  EXPECT_EQ(servers->Sessions(), 2);
  EXPECT_NE(Read(out).find("AutoScript: ran "), std::string::npos);
}

}  // namespace
