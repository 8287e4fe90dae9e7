#pragma once
// Names matched without case (bundle, texture and sound files, act modes, address schemes and
// hosts), lowered byte by byte as the C locale does.
#include <cctype>
#include <string>
#include <string_view>

namespace engine {

inline std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace engine
