/*
 * Plays one device against a relay on loopback. Outgoing records are wrapped in a named frame,
 * handed to KCP and pumped at once; incoming datagrams pass through KCP into a byte buffer, from
 * which whole frames are cut and battle envelopes kept. No thread runs here, so the caller has to
 * keep calling Pump for acknowledgements, resends and arrivals to move.
 */
#include "support/BattleSyncPeer.h"

#include "Msg/ChangeScene.pb.h"
#include "support/KcpPeer.h"

namespace bstest {

namespace {
uint32_t PeerLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

BattleSyncPeer::BattleSyncPeer(uint16_t relayPort, uint32_t conv, int64_t self_)
    : self(self_), mStart(std::chrono::steady_clock::now()) {
  mUdp.Connect("127.0.0.1", relayPort);
  mKcp = std::make_unique<net::Kcp>(conv, [this](std::span<const uint8_t> out) { mUdp.Send(out); });
  mKcp->NoDelay(1, 10, 2, 1);
  mKcp->SetMinRto(30);
  mKcp->WndSize(1024, 1024);
  mKcp->SetMtu(1000);
}

void BattleSyncPeer::SendFrame(const std::string& name, const std::string& body) {
  mKcp->Send(Frame(name, body));
  Pump();
}

void BattleSyncPeer::Join(int64_t dsid) {
  Msg::ChangeScene::Res reg;
  reg.set_dsid(dsid);
  SendFrame("Msg.ChangeScene.Res", reg.SerializeAsString());
}

void BattleSyncPeer::Send(const std::vector<std::pair<int32_t, const google::protobuf::MessageLite*>>& events) {
  Msg::BS::Req req;
  req.set_peer(self);
  for (const auto& [code, rec] : events) {
    Msg::BS::Event* e = req.add_content();
    e->set_ev(code);
    e->set_buf(rec->SerializeAsString());
  }
  SendFrame("Msg.BS.Req", req.SerializeAsString());
}

void BattleSyncPeer::Pump() {
  const auto now = uint32_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart).count());
  mUdp.Wait(std::chrono::microseconds(0));
  for (net::Datagram& d : mUdp.Drain()) mKcp->Input(d.data);
  for (int n = mKcp->PeekSize(); n > 0; n = mKcp->PeekSize()) {
    std::vector<uint8_t> m(size_t(n), 0);
    mKcp->Recv(m);
    mBuf.insert(mBuf.end(), m.begin(), m.end());
  }
  // Whole frames only; a frame may span messages.
  size_t at = 0;
  // The length counts its own 8-byte header: a 10-byte name and a 5-byte body make 23.
  while (mBuf.size() - at >= 8) {
    const uint32_t total = PeerLe32(&mBuf[at]), nameLen = PeerLe32(&mBuf[at + 4]);
    // Testing total first keeps total - 8 from wrapping. After a bad length the next frame's start
    // is unknown, so everything buffered is dropped.
    if (total < 8 || nameLen > total - 8) {
      mBuf.clear();
      return;
    }
    if (total > mBuf.size() - at) break;
    const std::string name(reinterpret_cast<const char*>(&mBuf[at + 8]), nameLen);
    if (name == "Msg.BS.Req") {
      Msg::BS::Req req;
      if (req.ParseFromArray(&mBuf[at + 8 + nameLen], int(total - 8 - nameLen))) received.push_back(std::move(req));
    }
    at += total;
  }
  // An incomplete last frame stays for the next Pump to finish.
  mBuf.erase(mBuf.begin(), mBuf.begin() + std::ptrdiff_t(at));
  mKcp->Update(now);
}

}  // namespace bstest
