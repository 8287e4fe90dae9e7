#include "support/BattleSyncRelay.h"

#include <algorithm>
#include <cstring>

#include "Msg/BS.pb.h"
#include "Msg/ChangeScene.pb.h"

namespace bstest {

namespace {

uint32_t Le32At(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutLe32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> MakeFrame(const std::string& name, const std::string& body) {
  std::vector<uint8_t> f;
  PutLe32(f, uint32_t(8 + name.size() + body.size()));
  PutLe32(f, uint32_t(name.size()));
  f.insert(f.end(), name.begin(), name.end());
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

}  // namespace

BattleSyncRelay::BattleSyncRelay(Options opt, uint16_t port)
    : mOpt(std::move(opt)), mRand(mOpt.seed), mStart(std::chrono::steady_clock::now()) {
  if (mOpt.msPerFrame < 1) mOpt.msPerFrame = 1;
  mUdp.Bind("127.0.0.1", port);
  mPort = mUdp.LocalEndpoint().port;
  mThread = std::thread([this] { Run(); });
}

BattleSyncRelay::~BattleSyncRelay() {
  {
    std::lock_guard<std::mutex> g(mLock);
    mStop = true;
  }
  if (mThread.joinable()) mThread.join();
  mUdp.Close();
}

int32_t BattleSyncRelay::Frame() const {
  using namespace std::chrono;
  return int32_t(duration_cast<milliseconds>(steady_clock::now() - mStart).count() / mOpt.msPerFrame);
}

std::vector<std::string> BattleSyncRelay::Delivered(uint32_t conv) const {
  std::lock_guard<std::mutex> g(mLock);
  auto it = mSessions.find(conv);
  return it == mSessions.end() ? std::vector<std::string>{} : it->second.delivered;
}

void BattleSyncRelay::Queue(Session& s, std::string body, uint32_t now) {
  uint32_t due = now;
  if (mOpt.delayMs > 0 || mOpt.spreadMs > 0) {
    std::uniform_int_distribution<int32_t> d(-mOpt.spreadMs, mOpt.spreadMs);
    due = uint32_t(std::max<int64_t>(0, int64_t(now) + mOpt.delayMs + d(mRand)));
  }
  // A later envelope never overtakes an earlier one on the same session.
  due = std::max(due, s.lastDue);
  s.lastDue = due;
  s.pending.emplace_back(due, std::move(body));
}

void BattleSyncRelay::Deliver(uint32_t now) {
  const int32_t frame = int32_t(now / uint32_t(mOpt.msPerFrame));
  for (auto& [conv, s] : mSessions) {
    if (s.dsid == 0) continue;
    // A replay goes out at the frames it was stamped with.
    while (s.replayAt < mOpt.replay.size()) {
      Msg::BS::Req req;
      if (!req.ParseFromString(mOpt.replay[s.replayAt])) {
        ++s.replayAt;
        continue;
      }
      if (req.frame() > frame) break;
      Queue(s, mOpt.replay[s.replayAt++], now);
    }
  }
  if (mOpt.tick && mOpt.replay.empty())
    for (int32_t f = std::max(mLastTick + 1, frame); f <= frame; ++f) {
      Msg::BS::Req req;
      req.set_frame(f);
      for (auto& [conv, s] : mSessions)
        if (s.dsid != 0) Queue(s, req.SerializeAsString(), now);
      mLastTick = f;
    }
  for (auto& [conv, s] : mSessions)
    while (!s.pending.empty() && s.pending.front().first <= now && s.kcp) {
      s.kcp->Send(MakeFrame("Msg.BS.Req", s.pending.front().second));
      s.delivered.push_back(std::move(s.pending.front().second));
      s.pending.pop_front();
      s.dirty = true;
    }
}

std::vector<BattleSyncRelay::Received> BattleSyncRelay::Snapshot() const {
  std::lock_guard<std::mutex> g(mLock);
  return mReceived;
}

std::vector<uint32_t> BattleSyncRelay::Convs() const {
  std::lock_guard<std::mutex> g(mLock);
  return mConvs;
}

int BattleSyncRelay::Count(const std::string& name) const {
  std::lock_guard<std::mutex> g(mLock);
  int n = 0;
  for (const Received& r : mReceived) n += r.name == name;
  return n;
}

void BattleSyncRelay::Run() {
  using namespace std::chrono;
  for (;;) {
    mUdp.Wait(microseconds(2000));
    std::lock_guard<std::mutex> g(mLock);
    if (mStop) return;
    const uint32_t now = uint32_t(duration_cast<milliseconds>(steady_clock::now() - mStart).count());
    for (net::Datagram& d : mUdp.Drain()) {
      if (d.data.size() < net::Kcp::kHeaderSize) continue;
      const uint32_t conv = Le32At(d.data.data());
      auto it = mSessions.find(conv);
      if (it == mSessions.end()) {
        Session s;
        s.from = d.from;
        s.kcp = std::make_unique<net::Kcp>(conv,
                                           [this, to = d.from](std::span<const uint8_t> out) { mUdp.SendTo(out, to); });
        s.kcp->NoDelay(1, 10, 2, 1);
        s.kcp->SetMinRto(30);
        s.kcp->WndSize(1024, 1024);
        s.kcp->SetMtu(1000);
        it = mSessions.emplace(conv, std::move(s)).first;
        mConvs.push_back(conv);
      }
      if (it->second.kcp->Input(d.data) == 0) it->second.dirty = true;
      for (int n = it->second.kcp->PeekSize(); n > 0; n = it->second.kcp->PeekSize()) {
        std::vector<uint8_t> m(size_t(n), 0);
        it->second.kcp->Recv(m);
        OnMessage(conv, m);
      }
    }
    Deliver(now);
    for (auto& [conv, s] : mSessions) {
      if (s.dirty)
        s.kcp->Flush(now);
      else
        s.kcp->Update(now);
      s.dirty = false;
    }
  }
}

void BattleSyncRelay::OnMessage(uint32_t conv, const std::vector<uint8_t>& m) {
  // One KCP message may hold several frames back to back; the name is never enciphered here.
  size_t at = 0;
  while (m.size() - at >= 8) {
    const uint32_t total = Le32At(&m[at]), nameLen = Le32At(&m[at + 4]);
    if (total < 8 || total > m.size() - at || nameLen > total - 8) return;
    const std::string name(reinterpret_cast<const char*>(&m[at + 8]), nameLen);
    const std::string body(reinterpret_cast<const char*>(&m[at + 8 + nameLen]), total - 8 - nameLen);
    at += total;
    mReceived.push_back({conv, name, body});
    Session& from = mSessions[conv];
    if (name == "Msg.ChangeScene.Res") {
      Msg::ChangeScene::Res reg;
      if (reg.ParseFromString(body)) from.dsid = reg.dsid();
    } else if (name == "Msg.BS.Req") {
      Msg::BS::Req req;
      if (!req.ParseFromString(body) || from.dsid == 0 || !mOpt.replay.empty()) continue;
      const uint32_t now = uint32_t(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart).count());
      req.set_frame(int32_t(now / uint32_t(mOpt.msPerFrame)));
      const std::string stamped = req.SerializeAsString();
      for (auto& [c, s] : mSessions)
        if (s.dsid == from.dsid && s.kcp) Queue(s, stamped, now);
    }
  }
}

}  // namespace bstest
