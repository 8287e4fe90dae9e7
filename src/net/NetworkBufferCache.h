#pragma once
// The growable send buffer of one link: every outgoing frame is built here, so steady
// traffic allocates nothing. It grows (to twice the size needed) and never shrinks.
// Owned by its link, main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

class NetworkBufferCache {
 public:
  // Throws std::invalid_argument("InitLen Invalid") for a length below 1.
  explicit NetworkBufferCache(int32_t initLen);

  void Reset() { nPosition = 0; }
  void Write(const uint8_t* bufSrc, size_t len);
  void WriteInt(int32_t src);
  void WriteLong(int64_t lsrc);
  void EnsureBuf(size_t len);

  std::vector<uint8_t> arBuf;
  size_t nPosition = 0;
};
