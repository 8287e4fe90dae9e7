#include "net/Pike.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PIKE_AVX2 1
#define PIKE_AVX2_FN __attribute__((target("avx2,bmi2,popcnt,lzcnt")))
#endif

namespace encrypt {
namespace {

// The clock control is the only serial part of the cipher: each round steps the generators
// whose carry agrees with the majority of the three carries (all three when they agree).
// Four rounds depend only on the next four carries of each generator, so one lookup, indexed
// by the three 4-bit carry windows, replaces four rounds of branches.
//
// An entry holds in the low three bits of byte g how far generator g moves over the four
// rounds, so that a shift by the byte (bits 3 to 5 clear) moves its carry window; the step
// pattern s_g (bit r: generator g steps in round r) fills the bits a shift does not read:
// s_0 in bits 6, 7, 14, 15, s_1 in bits 22 to 25, s_2 in bits 26 to 29.
struct FourRounds {
  alignas(64) uint32_t adv[4096];  // on cache lines, which the walk's sweep touches one by one
};
constexpr uint32_t kStepBits[3] = {0x0000C0C0u, 0x03C00000u, 0x3C000000u};
inline uint32_t StepsOf(uint32_t e, int g) {
  return g == 0 ? ((e >> 6) & 3) | ((e >> 12) & 0xC) : g == 1 ? (e >> 22) & 0xF : (e >> 26) & 0xF;
}

constexpr FourRounds MakeFourRounds() {
  FourRounds t{};
  for (unsigned idx = 0; idx < 4096; ++idx) {
    unsigned pos[3] = {0, 0, 0};
    uint32_t steps = 0;
    for (unsigned r = 0; r < 4; ++r) {
      unsigned cur[3];
      for (unsigned g = 0; g < 3; ++g) cur[g] = (idx >> (4 * g + pos[g])) & 1;
      const unsigned majority = cur[0] + cur[1] + cur[2] >= 2 ? 1 : 0;
      for (unsigned g = 0; g < 3; ++g)
        if (cur[g] == majority) {
          ++pos[g];
          steps |= 1u << (8 * g + r);
        }
    }
    const uint32_t s0 = steps & 15, s1 = (steps >> 8) & 15, s2 = (steps >> 16) & 15;
    t.adv[idx] = pos[0] | pos[1] << 8 | pos[2] << 16 | (s0 & 3) << 6 | (s0 >> 2) << 14 | s1 << 22 | s2 << 26;
  }
  return t;
}

constexpr FourRounds kFourRounds = MakeFourRounds();
// Flipping all three carries flips the majority too, so the same generators step: an entry
// holds for the complement of its index, and the sequences keep no-carry bits, which the
// vector compares give without a flip.
constexpr bool SameForComplements() {
  for (unsigned idx = 0; idx < 4096; ++idx)
    if (kFourRounds.adv[idx] != kFourRounds.adv[idx ^ 0xFFF]) return false;
  return true;
}
static_assert(SameForComplements());
// Where in an adv entry's bytes each generator's advance is.
constexpr int kAdvByte[3] = {std::endian::native == std::endian::little ? 0 : 3,
                             std::endian::native == std::endian::little ? 1 : 2,
                             std::endian::native == std::endian::little ? 2 : 1};

#if defined(__SSE2__)
// Lane r of the four words from a generator's base takes word e_r, where e_r counts the
// steps in rounds 1..r; without a variable shuffle, each lane is selected by mask.
struct SelectMasks {
  alignas(16) uint32_t m[8][4][4];  // [steps in rounds 1..3][source word][lane]
};
constexpr SelectMasks MakeSelectMasks() {
  SelectMasks t{};
  for (unsigned pat = 0; pat < 8; ++pat)
    for (unsigned r = 0, e = 0; r < 4; ++r) {
      if (r > 0) e += (pat >> (r - 1)) & 1;
      t.m[pat][e][r] = ~0u;
    }
  return t;
}
constexpr SelectMasks kSelect = MakeSelectMasks();
#endif

#if defined(PIKE_AVX2)
// Lane r of eight rounds' words for step bits m (bit r: stepped in round r), as positions
// from seven words before the generator's position after the eight rounds, a byte each
// (widened when loaded): the eight words used span at most eight positions, and that base
// is the moved pointer itself, so the selection needs nothing more than the move.
struct Permutes {
  alignas(64) uint8_t lane[256][8];
};
constexpr Permutes MakePermutes() {
  Permutes t{};
  for (unsigned m = 0; m < 256; ++m) {
    const unsigned count = unsigned(std::popcount(m));
    unsigned pos = 0;
    for (unsigned r = 0; r < 8; ++r) {
      pos += (m >> r) & 1;
      t.lane[m][r] = uint8_t(pos + 7 - count);
    }
  }
  return t;
}
constexpr Permutes kPermutes = MakePermutes();
// Each generator's step bits in a recorded pair of entries.
constexpr uint64_t kPairSteps[3] = {kStepBits[0] | uint64_t(kStepBits[0]) << 32, kStepBits[1] | uint64_t(kStepBits[1]) << 32,
                                    kStepBits[2] | uint64_t(kStepBits[2]) << 32};
#endif

inline void StoreLE(uint8_t* out, uint32_t w) {
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
  std::memcpy(out, &w, sizeof w);
}

// At least 57 carry bits starting at bit `pos` (its lowest bit): one load from the byte that
// holds it where bytes are in bit order, else from the two words that hold them. Inlined by
// force, like the walk's lookup: the compiler's own choice flips with unrelated edits to the
// walker, and a call in the walk takes the block to nearly twice its time.
[[gnu::always_inline]] inline uint64_t CarryWindow(const uint64_t* bits, uint32_t pos) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t w;
    std::memcpy(&w, reinterpret_cast<const uint8_t*>(bits) + pos / 8, sizeof w);
    return w >> (pos % 8);
  } else {
    const uint32_t word = pos / 64, bit = pos % 64;
    return bits[word] >> bit | (bits[word + 1] << 1) << (63 - bit);
  }
}

// The entries of a recorded pair of lookups: the first in the low half.
inline uint32_t EntryAt(uint64_t rec, int half) { return uint32_t(rec >> (32 * half)); }

// How far a generator's words are made ahead of its position when a block starts. A block makes
// 32 words of each generator per chunk of 32 rounds, at least as fast as the walk moves it, so
// the walk's carry windows (at most 16 + 64 bits on from the position at the last take) always
// find their words made, and read no carry bits of the chunk's own store. A short lead keeps the
// words between their making and the keystream assembly in the first-level cache beside the
// clock-control table.
constexpr uint32_t kNeed = 128;

}  // namespace

// One block is made in three parts, of which only the second is serial: the words ahead are
// extended for later blocks, the clock control walks the carries and records its lookups, and
// the keystream words are assembled from the recorded lookups one chunk behind the walk, so
// that the processor overlaps the bulk work with the walk's chain of lookups.
struct Pike::Walker {
  static constexpr int kChunk = 8;  // lookups (32 rounds) per carry window
  static constexpr int kChunks = kGroups / kChunk;
  static constexpr int kChunkBytes = kChunk * 16;
  static constexpr int kUnit = 32;  // words made ahead per step, with their carry bits

  // The plain reading: one word at a time, lags from the generator's own fields.
  struct Portable {
    template <int G>
    static uint64_t Extend(const ff_addikey_t& k, uint32_t* at, bool) {
      const int d1 = int(k.dis1), d2 = int(k.dis2);
      uint64_t carries = 0;
      for (int j = 0; j < kUnit; ++j) {
        const uint32_t a = at[j - d1];
        const uint32_t v = a + at[j - d2];
        at[j] = v;
        carries |= uint64_t(v >= a) << j;
      }
      return carries;
    }

    [[gnu::always_inline]] static inline void Assemble(const uint64_t* rec, uint8_t* key, uint8_t* dst,
                                                       const uint32_t* (&at)[3]) {
      const uint32_t *a0 = at[0], *a1 = at[1], *a2 = at[2];
      uint8_t* out = key;
      for (int k = 0; k < kChunk; ++k) {
        const uint32_t e = EntryAt(rec[k / 2], k % 2);
        const uint32_t t0 = StepsOf(e, 0), t1 = StepsOf(e, 1), t2 = StepsOf(e, 2);
        for (int r = 0; r < 4; ++r, out += 4) {
          a0 += (t0 >> r) & 1;
          a1 += (t1 >> r) & 1;
          a2 += (t2 >> r) & 1;
          StoreLE(out, *a0 ^ *a1 ^ *a2);
        }
      }
      at[0] = a0, at[1] = a1, at[2] = a2;
      if (dst)
        for (int j = 0; j < kChunkBytes; ++j) dst[j] ^= key[j];
    }
  };

#if defined(__SSE2__)
  // Words at - D .. at - D + 3, for `at` on a four-word boundary. Built from the two stored
  // quads it straddles, so each load matches an earlier store exactly and is forwarded.
  template <int D>
  static __m128i LagQuad(const uint32_t* at) {
    constexpr int m = D / 4, r = D % 4;
    if constexpr (r == 0) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 4 * m));
    } else {
      const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 4 * m - 4));
      const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 4 * m));
      return _mm_or_si128(_mm_srli_si128(lo, 4 * (4 - r)), _mm_slli_si128(hi, 4 * r));
    }
  }

  // kUnit words from `at` on; the shortest lag is 7, so the four words of a quad are independent.
  // With a lag below 8 the short operand comes from the last two quads, kept in registers so
  // that the chain from one quad to the next does not wait on a store.
  template <int D1, int D2>
  static uint64_t ExtendQuads(uint32_t* at) {
    static_assert(D2 >= 4 && D1 > D2);
    const __m128i sign = _mm_set1_epi32(int32_t(0x80000000u));
    __m128i prev2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 8));
    __m128i prev1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 4));
    uint64_t carries = 0;
    for (int j = 0; j < kUnit; j += 4) {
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
    return ~carries & 0xFFFFFFFFu;
  }

  // A generator's words for one lookup's four rounds, from the four words at base.
  static __m128i Select(const uint32_t* base, unsigned pat) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base));
    const __m128i* m = reinterpret_cast<const __m128i*>(kSelect.m[pat]);
    const __m128i v0 = _mm_and_si128(_mm_shuffle_epi32(w, 0x00), _mm_load_si128(m + 0));
    const __m128i v1 = _mm_and_si128(_mm_shuffle_epi32(w, 0x55), _mm_load_si128(m + 1));
    const __m128i v2 = _mm_and_si128(_mm_shuffle_epi32(w, 0xAA), _mm_load_si128(m + 2));
    const __m128i v3 = _mm_and_si128(_mm_shuffle_epi32(w, 0xFF), _mm_load_si128(m + 3));
    return _mm_or_si128(_mm_or_si128(v0, v1), _mm_or_si128(v2, v3));
  }

  struct Sse2 {
    template <int G>
    static uint64_t Extend(const ff_addikey_t&, uint32_t* at, bool) {
      if constexpr (G == 0) return ExtendQuads<55, 24>(at);
      else if constexpr (G == 1) return ExtendQuads<57, 7>(at);
      else return ExtendQuads<58, 19>(at);
    }

    // Four rounds at a time: a generator's four words start at its position after the first
    // round, one word past its position before the lookup when it stepped then.
    [[gnu::always_inline]] static inline void Assemble(const uint64_t* rec, uint8_t* out, uint8_t* dst,
                                                       const uint32_t* (&at)[3]) {
      const uint32_t *s0 = at[0], *s1 = at[1], *s2 = at[2];
      uint32_t q0 = 0, q1 = 0, q2 = 0;
      for (int k = 0; k < kChunk; ++k, out += 16) {
        const uint32_t e = EntryAt(rec[k / 2], k % 2);
        const uint32_t t0 = StepsOf(e, 0), t1 = StepsOf(e, 1), t2 = StepsOf(e, 2);
        const __m128i v0 = Select(s0 + q0 + (t0 & 1), t0 >> 1);
        const __m128i v1 = Select(s1 + q1 + (t1 & 1), t1 >> 1);
        const __m128i v2 = Select(s2 + q2 + (t2 & 1), t2 >> 1);
        const __m128i w = _mm_xor_si128(_mm_xor_si128(v0, v1), v2);
        if (dst) {
          __m128i* d = reinterpret_cast<__m128i*>(dst + 16 * k);
          _mm_storeu_si128(d, _mm_xor_si128(_mm_loadu_si128(d), w));
        } else {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out), w);
        }
        q0 += e & 7;
        q1 += (e >> 8) & 7;
        q2 += (e >> 16) & 7;
      }
      at[0] = s0 + q0, at[1] = s1 + q1, at[2] = s2 + q2;
    }
  };
#endif

#if defined(PIKE_AVX2)
  // Lanes s..s+7 of the sixteen words lo ++ hi, 0 < s < 8.
  template <int S>
  PIKE_AVX2_FN static __m256i Shift8(__m256i lo, __m256i hi) {
    static_assert(S > 0 && S < 8);
    const __m256i mid = _mm256_permute2x128_si256(lo, hi, 0x21);
    if constexpr (S == 4) return mid;
    else if constexpr (S < 4) return _mm256_alignr_epi8(mid, lo, 4 * S);
    else return _mm256_alignr_epi8(hi, mid, 4 * (S - 4));
  }

  // v >= a, that is no carry, lane by lane.
  PIKE_AVX2_FN static __m256i NoCarry8(__m256i a, __m256i v) {
    return _mm256_cmpeq_epi32(_mm256_max_epu32(a, v), v);
  }

  // The no-carry bits of four vectors of words, in word order, from their masks: the packs
  // work within 128-bit lanes, and the dword permute puts the lanes' bytes in order.
  PIKE_AVX2_FN static uint64_t Carries32(const __m256i m[4]) {
    const __m256i bytes = _mm256_packs_epi16(_mm256_packs_epi32(m[0], m[1]), _mm256_packs_epi32(m[2], m[3]));
    const __m256i order = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    return uint64_t(uint32_t(_mm256_movemask_epi8(order)));
  }

  PIKE_AVX2_FN static __m256i LoadU(const uint32_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  // A vector loaded once and kept in a register for all its uses: left to itself the compiler
  // folds the load into each use, and a 32-byte load costs more here than the register.
  PIKE_AVX2_FN static __m256i LoadHeld(const uint32_t* at) {
    __m256i v = LoadU(at);
    __asm__("" : "+x"(v));
    return v;
  }

  // Extension with as few loads as the stores allow: an operand from an earlier step, whose
  // stores are long done, is one unaligned load; one that touches this step's vectors is
  // taken from the registers (or from a load of exactly one stored vector).
  PIKE_AVX2_FN static uint64_t ExtendG0(uint32_t* at) {  // lags 55 and 24
    __m256i noCarry[4];
    for (int j = 0; j < kUnit; j += 8) {
      const __m256i a = LoadHeld(at + j - 55);
      const __m256i v = _mm256_add_epi32(a, LoadU(at + j - 24));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + j), v);
      noCarry[j / 8] = NoCarry8(a, v);
    }
    return Carries32(noCarry);
  }
  // Lags 57 and 7. Word n - 7 is itself word n - 64 plus word n - 14, so a vector's words are
  // added from the last two vectors' (a shift of two registers) and two loads, and the chain
  // from one vector to the next is a shift and an add. That holds once the words 7 back were
  // made by the rule, that is past the first step after the key's words.
  PIKE_AVX2_FN static uint64_t ExtendG1(uint32_t* at) {
    __m256i prev2 = LoadHeld(at - 16), prev1 = LoadHeld(at - 8);
    __m256i noCarry[4];
    for (int j = 0; j < kUnit; j += 8) {
      const __m256i a = LoadHeld(at + j - 57);
      const __m256i v = _mm256_add_epi32(_mm256_add_epi32(a, LoadU(at + j - 64)), Shift8<2>(prev2, prev1));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + j), v);
      prev2 = prev1;
      prev1 = v;
      noCarry[j / 8] = NoCarry8(a, v);
    }
    return Carries32(noCarry);
  }
  // The same for the first step, whose words 7 back are key words: the last word of a vector
  // adds the first word of the same vector, so it is added in a second pass.
  PIKE_AVX2_FN static uint64_t ExtendG1First(uint32_t* at) {
    const __m256i rotate = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0);
    __m256i prev = LoadU(at - 8);
    __m256i noCarry[4];
    for (int j = 0; j < kUnit; j += 8) {
      const __m256i a = LoadHeld(at + j - 57);
      const __m256i t = _mm256_permutevar8x32_epi32(prev, rotate);  // words -7..-1, lane 7 unused
      const __m256i first = _mm256_add_epi32(a, t);
      const __m256i b = _mm256_blend_epi32(t, _mm256_broadcastd_epi32(_mm256_castsi256_si128(first)), 0x80);
      const __m256i v = _mm256_add_epi32(a, b);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + j), v);
      prev = v;
      noCarry[j / 8] = NoCarry8(a, v);
    }
    return Carries32(noCarry);
  }
  PIKE_AVX2_FN static uint64_t ExtendG2(uint32_t* at) {  // lags 58 and 19
    __m256i noCarry[4], v[4];
    for (int j = 0; j < 4; ++j) {
      const __m256i a = LoadHeld(at + 8 * j - 58);
      __m256i b;
      if (j < 2) b = LoadU(at + 8 * j - 19);
      else if (j == 2) b = Shift8<5>(LoadU(at - 8), v[0]);
      else b = Shift8<5>(v[0], v[1]);
      v[j] = _mm256_add_epi32(a, b);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 8 * j), v[j]);
      noCarry[j] = NoCarry8(a, v[j]);
    }
    return Carries32(noCarry);
  }

  struct Avx2 {
    template <int G>
    PIKE_AVX2_FN static uint64_t Extend(const ff_addikey_t&, uint32_t* at, bool first) {
      if constexpr (G == 0) return ExtendG0(at);
      else if constexpr (G == 1) return first ? ExtendG1First(at) : ExtendG1(at);
      else return ExtendG2(at);
    }

    // A generator's eight words for a recorded pair `r`, from `at`, its position before the pair,
    // which first moves on by the pair's steps and then addresses the words. Written out by
    // hand: the compiler's version takes about two thirds more instructions (copies, zeroing,
    // masks reloaded in the crowded loop), and the assembly's instructions slow the walk they
    // are interleaved with.
    PIKE_AVX2_FN static __m256i Words8(const uint32_t*& at, uint64_t r, const uint64_t& mask) {
      __m256i idx, out;
      uint64_t m, c;
      __asm__("pext %[mask], %[r], %[m]\n\t"
              "popcnt %[m], %[c]\n\t"
              "vpmovzxbd (%[lanes],%[m],8), %[idx]\n\t"
              "lea (%[at],%[c],4), %[at]\n\t"
              "vpermd -28(%[at]), %[idx], %[out]"
              : [m] "=&r"(m), [c] "=&r"(c), [idx] "=&x"(idx), [out] "=x"(out), [at] "+r"(at)
              : [mask] "m"(mask), [r] "r"(r), [lanes] "r"(kPermutes.lane),
                "m"(*reinterpret_cast<const uint32_t(*)[16]>(at - 7)), "m"(kPermutes));
      return out;
    }

    // Eight rounds per permute: a recorded pair of lookups gives each generator's eight step
    // bits in one extraction.
    PIKE_AVX2_FN static void Assemble(const uint64_t* rec, uint8_t* out, uint8_t* dst, const uint32_t* (&at)[3]) {
      const uint32_t *at0 = at[0], *at1 = at[1], *at2 = at[2];
      for (int k = 0; k < kChunk; k += 2, out += 32) {
        const uint64_t r = rec[k / 2];
        const __m256i v0 = Words8(at0, r, kPairSteps[0]);
        const __m256i v1 = Words8(at1, r, kPairSteps[1]);
        const __m256i v2 = Words8(at2, r, kPairSteps[2]);
        const __m256i w = _mm256_xor_si256(_mm256_xor_si256(v0, v1), v2);
        if (dst) {
          __m256i* d = reinterpret_cast<__m256i*>(dst + 16 * k);
          _mm256_storeu_si256(d, _mm256_xor_si256(_mm256_loadu_si256(d), w));
        } else {
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), w);
        }
      }
      at[0] = at0, at[1] = at1, at[2] = at2;
    }
  };
#endif

  // One step of making words ahead; `len` is the sequence's length, kept by the caller. The
  // sequence is found from the start of the store, where every generator's words and carry bits
  // are at a fixed offset, so that one register addresses all three.
  template <class K, int G, bool kMayBeFirst>
  [[gnu::always_inline]] static inline void Unit(Pike& p, uint8_t* store, uint32_t& len) {
    uint8_t* const seq = store + G * kSeqBytes;
    uint32_t* const words = reinterpret_cast<uint32_t*>(seq);
    uint8_t* const carry = seq + kSeqCap * sizeof(uint32_t);
    // `first`: the step right after the key's 64 words, which only the first block's lead makes
    // (a sequence moved to the front of its store is far past it).
    const uint64_t c = K::template Extend<G>(p.ctx.addikey[G], words + len, kMayBeFirst && len == 64);
    if constexpr (std::endian::native == std::endian::little) {
      // The bits of words len.. are bytes len / 8.. here: a plain store, whatever half it is.
      const uint32_t low = uint32_t(c);
      std::memcpy(carry + len / 8, &low, sizeof low);
    } else {
      uint64_t& bits = reinterpret_cast<uint64_t*>(carry)[len / 64];
      bits = len % 64 == 0 ? c : bits | c << 32;
    }
    len += kUnit;
  }

  template <class K>
  [[gnu::always_inline]] static inline void Generate(Pike& p, uint8_t* data) {
    uint8_t* const store = reinterpret_cast<uint8_t*>(p.mSeq[0].words);
    uint32_t target[3];
    for (int g = 0; g < 3; ++g) {
      seq_t& t = p.mSeq[g];
      // Keep the sequence from running off its store: move the live words back to the front.
      if (t.newest + kRounds + kNeed + 128 > kSeqCap) {
        const uint32_t drop = (t.newest - 63) & ~63u;
        std::memmove(t.words, t.words + drop, (t.len - drop) * sizeof(uint32_t));
        std::memmove(t.carry, t.carry + drop / 64, (t.len - drop + 63) / 64 * sizeof(uint64_t));
        t.newest -= drop;
        t.len -= drop;
      }
      while (t.len < t.newest + kNeed) {  // the first block only
        if (g == 0) Unit<K, 0, true>(p, store, t.len);
        else if (g == 1) Unit<K, 1, true>(p, store, t.len);
        else Unit<K, 2, true>(p, store, t.len);
      }
      target[g] = t.newest + kRounds + kNeed;  // enough for the next block
    }
    const uint64_t *c0 = reinterpret_cast<const uint64_t*>(store + kSeqCap * sizeof(uint32_t)), *c1 = c0 + kSeqBytes / 8,
                   *c2 = c1 + kSeqBytes / 8;
    uint32_t p0 = p.mSeq[0].newest, p1 = p.mSeq[1].newest, p2 = p.mSeq[2].newest;
    // Where the assembly is, a chunk behind the walk, and what it reads and writes next.
    const uint32_t* at[3] = {reinterpret_cast<const uint32_t*>(store) + p0,
                             reinterpret_cast<const uint32_t*>(store + kSeqBytes) + p1,
                             reinterpret_cast<const uint32_t*>(store + 2 * kSeqBytes) + p2};
    uint8_t* key = p.ctx.buffer;
    uint8_t* dst = data;
    // Each chunk's carry windows are loaded half a chunk early, at the positions then, and
    // shifted into place when the chunk starts: the loads stay off the walk's chain. A window
    // starts the chunk with its top bit set, beyond the bits the chunk reads, so that its
    // leading zeros count how far the generator has moved: the walk adds up nothing per lookup.
    uint64_t n0 = CarryWindow(c0, p0), n1 = CarryWindow(c1, p1), n2 = CarryWindow(c2, p2);
    uint32_t late0 = 0, late1 = 0, late2 = 0;  // moves since the windows were loaded
    constexpr uint64_t kTop = uint64_t(1) << 63;
    // Lengths kept here, where the stores of words cannot be taken to change them.
    uint32_t len0 = p.mSeq[0].len, len1 = p.mSeq[1].len, len2 = p.mSeq[2].len;
    // Chunks go in pairs, so that each one's half of the recorded entries, the one the walk
    // fills and the one the assembly reads, is at a fixed place.
    const auto walkChunk = [&]<int kHalf>(int chunk) __attribute__((always_inline)) {
      uint8_t* const rec = reinterpret_cast<uint8_t*>(p.mRec + kHalf * kChunk / 2);
      // Windows kept at the byte offsets of their part of the lookup index into the adv table.
      uint64_t w0 = (n0 >> late0 << 2) | kTop, w1 = (n1 >> late1 << 6) | kTop, w2 = (n2 >> late2 << 10) | kTop;
      const auto lookup = [&](int k) __attribute__((always_inline)) {
        // The row is picked by the third part while the first two are combined, and the entry
        // is read at row + lo in the load itself: each part's path from one lookup to the next
        // is then a shift, a mask and one combining step. Left to itself the compiler adds the
        // parts first, one step more on the chain.
        const uint8_t* row = reinterpret_cast<const uint8_t*>(kFourRounds.adv) + size_t(w2 & 0x3C00);
        const size_t lo = size_t(w0 & 0x3C) | size_t(w1 & 0x3C0);
        uint32_t a;
        unsigned a1, a2;
#if defined(__x86_64__) && defined(__GNUC__)
        __asm__("movl (%3,%4), %0\n\tmovzbl 1(%3,%4), %1\n\tmovzbl 2(%3,%4), %2"
                : "=&r"(a), "=&r"(a1), "=r"(a2)
                : "r"(row), "r"(lo));
#else
#if defined(__GNUC__)
        __asm__("" : "+r"(row));
#endif
        const uint8_t* entry = row + lo;
        std::memcpy(&a, entry, sizeof a);
        a1 = entry[kAdvByte[1]], a2 = entry[kAdvByte[2]];  // one load each
#endif
        if constexpr (std::endian::native == std::endian::little) {
          // Each entry stored alone, which costs the walk less than joining two; a pair reads
          // back as one word with the first in the low half.
          std::memcpy(rec + 4 * k, &a, sizeof a);
        } else if (k % 2 == 1) {
          uint32_t first;
          std::memcpy(&first, rec + 4 * (k - 1), sizeof first);
          const uint64_t pair = first | uint64_t(a) << 32;
          std::memcpy(rec + 4 * (k - 1), &pair, sizeof pair);
        } else {
          std::memcpy(rec + 4 * k, &a, sizeof a);
        }
        w0 >>= a & 63;
        w1 >>= a1 & 63;
        w2 >>= a2 & 63;
      };
      // The bulk work sits between the lookups, so that the next lookups are never far ahead
      // in program order and the processor keeps the walk going while it does the rest: one
      // generator's words after every second lookup, the keystream at the end of the chunk.
      static_assert(kChunk == 8);
      // The table is read at random, each of its lines about once a block, while every chunk
      // brings new words and data into the first-level cache: left alone, the cache drops table
      // lines for them and the walk waits on the next level. Touching a sixteenth of the table
      // per chunk, a quarter between each pair of lookups, keeps every line recently used.
      // Only for a block made straight over data, where blocks follow each other: a block made
      // alone into the buffer, between small frames, would push the frames' own lines out.
      const uint8_t* sweep =
          reinterpret_cast<const uint8_t*>(kFourRounds.adv) + size_t(chunk % 16) * (sizeof kFourRounds / 16);
      const auto touch = [&](int part) __attribute__((always_inline)) {
        if (data)
          for (int i = 0; i < 4; ++i) __builtin_prefetch(sweep + 64 * (4 * part + i), 0, 3);
      };
      lookup(0), lookup(1);
      touch(0);
      if (len0 < target[0]) Unit<K, 0, false>(p, store, len0);
      lookup(2), lookup(3);
      touch(1);
      const uint32_t mid0 = uint32_t(std::countl_zero(w0)), mid1 = uint32_t(std::countl_zero(w1)),
                     mid2 = uint32_t(std::countl_zero(w2));
      {
        // Addressed from the start of the store, which the walk keeps in a register: left to
        // itself the compiler keeps the three carry pointers apart and reloads them each chunk.
        const uint8_t* cs = store;
#if defined(__GNUC__)
        __asm__("" : "+r"(cs));
#endif
        const auto bits = [cs](int g) {
          return reinterpret_cast<const uint64_t*>(cs + g * kSeqBytes + kSeqCap * sizeof(uint32_t));
        };
        n0 = CarryWindow(bits(0), p0 + mid0), n1 = CarryWindow(bits(1), p1 + mid1);
        n2 = CarryWindow(bits(2), p2 + mid2);
      }
      if (len1 < target[1]) Unit<K, 1, false>(p, store, len1);
      lookup(4), lookup(5);
      touch(2);
      if (len2 < target[2]) Unit<K, 2, false>(p, store, len2);
      lookup(6), lookup(7);
      touch(3);
      const uint32_t end0 = uint32_t(std::countl_zero(w0)), end1 = uint32_t(std::countl_zero(w1)),
                     end2 = uint32_t(std::countl_zero(w2));
      p0 += end0, p1 += end1, p2 += end2;
      late0 = end0 - mid0, late1 = end1 - mid1, late2 = end2 - mid2;
      if (kHalf == 1 || chunk > 0) {
        K::Assemble(p.mRec + (1 - kHalf) * kChunk / 2, key, dst, at);
        key += kChunkBytes;
        if (dst) dst += kChunkBytes;
      }
    };
    static_assert(kChunks % 2 == 0 && sizeof p.mRec == kChunk * sizeof(uint32_t) * 2);
    for (int chunk = 0; chunk < kChunks; chunk += 2) {
      walkChunk.template operator()<0>(chunk);
      walkChunk.template operator()<1>(chunk + 1);
    }
    K::Assemble(p.mRec + kChunk / 2, key, dst, at);
    p.mSeq[0].len = len0;
    p.mSeq[1].len = len1;
    p.mSeq[2].len = len2;
    const uint32_t pos[3] = {p0, p1, p2};
    for (int g = 0; g < 3; ++g) {
      seq_t& t = p.mSeq[g];
      t.newest = pos[g];
      ff_addikey_t& k = p.ctx.addikey[g];
      std::memcpy(k.buffer, t.words + pos[g] - 63, sizeof k.buffer);
      k.index = 63;
      k.carry = ~uint32_t(t.carry[pos[g] / 64] >> (pos[g] % 64)) & 1;
    }
    p.ctx.index = 0;
  }

#if defined(PIKE_AVX2)
  // The whole block in AVX2 code, so that the kernels inline into the walk (flattened: left to
  // itself the compiler calls the assembly); made apart for a block over data and one into the
  // buffer, so that the assembly does not test which per store.
  PIKE_AVX2_FN [[gnu::flatten]] static void GenerateAvx2(Pike& p, uint8_t* data) {
    if (data) Generate<Avx2>(p, data);
    else Generate<Avx2>(p, nullptr);
  }
#endif
};

uint32_t Pike::linearity(uint32_t key) {
  const uint32_t b = (key ^ (key >> 1) ^ (key >> 2) ^ (key >> 4) ^ (key >> 6) ^ (key >> 31)) & 1;
  return (key >> 1) | (b << 31);
}

bool Pike::PathAvailable(Path path) {
  switch (path) {
    case Path::Portable: return true;
#if defined(__SSE2__)
    case Path::Sse2: return true;
#endif
#if defined(PIKE_AVX2)
    case Path::Avx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
             __builtin_cpu_supports("lzcnt");
#endif
    default: return false;
  }
}

void Pike::_usePath(Path path) {
  if (PathAvailable(path)) mPath = path;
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

  mPath = PathAvailable(Path::Avx2) ? Path::Avx2 : PathAvailable(Path::Sse2) ? Path::Sse2 : Path::Portable;
  // Each sequence starts as its generator's ring in time order, the newest word last.
  mStore.reset(new uint8_t[3 * kSeqBytes + 64]());
  uint8_t* at = mStore.get() + (64 - reinterpret_cast<uintptr_t>(mStore.get()) % 64) % 64;
  for (int g = 0; g < 3; ++g, at += kSeqBytes) {
    seq_t& t = mSeq[g];
    t.words = reinterpret_cast<uint32_t*>(at);
    t.carry = reinterpret_cast<uint64_t*>(at + kSeqCap * sizeof(uint32_t));
    std::memcpy(t.words, ctx.addikey[g].buffer, sizeof ctx.addikey[g].buffer);
    t.carry[0] = ~uint64_t(0);  // the key's words carried nothing
    t.newest = 63;
    t.len = 64;
  }
}

// Starts a cache line, like the rest of a frame read's path: its speed moved by a tenth with
// whatever code came before it in the program.
[[gnu::aligned(64)]] uint8_t* Pike::_codecBlocks(uint8_t* data, size_t size) {
  size_t done = 0;
  while (size > 0) {
    if (ctx.index == kBlock) {
      // A whole block goes straight over the data as it is made; none of it is left to keep.
      if (size >= size_t(kBlock)) {
        _generate(data + done);
        done += kBlock;
        size -= kBlock;
        ctx.index = kBlock;
        continue;
      }
      _generate(nullptr);
    }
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

// Starts a cache line too.
[[gnu::aligned(64)]] uint8_t* Pike::_codecFrameBlocks(uint8_t* data, size_t nameLen, char* copy, size_t bodyLen) {
  codec(data, nameLen, copy);
  codec(data + nameLen, bodyLen);
  return data;
}

// Makes the next 4096-byte block on the instance's path: into the buffer, or, when `data` is
// given, XORed over the 4096 bytes there (the buffer is then left as it was).
void Pike::_generate(uint8_t* data) {
  switch (mPath) {
#if defined(PIKE_AVX2)
    case Path::Avx2: Walker::GenerateAvx2(*this, data); return;
#endif
#if defined(__SSE2__)
    case Path::Sse2: Walker::Generate<Walker::Sse2>(*this, data); return;
#endif
    default: Walker::Generate<Walker::Portable>(*this, data); return;
  }
}

}  // namespace encrypt
