// The dev world's battle-sync relay against hostile senders: a session answers its first
// address only, the sender is the role the session plays, a fight nobody was given and a role
// another live device plays are refused, a reconnect takes its role over, a projectile's end
// passes from its maker only, and the sessions are capped and expire, so that a flood of new
// conversations leaves the relay as quick and as small as before once it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <functional>
#include <thread>
#include <vector>

#include "BattleSync/BSType.pb.h"
#include "BattleSync/Ready.pb.h"
#include "BattleSync/Refill.pb.h"
#include "BattleSync/Shoot.pb.h"
#include "BattleSync/ShootDie.pb.h"
#include "Msg/BS.pb.h"
#include "platform/net/Kcp.h"
#include "platform/net/UdpClient.h"
#include "support/BattleSyncPeer.h"
#include "support/BattleSyncRelay.h"

namespace {

constexpr int64_t kFight = 9301001, kHost = 2000, kMember = 3000;

template <class M>
std::pair<int32_t, const google::protobuf::MessageLite*> E(int32_t code, const M& m) {
  return {code, &m};
}

BattleSync::Ready ReadyOf(int64_t who) {
  BattleSync::Ready r;
  r.set_player(who);
  return r;
}

// Pumps the peers until `done` or the limit.
bool PumpUntil(std::vector<bstest::BattleSyncPeer*> peers, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    for (auto* p : peers) p->Pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// The events of the envelopes a peer got that came from `peer`, as codes.
std::vector<int32_t> CodesFrom(const bstest::BattleSyncPeer& p, int64_t peer) {
  std::vector<int32_t> out;
  for (const auto& r : p.received)
    if (r.peer() == peer)
      for (const auto& e : r.content()) out.push_back(e.ev());
  return out;
}

// A KCP push segment of conversation `conv` with a few bytes, as a flood sends it.
std::vector<uint8_t> Segment(uint32_t conv, uint8_t cmd = 81, uint32_t una = 0) {
  std::vector<uint8_t> s(net::Kcp::kHeaderSize + 4, 0);
  std::memcpy(s.data(), &conv, 4);
  s[4] = cmd;
  s[6] = 128;  // window
  std::memcpy(s.data() + 16, &una, 4);
  const uint32_t len = cmd == 81 ? 4 : 0;
  std::memcpy(s.data() + 20, &len, 4);
  if (cmd != 81) s.resize(net::Kcp::kHeaderSize);
  return s;
}

// The relay with its clock ticking, so that every pumped device keeps acknowledging.
bstest::BattleSyncRelay::Options Ticking() {
  bstest::BattleSyncRelay::Options o;
  o.tick = true;
  return o;
}

class BattleSyncRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    relay.Admit(kFight, kHost);
    relay.Admit(kFight, kMember);
  }
  // Both devices in the fight, each its role taken by a Ready the other got.
  bool BothIn(bstest::BattleSyncPeer& host, bstest::BattleSyncPeer& member) {
    host.Join(kFight);
    member.Join(kFight);
    host.Send({E(BattleSync::BS_READY, ReadyOf(kHost))});
    member.Send({E(BattleSync::BS_READY, ReadyOf(kMember))});
    return PumpUntil({&host, &member},
                     [&] { return !CodesFrom(host, kMember).empty() && !CodesFrom(member, kHost).empty(); });
  }
  bstest::BattleSyncRelay relay{Ticking()};
};

TEST_F(BattleSyncRelayTest, EachEnvelopeGoesOutAsTheRoleItsSessionPlays) {
  bstest::BattleSyncPeer host(relay.Port(), 0x100, kHost), member(relay.Port(), 0x200, kMember);
  host.Join(kFight);
  member.Join(kFight);
  host.Send({E(BattleSync::BS_READY, ReadyOf(kHost))});
  ASSERT_TRUE(PumpUntil({&host, &member}, [&] { return !CodesFrom(member, kHost).empty(); }));
  // The member writes the host's id into its envelope: it still goes out as the member's.
  member.self = kMember;
  member.Send({E(BattleSync::BS_READY, ReadyOf(kMember))});
  member.self = kHost;
  BattleSync::Refill forged;
  member.Send({E(BattleSync::FS_REFILL, forged)});
  ASSERT_TRUE(PumpUntil({&host, &member}, [&] { return CodesFrom(host, kMember).size() >= 2; }));
  EXPECT_EQ(CodesFrom(host, kHost), std::vector<int32_t>{BattleSync::BS_READY}) << "nothing more in the host's name";
  EXPECT_EQ(CodesFrom(host, kMember), (std::vector<int32_t>{BattleSync::BS_READY, BattleSync::FS_REFILL}));
}

TEST_F(BattleSyncRelayTest, AFightNobodyWasGivenARoleOutsideTheFightAndALiveDevicesRoleAreRefused) {
  bstest::BattleSyncPeer host(relay.Port(), 0x100, kHost);
  host.Join(kFight);
  host.Send({E(BattleSync::BS_READY, ReadyOf(kHost))});
  ASSERT_TRUE(PumpUntil({&host}, [&] { return !host.received.empty(); }));
  struct Case {
    const char* what;
    int64_t dsid, role;
    int64_t bstest::BattleSyncRelay::Refusals::*counter;
  };
  const Case cases[] = {
      {"a fight nobody was given", kFight + 1, kHost, &bstest::BattleSyncRelay::Refusals::unknownFight},
      {"a role outside the fight", kFight, 4000, &bstest::BattleSyncRelay::Refusals::badRole},
      {"the role of a live device", kFight, kHost, &bstest::BattleSyncRelay::Refusals::badRole},
  };
  uint32_t conv = 0x300;
  for (const Case& c : cases) {
    const int64_t before = relay.Refused().*c.counter;
    bstest::BattleSyncPeer forger(relay.Port(), ++conv, c.role);
    forger.Join(c.dsid);
    forger.Send({E(BattleSync::BS_READY, ReadyOf(c.role))});
    EXPECT_TRUE(PumpUntil({&host, &forger}, [&] { return relay.Refused().*c.counter > before; })) << c.what;
  }
  EXPECT_EQ(CodesFrom(host, kHost).size(), 1u) << "the host's own Ready only";
  EXPECT_EQ(relay.SessionCount(), 1u);
}

// A refused sender never has its segments acknowledged and sends them again: its conversation
// stays refused, instead of opening a session to be refused anew at each retransmission.
TEST_F(BattleSyncRelayTest, ARefusedConversationsRetransmissionsOpenNoSessionAgain) {
  bstest::BattleSyncPeer forger(relay.Port(), 0x300, kHost);
  forger.Join(kFight + 1);
  ASSERT_TRUE(PumpUntil({&forger}, [&] { return relay.Refused().unknownFight > 0; }));
  // Pumped on well past its retransmission times.
  PumpUntil({&forger}, [] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(relay.Refused().unknownFight, 1);
  EXPECT_EQ(relay.SessionCount(), 0u);
}

TEST_F(BattleSyncRelayTest, ASessionAnswersItsFirstAddressOnlyAndAReconnectTakesItsRoleOver) {
  bstest::BattleSyncPeer host(relay.Port(), 0x100, kHost), member(relay.Port(), 0x200, kMember);
  ASSERT_TRUE(BothIn(host, member));
  // Another socket speaks in the member's conversation: acknowledgements of everything, data.
  net::UdpClient other;
  other.Connect("127.0.0.1", relay.Port());
  const int64_t before = relay.Refused().foreignAddress;
  for (int i = 0; i < 20; ++i) {
    other.Send(Segment(0x200, 82, 0x7FFFFFF0));
    other.Send(Segment(0x200, 81));
  }
  ASSERT_TRUE(PumpUntil({&host, &member}, [&] { return relay.Refused().foreignAddress >= before + 40; }));
  // The member's conversation still carries what the host sends.
  const size_t had = CodesFrom(member, kHost).size();
  host.Send({E(BattleSync::BS_READY, ReadyOf(kHost))});
  EXPECT_TRUE(PumpUntil({&host, &member}, [&] { return CodesFrom(member, kHost).size() > had; }));

  // The member's device reconnects: a new socket and conversation, the old one silent.
  bstest::BattleSyncPeer again(relay.Port(), 0x201, kMember);
  again.Join(kFight);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // past the take-over time
  again.Send({E(BattleSync::BS_READY, ReadyOf(kMember))});
  ASSERT_TRUE(PumpUntil({&host, &again}, [&] { return CodesFrom(host, kMember).size() >= 2; }));
  EXPECT_TRUE(PumpUntil({&host, &again}, [&] { return relay.SessionCount() == 2; })) << "the old session is gone";
}

TEST_F(BattleSyncRelayTest, AProjectilesEndPassesFromTheDeviceThatMadeItOnly) {
  bstest::BattleSyncPeer host(relay.Port(), 0x100, kHost), member(relay.Port(), 0x200, kMember);
  host.Join(kFight);
  member.Join(kFight);
  BattleSync::Shoot shot;
  shot.set_player(kHost);
  shot.set_shootid(5);
  BattleSync::Shoot npcShot;  // an NPC's, made by the host's device
  npcShot.set_player(77);
  npcShot.set_shootid(6);
  host.Send({E(BattleSync::BS_SHOOT, shot), E(BattleSync::BS_SHOOT, npcShot)});
  ASSERT_TRUE(PumpUntil({&host, &member}, [&] { return CodesFrom(member, kHost).size() == 2; }));
  const auto die = [](int64_t owner, int32_t id) {
    BattleSync::ShootDie d;
    d.set_player(owner);
    d.set_shootid(id);
    return d;
  };
  struct Case {
    const char* what;
    bstest::BattleSyncPeer* from;
    BattleSync::ShootDie end;
    bool passes;
  };
  const Case cases[] = {
      {"the host's shot ended by the member", &member, die(kHost, 5), false},
      {"the NPC's shot ended by the member", &member, die(77, 6), false},
      {"an unknown shot of another owner", &member, die(kHost, 9), false},
      {"the member's own unknown shot", &member, die(kMember, 9), true},
      {"the NPC's shot ended by its maker", &host, die(77, 6), true},
  };
  for (const Case& c : cases) {
    const int64_t refused = relay.Refused().shootDie;
    const int64_t sender = c.from == &host ? kHost : kMember;
    const size_t got = host.received.size();
    c.from->Send({E(BattleSync::BS_SHOOT_DIE, c.end), E(BattleSync::BS_READY, ReadyOf(sender))});
    // The sender's envelope as the host got it back: its Ready, with or without the end.
    const Msg::BS::Req* back = nullptr;
    ASSERT_TRUE(PumpUntil({&host, &member}, [&] {
      for (size_t i = got; i < host.received.size() && !back; ++i)
        if (host.received[i].peer() == sender && host.received[i].content_size() > 0) back = &host.received[i];
      return back != nullptr;
    })) << c.what;
    const bool passed = std::any_of(back->content().begin(), back->content().end(),
                                    [](const Msg::BS::Event& e) { return e.ev() == BattleSync::BS_SHOOT_DIE; });
    EXPECT_EQ(passed, c.passes) << c.what;
    EXPECT_EQ(relay.Refused().shootDie, refused + (c.passes ? 0 : 1)) << c.what;
  }
}

TEST(BattleSyncRelayLimitsTest, SessionsAreCappedAndASilentOneExpires) {
  bstest::BattleSyncRelay::Options o = Ticking();
  o.maxSessions = 3;
  o.expireMs = 800;
  o.unregisteredExpireMs = 600;
  bstest::BattleSyncRelay relay(o);
  relay.Admit(kFight, kHost);
  bstest::BattleSyncPeer host(relay.Port(), 0x100, kHost);
  host.Join(kFight);
  host.Send({E(BattleSync::BS_READY, ReadyOf(kHost))});
  ASSERT_TRUE(PumpUntil({&host}, [&] { return relay.SessionCount() == 1; }));
  // New conversations from three sockets: two more fit the cap exactly, the third is refused.
  std::vector<std::unique_ptr<net::UdpClient>> socks;
  for (int i = 0; i < 3; ++i) {
    socks.push_back(std::make_unique<net::UdpClient>());
    socks.back()->Connect("127.0.0.1", relay.Port());
    socks.back()->Send(Segment(0x900 + uint32_t(i)));
    ASSERT_TRUE(PumpUntil({&host}, [&] {
      return relay.SessionCount() + size_t(relay.Refused().overCap) == size_t(2 + i);
    }));
  }
  EXPECT_EQ(relay.SessionCount(), 3u);
  EXPECT_EQ(relay.Refused().overCap, 1);
  // One socket, one unregistered conversation: its next one replaces it.
  socks[0]->Send(Segment(0x990));
  ASSERT_TRUE(PumpUntil({&host}, [&] {
    const auto c = relay.Convs();
    return std::find(c.begin(), c.end(), 0x990u) != c.end();
  }));
  EXPECT_EQ(relay.SessionCount(), 3u);
  // The silent ones go; the host, pumped, stays.
  ASSERT_TRUE(PumpUntil({&host}, [&] { return relay.SessionCount() == 1; }, std::chrono::seconds(3)));
  // The host falls silent too.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(relay.SessionCount(), 0u);
}

// The round trip of one envelope from the host to the member, in milliseconds.
double RoundTripMs(bstest::BattleSyncPeer& host, bstest::BattleSyncPeer& member) {
  const size_t had = CodesFrom(member, kHost).size();
  const auto t0 = std::chrono::steady_clock::now();
  host.Send({E(BattleSync::BS_READY, ReadyOf(kHost))});
  if (!PumpUntil({&host, &member}, [&] { return CodesFrom(member, kHost).size() > had; })) return 1e9;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A flood of new conversations from many sockets: the sessions never pass the cap, and once
// it stopped the relay is back to its two devices with the same round trip as before.
TEST_F(BattleSyncRelayTest, AFloodOfNewConversationsLeavesTheRelayWithinItsBoundsOnceItStops) {
  bstest::BattleSyncPeer host(relay.Port(), 0x100, kHost), member(relay.Port(), 0x200, kMember);
  ASSERT_TRUE(BothIn(host, member));
  std::vector<double> before;
  for (int i = 0; i < 9; ++i) before.push_back(RoundTripMs(host, member));

  std::vector<std::unique_ptr<net::UdpClient>> flood;
  for (int i = 0; i < 32; ++i) {
    flood.push_back(std::make_unique<net::UdpClient>());
    flood.back()->Connect("127.0.0.1", relay.Port());
  }
  size_t most = 0;
  uint32_t conv = 0x10000;
  // Two seconds of it, and however long a busy machine needs to send its 20,000 conversations.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until || conv - 0x10000 <= 20000u) {
    for (auto& s : flood)
      for (int k = 0; k < 8; ++k) s->Send(Segment(++conv));
    host.Pump();
    member.Pump();
    most = std::max(most, relay.SessionCount());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  flood.clear();
  EXPECT_GT(conv - 0x10000, 20000u) << "a flood";
  EXPECT_LE(most, bstest::BattleSyncRelay::Options{}.maxSessions) << "never more sessions than the cap";
  ASSERT_TRUE(PumpUntil({&host, &member}, [&] { return relay.SessionCount() == 2; }, std::chrono::seconds(3)))
      << relay.SessionCount() << " sessions left";
  std::vector<double> after;
  for (int i = 0; i < 9; ++i) after.push_back(RoundTripMs(host, member));
  // Stated bound: the round trip after the flood within 50 ms of what it was, and the two
  // devices' sessions only are left.
  EXPECT_LT(Median(after), Median(before) + 50) << "before " << Median(before) << " ms";
  EXPECT_EQ(relay.SessionCount(), 2u);
}

}  // namespace
