#pragma once
// Shared pieces of the benchmarks: a count of every allocation of the program, and the anchor
// that parses an XML text alone beside a loader of the same text. Include in exactly one file
// of a bench program: it replaces the global operator new and delete.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <pugixml.hpp>
#include <string>

namespace benchsupport {
inline std::atomic<long> gAllocs{0};

inline long Allocs() { return gAllocs.load(std::memory_order_relaxed); }

// The cost of the XML parse alone of `text`, per iteration.
inline void ParseXmlOnly(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
  }
}
}  // namespace benchsupport

// The counting operators pair malloc with free; the compiler cannot see that the replaced
// new and delete belong together once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++benchsupport::gAllocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
