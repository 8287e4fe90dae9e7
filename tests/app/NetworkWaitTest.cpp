// What waits on the network, through the process root: the game link's connect time-out on
// the virtual clock, from both sides, and in real time when frames run faster than it, as
// an unpaced run's do; and the link's reads between paced frames.
#include <chrono>
#include <functional>
#include <thread>

#include "ClientFixture.h"

namespace clienttest {
namespace {

class NetworkWaitTest : public ClientTest {
 protected:
  void TearDown() override {
    ClientSettings::fConnectTimeout = mTimeout;
    ClientTest::TearDown();
  }
  // The login's connect, to a server whose accept queue is full: it never completes.
  void ConnectToFullServer() {
    full.FillBacklog();
    view = MakeView();
    GameServerMgr::Instance().mCurGate = GameGateInfo{1, "127.0.0.1", full.Port()};
    client().OnPlatformLogin("account-1", "{\"sdk\":\"test\"}");
    ASSERT_EQ(net().State(), NetworkManager::eNetworkMgrState::connecting);
  }
  bool Failed() const { return FeedbackProbe::NoticeShown("T774"); }

  testnet::TestGameServer full{LinkSettings::GeniusNumber(), 0};

 private:
  float mTimeout = ClientSettings::fConnectTimeout;
};

TEST_F(NetworkWaitTest, TheConnectTimeOutEndsTheLoginsConnectAtItsTimeNotBeforeNorLater) {
  ClientSettings::fConnectTimeout = 4.0f;
  ConnectToFullServer();
  const float frame = 0.1f;
  double waited = 0;
  while (waited + frame < 4.0 - 1e-3) {
    eng->Step(frame);
    waited += frame;
  }
  EXPECT_FALSE(Failed()) << waited;
  EXPECT_EQ(net().State(), NetworkManager::eNetworkMgrState::connecting);
  eng->Step(frame);  // the frame that reaches the time-out
  eng->Step(frame);  // the notice shows
  EXPECT_TRUE(Failed());
  EXPECT_EQ(net().State(), NetworkManager::eNetworkMgrState::none);
  EXPECT_EQ(PlatformInterface::nLogoutCount, 1);
}

// As the client executable runs: real time from the wall clock, frames that each claim far
// more time than passes.
class UnpacedNetworkWaitTest : public NetworkWaitTest {
 protected:
  bool VirtualClock() const override { return false; }
};

TEST_F(UnpacedNetworkWaitTest, TheConnectTimeOutHoldsInRealTimeWhenFramesOutrunIt) {
  ClientSettings::fConnectTimeout = 0.5f;
  const auto start = std::chrono::steady_clock::now();
  const auto realSince = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  // The attempt's start is the real time of the frame it is made in, which may be read a
  // little before `start`.
  const double t0 = eng->time().realtimeSinceStartup;
  ConnectToFullServer();
  // A second of frame time in each frame: a hundred times the time-out passes in frames.
  for (int i = 0; i < 50; ++i) eng->Step(1.0f);
  if (realSince() < 0.4) {
    EXPECT_FALSE(Failed());
    EXPECT_EQ(net().State(), NetworkManager::eNetworkMgrState::connecting);
  }
  ASSERT_TRUE(PumpUntil([&] { return Failed(); }, 1.0f));
  EXPECT_GE(eng->time().realtimeSinceStartup - t0, 0.5 - 1e-3);
  EXPECT_GE(realSince(), 0.45);  // real time, not the fifty seconds the frames claimed
}

// Paced frames, as the client executable runs them, sleeping to the wall clock between them.
class PacedLinkTest : public ClientTest {
 protected:
  bool VirtualClock() const override { return false; }
  // Paced frames until `done`, for at most three seconds.
  bool PacedUntil(const std::function<bool()>& done) {
    engine::RunOptions paced;
    paced.maxFrames = 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      eng->Run(paced);
    }
    return true;
  }
};

// An idle link's frames need not ask the socket; what the server sends while the client
// sleeps is still read, and its close still seen.
TEST_F(PacedLinkTest, ReadsWhatCameWhileTheClientSleptAndSeesTheServersClose) {
  ConnectToGate();
  int idle = 0;
  PacedUntil([&] { return ++idle > 5; });
  ASSERT_TRUE(net().IsConnected());
  const int32_t barrier = 7001;
  ServerEchoFlag::Instance().SetFlag(barrier, true);
  Msg::Echo::Res res;
  res.set_code(barrier);
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Send("Msg.Echo.Res", res);
  });
  const bool read = PacedUntil([&] { return !ServerEchoFlag::Instance().GetFlag(barrier, true); });
  late.join();
  EXPECT_TRUE(read);
  EXPECT_TRUE(net().IsConnected());
  server.CloseClient();
  EXPECT_TRUE(PacedUntil([&] { return !net().IsConnected(); }));
}

}  // namespace
}  // namespace clienttest
