#pragma once
// Stream cipher of the game-server link: three additive lagged-Fibonacci generators with
// carry-based clock control; codec() XORs the next keystream bytes over data in place, so the
// same call enciphers and deciphers. One instance per direction of one link, main thread only.
// The key constant is a client setting, handed in by the link; it is never logged.
#include <cstddef>
#include <cstdint>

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

  uint8_t* codec(uint8_t* data, size_t size);

  // The linear step applied to seeds: shift right by one, feedback from bits 0, 1, 2, 4, 6, 31.
  static uint32_t linearity(uint32_t key);

 private:
  static constexpr int kBlock = 4096;
  static constexpr int kRounds = kBlock / 4;
  // Words of one generator laid out in time order: 0..63 is the ring at the start of a block,
  // 63 the newest; the block can step a generator at most kRounds times.
  static constexpr int kSeqLen = 64 + kRounds + 64;
  static constexpr int kCarryWords = kSeqLen / 64 + 1;

  void _generate();
  void _extend(int g, int upTo);

  pike_t ctx;
  uint32_t mSeq[3][kSeqLen];
  uint64_t mCarry[3][kCarryWords];
  int mSeqLen[3];
};

}  // namespace encrypt
