/*
 * Acts as a game server for tests over loopback TCP, with waits bounded by time-outs and
 * length-prefixed frames whose payload may be enciphered. Accept keeps the connection in this
 * object, while AcceptSession hands it to a new one. NextFrame reads what the client sends;
 * SendRaw and SendBytes write to it. SendToken creates one keystream for each direction, and
 * CloseClient drops both. Each enciphered frame advances its keystream, so frames must go out in
 * the order they were built.
 */
#include "support/TestGameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "Msg/GetToken.pb.h"

namespace testnet {
namespace {

// Set in the name length word when the name and body are enciphered; the length itself is in the
// other bits.
constexpr uint32_t kFlag = 0x40000000u;

void PutLE(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t GetLE(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Clamped at zero because poll takes a negative time-out as waiting without end.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : int(left.count());
}

}  // namespace

TestGameServer::TestGameServer(uint32_t genius, int backlog) : mGenius(genius) {
  mListen = ::socket(AF_INET, SOCK_STREAM, 0);
  if (mListen < 0) throw std::runtime_error("test server: socket");
  // So that the port can be listened on again while old connections wind down.
  const int on = 1;
  ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  addr.sin_port = 0;
  if (::bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(mListen, backlog) != 0)
    throw std::runtime_error("test server: bind/listen");
  socklen_t len = sizeof addr;
  ::getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len);
  mPort = ntohs(addr.sin_port);
}

// Takes over an already accepted socket, which CloseClient or the destructor closes.
TestGameServer::TestGameServer(uint32_t genius, int client, Accepted) : mGenius(genius), mClient(client) {}

TestGameServer::~TestGameServer() {
  CloseClient();
  if (mFiller >= 0) ::close(mFiller);
  if (mListen >= 0) ::close(mListen);
  if (mBound >= 0) ::close(mBound);
}

// The port stays bound (without listening): connects are refused and no client socket can
// take the port as its own and connect to itself.
void TestGameServer::StopListening() {
  // The listener must go first: while it listens, the bind below would fail even with
  // SO_REUSEADDR.
  if (mListen >= 0) ::close(mListen);
  mListen = -1;
  mBound = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(mBound, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(mPort);
  if (mBound < 0 || ::bind(mBound, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    throw std::runtime_error("test server: keep the port");
}

// Undoes StopListening and does nothing without it. The bound socket itself becomes the listener,
// so the port is never released in between.
void TestGameServer::Listen() {
  if (mListen >= 0 || mBound < 0) return;
  if (::listen(mBound, 8) != 0) throw std::runtime_error("test server: listen again");
  mListen = mBound;
  mBound = -1;
}

// Takes one place in the accept queue with a connection held open until destruction. Whether later
// connects then stall depends on the backlog given to the constructor.
void TestGameServer::FillBacklog() {
  mFiller = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(mPort);
  if (::connect(mFiller, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    throw std::runtime_error("test server: filler connect");
}

// The earlier client and its keystreams are dropped first, even if no new client arrives in time.
bool TestGameServer::Accept(std::chrono::milliseconds timeout) {
  CloseClient();
  pollfd p{mListen, POLLIN, 0};
  if (::poll(&p, 1, int(timeout.count())) <= 0) return false;
  mClient = ::accept(mListen, nullptr, nullptr);
  return mClient >= 0;
}

// Leaves this object's own client alone. The new session shares the genius value but has no
// keystreams until its own SendToken.
std::unique_ptr<TestGameServer> TestGameServer::AcceptSession(std::chrono::milliseconds timeout) {
  pollfd p{mListen, POLLIN, 0};
  if (mListen < 0 || ::poll(&p, 1, int(timeout.count())) <= 0) return nullptr;
  const int fd = ::accept(mListen, nullptr, nullptr);
  if (fd < 0) return nullptr;
  return std::make_unique<TestGameServer>(mGenius, fd, Accepted{});
}

// Without its keystreams, the next connection starts in plain again, as its client has no token
// yet.
void TestGameServer::CloseClient() {
  if (mClient >= 0) ::close(mClient);
  mClient = -1;
  mPeerClosed = false;
  mSend.reset();
  mRecv.reset();
}

// True only when all n bytes came before the deadline. Only a close or an error sets mPeerClosed,
// which tells them from a time-out; bytes read before a failure are not put back.
bool TestGameServer::ReadExact(uint8_t* dst, size_t n, std::chrono::steady_clock::time_point deadline) {
  size_t got = 0;
  while (got < n) {
    pollfd p{mClient, POLLIN, 0};
    if (::poll(&p, 1, RemainingMs(deadline)) <= 0) return false;
    const ssize_t r = ::recv(mClient, dst + got, n - got, 0);
    if (r <= 0) {
      mPeerClosed = true;
      return false;
    }
    got += size_t(r);
  }
  return true;
}

std::optional<ClientFrame> TestGameServer::NextFrame(std::chrono::milliseconds timeout) {
  if (mClient < 0) return std::nullopt;
  // One deadline covers both the header and the rest of the frame.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  uint8_t head[8];
  if (!ReadExact(head, 8, deadline)) return std::nullopt;
  const uint32_t total = GetLE(head);
  uint32_t nameLen = GetLE(head + 4);
  ClientFrame f;
  f.enciphered = (nameLen & kFlag) != 0;
  nameLen &= ~kFlag;
  // Keeps the subtraction and the name slice below in range, and caps a frame at 64 MiB. With the
  // flag cleared, 8 + nameLen cannot overflow.
  if (total < 8 + nameLen || total > (64u << 20)) throw std::runtime_error("test server: bad frame from client");
  Bytes rest(total - 8);
  if (!ReadExact(rest.data(), rest.size(), deadline)) return std::nullopt;
  // Copied before deciphering, so raw holds the bytes as they came over the wire.
  f.raw.assign(head, head + 8);
  f.raw.insert(f.raw.end(), rest.begin(), rest.end());
  if (f.enciphered) {
    if (!mRecv) throw std::runtime_error("test server: enciphered frame before any token");
    mRecv->Process(rest.data(), rest.size());
  }
  f.name.assign(rest.begin(), rest.begin() + nameLen);
  f.body.assign(rest.begin() + nameLen, rest.end());
  return f;
}

// Discards whatever still arrives until the client closes or the connection fails. False means a
// time-out or no client; our own socket stays open either way.
bool TestGameServer::WaitClientClosed(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (mClient >= 0) {
    pollfd p{mClient, POLLIN, 0};
    if (::poll(&p, 1, RemainingMs(deadline)) <= 0) return false;
    uint8_t sink[4096];
    const ssize_t r = ::recv(mClient, sink, sizeof sink, 0);
    if (r <= 0) return true;
  }
  return false;
}

void TestGameServer::SendRaw(const std::string& name, const std::string& body, bool encipher) {
  SendBytes(Frame(name, body, encipher));
}

// Enciphering advances mSend even though nothing is sent yet, so a frame built here and then left
// out puts the client's keystream out of step.
Bytes TestGameServer::Frame(const std::string& name, const std::string& body, bool encipher) {
  if (encipher && !mSend) throw std::runtime_error("test server: no keystream yet");
  Bytes out;
  PutLE(out, uint32_t(8 + name.size() + body.size()));
  // A 16-byte name gives 0x10 in plain and 0x40000010 enciphered. Both length words stay readable,
  // as only the payload goes through the keystream.
  PutLE(out, uint32_t(name.size()) | (encipher ? kFlag : 0));
  Bytes payload(name.begin(), name.end());
  payload.insert(payload.end(), body.begin(), body.end());
  if (encipher) mSend->Process(payload.data(), payload.size());
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

void TestGameServer::SendBytes(const Bytes& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return, where SIGPIPE would end the test process.
    const ssize_t r = ::send(mClient, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (r <= 0) throw std::runtime_error("test server: send failed");
    sent += size_t(r);
  }
}

void TestGameServer::SendToken(int32_t token) {
  Msg::GetToken::Res res;
  res.set_token(token);
  Send("Msg.GetToken.Res", res, false);
  // The reply above goes out in plain, since the client needs the token to build its keystreams.
  // Only the first positive token of a connection counts: later ones are sent but leave the
  // running keystreams as they are, and zero or a negative one creates none.
  if (token > 0 && !mSend) {
    mSend = std::make_unique<RefPike>(uint32_t(token), mGenius);
    mRecv = std::make_unique<RefPike>(uint32_t(token), mGenius);
  }
}

}  // namespace testnet
