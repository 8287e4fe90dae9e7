// benchreport: one verdict line per speed target, from the target table and the JSON files
// the benchmark programs wrote (see bench/targets.txt).
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchReport.h"

namespace {
const char* kUsage = "usage: benchreport TARGETS RESULT.json...\n";

// `out` is left as it was when the file cannot be opened.
bool ReadFile(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  // Help that was asked for goes to stdout with exit code 0; a missing table argument sends the
  // same text to stderr with 2.
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  std::string text;
  if (!ReadFile(argv[1], text)) {
    std::fprintf(stderr, "benchreport: cannot read %s\n", argv[1]);
    return 1;
  }
  // Lines that fail to parse are only warned about, and the remaining targets are still judged.
  std::vector<std::string> bad;
  auto targets = benchreport::ParseTargets(text, &bad);
  for (const auto& line : bad) std::fprintf(stderr, "benchreport: %s: not understood: %s\n", argv[1], line.c_str());
  std::map<std::string, std::vector<double>> samples, allocSamples;
  // Both collectors read the same text, since one file can hold times and counts. An unreadable
  // file is skipped, so targets found only there read as absent.
  for (int i = 2; i < argc; ++i) {
    std::string json;
    if (ReadFile(argv[i], json)) {
      benchreport::CollectTimes(json, samples);
      benchreport::CollectAllocs(json, allocSamples);
    } else
      std::fprintf(stderr, "benchreport: cannot read %s\n", argv[i]);
  }
  auto times = benchreport::Fastest(samples);
  auto allocs = benchreport::Largest(allocSamples);
  for (const auto& t : targets) std::printf("%s\n", benchreport::Verdict(t, times, allocs).c_str());
  // A missed or absent target does not change the exit code; callers must read the lines.
  return 0;
}
