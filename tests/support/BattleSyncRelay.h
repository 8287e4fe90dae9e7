#pragma once
// The battle-sync server on loopback, for tests and the dev servers: a bound UDP socket with
// one KCP endpoint (our own, with the battle link's settings) per client conversation, on its
// own thread. The game server admits each role to its fight (Admit); a client joins by
// sending "Msg.ChangeScene.Res" with the fight's dsid, and its first "Msg.BS.Req" names the
// role it plays. Each envelope is stamped with the relay's frame (20 ms since start) and the
// sender's role, and sent to every session of that fight, the sender included. Frames are
// read and written here from the wire format, not by the client's code.
//
// What a hostile sender cannot do: a session answers only the address it first came from;
// a dsid nobody was admitted to, a role outside the fight or a role another live session
// plays ends the session, and the conversation stays refused until it falls silent; a
// projectile's end passes only from the device that made it. The sessions are capped and a
// silent one expires; one address holds one unregistered session
// (a new conversation replaces it), and a reconnect takes over its role from the silent old
// session. What arrived is recorded for the tests. Options: the frame length, a clock tick (an
// empty envelope to every session at each frame, as the battle server's clock runs without
// traffic), a seeded delay per delivery that keeps each session's order, and a replay of
// recorded envelopes in place of relaying.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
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
    // Sessions at most, and how long a registered and an unregistered one may stay silent.
    size_t maxSessions = 64;
    int32_t expireMs = 5000;
    int32_t unregisteredExpireMs = 1000;
    // How long the session playing a role must have been silent before a reconnect takes it over.
    int32_t takeOverMs = 500;
  };

  // What the relay refused, for the tests.
  struct Refusals {
    int64_t foreignAddress = 0;  // datagrams of a session from another address
    int64_t overCap = 0;         // new conversations while the sessions were at their cap
    int64_t unknownFight = 0;    // registrations for a fight nobody was admitted to
    int64_t badRole = 0;         // envelopes naming a role outside the fight or another session's
    int64_t shootDie = 0;        // projectile ends from another device than the one that made it
    int64_t expired = 0;         // sessions dropped for their silence or replaced
  };

  // Binds on 127.0.0.1 (port 0: any free port) and starts the relay thread.
  explicit BattleSyncRelay(uint16_t port = 0) : BattleSyncRelay(Options{}, port) {}
  explicit BattleSyncRelay(Options opt, uint16_t port = 0);
  ~BattleSyncRelay();
  BattleSyncRelay(const BattleSyncRelay&) = delete;
  BattleSyncRelay& operator=(const BattleSyncRelay&) = delete;

  uint16_t Port() const { return mPort; }
  // The game server gave the fight `dsid` to `role`.
  void Admit(int64_t dsid, int64_t role);
  // The relay's frame: milliseconds since start over the frame length.
  int32_t Frame() const;
  std::vector<Received> Snapshot() const;
  // Every conversation that got a session, in order.
  std::vector<uint32_t> Convs() const;
  size_t SessionCount() const;
  Refusals Refused() const;
  // Frames of that name received so far.
  int Count(const std::string& name) const;
  // The stamped envelopes ("Msg.BS.Req" bodies) handed to a live conversation, in order.
  std::vector<std::string> Delivered(uint32_t conv) const;

 private:
  struct Session {
    std::unique_ptr<net::Kcp> kcp;
    net::UdpEndpoint from;
    int64_t dsid = 0;
    int64_t role = 0;
    uint32_t lastHeard = 0;
    bool dirty = false;
    bool dead = false;  // refused: dropped at the end of the loop
    std::deque<std::pair<uint32_t, std::string>> pending;  // (due ms, envelope body)
    uint32_t lastDue = 0;
    std::vector<std::string> delivered;
    size_t replayAt = 0;
  };
  void Run();
  void OnDatagram(net::Datagram& d, uint32_t now);
  void OnMessage(uint32_t conv, Session& from, const std::vector<uint8_t>& m, uint32_t now);
  void OnEnvelope(Session& from, const std::string& body, uint32_t now);
  bool ClaimRole(Session& s, int64_t role, uint32_t now);
  void Queue(Session& s, std::string body, uint32_t now);
  void Deliver(uint32_t now);
  void Expire(uint32_t now);

  Options mOpt;
  std::mt19937 mRand;
  int32_t mLastTick = -1;
  net::UdpClient mUdp;
  uint16_t mPort = 0;
  std::chrono::steady_clock::time_point mStart;
  mutable std::mutex mLock;
  std::map<uint32_t, Session> mSessions;
  // Refused conversations, by when they were last heard: their retransmissions are dropped
  // until they fall silent, instead of opening a new session to be refused again.
  std::map<uint32_t, uint32_t> mRefusedConvs;
  std::map<int64_t, std::set<int64_t>> mFights;  // dsid -> admitted roles
  // Who made each live projectile: (fight, owner, shoot id) -> the sender's role.
  std::map<std::tuple<int64_t, int64_t, int32_t>, int64_t> mShoots;
  std::vector<Received> mReceived;
  std::vector<uint32_t> mConvs;
  Refusals mRefused;
  bool mStop = false;
  std::thread mThread;
};

}  // namespace bstest
