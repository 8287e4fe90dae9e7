#pragma once
// Frames on the wall clock as benchmark anchors: 25 ms, the frame a table's apply must fit in
// (as the anchor of a cost target of 0.4, it holds the apply to 40% of the frame), 20 ms, the
// frame a form's work on a show must fit well inside, and 12.5 ms.
#include <benchmark/benchmark.h>

#include <chrono>

namespace benchsupport {
// Each iteration spins the wall clock for d.
inline void SpinFor(benchmark::State& st, std::chrono::microseconds d) {
  for (auto _ : st) {
    const auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
    }
  }
}
inline void Frame25ms(benchmark::State& st) { SpinFor(st, std::chrono::milliseconds(25)); }
inline void Frame20ms(benchmark::State& st) { SpinFor(st, std::chrono::milliseconds(20)); }
// One rendered frame at 80 frames per second, 12.5 ms on the wall clock: the budget a duel's
// catch-up burst must fit in (a cost target of 1.0).
inline void Frame12_5ms(benchmark::State& st) { SpinFor(st, std::chrono::microseconds(12500)); }
}  // namespace benchsupport
