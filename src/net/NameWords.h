#pragma once
// Frame names copied and compared in the same pieces (8-byte words, then 4, 2 and 1 bytes),
// never overlapping: a compare right after a copy then reads every piece from the one store
// that wrote it, where a library copy's overlapping stores make the first reads wait for them.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace namewords {

template <class F>
inline void ForEachPiece(size_t n, F&& f) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) f(i, std::integral_constant<size_t, 8>{});
  if (n & 4) f(i, std::integral_constant<size_t, 4>{}), i += 4;
  if (n & 2) f(i, std::integral_constant<size_t, 2>{}), i += 2;
  if (n & 1) f(i, std::integral_constant<size_t, 1>{});
}

inline void Copy(char* dst, const char* src, size_t n) {
  ForEachPiece(n, [&](size_t at, auto size) {
    uint64_t w = 0;
    std::memcpy(&w, src + at, size);
    std::memcpy(dst + at, &w, size);
  });
}

inline bool Equal(const char* a, const char* b, size_t n) {
  uint64_t diff = 0;
  ForEachPiece(n, [&](size_t at, auto size) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, a + at, size);
    std::memcpy(&y, b + at, size);
    diff |= x ^ y;
  });
  return diff == 0;
}

}  // namespace namewords
