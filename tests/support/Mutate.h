#pragma once
// One to four random edits of a byte string (a flipped bit, a cut, an inserted or a replaced
// byte), for the robustness tests of parsers of outside input; the generator's seed fixes them.
#include <random>
#include <string>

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

}  // namespace testsupport
