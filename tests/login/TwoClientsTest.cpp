// Two clients in one world: the test's own client and a second `client` process playing a
// scripted account, both logged in to one dev game server, each in a session of its own; what
// the second says on the world channel reaches the first through the server, and so does its
// team advertisement, which the first joins only when the player taps it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "UnattendedRun.h"
#include "Msg/OperTeam.pb.h"
#include "features/social/ChatMgr.h"
#include "features/social/UIChatLine.h"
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

TEST_F(TwoClientsTest, ASecondAccountsWorldLineAndTeamAdvertReachTheFirstWhichJoinsOnlyOnATap) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  engine::Engine& e = StartClient(o);
  RegisterPackagedScenes(e);
  e.scenes().LoadScene(0);
  ASSERT_TRUE(RunUntil([] { return Lobby::Cur() && Lobby::Cur()->bMainRoleBuiltAlready; }, std::chrono::seconds(30)));

  TempDir dir("second-client");
  const auto script = dir / "say.lua";
  // A world line, then an advertisement of team 77 of type 50 (a team list of one: id 77, type 50).
  std::ofstream(script) << "local Net = ScriptInterface.NetworkScriptInterface\n"
                           "Net.SendPack('Msg.Chat.Req', {channel = 1, content = 'hello from the second account'})\n"
                           "Net.SendPack('Msg.Chat.Req', {channel = 1, content = 'crypt run " << ChatMgr::kTeamMarker
                        << "', pb_buff = '\\10\\4\\8\\77\\24\\50'})\n";
  const auto out = dir / "console.txt";
  testsupport::ChildProcess second({CLIENT_EXE, "--data", std::string(CLIENT_BINARY_DIR) + "/data", "--persist",
                                    (dir / "persist").string(), "--gate-url", servers->GateUrl(), "--update-url",
                                    servers->UpdateUrl(), "--account-url", servers->BaseUrl(), "--sdk-user", "dev002",
                                    "--auto", "--script", script.string(), "--seconds", "60"},
                                   out.string());
  ASSERT_TRUE(second.Started());
  auto heard = [] {
    const ChatMsgList& world = ChatMgr::Instance().mChatWorld;
    for (int32_t i = 0; i < world.GetCount(); ++i)
      if (const Msg::Chat::Res* m = world.GetByIndex(i);
          m && m->src_role().name() == "Guest1-0" && m->content() == "hello from the second account")
        return true;
    return false;
  };
  ASSERT_TRUE(RunUntil([&] { return heard() && ChatMgr::Instance().mChatInteractive.GetCount() == 1; },
                       std::chrono::seconds(60)))
      << Read(out);
  EXPECT_EQ(servers->Sessions(), 2);
  EXPECT_NE(Read(out).find("AutoScript: ran "), std::string::npos);
  // The advertisement is filed with the invitations only, and joined only on the tap.
  const ChatMgr& chat = ChatMgr::Instance();
  for (int32_t i = 0; i < chat.mChatWorld.GetCount(); ++i)
    EXPECT_EQ(chat.mChatWorld.GetByIndex(i)->content().find(ChatMgr::kTeamMarker), std::string::npos);
  RunUntil([] { return false; }, std::chrono::seconds(1));
  EXPECT_TRUE(servers->ReceivedBodies("Msg.OperTeam.Req").empty());
  UIChatLine row;
  row.ShowChat(*chat.mChatInteractive.GetByIndex(0));
  row.OnClick();
  ASSERT_TRUE(RunUntil([&] { return !servers->ReceivedBodies("Msg.OperTeam.Req").empty(); }, std::chrono::seconds(5)));
  const std::vector<std::string> joins = servers->ReceivedBodies("Msg.OperTeam.Req");
  ASSERT_EQ(joins.size(), 1u);
  Msg::OperTeam::Req join;
  ASSERT_TRUE(join.ParseFromString(joins[0]));
  EXPECT_EQ(join.oper(), 104002);
  EXPECT_EQ(join.team().id(), 77);
  EXPECT_EQ(join.team().type(), 50);
}

}  // namespace
