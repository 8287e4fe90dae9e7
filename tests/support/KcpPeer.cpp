/*
 * Plays the server end of a KCP conversation over loopback UDP on the caller's thread, and writes
 * frames and segments byte by byte in little-endian order. Pump feeds datagrams to the endpoint,
 * takes out complete messages and then flushes. The endpoint exists only once a client has spoken,
 * so Send and SendRaw need an earlier Pump that received something.
 */
#include "support/KcpPeer.h"

#include <chrono>

namespace bstest {

namespace {
uint32_t NowMs() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

Bytes Le32(int32_t v) {
  Bytes b;
  Put32(b, uint32_t(v));
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The total counts both length words: a 3-byte name with a 2-byte body gives 13, then 3.
Bytes Frame(const std::string& name, const std::string& body) {
  return Cat({Le32(int32_t(8 + name.size() + body.size())), Le32(int32_t(name.size())), Bytes(name.begin(), name.end()),
              Bytes(body.begin(), body.end())});
}

Bytes Frame(const std::string& name, const google::protobuf::MessageLite& msg) {
  return Frame(name, msg.SerializeAsString());
}

// The time stamp is the one field the caller does not choose; len is written as given, even where
// it differs from data.size().
Bytes Segment(uint32_t conv, uint8_t cmd, uint8_t frg, uint16_t wnd, uint32_t sn, uint32_t una, uint32_t len,
              const Bytes& data) {
  Bytes b;
  Put32(b, conv);
  b.push_back(cmd);
  b.push_back(frg);
  b.push_back(uint8_t(wnd));
  b.push_back(uint8_t(wnd >> 8));
  Put32(b, NowMs());
  Put32(b, sn);
  Put32(b, una);
  Put32(b, len);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

KcpPeer::KcpPeer() { mUdp.Bind("127.0.0.1", 0); }

void KcpPeer::Pump() {
  for (net::Datagram& d : mUdp.Drain()) {
    if (d.data.size() < net::Kcp::kHeaderSize) continue;
    const uint32_t conv = uint32_t(d.data[0]) | uint32_t(d.data[1]) << 8 | uint32_t(d.data[2]) << 16 |
                          uint32_t(d.data[3]) << 24;
    // A changed id or sender address replaces the endpoint, dropping its queued data; received and
    // convs keep growing.
    if (!mKcp || conv != mKcp->Conv() || !client || d.from != *client) {
      // A new client connection: a fresh endpoint for its conversation.
      client = d.from;
      convs.push_back(conv);
      mKcp = std::make_unique<net::Kcp>(conv, [this](std::span<const uint8_t> out) { mUdp.SendTo(out, *client); });
      mKcp->NoDelay(1, 10, 2, 1);
      mKcp->SetMinRto(30);
      mKcp->WndSize(1024, 1024);
      mKcp->SetMtu(1000);
    }
    if (mKcp->Input(d.data) == 0) mDirty = true;
  }
  if (!mKcp) return;
  for (int n = mKcp->PeekSize(); n > 0; n = mKcp->PeekSize()) {
    Bytes m(size_t(n), 0);
    mKcp->Recv(m);
    // An echo marks the peer dirty, so it leaves in this same Pump.
    if (echo) Send(m);
    received.push_back(std::move(m));
  }
  const uint32_t now = NowMs();
  // Fresh input or output is flushed at once instead of waiting for the next update interval.
  if (mDirty)
    mKcp->Flush(now);
  else
    mKcp->Update(now);
  mDirty = false;
}

void KcpPeer::Send(const Bytes& message) {
  mKcp->Send(message);
  mDirty = true;
}

void KcpPeer::SendRaw(const Bytes& datagram) { mUdp.SendTo(datagram, *client); }

}  // namespace bstest
