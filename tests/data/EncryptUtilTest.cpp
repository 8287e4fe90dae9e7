#include "data/EncryptUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

using Block = EncryptUtil::Block;

std::string Hex(std::string_view s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (char c : s) {
    out.push_back(d[static_cast<uint8_t>(c) >> 4]);
    out.push_back(d[static_cast<uint8_t>(c) & 15]);
  }
  return out;
}

std::string Unhex(std::string_view h) {
  std::string out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
  return out;
}

Block B(std::string_view h) {
  std::string s = Unhex(h);
  Block b{};
  std::copy(s.begin(), s.end(), b.begin());
  return b;
}

const Block kKey = B("0123456789abcdef");
const Block kIV = B("1234567890abcdef");

TEST(DesCbc, PublishedVectors) {
  struct Case {
    Block key, iv;
    std::string plain, cipherHex;
  };
  const Case cases[] = {
      // The CBC example of the DES modes of operation standard.
      {kKey, kIV, "Now is the time for all ", "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"},
      // The classic single-block example (a zero vector makes CBC one plain DES block).
      {B("133457799bbcdff1"), B("0000000000000000"), Unhex("0123456789abcdef"), "85e813540f0ab405"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Hex(EncryptUtil::DesCbcEncrypt(c.key, c.iv, c.plain)), c.cipherHex);
    EXPECT_EQ(EncryptUtil::DesCbcDecrypt(c.key, c.iv, Unhex(c.cipherHex)), c.plain);
  }
  EXPECT_THROW(EncryptUtil::DesCbcDecrypt(kKey, kIV, "1234567"), CipherError);
}

TEST(DesCbc, FillAndTextForm) {
  EncryptUtil u(kKey, kIV);
  struct Case {
    std::string plain, textAndFill;
  };
  const Case cases[] = {
      {"A", "41" "07070707070707"},
      {"\xe9", "c3a9" "060606060606"},
      {"ABCD\x80\xbf\xc0", "41424344c280c2bfc380" "060606060606"},
      {"12345678", "3132333435363738" "0808080808080808"},  // eight text bytes: a whole fill block
  };
  for (auto& c : cases) {
    auto enc = u.EncryptStringToBytes_Aes(c.plain);
    ASSERT_TRUE(enc);
    EXPECT_EQ(Hex(EncryptUtil::DesCbcDecrypt(kKey, kIV, *enc)), c.textAndFill);
    EXPECT_EQ(u.DecryptStringFromBytes_Aes(*enc), c.plain);
  }
  // The "Now is..." text is plain ASCII, so its first three blocks are the published ones.
  EXPECT_EQ(Hex(u.EncryptStringToBytes_Aes("Now is the time for all ")->substr(0, 24)),
            "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
  EXPECT_FALSE(u.EncryptStringToBytes_Aes(""));
  EXPECT_FALSE(u.DecryptStringFromBytes_Aes(""));
}

TEST(DesCbc, EveryByteValueRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  std::string text = EncryptUtil::BytesToText(all);
  EXPECT_EQ(text.size(), 128u + 2 * 128u);
  EXPECT_EQ(EncryptUtil::TextToBytes(text), all);
  auto& u = EncryptUtil::Instance();  // the build's key and vector
  for (std::string s : {all, std::string(1, '\0'), std::string(1, '\xff'), all + all + "x"})
    EXPECT_EQ(u.DecryptStringFromBytes_Aes(*u.EncryptStringToBytes_Aes(s)), s);
}

TEST(DesCbc, TextFormErrorsAndMarks) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    bool ok;
    std::string bytes;
  };
  const Case cases[] = {
      {"\xef\xbb\xbf" "A\xc3\xa9", true, "A\xe9"},        // UTF-8 mark dropped
      {"\xff\xfe" "A\0\xe9\0"s, true, "A\xe9"},             // UTF-16 little-endian
      {"\xfe\xff" "\0A\0\xe9"s, true, "A\xe9"},             // UTF-16 big-endian
      {"\xff\xfe\0\0" "A\0\0\0"s, true, "A"},                // UTF-32 little-endian
      {"\0\0\xfe\xff" "\0\0\0A"s, true, "A"},                // UTF-32 big-endian
      {"\xff\xfe" "\xac\x20"s, false, ""},                   // U+20AC
      {"\xff\xfe" "A"s, false, ""},                          // odd length
      {"\xe2\x82\xac", false, ""},                           // U+20AC in UTF-8
      {"\xc3", false, ""},                                   // cut short
      {"\xc3\x41", false, ""},                               // no continuation
      {"\xc0\x80", false, ""},                               // overlong
      {"\x80", false, ""},                                   // stray continuation
  };
  for (auto& c : cases) {
    if (c.ok) {
      EXPECT_EQ(EncryptUtil::TextToBytes(c.text), c.bytes) << Hex(c.text);
    } else {
      EXPECT_THROW(EncryptUtil::TextToBytes(c.text), CipherError) << Hex(c.text);
    }
  }
}

TEST(DesCbc, ForeignCiphertextsFail) {
  EncryptUtil u(kKey, kIV);
  std::string enc = *u.EncryptStringToBytes_Aes("some configuration text");
  EXPECT_THROW(u.DecryptStringFromBytes_Aes(enc.substr(0, enc.size() - 1)), CipherError);
  EXPECT_THROW(EncryptUtil(B("fedcba9876543210"), kIV).DecryptStringFromBytes_Aes(enc), CipherError);
  // A fill byte of 0 or above 8, and a text above U+00FF, made with the raw cipher.
  for (std::string text : {std::string("1234567\0", 8), std::string("12345679"), std::string("\xe2\x82\xac\x05\x05\x05\x05\x05")})
    EXPECT_THROW(u.DecryptStringFromBytes_Aes(EncryptUtil::DesCbcEncrypt(kKey, kIV, text)), CipherError) << text;
}

// The whole fill is checked, not only its last byte: a block whose last byte is a valid
// fill count but whose earlier fill bytes differ is refused; the same text with its fill
// whole reads back.
TEST(DesCbc, EveryFillByteIsChecked) {
  EncryptUtil u(kKey, kIV);
  struct Case {
    std::string text, badFill, goodFill;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"ABCDE", "\x02\x03\x03", "\x03\x03\x03"},                          // first of three differs
      {"ABCDE", "\x03\x00\x03", "\x03\x03\x03"},                          // middle differs
      {"A", "\x07\x07\x07\x06\x07\x07\x07", "\x07\x07\x07\x07\x07\x07\x07"},
      {"ABCDEF", "\x01\x02", "\x02\x02"},
      {"12345678", "\x00\x08\x08\x08\x08\x08\x08\x08"s, "\x08\x08\x08\x08\x08\x08\x08\x08"},  // a whole fill block
      {"1234567812345678", "\x08\x08\x08\x08\x08\x08\x07\x08", "\x08\x08\x08\x08\x08\x08\x08\x08"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.text + c.badFill));
    EXPECT_THROW(u.DecryptStringFromBytes_Aes(EncryptUtil::DesCbcEncrypt(kKey, kIV, c.text + c.badFill)), CipherError);
    EXPECT_EQ(u.DecryptStringFromBytes_Aes(EncryptUtil::DesCbcEncrypt(kKey, kIV, c.text + c.goodFill)), c.text);
  }
}

// Valid ciphertexts mutated under a fixed seed: each read is either refused with a
// CipherError or gives bytes whose own writing is that ciphertext again (so the deciphered
// fill was whole and the text was the writer's form); nothing else comes out of a read.
TEST(DesCbc, MutatedCiphertextsAreRefusedOrReadAsTheWriterWouldHaveWritten) {
  EncryptUtil u(kKey, kIV);
  std::mt19937 rng(1301);
  const std::string plain = "\x01\x80\xff plain bytes of a bundle";
  std::string base = *u.EncryptStringToBytes_Aes(plain);
  ASSERT_EQ(u.DecryptStringFromBytes_Aes(base), plain);
  int refused = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string m = base;
    switch (rng() % 4) {
      case 0: m[rng() % m.size()] ^= static_cast<char>(1 + rng() % 255); break;
      case 1: m.resize(rng() % m.size()); break;
      case 2: m.insert(rng() % m.size(), 1, static_cast<char>(rng())); break;
      default: {
        // Only the second-to-last block changes: its bytes steer the last block's fill.
        size_t at = m.size() - 16 + rng() % 8;
        m[at] ^= static_cast<char>(1 + rng() % 7);
        break;
      }
    }
    SCOPED_TRACE(Hex(m));
    std::optional<std::string> out;
    try {
      out = u.DecryptStringFromBytes_Aes(m);
    } catch (const CipherError&) {
      ++refused;
      continue;
    }
    if (m.empty()) {
      EXPECT_FALSE(out);
      continue;
    }
    ASSERT_TRUE(out);
    EXPECT_EQ(m.size() % 8, 0u);
    const std::string raw = EncryptUtil::DesCbcDecrypt(kKey, kIV, m);
    const auto fill = static_cast<uint8_t>(raw.back());
    ASSERT_GE(fill, 1);
    ASSERT_LE(fill, 8);
    EXPECT_EQ(raw.substr(raw.size() - fill), std::string(fill, static_cast<char>(fill)));
    if (raw.rfind("\xef\xbb\xbf", 0) != 0 && raw.rfind("\xff\xfe", 0) != 0 && raw.rfind("\xfe\xff", 0) != 0 &&
        raw.rfind(std::string("\0\0\xfe\xff", 4), 0) != 0) {
      EXPECT_EQ(u.EncryptStringToBytes_Aes(*out).value_or(""), m);  // no byte-order mark: the writer's own form
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
