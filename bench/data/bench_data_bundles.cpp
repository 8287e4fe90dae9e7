// Deciphering and parsing the six configuration bundles of a generated 20 MB sample set,
// beside the bound: raw DES-CBC (nettle) over the same ciphertext bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "data/EnginePlatformUtils.h"
#include "data/GameLang.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"

namespace {

// Writes six enciphered bundles of generated tables to a temporary directory, then times opening,
// deciphering and parsing them all, and beside that plain DES-CBC over the same ciphertext held in
// memory. Both benchmarks share one SampleSet, built on the first call to Set, which each makes
// before its loop. The names listed here serve both as file names when writing and as the loading
// order, and "conl" takes its own path because it holds the language text.
constexpr const char* kBundles[] = {"conf", "cona", "conch", "cons", "conl", "conan"};
// 20,971,520 bytes over six bundles give each a share of 3,495,253; forty tables in a bundle then
// get about 87,381 bytes apiece.
constexpr size_t kTotalBytes = 20u << 20;

// Text tables with mostly ASCII and some UTF-8 text, as configuration texts have.
std::string Table(std::mt19937& rng, size_t bytes) {
  static const char* words[] = {"attack", "defence", "1200", "0.35", "\xe6\x94\xbb\xe5\x87\xbb", "\xe9\x98\xb2\xe5\xbe\xa1", "hp", "7"};
  std::string s = "id\tname\tvalue\n";
  // The size is tested once per row, so a table ends on a whole row and may run over the requested
  // size by less than one row.
  for (int row = 1; s.size() < bytes; ++row) {
    s += std::to_string(row);
    for (int c = 0; c < 6; ++c) {
      s += '\t';
      s += words[rng() % 8];
    }
    s += '\n';
  }
  return s;
}

// Keeps each ciphertext twice: on disk for the bundle loader and in memory for the raw cipher run.
struct SampleSet {
  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> eng;
  std::vector<std::string> ciphertexts;
  size_t plainBytes = 0;

  SampleSet() {
    // The process id keeps two runs at the same time out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("bench_bundles_" + std::to_string(::getpid()));
    engine::EngineOptions o;
    o.app.dataPath = (dir / "data").string();
    o.app.persistentDataPath = (dir / "persist").string();
    eng = std::make_unique<engine::Engine>(o);
    auto persist = std::filesystem::path(EnginePlatformUtils::GetPersistPath());
    std::filesystem::create_directories(persist);
    // A fixed seed gives the same tables, and so the same work, on every run.
    std::mt19937 rng(20);
    for (const char* b : kBundles) {
      engine::AssetBundleWriter w;
      const size_t share = kTotalBytes / std::size(kBundles);
      // This bundle holds one large text under the name the benchmark later asks for; the others
      // split their share into forty.
      if (std::string_view(b) == "conl") {
        w.Add("GameLang", engine::AssetKind::Text, Table(rng, share));
      } else {
        for (int i = 0; i < 40; ++i) w.Add(std::string(b) + "Text" + std::to_string(i), engine::AssetKind::Text, Table(rng, share / 40));
      }
      std::string plain = w.Finish();
      plainBytes += plain.size();
      ciphertexts.push_back(*EncryptUtil::Instance().EncryptStringToBytes_Aes(plain));
      std::ofstream(persist / (std::string(b) + ".bytes"), std::ios::binary)
          .write(ciphertexts.back().data(), static_cast<std::streamsize>(ciphertexts.back().size()));
    }
  }
  // The engine is released before the directories it was given are deleted.
  ~SampleSet() {
    eng.reset();
    std::filesystem::remove_all(dir);
  }
  size_t CipherBytes() const {
    size_t n = 0;
    for (auto& c : ciphertexts) n += c.size();
    return n;
  }
};

SampleSet& Set() {
  static SampleSet s;
  return s;
}

void BM_DecipherAndParseSixBundles(benchmark::State& state) {
  SampleSet& s = Set();
  for (auto _ : state) {
    for (const char* b : kBundles) {
      auto bundle = BundleUtils::BundleFromFile(std::string(b) + ".bytes", true);
      if (!bundle) state.SkipWithError("bundle did not open");
      if (std::string_view(b) == "conl") {
        TextAsset ta{"GameLang", *bundle->LoadText("GameLang")};
        LanguageManager::ImportGameLangTxt(&ta);
      } else {
        ConfigMgr::Instance().LoadAssetList(bundle.get());
      }
    }
  }
  // Counts ciphertext bytes, as the raw cipher run does, so the two throughput figures compare
  // directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.CipherBytes()));
  state.counters["cipher_MB"] = static_cast<double>(s.CipherBytes()) / (1 << 20);
  state.counters["plain_MB"] = static_cast<double>(s.plainBytes) / (1 << 20);
}
BENCHMARK(BM_DecipherAndParseSixBundles)->Unit(benchmark::kMillisecond);

// The bound: DES-CBC alone over the same bytes.
void BM_RawDesCbcSameBytes(benchmark::State& state) {
  SampleSet& s = Set();
  // The output is thrown away, so this key need not be the one that made the ciphertext; DES does
  // the same work for any key.
  const EncryptUtil::Block key{1, 2, 3, 4, 5, 6, 7, 8}, iv{};
  for (auto _ : state)
    for (auto& c : s.ciphertexts) benchmark::DoNotOptimize(EncryptUtil::DesCbcDecrypt(key, iv, c));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.CipherBytes()));
}
BENCHMARK(BM_RawDesCbcSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
