// Frame throughput of the game link: build + encipher, and read + decipher + dispatch, for
// small, medium and large bodies, beside a plain memcpy of the same bytes. The target pair
// small_frame_read sets reading a 16-byte body beside parsing that body alone. The stream cipher
// on 64 KiB buffers beside its two bounds: nettle's ARCFOUR over the same buffers, and the
// cipher's serial clock-control walk alone over generator words made ahead.
#include <benchmark/benchmark.h>
#include <nettle/arcfour.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "Msg/GameMaster.pb.h"
#include "net/MsgHandler.h"
#include "net/NetworkBufferCache.h"
#include "net/Pack.h"
#include "net/PackReader.h"
#include "net/Pike.h"

namespace {

constexpr uint32_t kGenius = 0x2F6B1C3Du;
constexpr const char* kName = "Msg.GameMaster.Res";

// A response whose serialised body is exactly `body` bytes (at least 4).
Msg::GameMaster::Res BodyOf(size_t body) {
  Msg::GameMaster::Res m;
  m.set_code(1);
  size_t payload = body - 2 - 2;  // code tag+value, data tag + one length byte
  if (payload >= 128) --payload;
  if (payload >= 16384) --payload;
  m.set_data(std::string(payload, 'x'));
  return m;
}

void SetRates(benchmark::State& state, size_t frameBytes) {
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.SetBytesProcessed(int64_t(state.iterations() * frameBytes));
}

void BM_Memcpy(benchmark::State& state) {
  const size_t n = 8 + std::strlen(kName) + size_t(state.range(0));
  std::vector<uint8_t> src(n, 1), dst(n);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), n);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  SetRates(state, n);
}

void BM_Cipher(benchmark::State& state) {
  const size_t n = 8 + std::strlen(kName) + size_t(state.range(0));
  std::vector<uint8_t> data(n, 1);
  encrypt::Pike pike(1234, kGenius);
  for (auto _ : state) {
    pike.codec(data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
  }
  SetRates(state, n);
}

void BM_BuildEncipher(benchmark::State& state) {
  const auto msg = BodyOf(size_t(state.range(0)));
  NetworkBufferCache buf(8192);
  encrypt::Pike pike(1234, kGenius);
  for (auto _ : state) {
    Pack::Build(buf, kName, msg, &pike);
    benchmark::DoNotOptimize(buf.arBuf.data());
  }
  SetRates(state, buf.nPosition);
}

struct MemorySource {
  const std::vector<uint8_t>* data;
  size_t at = 0;
  size_t Available() const { return data->size() - at; }
  size_t Read(uint8_t* dst, size_t max) {
    const size_t n = std::min(max, Available());
    std::memcpy(dst, data->data() + at, n);
    at += n;
    return n;
  }
};

void ReadDecipherDispatch(benchmark::State& state, size_t bodyBytes) {
  const auto msg = BodyOf(bodyBytes);
  // A run of enciphered frames; the receive cipher is re-keyed whenever the run starts over.
  const int frames = bodyBytes > 4096 ? 64 : 4096;
  std::vector<uint8_t> stream;
  {
    NetworkBufferCache buf(8192);
    encrypt::Pike send(1234, kGenius);
    for (int i = 0; i < frames; ++i) {
      Pack::Build(buf, kName, msg, &send);
      stream.insert(stream.end(), buf.arBuf.begin(), buf.arBuf.begin() + long(buf.nPosition));
    }
  }
  MsgHandler handler;
  int64_t seen = 0;
  handler.RegisterHandler(kName, [&](const Pack& p) { seen += p.ParseContent<Msg::GameMaster::Res>().code(); });
  PackReader reader;
  MemorySource src{&stream};
  auto recv = std::make_unique<encrypt::Pike>(1234, kGenius);
  std::unique_ptr<Pack> pack;
  for (auto _ : state) {
    if (src.Available() == 0) {
      state.PauseTiming();
      src.at = 0;
      recv = std::make_unique<encrypt::Pike>(1234, kGenius);
      state.ResumeTiming();
    }
    do {
      reader._RecvIterateMainThread(src, pack);
    } while (!pack);
    if (pack->Parse(recv.get())) handler.HandleMsg(*pack);
  }
  if (seen != int64_t(state.iterations())) state.SkipWithError("frames lost");
  SetRates(state, stream.size() / size_t(frames));
}

void BM_ReadDecipherDispatch(benchmark::State& state) { ReadDecipherDispatch(state, size_t(state.range(0))); }

// The body of the frames above, parsed alone into a new message each time, as a handler does.
void ParseBodyAlone(benchmark::State& state, size_t bodyBytes) {
  const std::string body = BodyOf(bodyBytes).SerializeAsString();
  int64_t seen = 0;
  for (auto _ : state) {
    Msg::GameMaster::Res m;
    if (m.ParseFromArray(body.data(), int(body.size()))) seen += m.code();
    benchmark::DoNotOptimize(seen);
  }
  if (seen != int64_t(state.iterations())) state.SkipWithError("parse failed");
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_SmallFrameRead(benchmark::State& state) { ReadDecipherDispatch(state, 16); }
void BM_SmallBodyParse(benchmark::State& state) { ParseBodyAlone(state, 16); }

constexpr size_t kCipherBuffer = 64 << 10;

void BM_PikeBuffer(benchmark::State& state) {
  std::vector<uint8_t> data(kCipherBuffer, 1);
  encrypt::Pike pike(1234, kGenius);
  for (auto _ : state) {
    pike.codec(data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kCipherBuffer));
}

void BM_ArcfourBuffer(benchmark::State& state) {
  std::vector<uint8_t> data(kCipherBuffer, 1);
  arcfour_ctx ctx;
  const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  arcfour_set_key(&ctx, sizeof key, key);
  for (auto _ : state) {
    arcfour_crypt(&ctx, data.size(), data.data(), data.data());
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kCipherBuffer));
}

// The clock control alone: the three generators' carry bits for 64 KiB of keystream are made
// before timing, and the walk only moves the three positions, four rounds per lookup of a
// table built here from the majority rule.
struct Walk {
  static constexpr size_t kRounds = kCipherBuffer / 4;
  static constexpr size_t kWords = kRounds + 128;
  std::array<uint8_t, 4096> adv[3];  // per generator, indexed by the three 4-bit carry windows
  std::vector<uint64_t> carries[3];

  Walk() {
    for (unsigned idx = 0; idx < 4096; ++idx) {
      unsigned pos[3] = {0, 0, 0};
      for (int r = 0; r < 4; ++r) {
        unsigned cur[3], sum = 0;
        for (int g = 0; g < 3; ++g) sum += cur[g] = (idx >> (4 * g + pos[g])) & 1;
        for (int g = 0; g < 3; ++g) pos[g] += cur[g] == (sum >= 2 ? 1u : 0u);
      }
      for (int g = 0; g < 3; ++g) adv[g][idx] = uint8_t(pos[g]);
    }
    // Any additive lagged-Fibonacci words do: the walk's cost does not depend on the key.
    const unsigned lags[3][2] = {{55, 24}, {57, 7}, {58, 19}};
    uint32_t seed = 1234;
    for (int g = 0; g < 3; ++g) {
      std::vector<uint32_t> w(kWords);
      for (size_t i = 0; i < 64; ++i) w[i] = seed = seed * 1664525u + 1013904223u;
      carries[g].assign(kWords / 64 + 2, 0);
      for (size_t i = 64; i < kWords; ++i) {
        w[i] = w[i - lags[g][0]] + w[i - lags[g][1]];
        carries[g][i / 64] |= uint64_t(w[i] < w[i - lags[g][0]]) << (i % 64);
      }
    }
  }

  static uint64_t Window(const uint64_t* bits, size_t pos) {
    const uint64_t lo = bits[pos / 64] >> (pos % 64);
    return pos % 64 == 0 ? lo : lo | bits[pos / 64 + 1] << (64 - pos % 64);
  }

  // Returns the three final positions, packed, so the walk cannot be dropped.
  uint64_t Run() const {
    size_t p0 = 63, p1 = 63, p2 = 63;
    for (size_t round = 0; round < kRounds; round += 32) {
      uint64_t w0 = Window(carries[0].data(), p0), w1 = Window(carries[1].data(), p1),
               w2 = Window(carries[2].data(), p2);
      for (int q = 0; q < 8; ++q) {
        const unsigned idx = unsigned((w0 & 15) | (w1 & 15) << 4 | (w2 & 15) << 8);
        const unsigned a0 = adv[0][idx], a1 = adv[1][idx], a2 = adv[2][idx];
        p0 += a0, p1 += a1, p2 += a2;
        w0 >>= a0, w1 >>= a1, w2 >>= a2;
      }
    }
    return p0 | p1 << 21 | uint64_t(p2) << 42;
  }
};

void BM_WalkAlone(benchmark::State& state) {
  static const Walk walk;
  for (auto _ : state) benchmark::DoNotOptimize(walk.Run());
  state.SetBytesProcessed(int64_t(state.iterations() * kCipherBuffer));
}

#define BODIES ->Arg(16)->Arg(200)->Arg(64 << 10)
BENCHMARK(BM_Memcpy) BODIES;
BENCHMARK(BM_Cipher) BODIES;
BENCHMARK(BM_BuildEncipher) BODIES;
BENCHMARK(BM_ReadDecipherDispatch) BODIES;
BENCHMARK(BM_SmallFrameRead)->Name("target/small_frame_read/subject");
BENCHMARK(BM_SmallBodyParse)->Name("target/small_frame_read/anchor");

// Targets: the subject and its anchor, one after the other in the same run.
BENCHMARK(BM_PikeBuffer)->Name("target/pike_vs_arcfour/subject");
BENCHMARK(BM_ArcfourBuffer)->Name("target/pike_vs_arcfour/anchor");
BENCHMARK(BM_PikeBuffer)->Name("target/pike_vs_walk/subject");
BENCHMARK(BM_WalkAlone)->Name("target/pike_vs_walk/anchor");

}  // namespace
