#pragma once
// The battle-sync server on loopback, for tests and the dev servers: a bound UDP socket with
// one KCP endpoint (our own, with the battle link's settings) per client conversation, on its
// own thread. A client joins a fight by sending "Msg.ChangeScene.Res" with the fight's dsid;
// each "Msg.BS.Req" it sends is stamped with the relay's frame (20 ms since start) and sent
// to every session of that fight, the sender included. Frames are read and written here from
// the wire format, not by the client's code. What arrived is recorded for the tests.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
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

  // Binds on 127.0.0.1 (port 0: any free port) and starts the relay thread.
  explicit BattleSyncRelay(uint16_t port = 0);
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

 private:
  struct Session {
    std::unique_ptr<net::Kcp> kcp;
    net::UdpEndpoint from;
    int64_t dsid = 0;
    bool dirty = false;
  };
  void Run();
  void OnMessage(uint32_t conv, const std::vector<uint8_t>& m);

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
