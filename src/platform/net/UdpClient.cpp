#include "platform/net/UdpClient.h"

#include <asio.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace net {

namespace {
constexpr size_t kQueueCapacity = 128;
constexpr size_t kMaxDatagram = 65536;
// A KCP window of 1024 segments at MTU 1000 puts about 1 MB in flight; a default-sized
// receive buffer would drop the tail of each burst. The kernel may cap the value.
constexpr int kReceiveBuffer = 1 << 20;
}  // namespace

struct UdpClient::Impl {
  asio::io_context io;
  asio::ip::udp::socket socket{io};
  std::thread receiver;
  std::atomic<bool> closed{true};
  // The peer refused an earlier datagram (its port is closed); the next send reports it.
  std::atomic<bool> refused{false};

  std::mutex lock;  // guards `filling` only
  std::condition_variable arrived;
  std::vector<Datagram> filling;   // appended by the receive thread
  std::vector<Datagram> draining;  // owned by the main thread between swaps

  Impl() {
    filling.reserve(kQueueCapacity);
    draining.reserve(kQueueCapacity);
  }

  std::error_code Open(const std::string& host, uint16_t port, bool connect);
  void ReceiveLoop();
  void Stop();
};

std::error_code UdpClient::Impl::Open(const std::string& host, uint16_t port, bool connect) {
  Stop();
  std::error_code ec;
  const asio::ip::address address = asio::ip::make_address(host, ec);
  if (ec) return ec;
  const asio::ip::udp::endpoint endpoint(address, port);
  socket.open(endpoint.protocol(), ec);
  if (!ec) {
    std::error_code ignored;
    socket.set_option(asio::socket_base::receive_buffer_size(kReceiveBuffer), ignored);
    if (connect)
      socket.connect(endpoint, ec);
    else
      socket.bind(endpoint, ec);
  }
  if (ec) {
    std::error_code ignored;
    socket.close(ignored);
    return ec;
  }
  closed = false;
  receiver = std::thread([this] { ReceiveLoop(); });
  return {};
}

void UdpClient::Impl::ReceiveLoop() {
  std::vector<uint8_t> buffer(kMaxDatagram);
  asio::ip::udp::endpoint from, lastFrom;
  UdpEndpoint lastFromText;
  while (!closed) {
    std::error_code ec;
    const size_t n = socket.receive_from(asio::buffer(buffer), from, 0, ec);
    if (closed) break;
    if (ec) {
      // An ICMP error reported for an earlier send: the socket is still usable, and the owner
      // hears of it at its next send.
      if (ec == asio::error::connection_refused || ec == asio::error::connection_reset) {
        refused = true;
        continue;
      }
      break;
    }
    if (from != lastFrom || lastFromText.address.empty()) {
      lastFrom = from;
      lastFromText = {from.address().to_string(), from.port()};
    }
    Datagram d{std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n)),
               lastFromText};
    {
      std::lock_guard<std::mutex> g(lock);
      filling.push_back(std::move(d));
    }
    arrived.notify_one();
  }
}

void UdpClient::Impl::Stop() {
  closed = true;
  std::error_code ignored;
  if (receiver.joinable()) {
    // Wakes the blocked receive; allowed concurrently with it, unlike close.
    socket.shutdown(asio::socket_base::shutdown_both, ignored);
    receiver.join();
  }
  socket.close(ignored);
  { std::lock_guard<std::mutex> g(lock); }  // a waiter sees `closed` before it sleeps
  arrived.notify_all();
}

UdpClient::UdpClient() : mImpl(std::make_unique<Impl>()) {}

UdpClient::~UdpClient() { mImpl->Stop(); }

std::error_code UdpClient::Connect(const std::string& host, uint16_t port) {
  return mImpl->Open(host, port, true);
}

std::error_code UdpClient::Bind(const std::string& host, uint16_t port) {
  return mImpl->Open(host, port, false);
}

std::error_code UdpClient::Send(std::span<const uint8_t> datagram) {
  if (mImpl->closed) return asio::error::not_connected;
  if (mImpl->refused.exchange(false)) return asio::error::connection_refused;
  std::error_code ec;
  mImpl->socket.send(asio::buffer(datagram.data(), datagram.size()), 0, ec);
  return ec;
}

std::error_code UdpClient::SendTo(std::span<const uint8_t> datagram, const UdpEndpoint& to) {
  if (mImpl->closed) return asio::error::not_connected;
  std::error_code ec;
  const asio::ip::address address = asio::ip::make_address(to.address, ec);
  if (ec) return ec;
  mImpl->socket.send_to(asio::buffer(datagram.data(), datagram.size()),
                        asio::ip::udp::endpoint(address, to.port), 0, ec);
  return ec;
}

void UdpClient::Close() { mImpl->Stop(); }

bool UdpClient::IsClosed() const { return mImpl->closed; }

UdpEndpoint UdpClient::LocalEndpoint() const {
  std::error_code ec;
  const auto ep = mImpl->socket.local_endpoint(ec);
  if (ec) return {};
  return {ep.address().to_string(), ep.port()};
}

std::vector<Datagram>& UdpClient::Drain() {
  mImpl->draining.clear();
  {
    std::lock_guard<std::mutex> g(mImpl->lock);
    mImpl->filling.swap(mImpl->draining);
  }
  return mImpl->draining;
}

bool UdpClient::Wait(std::chrono::microseconds timeout) {
  std::unique_lock<std::mutex> g(mImpl->lock);
  mImpl->arrived.wait_for(g, timeout, [this] { return !mImpl->filling.empty() || mImpl->closed; });
  return !mImpl->filling.empty();
}

}  // namespace net
