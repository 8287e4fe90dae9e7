// Echo flags, and the heartbeat that the process root sends every 3 s over the real link.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Msg/Echo.pb.h"
#include "Msg/GetToken.pb.h"
#include "app/EngineFramework.h"
#include "app/GameSystem.h"
#include "net/LinkSettings.h"
#include "net/NetworkManager.h"
#include "net/ServerEchoFlag.h"
#include "support/TestGameServer.h"
#include "platform/engine/Engine.h"

namespace {

using testnet::Bytes;

// A code that was never set yields the caller's default, so the same query for code 5 answers both
// ways. Later checks pass the default opposite to the expected value, which shows that a stored
// flag wins.
TEST(ServerEchoFlagTest, FlagsAndTheHeartbeatAge) {
  ServerEchoFlag flags;
  EXPECT_TRUE(flags.GetFlag(5, true));
  EXPECT_FALSE(flags.GetFlag(5, false));
  flags.SetFlag(2, true);
  flags.DoUpdateHeartBeat(1.5f);
  flags.SetFlag(2, false);
  EXPECT_FALSE(flags.GetFlag(2, true));
  EXPECT_FLOAT_EQ(flags.GetLastHearbeatEllapse(), 1.5f);  // other codes leave the age alone
  flags.SetFlag(ServerEchoFlag::HEART_BEAT, true);
  EXPECT_EQ(flags.GetLastHearbeatEllapse(), 0.0f);
  flags.DoUpdateHeartBeat(2);
  flags.ResetLastHeatbeatEllapse();
  EXPECT_EQ(flags.GetLastHearbeatEllapse(), 0.0f);
}

// Runs the client's own framework against a test server in the same process. Step moves the
// client's virtual clock, while Drain only waits in real time, so a test can count what a given
// stretch of game time sent.
class HeartbeatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng.CreateGameObject("GameFramework")->AddComponent<EngineFramework>();
    net = GameSystem::Instance().mNetworkManager.get();
    ASSERT_NE(net, nullptr);
  }
  // Runs before the members are destroyed, so the client leaves the network while the engine and
  // the server still exist.
  void TearDown() override { net->Exit(); }

  // Frames of 0.1 s; the sockets get a moment of real time between frames.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      eng.Step(0.1f);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  // Ends once 100 ms of real time bring no frame. Calls that ignore the result empty the queue, so
  // that later counts start from zero.
  std::vector<testnet::ClientFrame> Drain() {
    std::vector<testnet::ClientFrame> out;
    while (auto f = server.NextFrame(std::chrono::milliseconds(100))) out.push_back(*f);
    return out;
  }

  engine::Engine eng;
  // Built with the client's own key constant, which lets the server decipher what the client sends
  // after the token.
  testnet::TestGameServer server{LinkSettings::GeniusNumber()};
  // Borrowed: GameSystem keeps the ownership.
  NetworkManager* net = nullptr;
};

TEST_F(HeartbeatTest, GoldenFrameEveryThreeSecondsWhileConnected) {
  Step(35);  // not connected: nothing is sent
  net->ConnectToServer("127.0.0.1", server.Port(), false);
  for (int i = 0; i < 100 && !net->IsConnected(); ++i) Step(1);
  ASSERT_TRUE(net->IsConnected());
  ASSERT_TRUE(server.Accept());
  Drain();

  // Two little-endian 32-bit lengths lead the frame: 0x16 = 22 for the whole (8 header + 12 name +
  // 2 body) and 0x0C = 12 for the name. The body is protobuf field 2 as a varint, 0x10 being the
  // key (2 << 3) and 0x64 the value 100.
  Bytes golden = {0x16, 0, 0, 0, 0x0C, 0, 0, 0};
  for (char ch : std::string("Msg.Echo.Req")) golden.push_back(uint8_t(ch));
  golden.push_back(0x10);
  golden.push_back(0x64);

  Step(61);  // 6.1 s
  auto beats = Drain();
  ASSERT_EQ(beats.size(), 2u);
  for (const auto& f : beats) EXPECT_EQ(f.raw, golden);

  server.SendToken(1001);
  for (int i = 0; i < 100 && !net->HasCipher(); ++i) Step(1);
  ASSERT_TRUE(net->HasCipher());
  // Drops any heartbeat sent while the token was under way, leaving just the one from the next 30
  // frames, a full 3 s period.
  Drain();
  Step(30);
  beats = Drain();
  ASSERT_EQ(beats.size(), 1u);
  const auto& f = beats[0];
  EXPECT_TRUE(f.enciphered);
  ASSERT_EQ(f.raw.size(), 22u);
  // The header stays in clear and the sizes do not change; only bit 30 of the name length is
  // added, as 0x40 in its top byte, to mark an enciphered frame.
  EXPECT_EQ(Bytes(f.raw.begin(), f.raw.begin() + 8), (Bytes{0x16, 0, 0, 0, 0x0C, 0, 0, 0x40}));
  EXPECT_NE(Bytes(f.raw.begin() + 8, f.raw.end()), Bytes(golden.begin() + 8, golden.end()));
  EXPECT_EQ(f.name, "Msg.Echo.Req");
  EXPECT_EQ(f.body, std::string("\x10\x64", 2));

  server.CloseClient();
  for (int i = 0; i < 100 && net->IsConnected(); ++i) Step(1);
  ASSERT_FALSE(net->IsConnected());
  // 4 s is longer than a heartbeat period, so a beat falling due must not open a new connection.
  Step(40);
  EXPECT_FALSE(server.HasClient());
}

TEST_F(HeartbeatTest, RequestEchoSetsTheFlagAndSendsTheCode) {
  net->ConnectToServer("127.0.0.1", server.Port(), false);
  for (int i = 0; i < 100 && !net->IsConnected(); ++i) Step(1);
  ASSERT_TRUE(net->IsConnected());
  ASSERT_TRUE(server.Accept());
  Drain();
  auto& echo = ServerEchoFlag::Instance();
  echo.RequestEcho(ServerEchoFlag::SKILL_CHAIN_ARRANGE);
  // A flag that is already set does not hold back a second request: both frames must arrive, and
  // without an engine step in between.
  echo.RequestEcho(ServerEchoFlag::SKILL_CHAIN_ARRANGE);
  EXPECT_TRUE(echo.GetFlag(ServerEchoFlag::SKILL_CHAIN_ARRANGE, false));
  const auto frames = Drain();
  ASSERT_EQ(frames.size(), 2u);
  for (const auto& f : frames) {
    Msg::Echo::Req req;
    ASSERT_TRUE(req.ParseFromString(f.body));
    EXPECT_EQ(req.code(), 2);
  }
}

TEST_F(HeartbeatTest, EchoAnswersClearTheirFlag) {
  net->ConnectToServer("127.0.0.1", server.Port(), false);
  for (int i = 0; i < 100 && !net->IsConnected(); ++i) Step(1);
  ASSERT_TRUE(server.Accept());
  auto& echo = ServerEchoFlag::Instance();
  echo.SetFlag(ServerEchoFlag::SKILL_CHAIN_ARRANGE, true);
  echo.SetFlag(ServerEchoFlag::ITEM_STR, true);
  // A nonzero age makes the later reset visible; the answer to another code must leave it at 4.
  echo.fHeartBeatEllaps = 4;
  Msg::Echo::Res res;
  res.set_code(ServerEchoFlag::SKILL_CHAIN_ARRANGE);
  server.Send("Msg.Echo.Res", res);
  // The limit of 100 frames turns a lost answer into a failed check instead of an endless loop.
  for (int i = 0; i < 100 && echo.GetFlag(ServerEchoFlag::SKILL_CHAIN_ARRANGE, true); ++i) Step(1);
  EXPECT_FALSE(echo.GetFlag(ServerEchoFlag::SKILL_CHAIN_ARRANGE, true));
  EXPECT_TRUE(echo.GetFlag(ServerEchoFlag::ITEM_STR, false));
  EXPECT_FLOAT_EQ(echo.GetLastHearbeatEllapse(), 4);  // no game mode: the age does not grow
  res.set_code(ServerEchoFlag::HEART_BEAT);
  server.Send("Msg.Echo.Res", res);
  for (int i = 0; i < 100 && echo.GetLastHearbeatEllapse() != 0; ++i) Step(1);
  EXPECT_EQ(echo.GetLastHearbeatEllapse(), 0.0f);
}

}  // namespace
