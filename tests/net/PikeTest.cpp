#include <gtest/gtest.h>

#include <cstring>
#include <random>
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

// The client's cipher against the test server's plain one, over several blocks and keys,
// including the key 0 ^ genius and tokens with the high bit set.
TEST(PikeTest, KeystreamMatchesIndependentImplementation) {
  const uint32_t tokens[] = {1u, 7u, 0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu, kGenius};
  const uint32_t genii[] = {kGenius, 0u, 0xFFFFFFFFu};
  for (uint32_t g : genii)
    for (uint32_t t : tokens) {
      encrypt::Pike p(t, g);
      EXPECT_EQ(Keystream(p, 5 * 4096 + 123), RefKeystream(t, g, 5 * 4096 + 123)) << t << " " << g;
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

}  // namespace
