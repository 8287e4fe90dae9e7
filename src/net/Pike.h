#pragma once
// Stream cipher of the game-server link: three additive lagged-Fibonacci generators with
// carry-based clock control; codec() XORs the next keystream bytes over data in place, so the
// same call enciphers and deciphers. One instance per direction of one link, main thread only.
// The key constant is a client setting, handed in by the link; it is never logged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace encrypt {

class Pike {
 public:
  struct ff_addikey_t {
    uint32_t sd = 0;
    uint32_t dis1 = 0;
    uint32_t dis2 = 0;
    uint32_t index = 0;  // slot of the newest word in buffer
    uint32_t carry = 0;  // whether the newest word's addition overflowed
    uint32_t buffer[64] = {};
  };

  struct pike_t {
    uint32_t sd = 0;
    int32_t index = 0;  // next keystream byte in buffer; 4096 = block used up
    ff_addikey_t addikey[3];
    uint8_t buffer[4096] = {};
  };

  // Keys a new instance from the server token and the key constant (GENIUS_NUMBER);
  // no keystream is generated before the first codec() call.
  Pike(uint32_t sd, uint32_t geniusNumber);
  Pike(const Pike&) = delete;
  Pike& operator=(const Pike&) = delete;

  uint8_t* codec(uint8_t* data, size_t size) {
    // A frame mostly fits in what is left of the block: XORed here, without a call, in 16-byte
    // pieces from the start and then 8, 4, 2 and 1: a read of the result in the same pieces
    // (a frame's name by the dispatch's compare, a short body's 16 bytes) takes each from the
    // one store that wrote it instead of waiting for several.
    const int32_t at = ctx.index;
    if (size > size_t(kBlock - at)) return _codecBlocks(data, size);
    _xorPieces<false>(data, ctx.buffer + at, size, nullptr);
    ctx.index = at + int32_t(size);
    return data;
  }

  // codec() that also writes the result to `copy` (which must not overlap `data`) in the same
  // pieces, so that nothing reads the result back to copy it: a frame's name is deciphered
  // straight into the text its dispatch compares in the same pieces.
  uint8_t* codec(uint8_t* data, size_t size, char* copy) {
    const int32_t at = ctx.index;
    if (size > size_t(kBlock - at)) {
      _codecBlocks(data, size);
      if (size) std::memcpy(copy, data, size);
      return data;
    }
    _xorPieces<true>(data, ctx.buffer + at, size, copy);
    ctx.index = at + int32_t(size);
    return data;
  }

  // A frame's name and then its body, which follows it in `data`: codec() over both, the
  // name's result also written to `copy` as above, and each part XORed in pieces from its
  // own start. One test of the block for both parts, and one call out of the way when they
  // cross its end.
  uint8_t* codecFrame(uint8_t* data, size_t nameLen, char* copy, size_t bodyLen) {
    const int32_t at = ctx.index;
    const size_t size = nameLen + bodyLen;
    if (size > size_t(kBlock - at)) [[unlikely]]
      return _codecFrameBlocks(data, nameLen, copy, bodyLen);
    _xorPieces<true>(data, ctx.buffer + at, nameLen, copy);
    _xorPieces<false>(data + nameLen, ctx.buffer + at + nameLen, bodyLen, nullptr);
    ctx.index = at + int32_t(size);
    return data;
  }

  // The linear step applied to seeds: shift right by one, feedback from bits 0, 1, 2, 4, 6, 31.
  static uint32_t linearity(uint32_t key);

  // Ways of making a keystream block: plain C++ (all that a build without SSE2 has), SSE2, and
  // AVX2 where the processor has it. Every path gives the same bytes; an instance starts on the
  // fastest one available. Tests select each path in turn.
  enum class Path { Portable, Sse2, Avx2 };
  static bool PathAvailable(Path path);
  void _usePath(Path path);  // an unavailable path is ignored; takes effect from the next block

 private:
  static constexpr int kBlock = 4096;
  static constexpr int kRounds = kBlock / 4;
  static constexpr int kGroups = kRounds / 4;  // four rounds per clock-control lookup

  // A generator's words do not depend on the clock control, only how far it moves does. So each
  // generator's words are kept in time order, made up to two blocks ahead with their carry bits,
  // and a block only walks three positions through them. The rings in ctx follow each block.
  struct seq_t {
    uint32_t* words = nullptr;  // kSeqCap words
    uint64_t* carry = nullptr;  // bit n set: word n did not carry
    uint32_t newest = 0;        // position of the generator's newest word
    uint32_t len = 0;           // words made so far
  };
  static constexpr uint32_t kSeqCap = 8192;
  // One generator's words then carry bits; the three follow each other at this stride.
  static constexpr size_t kSeqBytes = kSeqCap * sizeof(uint32_t) + (kSeqCap / 64 + 1) * sizeof(uint64_t);
  struct Walker;  // the block generation of each path

  // One load, XOR and store of n bytes, stored again at `copy` with kCopy.
  template <size_t n, bool kCopy>
  static void _xorPiece(uint8_t* data, const uint8_t* key, char* copy) {
    using Piece = std::conditional_t<n == 16, Bytes16,
                                     std::conditional_t<n == 8, uint64_t, std::conditional_t<n == 4, uint32_t, std::conditional_t<n == 2, uint16_t, uint8_t>>>>;
    Piece d, k;
    std::memcpy(&d, data, n);
    std::memcpy(&k, key, n);
    d ^= k;
    std::memcpy(data, &d, n);
    if constexpr (kCopy) std::memcpy(copy, &d, n);
  }
  template <bool kCopy>
  static void _xorPieces(uint8_t* data, const uint8_t* key, size_t size, char* copy) {
    const auto to = [copy](size_t k) { return kCopy ? copy + k : nullptr; };
    size_t k = 0;
    for (; k + 16 <= size; k += 16) _xorPiece<16, kCopy>(data + k, key + k, to(k));
    if (size & 8) _xorPiece<8, kCopy>(data + k, key + k, to(k)), k += 8;
    if (size & 4) _xorPiece<4, kCopy>(data + k, key + k, to(k)), k += 4;
    if (size & 2) _xorPiece<2, kCopy>(data + k, key + k, to(k)), k += 2;
    if (size & 1) _xorPiece<1, kCopy>(data + k, key + k, to(k));
  }
  typedef uint8_t Bytes16 __attribute__((vector_size(16)));

  void _generate(uint8_t* data);
  uint8_t* _codecBlocks(uint8_t* data, size_t size);  // codec across the end of the block
  [[gnu::noinline]] uint8_t* _codecFrameBlocks(uint8_t* data, size_t nameLen, char* copy, size_t bodyLen);

  pike_t ctx;
  Path mPath;
  std::unique_ptr<uint8_t[]> mStore;  // backing of the three sequences, allocated once
  seq_t mSeq[3];
  // Clock-control table entries, two lookups to a word, of the chunk the walk is in and of the
  // one the assembly reads: one cache line, not a block's worth streaming through the cache.
  alignas(64) uint64_t mRec[8];
};

}  // namespace encrypt
