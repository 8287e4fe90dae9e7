#pragma once
// Shared by the KCP tests and benchmarks: the test messages (the same functions as the Go
// peer's), the link settings, a child process with a piped stdout, and a KCP endpoint over
// a UDP socket driven from the calling thread.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/Kcp.h"
#include "support/ChildProcess.h"
#include "platform/net/UdpClient.h"


namespace kcptest {

constexpr size_t kMaxTestMessage = 30 * 1024;

// Message k of the interop exchange; keep in step with kcppeer/main.go.
inline size_t MessageSize(uint32_t k) {
  static constexpr size_t fixed[] = {1, kMaxTestMessage, 975, 976, 977, 1952, 1953, 2};
  if (k < std::size(fixed)) return fixed[k];
  uint32_t x = k * 2654435761u + 12345u;
  x ^= x >> 13;
  return 1 + x % kMaxTestMessage;
}
inline uint8_t MessageByte(uint32_t k, size_t i) {
  return static_cast<uint8_t>(k * 7u + static_cast<uint32_t>(i) * 131u + static_cast<uint32_t>(i >> 8));
}
inline std::vector<uint8_t> MakeMessage(uint32_t k) {
  std::vector<uint8_t> m(MessageSize(k));
  for (size_t i = 0; i < m.size(); ++i) m[i] = MessageByte(k, i);
  return m;
}
inline bool IsMessage(uint32_t k, std::span<const uint8_t> m) {
  if (m.size() != MessageSize(k)) return false;
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i] != MessageByte(k, i)) return false;
  return true;
}

// The battle link's settings.
inline void ApplyLinkSettings(net::Kcp& k) {
  k.NoDelay(1, 10, 2, 1);
  k.SetMinRto(30);
  k.WndSize(1024, 1024);
  k.SetMtu(1000);
}

inline uint32_t NowMs() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

using testsupport::ChildProcess;

// Starts the Go peer with the given arguments and reads its "READY <port>" line.
inline std::optional<uint16_t> StartPeer(ChildProcess& child) {
  if (!child.Started()) return std::nullopt;
  auto line = child.ReadLine(std::chrono::seconds(10));
  if (!line || line->rfind("READY ", 0) != 0) return std::nullopt;
  return static_cast<uint16_t>(std::stoi(line->substr(6)));
}

// A KCP endpoint over a UDP socket, pumped by the calling thread. Bound endpoints answer
// the sender of the latest datagram.
class KcpUdpLink {
 public:
  using OnMessage = std::function<void(std::vector<uint8_t>&)>;

  explicit KcpUdpLink(uint32_t conv)
      : mKcp(conv, [this](std::span<const uint8_t> d) { Output(d); }) {
    ApplyLinkSettings(mKcp);
  }

  std::error_code Connect(const std::string& host, uint16_t port) { return mUdp.Connect(host, port); }
  std::error_code Bind(const std::string& host, uint16_t port) {
    mBound = true;
    return mUdp.Bind(host, port);
  }
  uint16_t LocalPort() const { return mUdp.LocalEndpoint().port; }

  int Send(std::span<const uint8_t> message) {
    const int r = mKcp.Send(message);
    mDirty = true;
    return r;
  }

  // Inputs every waiting datagram, hands complete messages over, and flushes at once when
  // something arrived or was sent, else when the endpoint is due.
  void Pump(const OnMessage& onMessage) {
    for (net::Datagram& d : mUdp.Drain()) {
      if (mBound) mPeer = d.from;
      if (mKcp.Input(d.data) == 0) mDirty = true;
    }
    for (int n = mKcp.PeekSize(); n > 0; n = mKcp.PeekSize()) {
      mMessage.resize(static_cast<size_t>(n));
      if (mKcp.Recv(mMessage) != n) break;
      if (onMessage) onMessage(mMessage);
    }
    const uint32_t now = NowMs();
    if (mDirty) {
      mKcp.Flush(now);
      mDirty = false;
      mNext = mKcp.Check(now);
    } else if (static_cast<int32_t>(now - mNext) >= 0) {
      mKcp.Update(now);
      mNext = mKcp.Check(now);
    }
  }

  // Waits for a datagram or the endpoint's next due time (at most `most`), then pumps.
  void WaitAndPump(const OnMessage& onMessage, std::chrono::microseconds most = std::chrono::milliseconds(5)) {
    const int32_t due = static_cast<int32_t>(mNext - NowMs());
    auto wait = due <= 0 ? std::chrono::microseconds(0) : std::chrono::microseconds(int64_t{due} * 1000);
    if (mDirty) wait = std::chrono::microseconds(0);
    mUdp.Wait(std::min(wait, most));
    Pump(onMessage);
  }

  net::Kcp& kcp() { return mKcp; }
  net::UdpClient& udp() { return mUdp; }

 private:
  void Output(std::span<const uint8_t> d) {
    if (mBound) {
      if (mPeer) mUdp.SendTo(d, *mPeer);
    } else {
      mUdp.Send(d);
    }
  }

  net::UdpClient mUdp;
  net::Kcp mKcp;
  bool mBound = false;
  std::optional<net::UdpEndpoint> mPeer;
  bool mDirty = false;
  uint32_t mNext = 0;
  std::vector<uint8_t> mMessage;
};

}  // namespace kcptest
