// Frame throughput of the game link: build + encipher, and read + decipher + dispatch, for
// small, medium and large bodies, beside a plain memcpy of the same bytes. The target pair
// small_frame_read sets reading a 16-byte body beside parsing that body alone.
#include <benchmark/benchmark.h>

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

#define BODIES ->Arg(16)->Arg(200)->Arg(64 << 10)
BENCHMARK(BM_Memcpy) BODIES;
BENCHMARK(BM_Cipher) BODIES;
BENCHMARK(BM_BuildEncipher) BODIES;
BENCHMARK(BM_ReadDecipherDispatch) BODIES;
BENCHMARK(BM_SmallFrameRead)->Name("target/small_frame_read/subject");
BENCHMARK(BM_SmallBodyParse)->Name("target/small_frame_read/anchor");

}  // namespace
