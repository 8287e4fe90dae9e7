#include "net/Pike.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace encrypt {
namespace {

// The clock control is the only serial part of the cipher: each round steps the generators
// whose carry agrees with the majority of the three carries (all three when they agree).
// Four rounds depend only on the next four carries of each generator, so one lookup in a
// 4096-entry table replaces four rounds of branches.
struct FourRounds {
  uint8_t adv[3];    // how far each generator moves over the four rounds
  uint8_t unused;
  uint32_t offs;     // position of each generator after rounds 0..2, 2 bits each
};

constexpr std::array<FourRounds, 4096> MakeFourRounds() {
  std::array<FourRounds, 4096> table{};
  for (unsigned idx = 0; idx < 4096; ++idx) {
    const unsigned carries[3] = {idx & 15, (idx >> 4) & 15, (idx >> 8) & 15};
    unsigned pos[3] = {0, 0, 0};
    uint32_t offs = 0;
    for (unsigned r = 0; r < 4; ++r) {
      unsigned cur[3];
      for (int g = 0; g < 3; ++g) cur[g] = (carries[g] >> pos[g]) & 1;
      const unsigned majority = cur[0] + cur[1] + cur[2] >= 2 ? 1 : 0;
      for (int g = 0; g < 3; ++g)
        if (cur[g] == majority) ++pos[g];
      if (r < 3)
        for (unsigned g = 0; g < 3; ++g) offs |= pos[g] << ((r * 3 + g) * 2);
    }
    table[idx] = FourRounds{{uint8_t(pos[0]), uint8_t(pos[1]), uint8_t(pos[2])}, 0, offs};
  }
  return table;
}

constexpr std::array<FourRounds, 4096> kFourRounds = MakeFourRounds();

inline void StoreLE(uint8_t* out, uint32_t w) {
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
  std::memcpy(out, &w, sizeof w);
}

// 64 carry bits starting at bit `pos`, from the two words that hold them: whole-word loads,
// which the processor can take straight from the sequence extension's pending stores.
inline uint64_t CarryWindow(const uint64_t* bits, uint32_t pos) {
  const uint32_t word = pos / 64, bit = pos % 64;
  const uint64_t lo = bits[word] >> bit;
  return bit == 0 ? lo : lo | bits[word + 1] << (64 - bit);
}

}  // namespace

uint32_t Pike::linearity(uint32_t key) {
  const uint32_t b = (key ^ (key >> 1) ^ (key >> 2) ^ (key >> 4) ^ (key >> 6) ^ (key >> 31)) & 1;
  return (key >> 1) | (b << 31);
}

Pike::Pike(uint32_t sd, uint32_t geniusNumber) {
  const uint32_t s = sd ^ geniusNumber;
  ctx.sd = s;
  const uint32_t seeds[3] = {
      linearity(s),
      linearity(((s >> 1) & 0x55555555u) | ((s << 1) & 0xAAAAAAAAu)),
      linearity(~(((s >> 4) & 0x0F0F0F0Fu) | ((s << 4) & 0xF0F0F0F0u))),
  };
  const uint32_t lags[3][2] = {{55, 24}, {57, 7}, {58, 19}};
  for (int g = 0; g < 3; ++g) {
    ff_addikey_t& k = ctx.addikey[g];
    k.sd = seeds[g];
    k.dis1 = lags[g][0];
    k.dis2 = lags[g][1];
    uint32_t w = k.sd;
    for (int j = 0; j < 64; ++j) {
      for (int n = 0; n < 32; ++n) w = linearity(w);
      k.buffer[j] = w;
    }
    k.index = 63;
    k.carry = 0;
  }
  ctx.index = kBlock;
  std::memset(mSeq, 0, sizeof mSeq);
  std::memset(mCarry, 0, sizeof mCarry);
  std::fill(std::begin(mSeqLen), std::end(mSeqLen), 0);
}

uint8_t* Pike::codec(uint8_t* data, size_t size) {
  size_t done = 0;
  while (size > 0) {
    if (ctx.index == kBlock) _generate();
    const size_t n = std::min<size_t>(size, size_t(kBlock - ctx.index));
    const uint8_t* key = ctx.buffer + ctx.index;
    uint8_t* dst = data + done;
    for (size_t k = 0; k < n; ++k) dst[k] ^= key[k];
    ctx.index += int32_t(n);
    done += n;
    size -= n;
  }
  return data;
}

#if defined(__SSE2__)
namespace {
// Words at - D .. at - D + 3, for `at` on a four-word boundary. Built from the two stored
// quads it straddles, so each load matches an earlier store exactly and is forwarded.
template <int D>
inline __m128i LagQuad(const uint32_t* at) {
  constexpr int m = D / 4, r = D % 4;
  if constexpr (r == 0) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 4 * m));
  } else {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 4 * m - 4));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 4 * m));
    return _mm_or_si128(_mm_srli_si128(lo, 4 * (4 - r)), _mm_slli_si128(hi, 4 * r));
  }
}

// 64 words from `at` on; the shortest lag is 7, so the four words of a quad are independent.
// With a lag below 8 the short operand comes from the last two quads, kept in registers so
// that the chain from one quad to the next does not wait on a store.
template <int D1, int D2>
uint64_t ExtendChunk(uint32_t* at) {
  static_assert(D2 >= 4 && D1 > D2);
  const __m128i sign = _mm_set1_epi32(int32_t(0x80000000u));
  __m128i prev2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 8));
  __m128i prev1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 4));
  uint64_t carries = 0;
  for (int j = 0; j < 64; j += 4) {
    const __m128i a = LagQuad<D1>(at + j);
    __m128i b;
    if constexpr (D2 < 8) {
      constexpr int r = D2 - 4;
      b = r == 0 ? prev1 : _mm_or_si128(_mm_srli_si128(prev2, 4 * (4 - r)), _mm_slli_si128(prev1, 4 * r));
    } else {
      b = LagQuad<D2>(at + j);
    }
    const __m128i v = _mm_add_epi32(a, b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + j), v);
    prev2 = prev1;
    prev1 = v;
    // Unsigned v < a, through the signed compare with both sign bits flipped.
    const __m128i over = _mm_cmpgt_epi32(_mm_xor_si128(a, sign), _mm_xor_si128(v, sign));
    carries |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(over))) << j;
  }
  return carries;
}
}  // namespace
#endif

// Extends generator g's word sequence, 64 words at a time, until it holds position upTo.
// Word n is word n - dis1 plus word n - dis2; its carry bit says whether that overflowed.
void Pike::_extend(int g, int upTo) {
  const ff_addikey_t& k = ctx.addikey[g];
  uint32_t* seq = mSeq[g];
  while (mSeqLen[g] <= upTo) {
    const int base = mSeqLen[g];
    uint64_t carries = 0;
#if defined(__SSE2__)
    switch (g) {
      case 0: carries = ExtendChunk<55, 24>(seq + base); break;
      case 1: carries = ExtendChunk<57, 7>(seq + base); break;
      default: carries = ExtendChunk<58, 19>(seq + base); break;
    }
#else
    const int d1 = int(k.dis1), d2 = int(k.dis2);
    for (int j = 0; j < 64; ++j) {
      const uint32_t a = seq[base + j - d1];
      const uint32_t v = a + seq[base + j - d2];
      seq[base + j] = v;
      carries |= uint64_t(v < a) << j;
    }
#endif
    (void)k;
    mCarry[g][base / 64] = carries;
    mSeqLen[g] = base + 64;
  }
}

// Fills the next 4096-byte block. A generator's words do not depend on the clock control,
// only how far it moves does; so the sequences are extended ahead and the control walks
// three positions through them, four rounds per table lookup.
void Pike::_generate() {
  for (int g = 0; g < 3; ++g) {
    const ff_addikey_t& k = ctx.addikey[g];
    for (int j = 0; j < 64; ++j) mSeq[g][j] = k.buffer[(k.index + 1 + uint32_t(j)) & 63];
    mCarry[g][0] = uint64_t(k.carry & 1) << 63;
    mSeqLen[g] = 64;
  }
  // q0..q2 point at each generator's newest word.
  const uint32_t* q0 = mSeq[0] + 63;
  const uint32_t* q1 = mSeq[1] + 63;
  const uint32_t* q2 = mSeq[2] + 63;
  uint8_t* out = ctx.buffer;
  constexpr int kGroup = 32;  // rounds between window reloads; a window holds 64 bits
  for (int round = 0; round < kRounds; round += kGroup) {
    const uint32_t p0 = uint32_t(q0 - mSeq[0]), p1 = uint32_t(q1 - mSeq[1]), p2 = uint32_t(q2 - mSeq[2]);
    _extend(0, int(p0) + kGroup + 1);
    _extend(1, int(p1) + kGroup + 1);
    _extend(2, int(p2) + kGroup + 1);
    uint64_t w0 = CarryWindow(mCarry[0], p0);
    uint64_t w1 = CarryWindow(mCarry[1], p1);
    uint64_t w2 = CarryWindow(mCarry[2], p2);
    for (int q = 0; q < kGroup / 4; ++q) {
      const FourRounds e = kFourRounds[(w0 & 15) | ((w1 & 15) << 4) | ((w2 & 15) << 8)];
      const uint32_t o = e.offs;
      StoreLE(out + 0, q0[o & 3] ^ q1[(o >> 2) & 3] ^ q2[(o >> 4) & 3]);
      StoreLE(out + 4, q0[(o >> 6) & 3] ^ q1[(o >> 8) & 3] ^ q2[(o >> 10) & 3]);
      StoreLE(out + 8, q0[(o >> 12) & 3] ^ q1[(o >> 14) & 3] ^ q2[(o >> 16) & 3]);
      q0 += e.adv[0];
      q1 += e.adv[1];
      q2 += e.adv[2];
      StoreLE(out + 12, *q0 ^ *q1 ^ *q2);
      w0 >>= e.adv[0];
      w1 >>= e.adv[1];
      w2 >>= e.adv[2];
      out += 16;
    }
  }
  const uint32_t pos[3] = {uint32_t(q0 - mSeq[0]), uint32_t(q1 - mSeq[1]), uint32_t(q2 - mSeq[2])};
  for (int g = 0; g < 3; ++g) {
    ff_addikey_t& k = ctx.addikey[g];
    const uint32_t p = pos[g];
    for (int j = 0; j < 64; ++j) k.buffer[j] = mSeq[g][p - 63 + uint32_t(j)];
    k.index = 63;
    k.carry = uint32_t(mCarry[g][p / 64] >> (p % 64)) & 1;
  }
  ctx.index = 0;
}

}  // namespace encrypt
