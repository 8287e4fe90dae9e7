#pragma once
// The frame a table's apply must fit in: 25 ms on the wall clock. As the anchor of a cost
// target of 0.4, it holds the apply to 40% of the frame.
#include <benchmark/benchmark.h>

#include <chrono>

namespace benchsupport {
inline void Frame25ms(benchmark::State& st) {
  for (auto _ : st) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(25);
    while (std::chrono::steady_clock::now() < end) {
    }
  }
}
}  // namespace benchsupport
