// Decoding, parsing and handing off a 1 MB result-code table, beside zlib's own inflate of
// the same bytes; the target pair table_apply sets the zlib-delivered table beside that inflate.
#include <benchmark/benchmark.h>
#include <lzf.h>
#include <zlib.h>

#include <string>

#include "Cfg/ResCode.pb.h"
#include "core/RecordPlans.h"
#include "data/ResCodeConf.h"
#include "data/ServerConfigMgr.h"

namespace {

// The client registers the build-time record checks at start; parse as it does.
const bool kPlansRegistered = (RegisterRecordPlans(), true);

// Adds rows until the serialised size reaches 1 MiB, so the result ends slightly above it.
// Measuring the whole message for each row is slow, but the static keeps the bytes after the first
// call.
const std::string& Table() {
  static const std::string t = [] {
    Config::ResCode rc;
    for (int i = 0; rc.ByteSizeLong() < (1u << 20); ++i) {
      auto* r = rc.add_item();
      r->set_code(10000000 + i);
      r->set_brief("brief " + std::to_string(i));
      r->set_enum_("RC_CODE_" + std::to_string(i * 7919));
      r->set_cate("cate" + std::to_string(i % 13));
      r->set_info("The operation " + std::to_string(i) + " could not be completed (" + std::to_string(i * 31) + ").");
    }
    return rc.SerializeAsString();
  }();
  return t;
}

// compressBound gives the worst-case size, so compress2 has enough room. It takes the capacity in
// n and puts the real length there, which the resize then trims to.
const std::string& Zlibbed() {
  static const std::string z = [] {
    uLongf n = compressBound(Table().size());
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(Table().data()), Table().size(), 6);
    out.resize(n);
    return out;
  }();
  return z;
}

// Twice the input size leaves room even for data that hardly shrinks; lzf_compress returns the
// length it wrote.
const std::string& Lzfed() {
  static const std::string l = [] {
    std::string out(Table().size() * 2, '\0');
    unsigned n = lzf_compress(Table().data(), Table().size(), out.data(), out.size());
    out.resize(n);
    return out;
  }();
  return l;
}

void BM_ZlibUncompress(benchmark::State& st) {
  std::string out(Table().size(), '\0');
  for (auto _ : st) {
    // uncompress overwrites n with the length it produced, so the capacity is set again for each
    // pass. The output buffer itself is reused.
    uLongf n = out.size();
    uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(Zlibbed().data()), Zlibbed().size());
    benchmark::DoNotOptimize(out.data());
  }
  st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(Table().size()));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

// Shared body of the three payload forms: type 0 goes with zlib bytes, 1 with LZF and 2 with the
// plain table. Each pass decodes to a new buffer and hands it over under id 999, after which the
// rows are read from ResCodeConf.
void DecodeParseHandOff(benchmark::State& st, const std::string& payload, int serialize_type) {
  for (auto _ : st) {
    std::string buf = ServerConfigMgr::DecodePayload(payload, serialize_type);
    ServerConfigMgr::SetConfigFromBuffer(999, buf);
    benchmark::DoNotOptimize(ResCodeConf::Instance().mConf.get());
  }
  st.counters["rows"] = ResCodeConf::Instance().mConf->item_size();
  // Counts the unpacked table size whatever the payload, so the throughput of packed and plain
  // forms can be compared.
  st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(Table().size()));
}

void BM_DecodeParseHandOff_Zlib(benchmark::State& st) { DecodeParseHandOff(st, Zlibbed(), 0); }
void BM_DecodeParseHandOff_LZF(benchmark::State& st) { DecodeParseHandOff(st, Lzfed(), 1); }
void BM_ParseHandOff_Plain(benchmark::State& st) { DecodeParseHandOff(st, Table(), 2); }
// Inflates through the manager without parsing, which separates its decompression cost from that
// of the parse and hand-off.
void BM_DecompressConfig(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(ServerConfigMgr::DecompressConfig(Zlibbed()));
  st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(Table().size()));
}
BENCHMARK(BM_DecompressConfig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeParseHandOff_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeParseHandOff_LZF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseHandOff_Plain)->Unit(benchmark::kMillisecond);
// The same functions run again under paired names, so that subject and anchor can be matched by
// their common stem.
BENCHMARK(BM_DecodeParseHandOff_Zlib)->Name("target/table_apply/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Name("target/table_apply/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
