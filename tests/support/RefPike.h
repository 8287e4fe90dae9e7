#pragma once
// The test server's own keystream, written step by step from the protocol description and
// kept deliberately plain (one generator step at a time, byte by byte), so that the client's
// cipher is checked against an independent implementation.
#include <cstddef>
#include <cstdint>

namespace testnet {

class RefPike {
 public:
  RefPike(uint32_t token, uint32_t genius);
  void Process(uint8_t* data, size_t size);
  static uint32_t Linear(uint32_t x);

 private:
  struct Gen {
    uint32_t dis1, dis2, index, carry;
    uint32_t ring[64];
  };
  void Step(Gen& g);
  void Block();

  Gen mGen[3];
  uint8_t mBlock[4096];
  int mUsed = 4096;
};

}  // namespace testnet
