// The polled TCP client against listeners on loopback.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "WatchWaits.h"
#include "platform/net/TcpClient.h"

namespace {

using namespace std::chrono_literals;
using net::TcpClient;
using Bytes = std::vector<uint8_t>;
using tcp = asio::ip::tcp;

// A loopback listener; a backlog of 0 with one connection waiting leaves the next connect
// unanswered.
struct Listener {
  explicit Listener(int backlog = asio::socket_base::max_listen_connections) {
    acceptor.open(tcp::v4());
    acceptor.bind(tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    acceptor.listen(backlog);
    acceptor.non_blocking(true);
  }
  uint16_t Port() const { return acceptor.local_endpoint().port(); }

  std::optional<tcp::socket> Accept() {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code ec;
      tcp::socket s = acceptor.accept(ec);
      if (!ec) {
        s.non_blocking(false);
        return s;
      }
      std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
  }

  void FillBacklog() { filler.connect(tcp::endpoint(asio::ip::address_v4::loopback(), Port())); }

  asio::io_context io;
  tcp::acceptor acceptor{io};
  tcp::socket filler{io};
};

// Polls until the connect's outcome comes back, for at most three seconds.
std::optional<std::error_code> PollForOutcome(TcpClient& c) {
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto outcome = c.Poll()) return outcome;
    std::this_thread::sleep_for(1ms);
  }
  return std::nullopt;
}

// Polls a while and says whether any outcome came back.
bool AnyOutcomeWithin(TcpClient& c, std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    if (c.Poll()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// Reads without waiting until `n` bytes came, with `chunk` bytes at most per read.
Bytes ReadAll(TcpClient& c, size_t n, size_t chunk) {
  Bytes got;
  Bytes buf(chunk);
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    const size_t r = c.Read(buf, ec);
    EXPECT_FALSE(ec) << ec.message();
    if (ec) break;
    if (r == 0) std::this_thread::sleep_for(1ms);
    got.insert(got.end(), buf.begin(), buf.begin() + std::ptrdiff_t(r));
  }
  return got;
}

Bytes Pattern(size_t n, uint8_t seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 31 + seed);
  return b;
}

// A client connected to `l`, and the server's end of it.
struct Pair {
  explicit Pair(Listener& l) {
    EXPECT_FALSE(client.Open());
    EXPECT_FALSE(client.Connect("127.0.0.1", l.Port()));
    const auto outcome = PollForOutcome(client);
    EXPECT_TRUE(outcome && !*outcome);
    peer = l.Accept();
    EXPECT_TRUE(peer.has_value());
  }
  TcpClient client;
  std::optional<tcp::socket> peer;
};

TEST(TcpClient, ConnectCompletesInsideAPollAndIsReportedOnce) {
  Listener l;
  TcpClient c;
  ASSERT_FALSE(c.Open());
  ASSERT_FALSE(c.Connect("127.0.0.1", l.Port()));
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(c.IsConnected());  // nothing completes outside a poll
  const auto outcome = PollForOutcome(c);
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(*outcome) << outcome->message();
  EXPECT_TRUE(c.IsConnected());
  EXPECT_FALSE(AnyOutcomeWithin(c, 20ms));
  EXPECT_TRUE(c.IsConnected());
  EXPECT_TRUE(l.Accept());
}

TEST(TcpClient, RefusedConnectIsReportedOnceAndNeedsAFreshSocket) {
  // Bound without listening: connects are refused, and no client can take the port.
  asio::io_context io;
  tcp::socket closed(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  TcpClient c;
  ASSERT_FALSE(c.Open());
  ASSERT_FALSE(c.Connect("127.0.0.1", closed.local_endpoint().port()));
  const auto outcome = PollForOutcome(c);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, asio::error::connection_refused);
  EXPECT_FALSE(AnyOutcomeWithin(c, 20ms));
  EXPECT_FALSE(c.IsConnected());
  EXPECT_TRUE(c.IsOpen());  // held until Close, like any outcome
  EXPECT_EQ(c.Connect("127.0.0.1", closed.local_endpoint().port()), asio::error::already_started);

  Listener l;
  ASSERT_FALSE(c.Open());
  ASSERT_FALSE(c.Connect("127.0.0.1", l.Port()));
  const auto again = PollForOutcome(c);
  ASSERT_TRUE(again);
  EXPECT_FALSE(*again);
}

// A connect the listener never answers stays pending; replacing or closing it drops its
// completion, so the next attempt's outcome is the only one reported.
TEST(TcpClient, UnansweredConnectStaysPendingUntilReplacedOrClosed) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "replaced");
    Listener full(0);
    full.FillBacklog();
    TcpClient c;
    ASSERT_FALSE(c.Open());
    ASSERT_FALSE(c.Connect("127.0.0.1", full.Port()));
    EXPECT_FALSE(AnyOutcomeWithin(c, 200ms));
    EXPECT_FALSE(c.IsConnected());
    EXPECT_TRUE(c.IsOpen());
    if (close) {
      c.Close();
      EXPECT_FALSE(c.IsOpen());
      EXPECT_FALSE(AnyOutcomeWithin(c, 20ms));
    }
    Listener l;
    ASSERT_FALSE(c.Open());
    ASSERT_FALSE(c.Connect("127.0.0.1", l.Port()));
    const auto outcome = PollForOutcome(c);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(*outcome) << outcome->message();
    EXPECT_TRUE(c.IsConnected());
    EXPECT_FALSE(AnyOutcomeWithin(c, 20ms));
  }
}

TEST(TcpClient, ReadsWhatIsThereWithoutWaitingAndWritesEverything) {
  Listener l;
  Pair p(l);
  ASSERT_TRUE(p.peer);
  TcpClient& c = p.client;

  std::error_code ec;
  Bytes buf(16);
  EXPECT_EQ(c.Read(buf, ec), 0u);  // nothing there yet: returns at once
  EXPECT_FALSE(ec);
  EXPECT_EQ(c.Available(ec), 0u);
  EXPECT_FALSE(c.Peek());

  // More than the socket buffers hold: the write waits for the peer to read.
  const Bytes up = Pattern(4 << 20, 1);
  Bytes received(up.size());
  std::thread reader([&] { asio::read(*p.peer, asio::buffer(received)); });
  EXPECT_FALSE(c.Write(up));
  reader.join();
  EXPECT_EQ(received, up);

  const Bytes down = Pattern(100000, 7);
  asio::write(*p.peer, asio::buffer(down));
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (c.Available(ec) == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  const size_t waiting = c.Available(ec);
  ASSERT_GT(waiting, 0u);
  EXPECT_FALSE(c.Peek());
  EXPECT_GE(c.Available(ec), waiting);  // the peek took nothing
  EXPECT_EQ(ReadAll(c, down.size(), 7), down);

  // Our shutdown reaches the peer as end of stream.
  EXPECT_FALSE(c.Shutdown());
  uint8_t byte;
  std::error_code peerEc;
  EXPECT_EQ(p.peer->read_some(asio::buffer(&byte, 1), peerEc), 0u);
  EXPECT_EQ(peerEc, asio::error::eof);
}

struct PeerEnd {
  const char* what;
  bool reset;
  Bytes before;
  std::error_code seen;
};
const PeerEnd kPeerEnds[] = {
    {"close after bytes", false, Bytes{1, 2, 3}, asio::error::eof},
    {"close", false, {}, asio::error::eof},
    {"reset", true, {}, asio::error::connection_reset},
};

// The peer sends its bytes, then closes or resets its end.
void EndPeer(Pair& p, const PeerEnd& row) {
  if (!row.before.empty()) asio::write(*p.peer, asio::buffer(row.before));
  if (row.reset) p.peer->set_option(asio::socket_base::linger(true, 0));
  p.peer->close();
}

// The peer's end is seen by the first peek after it arrived, after the bytes sent before it.
TEST(TcpClient, PeerCloseOrResetIsSeenByPeek) {
  for (const PeerEnd& row : kPeerEnds) {
    SCOPED_TRACE(row.what);
    Listener l;
    Pair p(l);
    ASSERT_TRUE(p.peer);
    TcpClient& c = p.client;
    EndPeer(p, row);

    if (!row.before.empty()) {
      EXPECT_EQ(ReadAll(c, row.before.size(), 64), row.before);
    }
    std::error_code seen;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!(seen = c.Peek()) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(seen, row.seen) << seen.message();
    EXPECT_TRUE(c.IsConnected());  // the owner decides what a peer's end means
  }
}

bool ToldWithin(TcpClient& c) {
  return watchwaits::ToldWithin([&] { return c.MayHaveInput(); });
}
bool FallsQuiet(TcpClient& c) {
  return watchwaits::FallsQuiet([&] { return c.MayHaveInput(); });
}

// A read gives the bytes sent before the peer's end, then the end itself, with no byte. The
// socket's watch is quiet on the idle link, and tells the bytes and the end before the read.
TEST(TcpClient, PeerCloseOrResetIsToldAndSeenByTheReadAfterItsBytes) {
  for (const PeerEnd& row : kPeerEnds) {
    SCOPED_TRACE(row.what);
    Listener l;
    Pair p(l);
    ASSERT_TRUE(p.peer);
    TcpClient& c = p.client;
    EXPECT_TRUE(FallsQuiet(c));
    const Bytes hello{9, 8, 7};
    asio::write(*p.peer, asio::buffer(hello));
    EXPECT_TRUE(ToldWithin(c));
    EXPECT_EQ(ReadAll(c, hello.size(), 64), hello);
    EXPECT_TRUE(FallsQuiet(c));
    EndPeer(p, row);
    EXPECT_TRUE(ToldWithin(c));

    Bytes got, buf(64);
    std::error_code seen;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
      const size_t n = c.Read(buf, seen);
      if (seen) {
        EXPECT_EQ(n, 0u);
      } else if (n == 0) {
        std::this_thread::sleep_for(1ms);
      }
      got.insert(got.end(), buf.begin(), buf.begin() + std::ptrdiff_t(n));
    }
    EXPECT_EQ(got, row.before);
    EXPECT_EQ(seen, row.seen) << seen.message();
    EXPECT_TRUE(c.IsConnected());
  }
}

// Every call on a client that is not connected comes back as an error, never a throw.
TEST(TcpClient, CallsWithoutAConnectionReturnErrors) {
  Listener l;
  const struct Row {
    const char* what;
    std::function<void(TcpClient&)> into;
    std::error_code connect;  // what a Connect in that state returns
  } rows[] = {
      {"never opened", [](TcpClient&) {}, asio::error::bad_descriptor},
      {"opened and closed", [](TcpClient& c) { c.Open(); c.Close(); }, asio::error::bad_descriptor},
      {"connecting (not polled)", [&](TcpClient& c) { c.Open(); c.Connect("127.0.0.1", l.Port()); },
       asio::error::already_started},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TcpClient c;
    row.into(c);
    EXPECT_FALSE(c.IsConnected());
    EXPECT_TRUE(c.MayHaveInput());  // nothing to watch: the owner asks
    std::error_code ec;
    Bytes buf(8);
    EXPECT_NO_THROW({
      EXPECT_EQ(c.Peek(), asio::error::not_connected);
      EXPECT_EQ(c.Available(ec), 0u);
      EXPECT_EQ(ec, asio::error::not_connected);
      EXPECT_EQ(c.Read(buf, ec), 0u);
      EXPECT_EQ(ec, asio::error::not_connected);
      EXPECT_EQ(c.Write(Bytes{1}), asio::error::not_connected);
      EXPECT_TRUE(c.Shutdown());
      EXPECT_EQ(c.Connect("127.0.0.1", l.Port()), row.connect);
      c.Close();
      c.Close();
    });
    EXPECT_FALSE(c.IsOpen());
    EXPECT_FALSE(c.Poll());
  }
}

// Our close ends the link for the peer and for every later call.
TEST(TcpClient, CloseEndsTheConnection) {
  Listener l;
  Pair p(l);
  ASSERT_TRUE(p.peer);
  p.client.Close();
  EXPECT_FALSE(p.client.IsOpen());
  EXPECT_FALSE(p.client.IsConnected());
  EXPECT_EQ(p.client.Write(Bytes{1}), asio::error::not_connected);
  uint8_t byte;
  std::error_code ec;
  p.peer->read_some(asio::buffer(&byte, 1), ec);
  EXPECT_EQ(ec, asio::error::eof);
}

}  // namespace
