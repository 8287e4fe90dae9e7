#pragma once
// Frames on the wall clock as benchmark anchors: 25 ms, the frame a table's apply must fit in
// (as the anchor of a cost target of 0.4, it holds the apply to 40% of the frame), and 12.5 ms.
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
// One rendered frame at 80 frames per second, 12.5 ms on the wall clock: the budget a duel's
// catch-up burst must fit in (a cost target of 1.0).
inline void Frame12_5ms(benchmark::State& st) {
  for (auto _ : st) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(12500);
    while (std::chrono::steady_clock::now() < end) {
    }
  }
}
}  // namespace benchsupport
