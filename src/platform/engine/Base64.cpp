#include "platform/engine/Base64.h"

#include <nettle/base64.h>

#include <cstdint>

namespace engine {

std::string Base64Encode(std::string_view bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(reinterpret_cast<char*>(out.data()), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // nettle's decoder skips white space and takes unpadded tails and stray low bits; the
  // strict form is the one that encodes back to the same text.
  if (text.size() % 4 != 0) return std::nullopt;
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
  size_t done = out.size();
  if (!base64_decode_update(&ctx, &done, reinterpret_cast<uint8_t*>(out.data()), text.size(), text.data()) ||
      !base64_decode_final(&ctx))
    return std::nullopt;
  out.resize(done);
  if (Base64Encode(out) != text) return std::nullopt;
  return out;
}

}  // namespace engine
