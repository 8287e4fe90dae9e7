#pragma once
// Waits on a socket's readiness watch, which tells in its watching thread's time. `take` asks
// the watch once (true: something may have come).
#include <chrono>
#include <functional>
#include <thread>

namespace watchwaits {

// The first true within three seconds.
inline bool ToldWithin(const std::function<bool()>& take) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    if (take()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// No true for 20 ms from now.
inline bool Quiet(const std::function<bool()>& take) {
  for (int i = 0; i < 20; ++i) {
    if (take()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Quiet within three seconds: a tell armed before the last read may still come first.
inline bool FallsQuiet(const std::function<bool()>& take) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline)
    if (Quiet(take)) return true;
  return false;
}

}  // namespace watchwaits
