// Battle synchronisation per frame: a frame's events queued (each serialised once) and taken
// as one envelope, and an envelope decoded and dispatched in a team fight, with a two-player
// snapshot of 13 chains each among the events; beside serialising, and parsing, the same
// records alone. Msg.BS.Req encode and decode of one frame beside a copy of its bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BattleSync/BSType.pb.h"
#include "BattleSync/HPChg.pb.h"
#include "BattleSync/Hit.pb.h"
#include "BattleSync/Move.pb.h"
#include "BattleSync/Refill.pb.h"
#include "battle/Battle.h"
#include "battle/BattleSyncMgr.h"
#include "battle/BattleSyncRecv.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

// Builds the frame's largest record: two roles with the ids 7 and 8, each with three ustates and
// 13 chains, so 6 and 26 in all. Id 7 is also the host, which matches the host id that Fight sets.
BattleSync::FSStart TwoPlayerStart() {
  BattleSync::FSStart s;
  s.set_sync_frame(150);
  BattleSync::BState& st = *s.mutable_state();
  st.set_host(7);
  st.set_rand(77);
  st.set_randi(9);
  for (int p = 0; p < 2; ++p) {
    auto* r = st.add_roles();
    r->set_id(7 + p);
    r->set_cls(2);
    r->set_posx(1.5f * float(p));
    r->set_hp(1000);
    r->set_mp(200);
    r->set_st(101);
    r->set_st_frame(3);
    for (int u = 0; u < 3; ++u) {
      auto* us = r->add_ustates();
      us->set_idx(10 + u);
      us->set_time(0.5f);
      us->set_timemax(5);
      us->set_str(1);
      us->set_overlap(1);
    }
    for (int c = 0; c < 13; ++c) {
      auto* k = r->add_skcs();
      // The chain index cycles through 0, 1, 2 while the cooldown grows by 0.25 per chain, from 0
      // up to 3.
      k->set_idx(c % 3);
      k->set_cd(0.25f * float(c));
      k->set_ellaps(1);
    }
  }
  return s;
}

// One frame's events: the snapshot, eight hits, two moves and an HP change.
struct FrameEvents {
  // Filled by its member initialiser, so the snapshot is ready before the constructor body adds
  // the other events.
  BattleSync::FSStart start = TwoPlayerStart();
  std::vector<BattleSync::Hit> hits;
  std::vector<BattleSync::Move> moves;
  BattleSync::HPChg hp;
  FrameEvents() {
    for (int i = 0; i < 8; ++i) {
      auto& h = hits.emplace_back();
      // The events name player 8, the snapshot's second role, and not 7, the host id of the
      // receiving fight.
      h.set_attaker(8);
      h.set_target(5000 + i);  // NPCs this fight does not hold
      h.set_hitpro(12);
      h.set_damage(37.5f);
      h.set_sender(8);
      h.set_tgslipx(26);
    }
    for (int i = 0; i < 2; ++i) {
      auto& m = moves.emplace_back();
      m.set_player(8);
      m.set_x(float(i));
      m.set_z(2);
    }
    hp.set_player(8);
    hp.set_hp(900);
  }
  // Gives 1 + 8 + 2 + 1 = 12. The snapshot counts as one event whatever its size, and the sum must
  // match the number of PushBS calls in Queue.
  int Count() const { return 1 + int(hits.size() + moves.size()) + 1; }
  // Each record is pushed with its own event type, and the receiving side needs that type to
  // choose what to parse. The method is const, so one set of events can be queued again in every
  // pass.
  void Queue(BattleSyncMgr& s) const {
    s.PushBS(BattleSync::FS_START, start);
    for (const auto& h : hits) s.PushBS(BattleSync::BS_HIT, h);
    for (const auto& m : moves) s.PushBS(BattleSync::BS_MOVE, m);
    s.PushBS(BattleSync::BS_HPCHG, hp);
  }
};

struct Fight {
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<Battle_PVETeam> battle;
  Fight() {
    // Swallows log messages so that writing them does not count in the timing. It is set before
    // the engine is created, so start-up messages are dropped too.
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    Config::SceneBase::Item row;
    row.set_idx(119);
    battle = GameMode::Create<Battle_PVETeam>(&row, nullptr);
    // The fight takes the id of the snapshot's first role and the remote sync mode, so the packets
    // reach it as they would from another player.
    battle->mSync->lHostID = 7;
    battle->mSync->nGSyncMode = SyncDef::SYNCM_REMOTE;
    // Answers yes for any id, since no roster is set up here. The hook is static and would outlive
    // this fight, so the destructor empties it.
    BattleSyncRecv::fnIsFightMember = [](int64_t) -> std::optional<bool> { return true; };
  }
  ~Fight() { BattleSyncRecv::fnIsFightMember = nullptr; }
};

// Both sides of a pair pass the same count, so their item rates compare directly: 1,000 iterations
// of 12 events give 12,000 items. The cast comes first so that the product is formed in 64 bits.
void SetEvents(benchmark::State& state, int perFrame) {
  state.SetItemsProcessed(int64_t(state.iterations()) * perFrame);
  state.counters["events"] = perFrame;
}

void EnvelopeBuildSubject(benchmark::State& state) {
  const FrameEvents ev;
  // No battle is needed, as only queueing and taking the envelope are used. The one manager serves
  // every pass, each of which queues a full frame and takes it again.
  BattleSyncMgr sync(nullptr);
  std::string wire;
  for (auto _ : state) {
    ev.Queue(sync);
    const Msg::BS::Req req = sync._TakeEnvelope(8);
    // Ends the pass in wire bytes, so the envelope's own encoding is timed on top of that of its
    // records. The string lives outside the loop and can reuse its storage.
    req.SerializeToString(&wire);
    benchmark::DoNotOptimize(wire.data());
  }
  SetEvents(state, ev.Count());
}

// Encodes the same records one by one into a single buffer, each overwriting the last, with no
// queue, event types or envelope around them.
void EnvelopeBuildAnchor(benchmark::State& state) {
  const FrameEvents ev;
  std::string buf;
  for (auto _ : state) {
    ev.start.SerializeToString(&buf);
    benchmark::DoNotOptimize(buf.data());
    // The comma joins both calls into one loop body, so every record's bytes are marked as used
    // before the next one overwrites them.
    for (const auto& h : ev.hits) h.SerializeToString(&buf), benchmark::DoNotOptimize(buf.data());
    for (const auto& m : ev.moves) m.SerializeToString(&buf), benchmark::DoNotOptimize(buf.data());
    ev.hp.SerializeToString(&buf);
    benchmark::DoNotOptimize(buf.data());
  }
  SetEvents(state, ev.Count());
}

// The dispatch pair and the codec anchor all take their bytes from here, so they work on identical
// input.
std::string FrameWire(const FrameEvents& ev) {
  BattleSyncMgr sync(nullptr);
  ev.Queue(sync);
  return sync._TakeEnvelope(8).SerializeAsString();
}

void DispatchSubject(benchmark::State& state) {
  // The fight is built once, outside the timing, and receives the same packet in every pass.
  Fight f;
  const FrameEvents ev;
  const std::string wire = FrameWire(ev);
  for (auto _ : state) {
    // Parsing the envelope is part of the timed work, as it is in the anchor, so the difference
    // between the two lies in what follows it.
    Msg::BS::Req req;
    req.ParseFromString(wire);
    f.battle->mSyncRecv->RecvSyncPacket(req);
  }
  SetEvents(state, ev.Count());
}

void DispatchAnchor(benchmark::State& state) {
  const FrameEvents ev;
  const std::string wire = FrameWire(ev);
  for (auto _ : state) {
    Msg::BS::Req req;
    req.ParseFromString(wire);
    for (const auto& e : req.content()) {
      // An event's buffer does not say which message it holds, so the type sent beside it selects
      // the parser. Reading one field afterwards keeps the parse from being optimised away.
      if (e.ev() == BattleSync::BS_HIT) {
        BattleSync::Hit h;
        h.ParseFromString(e.buf());
        benchmark::DoNotOptimize(h.damage());
      } else if (e.ev() == BattleSync::BS_MOVE) {
        BattleSync::Move m;
        m.ParseFromString(e.buf());
        benchmark::DoNotOptimize(m.x());
      } else if (e.ev() == BattleSync::BS_HPCHG) {
        BattleSync::HPChg c;
        c.ParseFromString(e.buf());
        benchmark::DoNotOptimize(c.hp());
      }
    }
  }
  SetEvents(state, ev.Count());
}

void ReqCodecSubject(benchmark::State& state) {
  const FrameEvents ev;
  BattleSyncMgr sync(nullptr);
  ev.Queue(sync);
  // The envelope is built once before the loop, so queueing is left out and only encoding and
  // decoding are timed.
  const Msg::BS::Req req = sync._TakeEnvelope(8);
  std::string wire;
  for (auto _ : state) {
    req.SerializeToString(&wire);
    // A new message in each pass makes the decode pay for its allocations every time; a reused one
    // would keep its storage.
    Msg::BS::Req back;
    back.ParseFromString(wire);
    benchmark::DoNotOptimize(back.content_size());
  }
  // The size is read after the loop, when wire holds the encoded frame. A pass encodes and decodes
  // these bytes but counts them once, as the anchor counts its copy.
  state.SetBytesProcessed(int64_t(state.iterations() * wire.size()));
}

void ReqCodecAnchor(benchmark::State& state) {
  const FrameEvents ev;
  const std::string wire = FrameWire(ev);
  // Sized before the loop because memcpy writes into existing storage, which also keeps the
  // allocation out of the timing.
  std::string copy(wire.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), wire.data(), wire.size());
    benchmark::DoNotOptimize(copy.data());
    // Makes the compiler treat the copied bytes as read, so it cannot skip the repeated copies.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * wire.size()));
}

}  // namespace

// The names pair up by their last part: each subject is set against the anchor that shares the
// rest of its name, so rename both together.
BENCHMARK(EnvelopeBuildSubject)->Name("target/bs_envelope_build/subject");
BENCHMARK(EnvelopeBuildAnchor)->Name("target/bs_envelope_build/anchor");
BENCHMARK(DispatchSubject)->Name("target/bs_dispatch/subject");
BENCHMARK(DispatchAnchor)->Name("target/bs_dispatch/anchor");
BENCHMARK(ReqCodecSubject)->Name("target/bs_req_codec/subject");
BENCHMARK(ReqCodecAnchor)->Name("target/bs_req_codec/anchor");
