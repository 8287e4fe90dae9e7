#pragma once
// A UDP proxy for tests that puts a bad network between clients and a loopback server: each
// client address gets its own socket toward the server, and every datagram in either
// direction may be lost, held for a delay with jitter, sent twice, or held back so that a
// later one overtakes it. The faults come from a fixed seed per flow and direction, so a run
// is repeatable as far as the two ends' timing allows. Its own thread; loopback only.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/net/UdpClient.h"

namespace testsupport {

class UdpFaultProxy {
 public:
  struct Faults {
    double loss = 0;       // share of datagrams dropped
    int32_t delayMs = 0;   // every datagram held this long,
    int32_t jitterMs = 0;  // plus a uniform 0..jitterMs more
    double duplicate = 0;  // share sent twice
    double reorder = 0;    // share held back reorderMs so that later ones pass it
    int32_t reorderMs = 40;
    uint32_t seed = 7;
  };
  struct Counts {
    int64_t forwarded = 0, lost = 0, duplicated = 0, reordered = 0;
  };

  UdpFaultProxy(uint16_t serverPort, Faults f);
  ~UdpFaultProxy();
  UdpFaultProxy(const UdpFaultProxy&) = delete;
  UdpFaultProxy& operator=(const UdpFaultProxy&) = delete;

  // Where clients send instead of the server.
  uint16_t Port() const { return mPort; }
  Counts Totals() const;

 private:
  struct Held {
    std::chrono::steady_clock::time_point due;
    std::vector<uint8_t> data;
  };
  struct Direction {
    std::mt19937 rng;
    std::vector<Held> held;
  };
  struct Flow {
    net::UdpEndpoint client;
    std::unique_ptr<net::UdpClient> upstream;
    Direction up, down;
  };
  void Run();
  void Fault(Direction& dir, std::vector<uint8_t> data);

  Faults mFaults;
  uint16_t mServerPort = 0;
  net::UdpClient mListen;
  uint16_t mPort = 0;
  std::map<std::pair<std::string, uint16_t>, Flow> mFlows;
  uint32_t mFlowCount = 0;
  mutable std::mutex mLock;
  Counts mCounts;
  bool mStop = false;
  std::thread mThread;
};

}  // namespace testsupport
