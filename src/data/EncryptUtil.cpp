/*
 * Turns plain bytes into enciphered text and back, each direction undoing the other's steps in
 * reverse order. Enciphering widens the bytes to UTF-8, appends the fill and then runs the block
 * cipher; deciphering runs the cipher, checks and strips the fill, and only then narrows the text.
 * The static steps share no state, and the instance adds just the key and vector, which its const
 * methods read and leave unchanged.
 */
#include "data/EncryptUtil.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#ifndef CLIENT_CONF_KEY_HEX
#error "CLIENT_CONF_KEY_HEX must come from the build settings"
#endif
#ifndef CLIENT_CONF_IV_HEX
#error "CLIENT_CONF_IV_HEX must come from the build settings"
#endif

namespace {

// The build checks the settings' form (16 hexadecimal digits).
constexpr EncryptUtil::Block FromHex(const char (&hex)[17]) {
  auto nibble = [](char c) -> uint8_t {
    // Digits sort below letters in ASCII, and setting bit 0x20 folds upper case to lower: 'F'
    // (0x46) becomes 'f' and gives 15.
    return static_cast<uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  };
  EncryptUtil::Block b{};
  for (size_t i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
  return b;
}

// CBC works on whole blocks only. Length zero passes and yields an empty result.
void CheckBlocks(std::string_view data) {
  if (data.size() % DES_BLOCK_SIZE != 0) throw CipherError("ciphertext length is not a whole number of blocks");
}

[[noreturn]] void Overflow() { throw CipherError("text character outside U+0000..U+00FF, or malformed text"); }

// UTF-16 or UTF-32 code units of `unit` bytes each; every unit must be a byte value.
std::string DecodeWide(std::string_view s, size_t unit, bool bigEndian) {
  if (s.size() % unit != 0) Overflow();
  std::string out;
  out.reserve(s.size() / unit);
  for (size_t i = 0; i < s.size(); i += unit) {
    uint32_t v = 0;
    for (size_t k = 0; k < unit; ++k) {
      // Both byte orders feed v from the most significant byte down: the little-endian pair E9 00
      // is read as 00, then E9, giving 0xE9.
      uint32_t b = static_cast<uint8_t>(s[i + (bigEndian ? k : unit - 1 - k)]);
      v = v << 8 | b;
    }
    if (v > 0xff) Overflow();
    out.push_back(static_cast<char>(v));
  }
  return out;
}

}  // namespace

EncryptUtil::EncryptUtil() : EncryptUtil(FromHex(CLIENT_CONF_KEY_HEX), FromHex(CLIENT_CONF_IV_HEX)) {}

EncryptUtil::EncryptUtil(const Block& key, const Block& iv) : bufKey(key), bufIV(iv) {}

std::string EncryptUtil::BytesToText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    auto b = static_cast<uint8_t>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else {
      // 0x80..0xBF keep their value after 0xC2, and 0xC0..0xFF drop by 0x40 after 0xC3, so 0xE9
      // becomes C3 A9. The bytes 0xEF, 0xFE and 0xFF are never written, so TextToBytes cannot
      // mistake this output for text with a byte-order mark.
      out.push_back(static_cast<char>(b < 0xc0 ? 0xc2 : 0xc3));
      out.push_back(static_cast<char>(b < 0xc0 ? b : b - 0x40));
    }
  }
  return out;
}

std::string EncryptUtil::TextToBytes(std::string_view s) {
  auto starts = [&](std::string_view bom) { return s.substr(0, bom.size()) == bom; };
  using namespace std::string_view_literals;
  // The four-byte marks must be tested first, because FF FE 00 00 also starts with the UTF-16 mark
  // FF FE. The sv literals keep the embedded zero bytes.
  if (starts("\x00\x00\xfe\xff"sv)) return DecodeWide(s.substr(4), 4, true);
  if (starts("\xff\xfe\x00\x00"sv)) return DecodeWide(s.substr(4), 4, false);
  if (starts("\xfe\xff"sv)) return DecodeWide(s.substr(2), 2, true);
  if (starts("\xff\xfe"sv)) return DecodeWide(s.substr(2), 2, false);
  if (starts("\xef\xbb\xbf"sv)) s.remove_prefix(3);
  // UTF-8: only one-byte characters and the two-byte forms led by 0xC2 or 0xC3 stay within
  // U+00FF; anything else is a larger character or malformed, and both fail.
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    auto b = static_cast<uint8_t>(s[i]);
    if (b < 0x80) {
      size_t run = i + 1;  // copy a run of one-byte characters at once
      while (run < s.size() && static_cast<uint8_t>(s[run]) < 0x80) ++run;
      out.append(s.data() + i, run - i);
      // Stops one short of the run's end, since the loop's ++i adds the last step.
      i = run - 1;
      continue;
    }
    if ((b != 0xc2 && b != 0xc3) || i + 1 >= s.size()) Overflow();
    auto c = static_cast<uint8_t>(s[++i]);
    if ((c & 0xc0) != 0x80) Overflow();
    // C3 A9 gives 0xC0 | 0x29 = 0xE9; a lead of C2 contributes 0x80.
    out.push_back(static_cast<char>((b & 0x03) << 6 | (c & 0x3f)));
  }
  return out;
}

std::string EncryptUtil::DesCbcEncrypt(const Block& key, const Block& iv, std::string_view data) {
  CheckBlocks(data);
  des_ctx ctx;
  des_set_key(&ctx, key.data());  // weak keys are accepted, as the format allows any key
  // The cipher call overwrites its vector as it chains blocks, so it works on a copy and the
  // caller's vector stays usable for the next call.
  Block v = iv;
  std::string out(data.size(), '\0');
  cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, v.data(), data.size(),
              reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(data.data()));
  return out;
}

std::string EncryptUtil::DesCbcDecrypt(const Block& key, const Block& iv, std::string_view data) {
  CheckBlocks(data);
  des_ctx ctx;
  des_set_key(&ctx, key.data());
  Block v = iv;
  std::string out(data.size(), '\0');
  cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, v.data(), data.size(),
              reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(data.data()));
  return out;
}

std::optional<std::string> EncryptUtil::EncryptStringToBytes_Aes(std::string_view oriBuf) const {
  if (oriBuf.empty()) return std::nullopt;
  std::string text = BytesToText(oriBuf);
  // Text that already fills its blocks gets a whole extra block, so the last byte is always a fill
  // count: 13 bytes gain three of value 3, 16 bytes gain eight of value 8.
  size_t fill = DES_BLOCK_SIZE - text.size() % DES_BLOCK_SIZE;  // 1..8
  text.append(fill, static_cast<char>(fill));
  return DesCbcEncrypt(bufKey, bufIV, text);
}

std::optional<std::string> EncryptUtil::DecryptStringFromBytes_Aes(std::string_view cipherText) const {
  if (cipherText.empty()) return std::nullopt;
  std::string text = DesCbcDecrypt(bufKey, bufIV, cipherText);
  // The text holds at least one full block here, because empty input has returned and partial
  // blocks have thrown; back() and the subtraction below therefore stay in range.
  auto fill = static_cast<uint8_t>(text.back());
  if (fill < 1 || fill > DES_BLOCK_SIZE) throw CipherError("padding is invalid");
  for (size_t i = text.size() - fill; i < text.size(); ++i)
    if (static_cast<uint8_t>(text[i]) != fill) throw CipherError("padding is invalid");
  return TextToBytes(std::string_view(text).substr(0, text.size() - fill));
}
