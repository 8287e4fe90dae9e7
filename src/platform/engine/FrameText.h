#pragma once
// Text compares a paced frame makes, done in place: the C library's compare is a call into
// another library's code, which is cold again after every sleep between frames.
#include <cstddef>
#include <string_view>

namespace engine {

inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The standard order of texts (bytes as unsigned, then the shorter first), for a map looked up
// every frame; it finds a std::string key from a string_view.
struct TextLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
  }
};

}  // namespace engine
