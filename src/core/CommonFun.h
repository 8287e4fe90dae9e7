#pragma once
// Small text helpers shared by the login road and the tools. Pure functions; any thread.
#include <string>
#include <string_view>

class CommonFun {
 public:
  // The MD5 digest of the text's bytes (UTF-8) as 32 lower-case hexadecimal digits, of which
  // the 16 from index 8 to 23 are returned.
  static std::string Md5_16(std::string_view str);
};
