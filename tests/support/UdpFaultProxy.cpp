/*
 * Relays datagrams between clients and one loopback server on a single thread, which alone uses
 * the sockets and the flow table from its start until it is joined. Each pass puts what arrived
 * from either side through Fault, which draws the datagram's fate and queues it with a due time,
 * then sends what has come due. The mutex covers just the stop flag and the counters, which other
 * threads also touch.
 */
#include "support/UdpFaultProxy.h"

#include <algorithm>

namespace testsupport {

UdpFaultProxy::UdpFaultProxy(uint16_t serverPort, Faults f) : mFaults(f), mServerPort(serverPort) {
  mListen.Bind("127.0.0.1", 0);
  mPort = mListen.LocalEndpoint().port;
  // Started after the bind, since Run waits on that socket at once.
  mThread = std::thread([this] { Run(); });
}

UdpFaultProxy::~UdpFaultProxy() {
  {
    std::lock_guard<std::mutex> g(mLock);
    mStop = true;
  }
  // Joined outside the lock: Run takes the same mutex to read mStop, so holding it here would
  // deadlock.
  if (mThread.joinable()) mThread.join();
  for (auto& [key, flow] : mFlows) flow.upstream->Close();
  mListen.Close();
}

UdpFaultProxy::Counts UdpFaultProxy::Totals() const {
  std::lock_guard<std::mutex> g(mLock);
  return mCounts;
}

void UdpFaultProxy::Fault(Direction& dir, std::vector<uint8_t> data) {
  std::uniform_real_distribution<double> p(0, 1);
  std::uniform_int_distribution<int32_t> jitter(0, std::max(0, mFaults.jitterMs));
  // Every draw is made for every datagram, so one fault's setting does not shift another's dice.
  const bool lost = p(dir.rng) < mFaults.loss;
  const bool twice = p(dir.rng) < mFaults.duplicate;
  const bool back = p(dir.rng) < mFaults.reorder;
  // With delayMs 20, jitterMs 10 and reorderMs 40, a datagram held back waits 60 to 70 ms and the
  // others 20 to 30.
  const int32_t ms = mFaults.delayMs + jitter(dir.rng) + (back ? mFaults.reorderMs : 0);
  std::lock_guard<std::mutex> g(mLock);
  if (lost) {
    ++mCounts.lost;
    return;
  }
  mCounts.duplicated += twice;
  mCounts.reordered += back;
  const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The copy is queued first because the next line moves the data away.
  if (twice) dir.held.push_back({due + std::chrono::milliseconds(1), data});
  dir.held.push_back({due, std::move(data)});
}

void UdpFaultProxy::Run() {
  using clock = std::chrono::steady_clock;
  const net::UdpEndpoint server{"127.0.0.1", mServerPort};
  for (;;) {
    mListen.Wait(std::chrono::microseconds(1000));
    {
      std::lock_guard<std::mutex> g(mLock);
      if (mStop) return;
    }
    for (net::Datagram& d : mListen.Drain()) {
      auto key = std::make_pair(d.from.address, d.from.port);
      auto it = mFlows.find(key);
      if (it == mFlows.end()) {
        Flow f;
        f.client = d.from;
        f.upstream = std::make_unique<net::UdpClient>();
        f.upstream->Connect(server.address, server.port);
        // Seed 7 gives the first flow 7000 and 7001, the second 7002 and 7003.
        f.up.rng.seed(mFaults.seed * 1000 + 2 * mFlowCount);
        f.down.rng.seed(mFaults.seed * 1000 + 2 * mFlowCount + 1);
        ++mFlowCount;
        it = mFlows.emplace(key, std::move(f)).first;
      }
      Fault(it->second.up, std::move(d.data));
    }
    const auto now = clock::now();
    for (auto& [key, flow] : mFlows) {
      for (net::Datagram& d : flow.upstream->Drain()) Fault(flow.down, std::move(d.data));
      // Each direction sends what is due, earliest first.
      const auto send = [&](Direction& dir, auto&& out) {
        // Stable, so datagrams due at the same instant keep the order they were queued in.
        std::stable_sort(dir.held.begin(), dir.held.end(), [](const Held& a, const Held& b) { return a.due < b.due; });
        size_t n = 0;
        for (; n < dir.held.size() && dir.held[n].due <= now; ++n) out(dir.held[n].data);
        {
          std::lock_guard<std::mutex> g(mLock);
          mCounts.forwarded += int64_t(n);
        }
        dir.held.erase(dir.held.begin(), dir.held.begin() + std::ptrdiff_t(n));
      };
      send(flow.up, [&](const std::vector<uint8_t>& b) { flow.upstream->Send(b); });
      send(flow.down, [&](const std::vector<uint8_t>& b) { mListen.SendTo(b, flow.client); });
    }
  }
}

}  // namespace testsupport
