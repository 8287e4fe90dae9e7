#pragma once
// One to four random edits of a byte string (a flipped bit, a cut, an inserted or a replaced
// byte), for the robustness tests of parsers of outside input; the generator's seed fixes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline std::string Mutate(std::string s, std::mt19937& rng) {
  const int edits = 1 + int(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    switch (rng() % 4) {
      case 0:
        if (!s.empty()) s[rng() % s.size()] ^= char(1 << (rng() % 8));
        break;
      case 1:
        if (!s.empty()) s.resize(rng() % s.size());
        break;
      case 2: s.insert(s.begin() + (s.empty() ? 0 : rng() % s.size()), char(rng())); break;
      default:
        if (!s.empty()) s[rng() % s.size()] = char(rng());
        break;
    }
  }
  return s;
}

// Table deliveries under mutation: each valid body must be taken, then `rounds` mutations of
// it go through `apply` (true when taken); a refused body must leave the holder that
// `holderOf(type)` names as it was, and `check` queries every holder after each try.
template <class Apply, class HolderOf, class Check>
void MutateDeliveries(const std::vector<std::pair<int, std::string>>& bodies, uint32_t seed, Apply apply,
                      HolderOf holderOf, Check check, int rounds = 400) {
  std::mt19937 rng(seed);
  for (const auto& [type, valid] : bodies) {
    ASSERT_TRUE(apply(type, valid)) << type;
    for (int i = 0; i < rounds; ++i) {
      const void* before = holderOf(type);
      if (!apply(type, Mutate(valid, rng))) {
        EXPECT_EQ(holderOf(type), before) << type;
      }
      check();
    }
  }
}

}  // namespace testsupport
