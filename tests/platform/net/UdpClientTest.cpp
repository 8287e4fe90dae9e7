// The UDP socket with its receive thread and double-buffered queue, on loopback.
#include <gtest/gtest.h>

#include <thread>

#include "platform/net/UdpClient.h"

namespace {

using namespace std::chrono_literals;
using net::Datagram;
using net::UdpClient;
using Bytes = std::vector<uint8_t>;

// Collects datagrams until `count` arrived or two seconds passed.
std::vector<Datagram> Collect(UdpClient& c, size_t count) {
  std::vector<Datagram> got;
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  // One drain can return more than `count` datagrams, so the result may be longer than asked for;
  // on a timeout it is shorter. Callers therefore check the size before they index into it.
  while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
    // The result is not used: the drain runs either way and the loop condition decides, so a
    // missing datagram costs about one 20 ms slice past the deadline at most.
    c.Wait(20ms);
    for (Datagram& d : c.Drain()) got.push_back(std::move(d));
  }
  return got;
}

TEST(UdpClient, ConnectedClientAndBoundPeerExchangeDatagramsInOrder) {
  UdpClient server, client;
  // Calls return a std::error_code, which is true when it holds an error, so ASSERT_FALSE means
  // success. Port 0 lets the system pick a free port, which is then read back from LocalEndpoint.
  ASSERT_FALSE(server.Bind("127.0.0.1", 0));
  const uint16_t port = server.LocalEndpoint().port;
  ASSERT_NE(port, 0);
  ASSERT_FALSE(client.Connect("127.0.0.1", port));
  EXPECT_FALSE(client.IsClosed());

  constexpr int kCount = 300;
  for (int i = 0; i < kCount; ++i) {
    // Length and fill both depend on i: datagram 0 is 1 byte, datagram 299 is 1 + 299 * 7 = 2094
    // bytes. The fill byte wraps at 256, but the length still tells datagram 256 from datagram 0.
    Bytes d(1 + static_cast<size_t>(i) * 7, static_cast<uint8_t>(i));
    ASSERT_FALSE(client.Send(d));
    if (i % 20 == 0) std::this_thread::sleep_for(200us);  // UDP may drop an unpaced burst
  }
  const auto got = Collect(server, kCount);
  ASSERT_EQ(got.size(), static_cast<size_t>(kCount));
  // Comparing by index checks the order as well as the content.
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(got[i].data, Bytes(1 + static_cast<size_t>(i) * 7, static_cast<uint8_t>(i)));
    EXPECT_EQ(got[i].from, client.LocalEndpoint());
  }

  const Bytes reply{1, 2, 3};
  ASSERT_FALSE(server.SendTo(reply, got[0].from));
  const auto back = Collect(client, 1);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].data, reply);
  EXPECT_EQ(back[0].from, server.LocalEndpoint());
}

// The receive thread keeps appending while the main thread drains.
TEST(UdpClient, DrainingWhileTheReceiverAppendsLosesNothing) {
  UdpClient server, client;
  ASSERT_FALSE(server.Bind("127.0.0.1", 0));
  ASSERT_FALSE(client.Connect("127.0.0.1", server.LocalEndpoint().port));
  constexpr uint32_t kCount = 3000;
  std::thread sender([&] {
    for (uint32_t i = 0; i < kCount; ++i) {
      // The index travels as two bytes, low byte first, since 3000 values do not fit in one: 2999
      // is sent as 183, 11 (11 * 256 + 183).
      const Bytes d{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)};
      client.Send(d);
      if (i % 50 == 0) std::this_thread::sleep_for(200us);
    }
  });
  const auto got = Collect(server, kCount);
  // Joined before the first ASSERT, which returns from the test on failure; destroying a
  // std::thread that is still joinable would end the whole process.
  sender.join();
  ASSERT_EQ(got.size(), kCount);
  for (uint32_t i = 0; i < kCount; ++i)
    ASSERT_EQ(got[i].data, (Bytes{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}));
}

TEST(UdpClient, ConnectedClientAcceptsOnlyItsServer) {
  UdpClient server, stranger, client;
  ASSERT_FALSE(server.Bind("127.0.0.1", 0));
  ASSERT_FALSE(stranger.Bind("127.0.0.1", 0));
  ASSERT_FALSE(client.Connect("127.0.0.1", server.LocalEndpoint().port));
  ASSERT_FALSE(client.Send(Bytes{0}));  // fixes the client's local port
  const auto to = client.LocalEndpoint();
  // The stranger sends first, so a datagram of its that got through would normally be queued ahead
  // of the server's and show up in the size or content check. The last Wait covers a late one.
  ASSERT_FALSE(stranger.SendTo(Bytes{9}, to));
  ASSERT_FALSE(server.SendTo(Bytes{1}, to));
  const auto got = Collect(client, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, Bytes{1});
  EXPECT_FALSE(client.Wait(50ms));
}

TEST(UdpClient, BadAddressesFailAndLeaveTheClientClosed) {
  // "localhost" is in the list because a name has to fail even where the system could resolve it;
  // 300 is above the 255 an IPv4 part can hold.
  for (const char* host : {"localhost", "battle.example", "", "300.1.1.1"}) {
    SCOPED_TRACE(host);
    UdpClient c;
    EXPECT_TRUE(c.Connect(host, 12012));
    EXPECT_TRUE(c.IsClosed());
    EXPECT_TRUE(c.Send(Bytes{1}));
  }
}

// Datagrams to a port where nothing listens come back as ICMP errors; they do not stop
// the receiver, which hears the server once it is there.
TEST(UdpClient, RefusedDatagramsDoNotStopTheReceiver) {
  uint16_t port = 0;
  {
    // The inner scope destroys this socket, which leaves a port number that was just valid and now
    // has no socket of this test behind it.
    UdpClient gone;
    ASSERT_FALSE(gone.Bind("127.0.0.1", 0));
    port = gone.LocalEndpoint().port;
  }
  UdpClient c;
  ASSERT_FALSE(c.Connect("127.0.0.1", port));
  for (int i = 0; i < 5; ++i) {
    c.Send(Bytes{1});  // may report the refusal of an earlier one
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(c.IsClosed());
  UdpClient server;
  // It has to be the same port, because a connected client hears only the endpoint it connected
  // to.
  ASSERT_FALSE(server.Bind("127.0.0.1", port));
  ASSERT_FALSE(server.SendTo(Bytes{7}, c.LocalEndpoint()));
  const auto got = Collect(c, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, Bytes{7});
}

TEST(UdpClient, CloseStopsTheReceiverAndCanBeRepeated) {
  UdpClient server, client;
  ASSERT_FALSE(server.Bind("127.0.0.1", 0));
  ASSERT_FALSE(client.Connect("127.0.0.1", server.LocalEndpoint().port));
  client.Close();
  EXPECT_TRUE(client.IsClosed());
  EXPECT_TRUE(client.Send(Bytes{1}));
  EXPECT_FALSE(client.Wait(1s));  // returns at once: closed
  client.Close();
  server.Close();
  // Reopening works after a close.
  ASSERT_FALSE(server.Bind("127.0.0.1", 0));
  // The port is read again, since binding to port 0 a second time may give a different one.
  ASSERT_FALSE(client.Connect("127.0.0.1", server.LocalEndpoint().port));
  ASSERT_FALSE(client.Send(Bytes{5}));
  EXPECT_EQ(Collect(server, 1).size(), 1u);
}

}  // namespace
