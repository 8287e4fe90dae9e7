#pragma once
// Bytes as upper-case hex pairs parted by spaces ("0A 04 08 4D"), the way wire forms are
// written in the tests' expectations.
#include <string>
#include <string_view>

namespace testsupport {

inline std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace testsupport
