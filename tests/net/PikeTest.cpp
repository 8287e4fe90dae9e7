#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/Pike.h"
#include "support/RefPike.h"

namespace {

constexpr uint32_t kGenius = 0x2F6B1C3Du;

std::vector<uint8_t> Keystream(encrypt::Pike& p, size_t n) {
  std::vector<uint8_t> v(n, 0);
  p.codec(v.data(), v.size());
  return v;
}

std::vector<uint8_t> RefKeystream(uint32_t token, uint32_t genius, size_t n) {
  testnet::RefPike ref(token, genius);
  std::vector<uint8_t> v(n, 0);
  ref.Process(v.data(), v.size());
  return v;
}

// Plain bytes that differ from place to place, and what the reference stream makes of them.
struct PlainAndEnciphered {
  std::vector<uint8_t> plain, expect;
  PlainAndEnciphered(uint32_t token, size_t total, uint8_t mul, uint8_t add)
      : plain(total), expect(RefKeystream(token, kGenius, total)) {
    for (size_t i = 0; i < total; ++i) expect[i] ^= plain[i] = uint8_t(i * mul + add);
  }
};

TEST(PikeTest, LinearStep) {
  const struct {
    uint32_t in, out;
  } cases[] = {{0x00000000u, 0x00000000u}, {0x00000001u, 0x80000000u}, {0x00000002u, 0x80000001u},
               {0x80000000u, 0xC0000000u}, {0xFFFFFFFFu, 0x7FFFFFFFu}, {0x12345678u, 0x091A2B3Cu}};
  for (const auto& c : cases) {
    EXPECT_EQ(encrypt::Pike::linearity(c.in), c.out) << std::hex << c.in;
    EXPECT_EQ(testnet::RefPike::Linear(c.in), c.out) << std::hex << c.in;
  }
}

TEST(PikeTest, SplitCallsAcrossTheBlockGiveTheSameBytes) {
  std::vector<uint8_t> plain(5000);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i * 31 + 7);

  std::vector<uint8_t> whole = plain;
  encrypt::Pike one(42, kGenius);
  EXPECT_EQ(one.codec(whole.data(), whole.size()), whole.data());

  std::vector<uint8_t> split = plain;
  encrypt::Pike two(42, kGenius);
  two.codec(split.data(), 1);
  two.codec(split.data() + 1, 4999);
  EXPECT_EQ(split, whole);

  std::vector<uint8_t> pieces = plain;
  encrypt::Pike three(42, kGenius);
  for (size_t at = 0, n = 1; at < pieces.size(); at += n, n = n * 3 % 1000 + 1)
    three.codec(pieces.data() + at, std::min(n, pieces.size() - at));
  EXPECT_EQ(pieces, whole);
  EXPECT_NE(whole, plain);
}

// Calls of every small size, one of them across the end of the first block: the data and the
// copy both hold the reference's bytes, and the stream goes on as if no copy had been asked.
TEST(PikeTest, CodecWithACopyWritesTheSameBytesToBoth) {
  const size_t total = 5000;
  const auto [plain, expect] = PlainAndEnciphered(42, total, 13, 5);

  encrypt::Pike pike(42, kGenius);
  std::vector<uint8_t> data = plain;
  std::string copy(total, '\0');
  bool crossed = false;
  for (size_t at = 0, n = 0; at < total; at += n, n = n % 40 + 1) {
    n = std::min(n, total - at);
    crossed |= at < 4096 && at + n > 4096;
    pike.codec(data.data() + at, n, copy.data() + at);
  }
  EXPECT_TRUE(crossed);
  EXPECT_EQ(data, expect);
  EXPECT_EQ(std::vector<uint8_t>(copy.begin(), copy.end()), expect);
}

// Frames of name and body sizes from empty to past a 16-byte piece, from several starts, so
// that block ends fall within names and within bodies: the data holds the reference's bytes,
// the copy the names' bytes, and nothing past a name is copied.
TEST(PikeTest, CodecFrameWritesTheNameToTheCopyAndTheStreamGoesOn) {
  const size_t total = 9000;
  const auto [plain, expect] = PlainAndEnciphered(77, total, 17, 3);

  bool endInName = false, endInBody = false;
  for (const size_t start : {0u, 5u, 11u, 29u}) {
    encrypt::Pike pike(77, kGenius);
    std::vector<uint8_t> data = plain;
    std::string copy(total, '\0');
    pike.codec(data.data(), start);
    for (size_t at = start, k = 0; at < total; ++k) {
      const size_t nameLen = std::min(k % 37, total - at), bodyLen = std::min(k % 23, total - at - nameLen);
      const size_t end = (at / 4096 + 1) * 4096;
      endInName |= at + nameLen > end;
      endInBody |= at + nameLen < end && at + nameLen + bodyLen > end;
      pike.codecFrame(data.data() + at, nameLen, copy.data() + at, bodyLen);
      for (size_t i = 0; i < nameLen; ++i) ASSERT_EQ(uint8_t(copy[at + i]), expect[at + i]) << start << " " << at;
      for (size_t i = 0; i < bodyLen; ++i) ASSERT_EQ(copy[at + nameLen + i], '\0') << start << " " << at;
      at += nameLen + bodyLen;
    }
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + long(start), data.end()),
              std::vector<uint8_t>(expect.begin() + long(start), expect.end()))
        << start;
  }
  EXPECT_TRUE(endInName);
  EXPECT_TRUE(endInBody);
}

TEST(PikeTest, SizeZeroConsumesNothing) {
  encrypt::Pike a(9, kGenius), b(9, kGenius);
  uint8_t byte = 0x55;
  a.codec(&byte, 0);
  EXPECT_EQ(byte, 0x55);
  EXPECT_EQ(Keystream(a, 300), Keystream(b, 300));
}

TEST(PikeTest, TwoInstancesWithOneTokenRestoreTheBytes) {
  std::mt19937 rng(3);
  std::vector<uint8_t> plain(20000);
  for (auto& b : plain) b = uint8_t(rng());
  encrypt::Pike enc(123456, kGenius), dec(123456, kGenius);
  std::vector<uint8_t> data = plain;
  for (size_t at = 0; at < data.size();) {
    const size_t n = std::min<size_t>(rng() % 700, data.size() - at);
    enc.codec(data.data() + at, n);
    at += n;
  }
  EXPECT_NE(data, plain);
  dec.codec(data.data(), data.size());
  EXPECT_EQ(data, plain);
}

TEST(PikeTest, KeyConstantChangesTheKeystream) {
  encrypt::Pike a(5, kGenius), b(5, kGenius ^ 1);
  EXPECT_NE(Keystream(a, 64), Keystream(b, 64));
}

// Every way the cipher can make its blocks is built into every build and run here: a fault in a
// path the test machine would not pick by itself (the portable one on x86) still shows.
class PikePathTest : public ::testing::TestWithParam<encrypt::Pike::Path> {
 protected:
  void SetUp() override {
    if (!encrypt::Pike::PathAvailable(GetParam())) GTEST_SKIP() << "path not available on this processor";
  }
  std::unique_ptr<encrypt::Pike> Make(uint32_t token, uint32_t genius) const {
    auto p = std::make_unique<encrypt::Pike>(token, genius);
    p->_usePath(GetParam());
    return p;
  }
};

// The client's cipher against the test server's plain one, over several blocks and keys,
// including the key 0 ^ genius and tokens with the high bit set.
TEST_P(PikePathTest, KeystreamMatchesIndependentImplementation) {
  const uint32_t tokens[] = {1u, 7u, 0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu, kGenius};
  const uint32_t genii[] = {kGenius, 0u, 0xFFFFFFFFu};
  for (uint32_t g : genii)
    for (uint32_t t : tokens) {
      auto p = Make(t, g);
      EXPECT_EQ(Keystream(*p, 5 * 4096 + 123), RefKeystream(t, g, 5 * 4096 + 123)) << t << " " << g;
    }
}

// Hundreds of keys, each through calls of random sizes that end on, just before and just past
// block boundaries as well as anywhere, against the plain implementation.
TEST_P(PikePathTest, RandomKeysAndSplitsMatchIndependentImplementation) {
  std::mt19937 rng(20240607);
  for (int key = 0; key < 300; ++key) {
    const uint32_t token = uint32_t(rng()), genius = key % 3 == 0 ? kGenius : uint32_t(rng());
    const size_t total = 3 * 4096 + rng() % 4096;
    std::vector<uint8_t> plain(total);
    for (auto& b : plain) b = uint8_t(rng());
    std::vector<uint8_t> want = plain;
    testnet::RefPike(token, genius).Process(want.data(), want.size());

    std::vector<uint8_t> got = plain;
    auto p = Make(token, genius);
    for (size_t at = 0; at < total;) {
      const size_t toBoundary = 4096 - at % 4096;
      size_t n;
      switch (rng() % 4) {
        case 0: n = toBoundary; break;
        case 1: n = toBoundary + 1; break;
        case 2: n = toBoundary > 1 ? toBoundary - 1 : 1; break;
        default: n = 1 + rng() % 5000; break;
      }
      n = std::min(n, total - at);
      p->codec(got.data() + at, n);
      at += n;
    }
    ASSERT_EQ(got, want) << "key " << key << " token " << token << " genius " << genius;
  }
}

// Long enough for the words made ahead to be moved back to the front of their store a few times.
TEST_P(PikePathTest, LongStreamMatchesIndependentImplementation) {
  const size_t n = 48 * 4096;
  for (uint32_t token : {3u, 0xC0FFEE00u}) {
    auto p = Make(token, kGenius);
    EXPECT_EQ(Keystream(*p, n), RefKeystream(token, kGenius, n)) << token;
  }
}

// The state carried from one block to the next is the same whichever path made the block.
TEST_P(PikePathTest, SwitchingPathsBetweenBlocksKeepsTheStream) {
  const encrypt::Pike::Path others[] = {encrypt::Pike::Path::Portable, encrypt::Pike::Path::Sse2,
                                        encrypt::Pike::Path::Avx2};
  auto p = Make(0x5EED, kGenius);
  std::vector<uint8_t> got;
  for (int block = 0; block < 12; ++block) {
    p->_usePath(block % 2 ? GetParam() : others[block / 2 % 3]);
    const auto part = Keystream(*p, 4096);
    got.insert(got.end(), part.begin(), part.end());
  }
  EXPECT_EQ(got, RefKeystream(0x5EED, kGenius, got.size()));
}

INSTANTIATE_TEST_SUITE_P(AllPaths, PikePathTest,
                         ::testing::Values(encrypt::Pike::Path::Portable, encrypt::Pike::Path::Sse2,
                                           encrypt::Pike::Path::Avx2),
                         [](const ::testing::TestParamInfo<encrypt::Pike::Path>& info) -> std::string {
                           switch (info.param) {
                             case encrypt::Pike::Path::Portable: return "Portable";
                             case encrypt::Pike::Path::Sse2: return "Sse2";
                             default: return "Avx2";
                           }
                         });

}  // namespace
