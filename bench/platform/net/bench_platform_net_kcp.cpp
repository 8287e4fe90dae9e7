// Loopback round trip (median of 2,000 ping-pongs of 64 bytes) and throughput (2,000
// messages of 4 KB echoed back) of our KCP endpoint against the Go peer's echo server,
// beside the Go peer's own client against the same server. The last entry reports the
// ratios ours / Go (round trip: lower is better; throughput: higher is better).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "KcpTestSupport.h"

namespace {

using namespace std::chrono;
using kcptest::ChildProcess;
using kcptest::KcpUdpLink;

// Both clients work to these counts and sizes, ours directly and the Go one through its -count and
// -size flags, so changing a value here keeps the ratios comparable.
constexpr int kRoundTrips = 2000;
constexpr int kBulkMessages = 2000;
constexpr size_t kBulkSize = 4096;
constexpr size_t kPingSize = 64;

// With an empty path EchoPort starts no server and returns nothing, and the entries that need the
// server end with an error.
const std::string kPeer = KCPPEER_PATH;

// Carries the times from the measuring entries to BM_Ratios within one process. Zero means not
// measured: a ratio whose divisor is still zero is left out.
struct Results {
  double oursRtt = 0, goRtt = 0;            // seconds
  double oursBulk = 0, goBulk = 0;          // mean seconds for the whole transfer
} gResults;

// One echo server for every entry, started on first use.
std::optional<uint16_t> EchoPort() {
  static std::unique_ptr<ChildProcess> server;
  static std::optional<uint16_t> port;
  // The test is on server, not on port, so a start that yields no port is not tried again and
  // later calls return the same empty value.
  if (!server && !kPeer.empty()) {
    server = std::make_unique<ChildProcess>(std::vector<std::string>{kPeer, "-mode", "session-echo"});
    port = kcptest::StartPeer(*server);
  }
  return port;
}

// Gives each link its own conversation number, the first being 0x51000001, so a new link does not
// share a KCP conversation with an earlier one on the same server.
uint32_t NextConv() {
  static uint32_t conv = 0x51000000;
  return ++conv;
}

// Runs the Go client once and returns the nanoseconds it prints after `tag`.
std::optional<double> RunGoClient(const std::string& mode, int count, size_t size, const std::string& tag) {
  // The port is dereferenced without a test here, so callers must have checked EchoPort() first.
  ChildProcess client({kPeer, "-mode", mode, "-addr", "127.0.0.1:" + std::to_string(*EchoPort()), "-count",
                       std::to_string(count), "-size", std::to_string(size)});
  const auto line = client.ReadLine(seconds(60));
  // With start position 0, rfind can match only at the front, which makes this a prefix test. No
  // line, or a line under another tag, gives nothing.
  if (!line || line->rfind(tag + " ", 0) != 0) return std::nullopt;
  // The number follows the tag and one space: "RTT 85000" is cut at index 4 and becomes 8.5e-5
  // seconds.
  return std::stod(line->substr(tag.size() + 1)) * 1e-9;
}

void BM_RoundTrip_Ours(benchmark::State& state) {
  if (!EchoPort()) return state.SkipWithError("Go peer not available");
  KcpUdpLink link(NextConv());
  link.Connect("127.0.0.1", *EchoPort());
  const std::vector<uint8_t> ping(kPingSize, 0x5a);
  std::vector<double> samples;
  for (auto _ : state) {
    samples.clear();
    for (int i = 0; i < kRoundTrips; ++i) {
      // Bytes are counted rather than messages, and the next ping goes out only when all 64 have
      // come back, so one round trip is in flight at a time.
      size_t got = 0;
      const auto start = steady_clock::now();
      link.Send(ping);
      link.Pump(nullptr);
      while (got < kPingSize) link.WaitAndPump([&](std::vector<uint8_t>& m) { got += m.size(); });
      samples.push_back(duration<double>(steady_clock::now() - start).count());
    }
    // Only the element at index 1000 of the 2,000 has to be in its sorted place, so a full sort is
    // not needed. For an even count this is the upper of the two middle samples.
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    gResults.oursRtt = samples[samples.size() / 2];
    // The time reported is one median round trip, not the time of the 2,000 together.
    state.SetIterationTime(gResults.oursRtt);
  }
  state.counters["median_us"] = gResults.oursRtt * 1e6;
}

void BM_RoundTrip_GoPair(benchmark::State& state) {
  if (!EchoPort()) return state.SkipWithError("Go peer not available");
  for (auto _ : state) {
    const auto rtt = RunGoClient("session-rtt", kRoundTrips, kPingSize, "RTT");
    if (!rtt) return state.SkipWithError("Go client failed");
    gResults.goRtt = *rtt;
    state.SetIterationTime(*rtt);
  }
  state.counters["median_us"] = gResults.goRtt * 1e6;
}

void BM_Throughput_Ours(benchmark::State& state) {
  if (!EchoPort()) return state.SkipWithError("Go peer not available");
  const std::vector<uint8_t> message(kBulkSize, 0x33);
  const size_t total = kBulkMessages * kBulkSize;
  double sum = 0;
  for (auto _ : state) {
    // Each pass has a fresh link, made and connected before the clock starts, so set-up is not
    // part of the time.
    KcpUdpLink link(NextConv());
    link.Connect("127.0.0.1", *EchoPort());
    size_t got = 0;
    const auto start = steady_clock::now();
    for (int i = 0; i < kBulkMessages; ++i) link.Send(message);
    // Bounds the wait for a stalled echo at 60 seconds, the same limit RunGoClient gives its
    // child.
    const auto deadline = start + seconds(60);
    while (got < total && steady_clock::now() < deadline)
      link.WaitAndPump([&](std::vector<uint8_t>& m) { got += m.size(); });
    if (got < total) return state.SkipWithError("echo incomplete");
    const double t = duration<double>(steady_clock::now() - start).count();
    sum += t;
    state.SetIterationTime(t);
  }
  gResults.oursBulk = sum / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}

void BM_Throughput_GoPair(benchmark::State& state) {
  if (!EchoPort()) return state.SkipWithError("Go peer not available");
  const size_t total = kBulkMessages * kBulkSize;
  double sum = 0;
  for (auto _ : state) {
    const auto t = RunGoClient("session-bulk", kBulkMessages, kBulkSize, "BULK");
    if (!t) return state.SkipWithError("Go client failed");
    sum += *t;
    state.SetIterationTime(*t);
  }
  gResults.goBulk = sum / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}

void BM_Ratios(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(gResults);
  // Below 1 means ours is quicker: 90 us against 100 us gives 0.9. The throughput ratio turns the
  // times over, as both sides move the same bytes: Go 0.3 s and ours 0.2 s give 1.5.
  if (gResults.goRtt > 0) state.counters["rtt_ours_over_go"] = gResults.oursRtt / gResults.goRtt;
  if (gResults.oursBulk > 0)
    state.counters["throughput_ours_over_go"] = gResults.goBulk / gResults.oursBulk;
}

BENCHMARK(BM_RoundTrip_Ours)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTrip_GoPair)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Throughput_Ours)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Throughput_GoPair)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// Must stay registered last, since it reads what the entries above have left in gResults.
BENCHMARK(BM_Ratios)->Iterations(1);

}  // namespace
