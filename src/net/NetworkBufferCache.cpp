/*
 * Appends bytes and little-endian integers at nPosition, growing the storage before each copy.
 */
#include "net/NetworkBufferCache.h"

#include <cstring>
#include <stdexcept>

NetworkBufferCache::NetworkBufferCache(int32_t initLen) {
  if (initLen < 1) throw std::invalid_argument("InitLen Invalid");
  arBuf.assign(size_t(initLen), 0);
}

void NetworkBufferCache::EnsureBuf(size_t len) {
  // Growing may move the storage and invalidate earlier pointers into arBuf; from 8192 bytes, a
  // need of 9000 gives 18000.
  if (arBuf.size() < len) arBuf.resize(2 * len);
}

void NetworkBufferCache::Write(const uint8_t* bufSrc, size_t len) {
  EnsureBuf(nPosition + len);
  // An empty source may be null, which memcpy does not accept.
  if (len) std::memcpy(arBuf.data() + nPosition, bufSrc, len);
  nPosition += len;
}

void NetworkBufferCache::WriteInt(int32_t src) {
  const uint32_t v = uint32_t(src);
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  Write(b, sizeof b);
}

void NetworkBufferCache::WriteLong(int64_t lsrc) {
  const uint64_t v = uint64_t(lsrc);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
  Write(b, sizeof b);
}
