/*
 * Moves messages between a UDP client and a KCP connection, paced by a millisecond clock. Outgoing
 * messages enter KCP in Send and leave as datagrams through _SendBuf when update drives KCP;
 * incoming datagrams are fed to KCP, and the messages they complete go to the handler. Both
 * directions raise mNeedUpdateFlag, which makes update flush without waiting for the due time.
 * Connect has to come first, since it creates the KCP connection.
 */
#include "net/UdpSocket.h"

#include <random>
#include <stdexcept>
#include <system_error>

#include "core/LogMgr.h"
#include "net/LinkSettings.h"

namespace Kcp::v2 {

UdpSocket::UdpSocket(Handler handler) : evHandler(std::move(handler)) {}

UdpSocket::~UdpSocket() = default;

void UdpSocket::Connect(const std::string& host, int32_t port) {
  m_IsClosed = false;
  try {
    if (port < 0 || port > 65535) throw std::invalid_argument("UdpSocket: port out of range: " + std::to_string(port));
    mSvrEndPoint = {host, static_cast<uint16_t>(port)};
    mUdpClient = std::make_unique<net::UdpClient>();
    if (const std::error_code ec = mUdpClient->Connect(host, static_cast<uint16_t>(port)))
      throw std::system_error(ec, "UdpSocket: connect to " + host + ":" + std::to_string(port));
    const auto seed = std::chrono::system_clock::now().time_since_epoch().count();
    std::mt19937 rng(static_cast<uint32_t>(seed ^ (seed >> 32)));
    // 0 stays out of the range, because Conv() uses it to report that there is no connection.
    init_kcp(std::uniform_int_distribution<uint32_t>(1, 0x7ffffffe)(rng));
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
    Close();
  }
}

void UdpSocket::init_kcp(uint32_t conv) {
  mKcp = std::make_unique<net::Kcp>(conv, [this](std::span<const uint8_t> buf) { _SendBuf(buf); });
  mKcp->NoDelay(1, 10, 2, 1);
  mKcp->SetMinRto(30);
  mKcp->WndSize(1024, 1024);
  mKcp->SetMtu(1000);
  mNeedUpdateFlag = false;
  mNextUpdateTime = iclock();
}

void UdpSocket::_SendBuf(std::span<const uint8_t> buf) {
  if (!mUdpClient || mUdpClient->IsClosed()) return;
  if (const std::error_code ec = mUdpClient->Send(buf)) {
    LogMgr::LogWarning(LogMgr::LOG_NETWORK, "UdpSocket: send failed: " + ec.message());
    Close();
  }
}

// Leaves mKcp in place: _SendBuf can get here from within KCP's own output callback, and a handler
// from within the receive loop, where destroying the object would pull it from under the running
// call.
void UdpSocket::Close() {
  if (mUdpClient) mUdpClient->Close();
  m_IsClosed = true;
}

int UdpSocket::Send(std::span<const uint8_t> bytes) {
  if (!mKcp) return kErrNotConnected;
  const int r = mKcp->Send(bytes);
  mNeedUpdateFlag = true;
  return r;
}

int UdpSocket::Send(const std::string& text) {
  return Send(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void UdpSocket::Update() { update(iclock()); }

void UdpSocket::update(uint32_t current) {
  if (!mKcp) return;
  process_recv_queue();
  if (!mKcp || m_IsClosed) return;  // a handler closed the socket
  // The signed difference survives the wrap of the 32-bit clock: with current 5 and a due time of
  // 4294967290 it is 11, so the update is due, where a plain comparison would say not yet.
  if (mNeedUpdateFlag || static_cast<int32_t>(current - mNextUpdateTime) >= 0) {
    // Something was sent or received: out at once rather than at the next interval.
    if (mNeedUpdateFlag)
      mKcp->Flush(current);
    else
      mKcp->Update(current);
    mNextUpdateTime = mKcp->Check(current);
    mNeedUpdateFlag = false;
  }
}

void UdpSocket::process_recv_queue() {
  if (!mKcp || !mUdpClient) return;
  for (net::Datagram& d : mUdpClient->Drain()) {
    // A handler may close the socket; what is left of the queue belongs to a dead link.
    if (m_IsClosed) return;
    mIPEndPoint = d.from;
    mKcp->Input(d.data);
    mNeedUpdateFlag = true;
    // One datagram can complete several messages or none, so this reads until KCP reports no
    // further size. The closed test is repeated because the handler may close the socket between
    // two messages.
    for (int n = mKcp->PeekSize(); n > 0 && !m_IsClosed; n = mKcp->PeekSize()) {
      mRecvBuffer.resize(static_cast<size_t>(n));
      const int got = mKcp->Recv(mRecvBuffer);
      if (got <= 0) break;
      // A message longer than any frame the link accepts holds no frame worth reading.
      if (size_t(got) > LinkSettings::MaxPackLen()) {
        LogMgr::LogWarning(LogMgr::LOG_NETWORK, "UdpSocket: message of " + std::to_string(got) + " bytes dropped");
        continue;
      }
      if (evHandler) evHandler(std::span<const uint8_t>(mRecvBuffer.data(), static_cast<size_t>(got)));
    }
  }
}

uint32_t UdpSocket::iclock() {
  const auto now = std::chrono::round<std::chrono::milliseconds>(std::chrono::system_clock::now());
  // Keeps the low 32 bits, so the value wraps about every 49.7 days; two readings are to be
  // compared by their difference, not by size.
  return static_cast<uint32_t>(static_cast<uint64_t>((now - utc_time).count()));
}

}  // namespace Kcp::v2
