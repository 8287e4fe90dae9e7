// Our KCP endpoint against an independent implementation (Debian's kcp-go, run as a child
// process on loopback): 2,000 messages of 1 byte to 30 KB in each direction, in order,
// each once, and the largest message the link can carry.
#include <gtest/gtest.h>

#include "KcpTestSupport.h"

namespace {

using namespace std::chrono_literals;
using kcptest::ChildProcess;
using kcptest::KcpUdpLink;

constexpr uint32_t kCount = 2000;
constexpr uint32_t kInFlight = 64;
constexpr uint32_t kConv = 0x2a1b3c4d;
const std::string kPeer = KCPPEER_PATH;

#define SKIP_WITHOUT_PEER() \
  if (kPeer.empty()) GTEST_SKIP() << "Go peer not built (go or golang-github-xtaci-kcp-dev missing)"

// We send, the Go peer echoes every message back through its own fragmentation.
TEST(KcpInterop, OurEndpointToGoEcho) {
  SKIP_WITHOUT_PEER();
  ChildProcess peer({kPeer, "-mode", "raw-echo"});
  const auto port = kcptest::StartPeer(peer);
  ASSERT_TRUE(port);
  KcpUdpLink link(kConv);
  ASSERT_FALSE(link.Connect("127.0.0.1", *port));

  uint32_t sent = 0, received = 0, wrong = 0;
  const auto onMessage = [&](std::vector<uint8_t>& m) {
    if (!kcptest::IsMessage(received, m)) ++wrong;
    ++received;
  };
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (received < kCount && std::chrono::steady_clock::now() < deadline) {
    while (sent < kCount && sent - received < kInFlight) ASSERT_EQ(link.Send(kcptest::MakeMessage(sent++)), 0);
    link.WaitAndPump(onMessage);
  }
  // Nothing more may arrive: each message once.
  const auto settle = std::chrono::steady_clock::now() + 100ms;
  while (std::chrono::steady_clock::now() < settle) link.WaitAndPump(onMessage);
  EXPECT_EQ(received, kCount);
  EXPECT_EQ(wrong, 0u);
  EXPECT_FALSE(link.kcp().IsDead());
}

// The Go peer sends and checks; we echo and check what we receive.
TEST(KcpInterop, GoClientToOurEcho) {
  SKIP_WITHOUT_PEER();
  KcpUdpLink link(kConv);
  ASSERT_FALSE(link.Bind("127.0.0.1", 0));
  ChildProcess peer({kPeer, "-mode", "raw-client", "-addr", "127.0.0.1:" + std::to_string(link.LocalPort()),
                     "-conv", std::to_string(kConv), "-count", std::to_string(kCount)});
  ASSERT_TRUE(peer.Started());

  uint32_t received = 0, wrong = 0;
  const auto onMessage = [&](std::vector<uint8_t>& m) {
    if (!kcptest::IsMessage(received, m)) ++wrong;
    ++received;
    EXPECT_EQ(link.Send(m), 0);
  };
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!peer.TryWait() && std::chrono::steady_clock::now() < deadline) link.WaitAndPump(onMessage);
  ASSERT_TRUE(peer.TryWait()) << "Go client did not finish";
  EXPECT_EQ(*peer.TryWait(), 0);
  EXPECT_EQ(peer.ReadLine(1s), "OK " + std::to_string(kCount));
  EXPECT_EQ(received, kCount);
  EXPECT_EQ(wrong, 0u);
}

// The largest message at MTU 1000 (127 segments) crosses both ways; one byte more is
// refused by our endpoint before anything is sent.
TEST(KcpInterop, LargestMessageRoundTrips) {
  SKIP_WITHOUT_PEER();
  ChildProcess peer({kPeer, "-mode", "raw-echo"});
  const auto port = kcptest::StartPeer(peer);
  ASSERT_TRUE(port);
  KcpUdpLink link(kConv);
  ASSERT_FALSE(link.Connect("127.0.0.1", *port));

  const size_t largest = link.kcp().MaxMessageSize();
  ASSERT_EQ(largest, 127u * 976u);
  EXPECT_EQ(link.Send(std::vector<uint8_t>(largest + 1, 1)), net::Kcp::kErrTooLarge);
  std::vector<uint8_t> big(largest);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 31 + (i >> 10));
  ASSERT_EQ(link.Send(big), 0);
  std::vector<std::vector<uint8_t>> got;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (got.empty() && std::chrono::steady_clock::now() < deadline)
    link.WaitAndPump([&](std::vector<uint8_t>& m) { got.push_back(m); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], big);
}

}  // namespace
