/*
 * Runs one connection attempt at a time through a small state machine whose handlers execute only
 * while Poll runs the io_context. Open leads to Connect, which chains resolve and connect; their
 * result is stored as state and outcome, and Poll hands the outcome over once. Peek, Available,
 * Read and Write then require the connected state. Close returns to the start from any state and
 * advances the serial that outdates handlers still queued.
 */
#include "platform/net/TcpClient.h"

#include <sys/socket.h>

#include <asio.hpp>
#include <cerrno>
#include <utility>

#include "platform/net/ReadyWatch.h"

namespace net {

// The resolver and socket refer to the context, so it is declared first and destroyed last.
struct TcpClient::Impl {
  asio::io_context context;
  asio::ip::tcp::resolver resolver{context};
  asio::ip::tcp::socket socket{context};
  enum class State { closed, open, connecting, connected, failed } state = State::closed;
  uint64_t serial = 0;  // completions of an older attempt are dropped
  std::optional<std::error_code> outcome;
  // From the first ask while connected; it goes before the socket closes.
  std::unique_ptr<ReadyWatch> watch;

  void Complete(uint64_t of, const std::error_code& ec) {
    if (of != serial || state != State::connecting) return;
    state = ec ? State::failed : State::connected;
    outcome = ec;
  }
};

TcpClient::TcpClient() : mImpl(std::make_unique<Impl>()) {}

TcpClient::~TcpClient() { Close(); }

std::error_code TcpClient::Open() {
  Close();
  std::error_code ec;
  mImpl->socket.open(asio::ip::tcp::v4(), ec);
  mImpl->state = ec ? Impl::State::failed : Impl::State::open;
  return ec;
}

std::error_code TcpClient::Connect(const std::string& host, uint16_t port) {
  Impl& io = *mImpl;
  if (!io.socket.is_open()) return asio::error::bad_descriptor;
  if (io.state != Impl::State::open) return asio::error::already_started;
  io.state = Impl::State::connecting;
  // A context that ran out of work in an earlier Poll stays stopped, and would run no handlers
  // until restarted.
  io.context.restart();
  const uint64_t serial = io.serial;
  io.resolver.async_resolve(
      asio::ip::tcp::v4(), host, std::to_string(port),
      [&io, serial](const std::error_code& err, asio::ip::tcp::resolver::results_type results) {
        // Without this check a late resolve would start connecting the socket of a newer attempt.
        if (serial != io.serial) return;
        if (err || results.empty()) {
          io.Complete(serial, err ? err : asio::error::host_not_found);
          return;
        }
        io.socket.async_connect(*results.begin(),
                                [&io, serial](const std::error_code& e) { io.Complete(serial, e); });
      });
  return {};
}

std::optional<std::error_code> TcpClient::Poll() {
  // Only an attempt has completions; a stale one waits for the next attempt, which drops it.
  if (mImpl->state != Impl::State::connecting) return std::exchange(mImpl->outcome, std::nullopt);
  if (mImpl->context.stopped()) mImpl->context.restart();
  mImpl->context.poll();
  return std::exchange(mImpl->outcome, std::nullopt);
}

bool TcpClient::IsOpen() const { return mImpl->state != Impl::State::closed; }

bool TcpClient::IsConnected() const { return mImpl->state == Impl::State::connected; }

bool TcpClient::MayHaveInput() {
  Impl& io = *mImpl;
  if (io.state != Impl::State::connected) return true;
  // The first ask answers true because a new mark starts ready, so bytes that came before the
  // watch existed are still read.
  if (!io.watch) io.watch = std::make_unique<ReadyWatch>(io.socket.native_handle());
  return io.watch->TakeReady();
}

std::error_code TcpClient::Peek() {
  if (!IsConnected()) return asio::error::not_connected;
  uint8_t byte;
  const ssize_t r = ::recv(mImpl->socket.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (r == 0) return asio::error::eof;
  // These three codes mean only that nothing could be taken now, so the stream counts as alive.
  if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
    return std::error_code(errno, asio::error::get_system_category());
  return {};
}

size_t TcpClient::Available(std::error_code& ec) {
  if (!IsConnected()) {
    ec = asio::error::not_connected;
    return 0;
  }
  ec.clear();
  return mImpl->socket.available(ec);
}

size_t TcpClient::Read(std::span<uint8_t> dst, std::error_code& ec) {
  ec.clear();
  if (!IsConnected()) {
    ec = asio::error::not_connected;
    return 0;
  }
  // A zero-length recv returns 0, which would be mistaken for end of stream below.
  if (dst.empty()) return 0;
  const ssize_t r = ::recv(mImpl->socket.native_handle(), dst.data(), dst.size(), MSG_DONTWAIT);
  if (r > 0) return size_t(r);
  if (r == 0) {
    ec = asio::error::eof;
  } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    ec = std::error_code(errno, asio::error::get_system_category());
  }
  return 0;
}

std::error_code TcpClient::Write(std::span<const uint8_t> src) {
  if (!IsConnected()) return asio::error::not_connected;
  std::error_code ec;
  asio::write(mImpl->socket, asio::buffer(src.data(), src.size()), ec);
  return ec;
}

std::error_code TcpClient::Shutdown() {
  std::error_code ec;
  mImpl->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  return ec;
}

void TcpClient::Close() {
  Impl& io = *mImpl;
  // For example, the first Open makes this 1 and Connect captures 1; a Close makes it 2, so a
  // handler arriving with 1 is dropped.
  ++io.serial;
  io.resolver.cancel();
  // Removing the watch uses the descriptor number, which the system may give to another socket
  // once this one is closed.
  io.watch.reset();
  std::error_code ignored;
  io.socket.close(ignored);
  io.state = Impl::State::closed;
  io.outcome.reset();
}

}  // namespace net
