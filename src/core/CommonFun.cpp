/*
 * Hashes text with nettle's MD5 and returns the middle half of its hexadecimal form; 16 bytes give
 * 32 digits, so the cut always fits.
 */
#include "core/CommonFun.h"

#include <nettle/md5.h>

std::string CommonFun::Md5_16(std::string_view str) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, str.size(), reinterpret_cast<const uint8_t*>(str.data()));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : digest) {
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 15]);
  }
  return hex.substr(8, 16);
}
