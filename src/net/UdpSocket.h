#pragma once
// The battle link's transport: a connected UDP socket carrying one KCP connection. The
// socket's receive thread only queues datagrams; everything here, KCP included, runs on the
// main thread, inside Update and Send.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/Kcp.h"
#include "platform/net/UdpClient.h"

namespace Kcp::v2 {

class UdpSocket {
 public:
  // Takes one received KCP message, valid during the call.
  using Handler = std::function<void(std::span<const uint8_t> buffer)>;

  static constexpr std::chrono::sys_time<std::chrono::milliseconds> utc_time{};

  explicit UdpSocket(Handler handler);
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Numeric address only; any failure is logged and leaves the socket closed.
  void Connect(const std::string& host, int32_t port);
  void Close();
  bool IsClosed() const { return m_IsClosed; }

  // Queues one KCP message; 0, or the KCP error (kErrTooLarge for a message of
  // Kcp::kMaxFragments segments or more). Without a KCP connection: kErrNotConnected.
  int Send(std::span<const uint8_t> bytes);
  int Send(const std::string& text);
  // Processes the received datagrams, dispatches their messages and updates KCP when due.
  void Update();
  void update(uint32_t current);

  static uint32_t iclock();
  uint32_t Conv() const { return mKcp ? mKcp->Conv() : 0; }
  // The next sequence number the link waits for from the server; 0 before the connection.
  uint32_t RcvNxt() const { return mKcp ? mKcp->RcvNxt() : 0; }

  static constexpr int kErrNotConnected = -100;

 private:
  void init_kcp(uint32_t conv);
  void _SendBuf(std::span<const uint8_t> buf);
  void process_recv_queue();

  std::unique_ptr<net::UdpClient> mUdpClient;
  net::UdpEndpoint mIPEndPoint;
  net::UdpEndpoint mSvrEndPoint;
  Handler evHandler;
  std::unique_ptr<net::Kcp> mKcp;
  bool mNeedUpdateFlag = false;
  bool m_IsClosed = true;
  uint32_t mNextUpdateTime = 0;
  std::vector<uint8_t> mRecvBuffer;  // the message being handed to evHandler
};

}  // namespace Kcp::v2
