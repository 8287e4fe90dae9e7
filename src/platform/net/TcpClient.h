#pragma once
// A TCP client socket (asio, IPv4) driven by polling from its owner's thread, for a link that
// is stepped once per frame. Connect only starts the attempt: the name is resolved on asio's
// resolver thread, and the connect completion runs inside Poll, on the owner's thread, and
// only stores its result. Peek, Available and Read never wait; Write blocks until every byte
// is written. A completion of an attempt that was closed or replaced is dropped. MayHaveInput
// watches the connected socket (ReadyWatch), so that an idle link's owner need not ask it.
//
// Owner's thread only. Errors are returned, never thrown; end of stream is asio's eof.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace net {

class TcpClient {
 public:
  TcpClient();
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Closes whatever is open and opens a fresh socket. A failure is kept like a failed
  // connect: the client counts as open until Close, and Connect refuses.
  std::error_code Open();
  // Starts resolving `host` and connecting to its first IPv4 address, and returns at once.
  // Once per Open; the outcome comes back from the Poll during which it completed.
  std::error_code Connect(const std::string& host, uint16_t port);
  // Runs the completions that are ready without waiting. Returns the connect's outcome from
  // the one call during which it completed (no error: connected), nothing from every other.
  std::optional<std::error_code> Poll();

  // From Open until Close, whatever the outcome of Open and Connect.
  bool IsOpen() const;
  // The connect completed and the client was not closed since; a peer's close does not
  // change it (Peek reports that).
  bool IsConnected() const;

  // Looks for end of stream or a socket error without taking a byte; no error while the
  // stream is alive, with or without bytes waiting.
  std::error_code Peek();
  // Bytes readable now.
  size_t Available(std::error_code& ec);
  // Reads what is there now, at most `dst.size()` bytes, in one call to the socket; 0 without
  // an error when nothing is, 0 with eof at end of stream.
  size_t Read(std::span<uint8_t> dst, std::error_code& ec);
  // Without a call to the socket: false only while connected and nothing (bytes, end of
  // stream, an error) reached the socket since the last true, so that a Read would take
  // nothing. What comes after a true is told by the next true.
  bool MayHaveInput();
  // Writes every byte, waiting for the socket as needed.
  std::error_code Write(std::span<const uint8_t> src);
  // Ends both directions; the socket stays open until Close.
  std::error_code Shutdown();
  // Drops the pending attempt and closes the socket; safe to call again.
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace net
