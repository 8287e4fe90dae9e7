#pragma once
// Frame names copied and compared in the same pieces (16 bytes, then 8, 4, 2 and 1), never
// overlapping: the receive cipher deciphers a name into its copy in these pieces too, so a
// compare right after reads every piece from the one store that wrote it, where pieces of
// another size, or a library copy's overlapping stores, make the first reads wait for them.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace namewords {

typedef uint8_t Bytes16 __attribute__((vector_size(16)));

template <class F>
inline void ForEachPiece(size_t n, F&& f) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) f(i, std::integral_constant<size_t, 16>{});
  if (n & 8) f(i, std::integral_constant<size_t, 8>{}), i += 8;
  if (n & 4) f(i, std::integral_constant<size_t, 4>{}), i += 4;
  if (n & 2) f(i, std::integral_constant<size_t, 2>{}), i += 2;
  if (n & 1) f(i, std::integral_constant<size_t, 1>{});
}

inline void Copy(char* dst, const char* src, size_t n) {
  ForEachPiece(n, [&](size_t at, auto size) {
    if constexpr (size == 16) {
      Bytes16 w;
      std::memcpy(&w, src + at, 16);
      std::memcpy(dst + at, &w, 16);
    } else {
      uint64_t w = 0;
      std::memcpy(&w, src + at, size);
      std::memcpy(dst + at, &w, size);
    }
  });
}

inline bool Equal(const char* a, const char* b, size_t n) {
  Bytes16 wide = {};
  uint64_t diff = 0;
  ForEachPiece(n, [&](size_t at, auto size) {
    if constexpr (size == 16) {
      Bytes16 x, y;
      std::memcpy(&x, a + at, 16);
      std::memcpy(&y, b + at, 16);
      wide |= x ^ y;
    } else {
      uint64_t x = 0, y = 0;
      std::memcpy(&x, a + at, size);
      std::memcpy(&y, b + at, size);
      diff |= x ^ y;
    }
  });
  uint64_t halves[2];
  std::memcpy(halves, &wide, 16);
  return (diff | halves[0] | halves[1]) == 0;
}

}  // namespace namewords
