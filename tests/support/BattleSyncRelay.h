#pragma once
// The battle-sync server on loopback, for tests and the dev servers: a bound UDP socket with
// one KCP endpoint (our own, with the battle link's settings) per client conversation, on its
// own thread. A client joins a fight by sending "Msg.ChangeScene.Res" with the fight's dsid;
// each "Msg.BS.Req" it sends is stamped with the relay's frame (20 ms since start) and sent
// to every session of that fight, the sender included. Frames are read and written here from
// the wire format, not by the client's code. What arrived is recorded for the tests. Options:
// the frame length, a clock tick (an empty envelope to every session at each frame, as the
// battle server's clock runs without traffic), a seeded delay per delivery that keeps each
// session's order, and a replay of recorded envelopes in place of relaying.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Kcp.h"
#include "platform/net/UdpClient.h"

namespace bstest {

class BattleSyncRelay {
 public:
  struct Received {
    uint32_t conv = 0;
    std::string name;
    std::string body;  // as it arrived
  };

  struct Options {
    int32_t msPerFrame = 20;
    bool tick = false;
    // Each delivery waits delayMs ± spreadMs (uniform, seeded), never overtaking the previous.
    int32_t delayMs = 0;
    int32_t spreadMs = 0;
    uint32_t seed = 1;
    // Sent in order instead of relaying, each at its own frame; what clients send is recorded only.
    std::vector<std::string> replay;
  };

  // Binds on 127.0.0.1 (port 0: any free port) and starts the relay thread.
  explicit BattleSyncRelay(uint16_t port = 0) : BattleSyncRelay(Options{}, port) {}
  explicit BattleSyncRelay(Options opt, uint16_t port = 0);
  ~BattleSyncRelay();
  BattleSyncRelay(const BattleSyncRelay&) = delete;
  BattleSyncRelay& operator=(const BattleSyncRelay&) = delete;

  uint16_t Port() const { return mPort; }
  // The relay's frame: milliseconds since start over 20.
  int32_t Frame() const;
  std::vector<Received> Snapshot() const;
  std::vector<uint32_t> Convs() const;
  // Frames of that name received so far.
  int Count(const std::string& name) const;
  // The stamped envelopes ("Msg.BS.Req" bodies) handed to a conversation, in order.
  std::vector<std::string> Delivered(uint32_t conv) const;

 private:
  struct Session {
    std::unique_ptr<net::Kcp> kcp;
    net::UdpEndpoint from;
    int64_t dsid = 0;
    bool dirty = false;
    std::deque<std::pair<uint32_t, std::string>> pending;  // (due ms, envelope body)
    uint32_t lastDue = 0;
    std::vector<std::string> delivered;
    size_t replayAt = 0;
  };
  void Run();
  void OnMessage(uint32_t conv, const std::vector<uint8_t>& m);
  void Queue(Session& s, std::string body, uint32_t now);
  void Deliver(uint32_t now);

  Options mOpt;
  std::mt19937 mRand;
  int32_t mLastTick = -1;
  net::UdpClient mUdp;
  uint16_t mPort = 0;
  std::chrono::steady_clock::time_point mStart;
  mutable std::mutex mLock;
  std::map<uint32_t, Session> mSessions;
  std::vector<Received> mReceived;
  std::vector<uint32_t> mConvs;
  bool mStop = false;
  std::thread mThread;
};

}  // namespace bstest
