// The KCP endpoint against itself on a virtual clock: settings, fragmentation and its
// limit, bad datagrams, a lossy relay, time-outs, fast resend, window probing.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <random>

#include "KcpTestSupport.h"
#include "platform/net/Kcp.h"

namespace {

using net::Kcp;
using Bytes = std::vector<uint8_t>;

// Deterministic and identical on every library: raw engine output only.
struct Rng {
  std::mt19937 gen;
  explicit Rng(uint32_t seed) : gen(seed) {}
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(gen() % n); }
  bool Chance(uint32_t percent) { return Below(100) < percent; }
};

// Carries datagrams between two endpoints, with optional loss, duplication and delay
// spread (which reorders).
struct Relay {
  uint32_t dropPercent = 0;
  uint32_t duplicatePercent = 0;
  uint32_t delayMin = 0;
  uint32_t delaySpread = 0;
  Rng rng{7};
  std::function<bool(const Bytes&)> dropIf;  // forced drops, seen before random ones
  struct InFlight {
    uint32_t due;
    Bytes data;
  };
  std::deque<InFlight> queue;
  size_t sent = 0;

  void Push(uint32_t now, std::span<const uint8_t> d) {
    Bytes data(d.begin(), d.end());
    sent++;
    if (dropIf && dropIf(data)) return;
    if (rng.Chance(dropPercent)) return;
    const int copies = rng.Chance(duplicatePercent) ? 2 : 1;
    for (int i = 0; i < copies; ++i)
      queue.push_back({now + delayMin + (delaySpread ? rng.Below(delaySpread + 1) : 0), data});
  }
  // Delivers every datagram due by `now`, in due order (ties keep send order).
  void Deliver(uint32_t now, Kcp& to) {
    std::stable_sort(queue.begin(), queue.end(),
                     [](const InFlight& a, const InFlight& b) { return static_cast<int32_t>(a.due - b.due) < 0; });
    while (!queue.empty() && static_cast<int32_t>(now - queue.front().due) >= 0) {
      Bytes d = std::move(queue.front().data);
      queue.pop_front();
      to.Input(d);
    }
  }
};

// Two endpoints with the link settings, joined by a relay in each direction.
struct Pair {
  uint32_t now;
  Relay ab, ba;
  std::unique_ptr<Kcp> a, b;

  explicit Pair(uint32_t start = 0, uint32_t conv = 0x1234) : now(start) {
    a = std::make_unique<Kcp>(conv, [this](std::span<const uint8_t> d) { ab.Push(now, d); });
    b = std::make_unique<Kcp>(conv, [this](std::span<const uint8_t> d) { ba.Push(now, d); });
    kcptest::ApplyLinkSettings(*a);
    kcptest::ApplyLinkSettings(*b);
  }

  static std::vector<Bytes> Drain(Kcp& k) {
    std::vector<Bytes> out;
    for (int n = k.PeekSize(); n > 0; n = k.PeekSize()) {
      Bytes m(static_cast<size_t>(n));
      EXPECT_EQ(k.Recv(m), n);
      out.push_back(std::move(m));
    }
    return out;
  }

  // One millisecond: deliver, update, collect.
  void Step(std::vector<Bytes>* atA = nullptr, std::vector<Bytes>* atB = nullptr) {
    ab.Deliver(now, *b);
    ba.Deliver(now, *a);
    a->Update(now);
    b->Update(now);
    if (atA)
      for (auto& m : Drain(*a)) atA->push_back(std::move(m));
    if (atB)
      for (auto& m : Drain(*b)) atB->push_back(std::move(m));
    now++;
  }
};

TEST(Kcp, LinkSettingsGiveTheSegmentAndMessageLimits) {
  Kcp k(1, nullptr);
  kcptest::ApplyLinkSettings(k);
  EXPECT_EQ(k.Mtu(), 1000u);
  EXPECT_EQ(k.Mss(), 976u);
  EXPECT_EQ(k.Interval(), 10u);
  EXPECT_EQ(k.SndWnd(), 1024u);
  EXPECT_EQ(k.RcvWnd(), 1024u);
  EXPECT_EQ(k.MaxMessageSize(), 127u * 976u);

  EXPECT_LT(k.SetMtu(49), 0);
  EXPECT_EQ(k.Mtu(), 1000u);
  k.WndSize(16, 16);
  EXPECT_EQ(k.SndWnd(), 16u);
  EXPECT_EQ(k.RcvWnd(), 128u);  // never below 128
  k.NoDelay(0, 1, -1, -1);
  EXPECT_EQ(k.Interval(), 10u);  // clamped
}

// Messages of every size class arrive once, whole and in order, also across the wrap of
// the 32-bit clock.
TEST(Kcp, MessagesArriveWholeAndInOrder) {
  for (uint32_t start : {0u, 0xfffff000u}) {
    SCOPED_TRACE(start);
    Pair p(start);
    const size_t sizes[] = {1, 975, 976, 977, 5000, 30 * 1024, 127 * 976, 2};
    for (size_t s : sizes) {
      Bytes m(s);
      for (size_t i = 0; i < s; ++i) m[i] = static_cast<uint8_t>(i * 13 + s);
      ASSERT_EQ(p.a->Send(m), 0);
    }
    std::vector<Bytes> got;
    for (int i = 0; i < 3000 && got.size() < std::size(sizes); ++i) p.Step(nullptr, &got);
    ASSERT_EQ(got.size(), std::size(sizes));
    for (size_t j = 0; j < got.size(); ++j) {
      ASSERT_EQ(got[j].size(), sizes[j]);
      for (size_t i = 0; i < sizes[j]; ++i) ASSERT_EQ(got[j][i], static_cast<uint8_t>(i * 13 + sizes[j]));
    }
    for (int i = 0; i < 200; ++i) p.Step(nullptr, &got);
    EXPECT_EQ(got.size(), std::size(sizes));
    EXPECT_EQ(p.a->WaitSnd(), 0);
  }
}

TEST(Kcp, SegmentsAndDatagramsStayWithinTheMtu) {
  Pair p;
  std::vector<size_t> sizes;
  p.ab.dropIf = [&](const Bytes& d) {
    sizes.push_back(d.size());
    return false;
  };
  const Bytes big(977, 1);  // two segments
  ASSERT_EQ(p.a->Send(big), 0);
  EXPECT_EQ(p.a->WaitSnd(), 2);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(p.a->Send(Bytes(10, 2)), 0);
  p.Step();
  ASSERT_FALSE(sizes.empty());
  for (size_t s : sizes) EXPECT_LE(s, 1000u);
  // 976 + 1 data bytes and 40 small segments pack into three datagrams.
  EXPECT_EQ(sizes.size(), 3u);
}

// The largest message that fits in kMaxFragments - 1 segments goes; one byte more is
// refused and nothing is queued.
TEST(Kcp, FragmentLimitAtMtu1000) {
  Pair p;
  const size_t largest = 127 * 976;
  EXPECT_EQ(p.a->Send(Bytes(largest + 1, 9)), Kcp::kErrTooLarge);
  EXPECT_EQ(p.a->WaitSnd(), 0);
  EXPECT_EQ(p.a->Send(Bytes{}), Kcp::kErrEmpty);
  ASSERT_EQ(p.a->Send(Bytes(largest, 9)), 0);
  EXPECT_EQ(p.a->WaitSnd(), 127);
  std::vector<Bytes> got;
  for (int i = 0; i < 500 && got.empty(); ++i) p.Step(nullptr, &got);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], Bytes(largest, 9));
}

TEST(Kcp, RecvNeedsRoomForTheWholeMessage) {
  Pair p;
  ASSERT_EQ(p.a->Send(Bytes(3000, 4)), 0);
  for (int i = 0; i < 50 && p.b->PeekSize() < 0; ++i) p.Step();
  ASSERT_EQ(p.b->PeekSize(), 3000);
  Bytes small(2999);
  EXPECT_EQ(p.b->Recv(small), Kcp::kErrBufferTooSmall);
  Bytes ok(3000);
  EXPECT_EQ(p.b->Recv(ok), 3000);
  EXPECT_EQ(p.b->Recv(ok), Kcp::kErrEmpty);
}

// ---- Bad datagrams -------------------------------------------------------------------

Bytes Segment(uint32_t conv, uint8_t cmd, uint8_t frg, uint16_t wnd, uint32_t ts, uint32_t sn,
              uint32_t una, const Bytes& data, std::optional<uint32_t> len = std::nullopt) {
  Bytes s(24);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, conv);
  s[4] = cmd;
  s[5] = frg;
  s[6] = static_cast<uint8_t>(wnd);
  s[7] = static_cast<uint8_t>(wnd >> 8);
  put32(8, ts);
  put32(12, sn);
  put32(16, una);
  put32(20, len.value_or(static_cast<uint32_t>(data.size())));
  s.insert(s.end(), data.begin(), data.end());
  return s;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Everything a datagram could have changed, read through the public surface: the queues,
// the estimates and the next flush's output (acks, window, una, probes, data).
struct Snapshot {
  int peek, waitSnd;
  uint32_t rmtWnd, rto;
  int32_t srtt;
  bool dead;
  std::vector<Bytes> flushed;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const Kcp& original, uint32_t now) {
  Kcp k = original;  // a copy, so the original can be fed afterwards
  Snapshot s{k.PeekSize(), k.WaitSnd(), k.RemoteWnd(), k.Rto(), k.Srtt(), k.IsDead(), {}};
  k.SetOutput([&](std::span<const uint8_t> d) { s.flushed.emplace_back(d.begin(), d.end()); });
  k.Flush(now);
  return s;
}

}  // namespace

namespace {

constexpr uint32_t kConv = 0x1234;

// An endpoint that has sent sn 0..2 (unacknowledged) and received sn 0.
Kcp PreparedEndpoint() {
  Kcp k(kConv, [](std::span<const uint8_t>) {});
  kcptest::ApplyLinkSettings(k);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(k.Send(Bytes(5, static_cast<uint8_t>(i))), 0);
  k.Update(100);
  EXPECT_EQ(k.Input(Segment(kConv, Kcp::kCmdPush, 0, 512, 90, 0, 0, Bytes{7})), 0);
  Bytes m(1);
  EXPECT_EQ(k.Recv(m), 1);
  k.Flush(101);
  return k;
}

struct BadCase {
  const char* name;
  Bytes datagram;
  int expected;
};

TEST(Kcp, BadDatagramsAreDroppedWithoutChangingState) {
  const Bytes ack0 = Segment(kConv, Kcp::kCmdAck, 0, 512, 100, 0, 0, {});
  const Bytes push1 = Segment(kConv, Kcp::kCmdPush, 0, 512, 95, 1, 0, Bytes(10, 3));
  const BadCase cases[] = {
      {"empty", {}, Kcp::kErrTruncated},
      {"short header", Bytes(push1.begin(), push1.begin() + 23), Kcp::kErrTruncated},
      {"trailing partial header", Concat(ack0, Bytes(10, 0)), Kcp::kErrTruncated},
      {"other conversation", Segment(kConv + 1, Kcp::kCmdPush, 0, 512, 95, 1, 0, Bytes(10, 3)), Kcp::kErrConversation},
      {"command 80", Segment(kConv, 80, 0, 512, 95, 1, 0, {}), Kcp::kErrCommand},
      {"command 85", Segment(kConv, 85, 0, 512, 95, 1, 0, {}), Kcp::kErrCommand},
      {"length one past the end", Segment(kConv, Kcp::kCmdPush, 0, 512, 95, 1, 0, Bytes(10, 3), 11), Kcp::kErrLength},
      {"length far past the end", Segment(kConv, Kcp::kCmdPush, 0, 512, 95, 1, 0, Bytes(10, 3), 0xffffffffu), Kcp::kErrLength},
      {"fragment count 128", Segment(kConv, Kcp::kCmdPush, 128, 512, 95, 1, 0, Bytes(10, 3)), Kcp::kErrFragment},
      {"fragment count 255", Segment(kConv, Kcp::kCmdPush, 255, 512, 95, 1, 0, Bytes(10, 3)), Kcp::kErrFragment},
      {"push past the receive window", Segment(kConv, Kcp::kCmdPush, 0, 512, 95, 1 + 1024, 0, Bytes(1, 3)), Kcp::kErrWindow},
      {"push far ahead", Segment(kConv, Kcp::kCmdPush, 0, 512, 95, 0x7fffffffu, 0, Bytes(1, 3)), Kcp::kErrWindow},
      {"ack of a number never sent", Segment(kConv, Kcp::kCmdAck, 0, 512, 100, 3, 0, {}), Kcp::kErrWindow},
      {"una past what was sent", Segment(kConv, Kcp::kCmdWindowTell, 0, 512, 0, 0, 4, {}), Kcp::kErrWindow},
      {"good segment then a bad one", Concat(ack0, Segment(kConv + 1, Kcp::kCmdAck, 0, 512, 100, 1, 0, {})), Kcp::kErrConversation},
      {"good push then a truncated one", Concat(push1, Bytes(push1.begin(), push1.end() - 1)), Kcp::kErrLength},
  };
  const Kcp prepared = PreparedEndpoint();
  const Snapshot before = Take(prepared, 120);
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Kcp k = prepared;
    EXPECT_EQ(k.Input(c.datagram), c.expected);
    EXPECT_EQ(Take(k, 120), before);
  }

  // The same segments, well formed, are taken: the snapshot does see changes.
  for (const Bytes& good : {ack0, push1, Concat(ack0, push1)}) {
    Kcp k = prepared;
    EXPECT_EQ(k.Input(good), 0);
    EXPECT_NE(Take(k, 120), before);
  }
}

// Datagrams of a real exchange, mutated under a fixed seed: never a crash; a rejected one
// changes nothing; an accepted one leaves the receive queue consistent.
TEST(Kcp, MutatedDatagramsNeverBreakTheEndpoint) {
  std::vector<Bytes> corpus;
  {
    Pair p;
    p.ab.dropPercent = 10;
    p.ab.dropIf = [&](const Bytes& d) {
      corpus.push_back(d);
      return false;
    };
    p.ba.dropIf = p.ab.dropIf;
    for (uint32_t k = 0; k < 20; ++k) {
      ASSERT_EQ(p.a->Send(kcptest::MakeMessage(k)), 0);
      ASSERT_EQ(p.b->Send(kcptest::MakeMessage(k + 5)), 0);
    }
    for (int i = 0; i < 400; ++i) p.Step(nullptr, nullptr);
  }
  ASSERT_GT(corpus.size(), 50u);

  Pair target;
  for (uint32_t k = 0; k < 4; ++k) ASSERT_EQ(target.b->Send(kcptest::MakeMessage(k)), 0);
  target.b->Update(5);

  Rng rng(20240611);
  const auto put32 = [](Bytes& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4 && at + i < d.size(); ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  int rejected = 0, accepted = 0;
  for (int iter = 0; iter < 20000; ++iter) {
    Bytes d = corpus[rng.Below(static_cast<uint32_t>(corpus.size()))];
    const int edits = 1 + static_cast<int>(rng.Below(3));
    for (int e = 0; e < edits && !d.empty(); ++e) {
      const size_t seg = 24 * rng.Below(static_cast<uint32_t>(d.size() / 24 + 1));
      switch (rng.Below(7)) {
        case 0: d[rng.Below(static_cast<uint32_t>(d.size()))] ^= static_cast<uint8_t>(1u << rng.Below(8)); break;
        case 1: d[rng.Below(static_cast<uint32_t>(d.size()))] = static_cast<uint8_t>(rng.Below(256)); break;
        case 2: d.resize(rng.Below(static_cast<uint32_t>(d.size()) + 1)); break;
        case 3: for (uint32_t n = rng.Below(30); n > 0; --n) d.push_back(static_cast<uint8_t>(rng.Below(256))); break;
        case 4: put32(d, seg + 20, rng.Chance(50) ? rng.Below(2000) : static_cast<uint32_t>(rng.gen())); break;  // len
        case 5: put32(d, seg + 12, rng.Below(1200)); break;  // sn
        case 6: if (seg + 5 < d.size()) d[seg + 5] = static_cast<uint8_t>(rng.Below(256)); break;  // frg
      }
    }
    const Kcp& original = iter % 2 ? *target.a : *target.b;
    Kcp k = original;
    const Snapshot before = Take(k, 50);
    const int r = k.Input(d);
    if (r < 0) {
      ++rejected;
      ASSERT_EQ(Take(k, 50), before) << "iteration " << iter;
    } else {
      ++accepted;
      const int n = k.PeekSize();
      ASSERT_NE(n, 0);
      if (n > 0) {
        Bytes m(static_cast<size_t>(n));
        ASSERT_EQ(k.Recv(m), n);
      }
      k.Update(60);
    }
  }
  EXPECT_GT(rejected, 1000);
  EXPECT_GT(accepted, 100);
}

// ---- Delivery under loss -------------------------------------------------------------

// 10 % loss, 10 % duplicates and reordering in both directions at once: every message
// arrives exactly once and in order.
TEST(Kcp, LossyRelayDeliversEverythingOnceInOrder) {
  Pair p;
  for (Relay* r : {&p.ab, &p.ba}) {
    r->dropPercent = 10;
    r->duplicatePercent = 10;
    r->delayMin = 5;
    r->delaySpread = 30;
  }
  p.ba.rng = Rng(11);
  constexpr uint32_t kCount = 300;
  std::vector<Bytes> atA, atB;
  uint32_t sentA = 0, sentB = 0;
  for (int i = 0; i < 60000 && (atA.size() < kCount || atB.size() < kCount); ++i) {
    // Keep a bounded number of messages queued, as a sender would.
    while (sentA < kCount && p.a->WaitSnd() < 512) ASSERT_EQ(p.a->Send(kcptest::MakeMessage(sentA++)), 0);
    while (sentB < kCount && p.b->WaitSnd() < 512) ASSERT_EQ(p.b->Send(kcptest::MakeMessage(1000 + sentB++)), 0);
    p.Step(&atA, &atB);
  }
  for (int i = 0; i < 1000; ++i) p.Step(&atA, &atB);
  ASSERT_EQ(atB.size(), kCount);
  ASSERT_EQ(atA.size(), kCount);
  for (uint32_t k = 0; k < kCount; ++k) {
    ASSERT_TRUE(kcptest::IsMessage(k, atB[k])) << k;
    ASSERT_TRUE(kcptest::IsMessage(1000 + k, atA[k])) << k;
  }
  EXPECT_FALSE(p.a->IsDead());
  EXPECT_FALSE(p.b->IsDead());
  EXPECT_EQ(p.a->WaitSnd(), 0);
  EXPECT_EQ(p.b->WaitSnd(), 0);
}

// The RTO follows the measured round trip (the path's plus up to one interval before the
// peer's flush sends the ack) and never drops below the 30 ms minimum.
TEST(Kcp, RetransmissionTimeOutFollowsTheRoundTrip) {
  for (const uint32_t oneWay : {0u, 20u, 100u}) {
    SCOPED_TRACE(oneWay);
    Pair p;
    p.ab.delayMin = p.ba.delayMin = oneWay;
    for (int i = 0; i < 2000; ++i) {
      if (i % 5 == 0) {
        ASSERT_EQ(p.a->Send(Bytes(20, 1)), 0);
      }
      p.Step(nullptr, nullptr);
      Pair::Drain(*p.b);
    }
    EXPECT_GE(p.a->Srtt(), static_cast<int32_t>(2 * oneWay) - 2);  // smoothing rounds down
    EXPECT_LE(p.a->Srtt(), static_cast<int32_t>(2 * oneWay + 12));
    EXPECT_GE(p.a->Rto(), 30u);
    EXPECT_GE(p.a->Rto(), static_cast<uint32_t>(p.a->Srtt()) + 10);
    if (oneWay == 0) {
      EXPECT_EQ(p.a->Rto(), 30u);
    }
  }
}

// A lost segment is sent again after two later ones were acknowledged, well before its
// time-out; with fast resend off it waits for the time-out.
TEST(Kcp, FastResendBeatsTheTimeOut) {
  for (int resend : {2, 0}) {
    SCOPED_TRACE(resend);
    Pair p;
    p.a->NoDelay(1, 10, resend, 1);
    p.ab.delayMin = p.ba.delayMin = 40;
    bool dropped = false;
    p.ab.dropIf = [&](const Bytes& d) {
      const bool first = !dropped && d.size() >= 24 && d[4] == Kcp::kCmdPush && d[12] == 0;
      dropped = dropped || first;
      return first;
    };
    std::vector<Bytes> atB;
    uint32_t firstAt = 0;
    for (uint32_t t = 0; t < 1000; ++t) {
      if (t == 0 || t == 20) {
        for (int i = 0; i < 4; ++i) ASSERT_EQ(p.a->Send(Bytes(976, static_cast<uint8_t>(t + i))), 0);
      }
      p.Step(nullptr, &atB);
      if (firstAt == 0 && !atB.empty()) firstAt = t;
    }
    ASSERT_TRUE(dropped);
    ASSERT_EQ(atB.size(), 8u);
    EXPECT_EQ(atB[0], Bytes(976, 0));
    // The first transmission's time-out is the initial 200 ms RTO.
    if (resend == 2) {
      EXPECT_LT(firstAt, 200u);
    } else {
      EXPECT_GE(firstAt, 200u);
    }
  }
}

// A peer that never answers: the RTO backs off and after 20 transmissions of one segment
// the link reads as dead.
TEST(Kcp, UnansweredSegmentMarksTheLinkDead) {
  int transmissions = 0;
  Kcp k(kConv, [&](std::span<const uint8_t>) { transmissions++; });
  kcptest::ApplyLinkSettings(k);
  ASSERT_EQ(k.Send(Bytes(10, 1)), 0);
  uint32_t now = 0, lastSend = 0, lastGap = 0;
  for (int i = 0; i < 100000 && !k.IsDead(); ++i) {
    const int before = transmissions;
    k.Update(now);
    if (transmissions > before && transmissions > 1) {
      const uint32_t gap = now - lastSend;
      EXPECT_GE(gap, lastGap);  // never sooner than the previous wait
      lastGap = gap;
    }
    if (transmissions > before) lastSend = now;
    const uint32_t next = k.Check(now);
    EXPECT_LE(next - now, 10u);
    now = next == now ? now + 1 : next;
  }
  EXPECT_TRUE(k.IsDead());
  EXPECT_EQ(transmissions, 20);
}

// A receiver whose application stops reading advertises a zero window; the sender stops,
// probes after 7 s, and resumes when the receiver reads and tells it the window again.
TEST(Kcp, ZeroWindowIsProbedAndReopened) {
  Pair p;
  p.b->WndSize(1024, 128);
  p.ab.delayMin = p.ba.delayMin = 5;
  std::vector<uint32_t> askTimes;
  p.ab.dropIf = [&](const Bytes& d) {
    for (size_t off = 0; off + 24 <= d.size();) {
      if (d[off + 4] == Kcp::kCmdWindowAsk) askTimes.push_back(p.now);
      uint32_t len = 0;
      std::memcpy(&len, &d[off + 20], 4);
      off += 24 + len;
    }
    return false;
  };
  constexpr int kCount = 400;
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(p.a->Send(Bytes(900, static_cast<uint8_t>(i))), 0);
  for (int i = 0; i < 12000; ++i) p.Step();
  EXPECT_EQ(p.a->RemoteWnd(), 0u);
  EXPECT_EQ(p.a->WaitSnd(), kCount - 128);
  ASSERT_FALSE(askTimes.empty());
  EXPECT_GE(askTimes.front(), 7000u);

  std::vector<Bytes> atB = Pair::Drain(*p.b);
  for (int i = 0; i < 3000 && atB.size() < kCount; ++i) p.Step(nullptr, &atB);
  ASSERT_EQ(atB.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(atB[i], Bytes(900, static_cast<uint8_t>(i)));
}

// A complete message of no bytes from a peer is discarded instead of blocking the queue.
TEST(Kcp, EmptyMessageFromAPeerDoesNotBlockTheQueue) {
  Kcp k(kConv, [](std::span<const uint8_t>) {});
  kcptest::ApplyLinkSettings(k);
  k.Update(0);
  ASSERT_EQ(k.Input(Concat(Segment(kConv, Kcp::kCmdPush, 0, 512, 0, 0, 0, {}),
                           Segment(kConv, Kcp::kCmdPush, 0, 512, 0, 1, 0, Bytes{42}))),
            0);
  EXPECT_EQ(k.PeekSize(), 1);
}

}  // namespace
