#include "net/Pike.h"

#include <algorithm>
#include <array>
#include <cstring>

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
  out[0] = uint8_t(w);
  out[1] = uint8_t(w >> 8);
  out[2] = uint8_t(w >> 16);
  out[3] = uint8_t(w >> 24);
}

// 64 carry bits starting at bit `pos` (at least 57 of them are valid).
inline uint64_t CarryWindow(const uint64_t* bits, uint32_t pos) {
  uint64_t w;
  std::memcpy(&w, reinterpret_cast<const uint8_t*>(bits) + (pos >> 3), sizeof w);
  return w >> (pos & 7);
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

// Extends generator g's word sequence, 64 words at a time, until it holds position upTo.
// Word n is word n - dis1 plus word n - dis2; its carry bit says whether that overflowed.
void Pike::_extend(int g, int upTo) {
  const ff_addikey_t& k = ctx.addikey[g];
  uint32_t* seq = mSeq[g];
  const int d1 = int(k.dis1), d2 = int(k.dis2);
  while (mSeqLen[g] <= upTo) {
    const int base = mSeqLen[g];
    uint64_t carries = 0;
    for (int j = 0; j < 64; ++j) {
      const uint32_t a = seq[base + j - d1];
      const uint32_t v = a + seq[base + j - d2];
      seq[base + j] = v;
      carries |= uint64_t(v < a) << j;
    }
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
  const uint32_t* s0 = mSeq[0];
  const uint32_t* s1 = mSeq[1];
  const uint32_t* s2 = mSeq[2];
  uint32_t p0 = 63, p1 = 63, p2 = 63;
  uint8_t* out = ctx.buffer;
  constexpr int kGroup = 32;  // rounds between window reloads; a window holds at least 57 bits
  for (int round = 0; round < kRounds; round += kGroup) {
    _extend(0, int(p0) + kGroup + 1);
    _extend(1, int(p1) + kGroup + 1);
    _extend(2, int(p2) + kGroup + 1);
    uint64_t w0 = CarryWindow(mCarry[0], p0);
    uint64_t w1 = CarryWindow(mCarry[1], p1);
    uint64_t w2 = CarryWindow(mCarry[2], p2);
    for (int q = 0; q < kGroup / 4; ++q) {
      const FourRounds& e = kFourRounds[(w0 & 15) | ((w1 & 15) << 4) | ((w2 & 15) << 8)];
      const uint32_t o = e.offs;
      StoreLE(out + 0, s0[p0 + (o & 3)] ^ s1[p1 + ((o >> 2) & 3)] ^ s2[p2 + ((o >> 4) & 3)]);
      StoreLE(out + 4, s0[p0 + ((o >> 6) & 3)] ^ s1[p1 + ((o >> 8) & 3)] ^ s2[p2 + ((o >> 10) & 3)]);
      StoreLE(out + 8, s0[p0 + ((o >> 12) & 3)] ^ s1[p1 + ((o >> 14) & 3)] ^ s2[p2 + ((o >> 16) & 3)]);
      p0 += e.adv[0];
      p1 += e.adv[1];
      p2 += e.adv[2];
      StoreLE(out + 12, s0[p0] ^ s1[p1] ^ s2[p2]);
      w0 >>= e.adv[0];
      w1 >>= e.adv[1];
      w2 >>= e.adv[2];
      out += 16;
    }
  }
  const uint32_t pos[3] = {p0, p1, p2};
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
