/*
 * Relays battle envelopes between sessions on one thread. Each pass of Run drains the socket,
 * splits KCP messages into frames, and either registers a session with a fight or filters, stamps
 * and queues an envelope for the fight's sessions; Deliver then hands over what is due and Expire
 * drops sessions. Public calls that touch sessions or records share mLock with that thread, and
 * the private steps run with it already held. A refused session is only marked dead, so references
 * to it stay valid until Expire erases it. Times are milliseconds since mStart, read once per
 * pass.
 */
#include "support/BattleSyncRelay.h"

#include <algorithm>
#include <cstring>

#include "BattleSync/BSType.pb.h"
#include "BattleSync/Shoot.pb.h"
#include "BattleSync/ShootDie.pb.h"
#include "Msg/BS.pb.h"
#include "Msg/ChangeScene.pb.h"

namespace bstest {

namespace {

// Projectiles remembered per relay at most; past it an end passes only from the owner's own device.
constexpr size_t kMaxShoots = 4096;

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
  // The frame number is a division by this, so zero must not get through.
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
  // Joined with mLock released, since Run needs it to see mStop; the socket is closed only once
  // the thread has stopped using it.
  if (mThread.joinable()) mThread.join();
  mUdp.Close();
}

void BattleSyncRelay::Admit(int64_t dsid, int64_t role) {
  std::lock_guard<std::mutex> g(mLock);
  mFights[dsid].insert(role);
}

// Takes no lock: it reads only mStart and mOpt, which stay unchanged after the constructor.
int32_t BattleSyncRelay::Frame() const {
  using namespace std::chrono;
  return int32_t(duration_cast<milliseconds>(steady_clock::now() - mStart).count() / mOpt.msPerFrame);
}

std::vector<std::string> BattleSyncRelay::Delivered(uint32_t conv) const {
  std::lock_guard<std::mutex> g(mLock);
  auto it = mSessions.find(conv);
  return it == mSessions.end() ? std::vector<std::string>{} : it->second.delivered;
}

size_t BattleSyncRelay::SessionCount() const {
  std::lock_guard<std::mutex> g(mLock);
  return mSessions.size();
}

BattleSyncRelay::Refusals BattleSyncRelay::Refused() const {
  std::lock_guard<std::mutex> g(mLock);
  return mRefused;
}

// With delayMs 50 and spreadMs 20, an envelope queued at 1000 is due between 1030 and 1070. If the
// one before it drew 1070, a draw of 1030 is raised to 1070, which keeps pending sorted by due
// time.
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
    if (s.dsid == 0 || s.dead) continue;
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
  // One tick a pass at most: after a tick for frame 4, a pass in frame 7 sends 7 alone, and
  // another pass in frame 7 starts from 8 and sends none.
  if (mOpt.tick && mOpt.replay.empty())
    for (int32_t f = std::max(mLastTick + 1, frame); f <= frame; ++f) {
      Msg::BS::Req req;
      req.set_frame(f);
      for (auto& [conv, s] : mSessions)
        if (s.dsid != 0 && !s.dead) Queue(s, req.SerializeAsString(), now);
      mLastTick = f;
    }
  for (auto& [conv, s] : mSessions)
    while (!s.dead && !s.pending.empty() && s.pending.front().first <= now && s.kcp) {
      s.kcp->Send(MakeFrame("Msg.BS.Req", s.pending.front().second));
      s.delivered.push_back(std::move(s.pending.front().second));
      s.pending.pop_front();
      s.dirty = true;
    }
}

void BattleSyncRelay::Expire(uint32_t now) {
  for (auto it = mSessions.begin(); it != mSessions.end();) {
    const Session& s = it->second;
    const uint32_t limit = uint32_t(s.dsid != 0 ? mOpt.expireMs : mOpt.unregisteredExpireMs);
    if (s.dead || now - s.lastHeard > limit) {
      // A refused sender never got its segments acknowledged and sends them again.
      if (s.dead && mRefusedConvs.size() < mOpt.maxSessions) mRefusedConvs[it->first] = now;
      ++mRefused.expired;
      it = mSessions.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(mRefusedConvs, [&](const auto& kv) { return now - kv.second > uint32_t(mOpt.unregisteredExpireMs); });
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
    for (net::Datagram& d : mUdp.Drain()) OnDatagram(d, now);
    Deliver(now);
    for (auto& [conv, s] : mSessions) {
      if (s.dead) continue;
      if (s.dirty)
        s.kcp->Flush(now);
      else
        s.kcp->Update(now);
      s.dirty = false;
    }
    Expire(now);
  }
}

void BattleSyncRelay::OnDatagram(net::Datagram& d, uint32_t now) {
  if (d.data.size() < net::Kcp::kHeaderSize) return;
  const uint32_t conv = Le32At(d.data.data());
  auto it = mSessions.find(conv);
  if (it != mSessions.end() && it->second.dead) return;
  if (it != mSessions.end() && !(it->second.from == d.from)) {
    // A conversation answers the address it came from only.
    ++mRefused.foreignAddress;
    return;
  }
  if (it == mSessions.end()) {
    // Looked up before the replacement below, so a late resend of a refused conversation cannot
    // push out the session now waiting at that address.
    if (auto refused = mRefusedConvs.find(conv); refused != mRefusedConvs.end()) {
      refused->second = now;
      return;
    }
    // One address, one conversation waiting for its registration: a new one replaces it.
    for (auto o = mSessions.begin(); o != mSessions.end();)
      if (o->second.dsid == 0 && o->second.from == d.from) {
        ++mRefused.expired;
        o = mSessions.erase(o);
      } else {
        ++o;
      }
    // Checked after the replacement, so an address swapping its own waiting session gets in even
    // at the cap.
    if (mSessions.size() >= mOpt.maxSessions) {
      ++mRefused.overCap;
      return;
    }
    Session s;
    s.from = d.from;
    s.lastHeard = now;
    // The callback holds its own copy of the address, because neither the datagram nor this local
    // Session lives as long as the conversation.
    s.kcp = std::make_unique<net::Kcp>(conv,
                                       [this, to = d.from](std::span<const uint8_t> out) { mUdp.SendTo(out, to); });
    s.kcp->NoDelay(1, 10, 2, 1);
    s.kcp->SetMinRto(30);
    s.kcp->WndSize(1024, 1024);
    s.kcp->SetMtu(1000);
    it = mSessions.emplace(conv, std::move(s)).first;
    mConvs.push_back(conv);
  }
  Session& s = it->second;
  // Only input that KCP accepts counts as a sign of life; other datagrams do not postpone expiry.
  if (s.kcp->Input(d.data) == 0) {
    s.dirty = true;
    s.lastHeard = now;
  }
  for (int n = s.kcp->PeekSize(); n > 0 && !s.dead; n = s.kcp->PeekSize()) {
    std::vector<uint8_t> m(size_t(n), 0);
    s.kcp->Recv(m);
    OnMessage(conv, s, m, now);
  }
}

void BattleSyncRelay::OnMessage(uint32_t conv, Session& from, const std::vector<uint8_t>& m, uint32_t now) {
  // One KCP message may hold several frames back to back; the name is never enciphered here.
  size_t at = 0;
  while (m.size() - at >= 8 && !from.dead) {
    const uint32_t total = Le32At(&m[at]), nameLen = Le32At(&m[at + 4]);
    // A frame has to lie whole within its message, unlike in BattleSyncPeer, which carries a tail
    // over; a bad length discards the rest of the message.
    if (total < 8 || total > m.size() - at || nameLen > total - 8) return;
    const std::string name(reinterpret_cast<const char*>(&m[at + 8]), nameLen);
    std::string body(reinterpret_cast<const char*>(&m[at + 8 + nameLen]), total - 8 - nameLen);
    at += total;
    // Recorded before any check, so Snapshot also shows frames that are then ignored or refused.
    mReceived.push_back({conv, name, body});
    if (name == "Msg.ChangeScene.Res") {
      Msg::ChangeScene::Res reg;
      if (!reg.ParseFromString(body)) continue;
      // Admit has to come before the client's registration. Registering again for the same fight
      // is accepted; switching to another ends the session.
      if (!mFights.count(reg.dsid()) || (from.dsid != 0 && from.dsid != reg.dsid())) {
        ++mRefused.unknownFight;
        from.dead = true;
        return;
      }
      from.dsid = reg.dsid();
    } else if (name == "Msg.BS.Req") {
      OnEnvelope(from, body, now);
    }
  }
}

// Role 0 stands for none yet. With takeOverMs at 500 and the old session last heard at 1000, a
// claim at 1400 fails and one at 1500 succeeds.
bool BattleSyncRelay::ClaimRole(Session& s, int64_t role, uint32_t now) {
  const auto fight = mFights.find(s.dsid);
  if (role == 0 || fight == mFights.end() || !fight->second.count(role)) return false;
  for (auto& [c, o] : mSessions) {
    if (&o == &s || o.dead || o.dsid != s.dsid || o.role != role) continue;
    // The device that played it reconnected: its old session went silent with its socket.
    if (now - o.lastHeard < uint32_t(mOpt.takeOverMs)) return false;
    o.dead = true;
  }
  s.role = role;
  return true;
}

void BattleSyncRelay::OnEnvelope(Session& from, const std::string& body, uint32_t now) {
  Msg::BS::Req req;
  if (!req.ParseFromString(body) || from.dsid == 0 || !mOpt.replay.empty()) return;
  // Claimed once, with the first envelope; the peer named in later ones is not looked at, as the
  // stamp overwrites it with this role.
  if (from.role == 0 && !ClaimRole(from, req.peer(), now)) {
    ++mRefused.badRole;
    from.dead = true;
    return;
  }
  // A projectile's end passes only from the device that made it.
  auto* events = req.mutable_content();
  for (int i = 0; i < events->size();) {
    const Msg::BS::Event& e = events->Get(i);
    bool keep = true;
    if (e.ev() == BattleSync::BS_SHOOT) {
      BattleSync::Shoot sh;
      if (sh.ParseFromString(e.buf()) && mShoots.size() < kMaxShoots)
        mShoots[{from.dsid, sh.player(), sh.shootid()}] = from.role;
    } else if (e.ev() == BattleSync::BS_SHOOT_DIE) {
      BattleSync::ShootDie die;
      keep = die.ParseFromString(e.buf());
      if (keep) {
        const auto made = mShoots.find({from.dsid, die.player(), die.shootid()});
        // An unrecorded projectile may be ended only by the device playing its owner. If role 7
        // made projectile 3 of player 9, its first end passes and erases the entry; a second from
        // role 7 is refused, as 9 is not 7.
        keep = made != mShoots.end() ? made->second == from.role : die.player() == from.role;
        if (keep && made != mShoots.end()) mShoots.erase(made);
      }
      if (!keep) ++mRefused.shootDie;
    }
    // DeleteSubrange moves the following events down, so the index stays put after a removal; the
    // order of the kept events does not change.
    if (keep)
      ++i;
    else
      events->DeleteSubrange(i, 1);
  }
  // Stamped by the relay's own clock reading of this loop, as its ticks are: never behind one.
  req.set_frame(int32_t(now / uint32_t(mOpt.msPerFrame)));
  req.set_peer(from.role);
  const std::string stamped = req.SerializeAsString();
  for (auto& [c, s] : mSessions)
    if (s.dsid == from.dsid && !s.dead && s.kcp) Queue(s, stamped, now);
}

}  // namespace bstest
