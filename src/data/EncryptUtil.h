#pragma once
// The cipher of the six configuration bundles: each plain byte becomes the character of the
// same code (U+0000 to U+00FF) written as UTF-8, and that text is enciphered with DES-CBC
// and PKCS #7 fill under an 8-byte key and vector. The key and vector come from the build
// settings CLIENT_CONF_KEY and CLIENT_CONF_IV; they are never logged.
// Single instance, main thread; every call is independent of the others.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Singleton.h"

// A padding or format error while deciphering: wrong key, damaged or foreign file.
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EncryptUtil : public Singleton<EncryptUtil> {
 public:
  using Block = std::array<uint8_t, 8>;

  EncryptUtil();  // the build's key and vector
  EncryptUtil(const Block& key, const Block& iv);

  // The plain bytes; none for an empty input. Throws CipherError.
  std::optional<std::string> DecryptStringFromBytes_Aes(std::string_view cipherText) const;
  // The enciphered form; none for an empty input.
  std::optional<std::string> EncryptStringToBytes_Aes(std::string_view oriBuf) const;

  // The steps, on their own.
  static std::string BytesToText(std::string_view bytes);
  // Honours a leading byte-order mark (UTF-8 dropped; UTF-16 and UTF-32 select that form).
  // Throws CipherError for malformed text or a character above U+00FF.
  static std::string TextToBytes(std::string_view text);
  // Raw DES-CBC over whole blocks (no fill); throws CipherError for a partial block.
  static std::string DesCbcEncrypt(const Block& key, const Block& iv, std::string_view data);
  static std::string DesCbcDecrypt(const Block& key, const Block& iv, std::string_view data);

 private:
  Block bufKey;
  Block bufIV;
};
