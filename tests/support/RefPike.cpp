/*
 * Derives a keystream from two 32-bit numbers and XORs it over data, so the same operation
 * enciphers and deciphers. The constructor seeds three additive generators, Block steps them to
 * fill 4096 bytes, and Process uses these up. The position carries over between calls, so both
 * ends must process the same bytes in the same order.
 */
#include "support/RefPike.h"

namespace testnet {

uint32_t RefPike::Linear(uint32_t x) {
  // A shift register step: the parity of the tapped bits enters at the top, so 1 becomes
  // 0x80000000 and 3 becomes 1.
  auto bit = [x](int n) { return (x >> n) & 1u; };
  const uint32_t b = bit(0) ^ bit(1) ^ bit(2) ^ bit(4) ^ bit(6) ^ bit(31);
  return (x >> 1) | (b << 31);
}

RefPike::RefPike(uint32_t token, uint32_t genius) {
  const uint32_t s = token ^ genius;
  const uint32_t pairsSwapped = ((s >> 1) & 0x55555555u) | ((s << 1) & 0xAAAAAAAAu);
  const uint32_t nibblesSwapped = ((s >> 4) & 0x0F0F0F0Fu) | ((s << 4) & 0xF0F0F0F0u);
  const uint32_t start[3] = {Linear(s), Linear(pairsSwapped), Linear(~nibblesSwapped)};
  const uint32_t lag1[3] = {55, 57, 58};
  const uint32_t lag2[3] = {24, 7, 19};
  for (int i = 0; i < 3; ++i) {
    Gen& g = mGen[i];
    g.dis1 = lag1[i];
    g.dis2 = lag2[i];
    uint32_t w = start[i];
    for (int j = 0; j < 64; ++j) {
      for (int k = 0; k < 32; ++k) w = Linear(w);
      g.ring[j] = w;
    }
    g.index = 63;
    g.carry = 0;
  }
}

void RefPike::Step(Gen& g) {
  g.index = (g.index + 1) % 64;
  // Adding 64 wraps the lag around the ring: at index 0, a lag of 55 reads slot 9.
  const uint32_t a = g.ring[(g.index + 64 - g.dis1) % 64];
  const uint32_t b = g.ring[(g.index + 64 - g.dis2) % 64];
  const uint32_t sum = a + b;
  g.ring[g.index] = sum;
  // An unsigned sum that wrapped is smaller than its addends.
  g.carry = (sum < a || sum < b) ? 1 : 0;
}

void RefPike::Block() {
  for (int i = 0; i < 1024; ++i) {
    const uint32_t c = mGen[0].carry + mGen[1].carry + mGen[2].carry;
    for (Gen& g : mGen) {
      // Generators whose carry agrees with the majority step: carries 1, 0, 1 move the first and
      // third.
      if (c == 0 || c == 3) Step(g);
      else if (c == 2 && g.carry == 1) Step(g);
      else if (c == 1 && g.carry == 0) Step(g);
    }
    const uint32_t w = mGen[0].ring[mGen[0].index] ^ mGen[1].ring[mGen[1].index] ^ mGen[2].ring[mGen[2].index];
    for (int b = 0; b < 4; ++b) mBlock[4 * i + b] = uint8_t(w >> (8 * b));
  }
  mUsed = 0;
}

void RefPike::Process(uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (mUsed == 4096) Block();
    data[i] ^= mBlock[mUsed++];
  }
}

}  // namespace testnet
