// Base64 against the published test vectors, byte-exact round trips of any bytes, and the
// strict decoder: damaged texts are refused, never read past or crashed on.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/engine/Base64.h"
#include "support/Mutate.h"

namespace {

TEST(Base64Test, EncodesThePublishedVectorsAndDecodesThemBack) {
  struct Case {
    const char* plain;
    const char* coded;
  };
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg=="},
                        Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(engine::Base64Encode(c.plain), c.coded) << c.plain;
    EXPECT_EQ(engine::Base64Decode(c.coded), std::optional<std::string>(c.plain)) << c.coded;
  }
}

TEST(Base64Test, EveryByteValueRoundTripsExactly) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, size_t{255}, size_t{256}}) {
    const std::string part = all.substr(0, cut);
    EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(part)), std::optional<std::string>(part)) << cut;
  }
}

TEST(Base64Test, DamagedTextsAreRefused) {
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm 9v", "Zm9v====", "Zg==Zg==", "Zm-v", "=Zm9", "Zh=="}) {
    EXPECT_EQ(engine::Base64Decode(bad), std::nullopt) << bad;
  }
}

// Mutated codes of random bytes: a decode either fails or yields a text that encodes back
// to exactly the input.
TEST(Base64Test, MutatedTextsDecodeToTheirOwnBytesOrNothing) {
  std::mt19937 rng(20261228);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(rng() % 40, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    const std::string text = testsupport::Mutate(engine::Base64Encode(bytes), rng);
    if (const auto out = engine::Base64Decode(text)) {
      EXPECT_EQ(engine::Base64Encode(*out), text);
    }
  }
}

}  // namespace
