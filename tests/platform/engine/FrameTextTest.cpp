#include "platform/engine/FrameText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

// The in-place compares must agree with the standard ones, bytes above 0x7f and inner zeros
// included: maps keyed by TextLess keep the order std::string gives.
TEST(FrameText, AgreesWithTheStandardCompares) {
  const std::vector<std::string> texts = {"", "a", "ab", "b", "_MainTex", "_MainTey", "_MainTe",
                                          "\x7f", "\x80", "\xff", "a\0b"s, "a\0c"s, "A"};
  const engine::TextLess less;
  for (const std::string& a : texts)
    for (const std::string& b : texts) {
      EXPECT_EQ(less(a, b), a < b) << '"' << a << "\" < \"" << b << '"';
      EXPECT_EQ(engine::SameText(a, b), a == b) << '"' << a << "\" == \"" << b << '"';
    }
}

}  // namespace
