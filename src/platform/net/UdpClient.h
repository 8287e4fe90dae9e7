#pragma once
// A UDP socket (asio) with its own receive thread. The receive thread only appends each
// datagram to a double-buffered queue under one lock; the owner's thread (the main thread)
// sends, swaps the queue with Drain and processes the datagrams without the lock.
//
// Connect: numeric IPv4 or IPv6 address only (no name lookup); the kernel then sends to
// and accepts datagrams from that end point only. Bind: a local end point that accepts
// datagrams from anyone and answers with SendTo (loopback peers in tests and tools).
// Errors are returned, never thrown. Closing (or destroying) joins the receive thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace net {

struct UdpEndpoint {
  std::string address;
  uint16_t port = 0;
  bool operator==(const UdpEndpoint&) const = default;
};

struct Datagram {
  std::vector<uint8_t> data;
  UdpEndpoint from;
};

class UdpClient {
 public:
  UdpClient();
  ~UdpClient();
  UdpClient(const UdpClient&) = delete;
  UdpClient& operator=(const UdpClient&) = delete;

  // Opens, connects and starts receiving; on failure the client stays closed.
  std::error_code Connect(const std::string& host, uint16_t port);
  // Opens on a local address (port 0: any free port) and starts receiving.
  std::error_code Bind(const std::string& host, uint16_t port);
  // Sends one datagram to the connected end point; connection_refused once when the peer
  // refused an earlier one (its port is closed).
  std::error_code Send(std::span<const uint8_t> datagram);
  std::error_code SendTo(std::span<const uint8_t> datagram, const UdpEndpoint& to);
  // Stops the receive thread and closes the socket; safe to call again.
  void Close();
  bool IsClosed() const;
  UdpEndpoint LocalEndpoint() const;

  // Swaps the two queues under the lock and returns the datagrams received since the last
  // call, in arrival order. The returned queue stays valid until the next Drain.
  std::vector<Datagram>& Drain();
  // Blocks until a datagram is waiting, the client closes or the time-out passes; true
  // when datagrams are waiting. For loops that run outside a frame (tests, tools).
  bool Wait(std::chrono::microseconds timeout);

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace net
