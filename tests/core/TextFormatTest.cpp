/*
 * Checks the composite formatter in two modes: Format, which raises FormatError on a malformed
 * pattern, and FormatData, which copies a faulty item to the output as written and carries on.
 * Fixed tables pin down the exact text for number formats, rounding and escaped braces. A seeded
 * mutation test then ties the modes together: FormatData must not raise, and must agree with
 * Format on patterns that Format accepts.
 */
#include "core/TextFormat.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/FormatError.h"

namespace {

TEST(TextFormat, FormatsTheCasesTheGameUses) {
  struct Case {
    std::string got, want;
  };
  // D pads the digits and not the sign, so -1 with D2 is "-01", and a longer number is not cut. F
  // rounds on the exact binary value: 0.125 is a true tie and goes to 0.13, while 1.005 lies just
  // below its tie and gives 1.00. A negative that rounds to zero loses its sign. X prints
  // negatives at the width of their type, 8 digits for int and 16 for int64_t.
  const Case cases[] = {
      {TextFormat::Format("[{0}:{1}]", 8u, "DisconnectAndReturnToLogin"), "[8:DisconnectAndReturnToLogin]"},
      {TextFormat::Format("{0}-{1}-{2} {3:D2}:{4:D2}", 1970, 1, 1, 8, 0), "1970-1-1 08:00"},
      {TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", -1, -1, -1), "-01:-01:-01"},
      {TextFormat::Format("{0:D2}", 123), "123"},
      {TextFormat::Format("{0:D}", INT64_MIN), "-9223372036854775808"},
      {TextFormat::Format("{0:F2}", 6.5f), "6.50"},
      {TextFormat::Format("{0:F2}", 0.01f), "0.01"},
      {TextFormat::Format("{0:F2}", 0.125), "0.13"},  // exact tie: away from zero
      {TextFormat::Format("{0:F2}", -0.125), "-0.13"},
      {TextFormat::Format("{0:F2}", 1.005), "1.00"},  // 1.00499999... exactly
      {TextFormat::Format("{0:F0}", 2.5f), "3"},
      {TextFormat::Format("{0:F2}", 9.999), "10.00"},
      {TextFormat::Format("{0:F2}", -0.001), "0.00"},
      {TextFormat::Format("{0:F2}", 7), "7.00"},
      {TextFormat::Format("{0:f4},{1:f4}", 1.0f, 2.5f), "1.0000,2.5000"},
      {TextFormat::Format("{1:X2}{0:x}", 255, 10), "0Aff"},
      {TextFormat::Format("{0:X2}", -1), "FFFFFFFF"},
      {TextFormat::Format("{0:X}", int64_t{-1}), "FFFFFFFFFFFFFFFF"},
      {TextFormat::Format("{0}", 0.1f), "0.1"},
      {TextFormat::Format("{0}", 2.5), "2.5"},
      {TextFormat::Format("{0}", 1.0f), "1"},
      {TextFormat::Format("{0}", 1234567.0f), "1234567"},
      {TextFormat::Format("{0}", 1e7f), "1E+07"},
      {TextFormat::Format("{0}", 0.0001), "0.0001"},
      {TextFormat::Format("{0}", 0.00001), "1E-05"},
      {TextFormat::Format("{0}", -1.5e20), "-1.5E+20"},
      {TextFormat::Format("{0}", true), "True"},
      {TextFormat::Format("{0}元", "6.50"), "6.50元"},
      {TextFormat::Format("{{{0}}}", 5), "{5}"},
      {TextFormat::Format("{0}{0}", std::string("ab")), "abab"},
      {TextFormat::Format("no items"), "no items"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextFormat, MalformedFormatsRaise) {
  // One argument is passed, so index 0 is the only valid one.
  EXPECT_THROW(TextFormat::Format("{1}", 0), FormatError);
  EXPECT_THROW(TextFormat::Format("{0", 0), FormatError);
  EXPECT_THROW(TextFormat::Format("a}b"), FormatError);
  EXPECT_THROW(TextFormat::Format("{x}", 0), FormatError);
  // D and X accept integers only, so a float or double argument raises even though the pattern
  // itself is well formed.
  EXPECT_THROW(TextFormat::Format("{0:D2}", 1.5f), FormatError);
  EXPECT_THROW(TextFormat::Format("{0:X2}", 1.5), FormatError);
  EXPECT_THROW(TextFormat::Format("{0:Q}", 1), FormatError);
  EXPECT_THROW(TextFormat::Format("{0:Dz}", 1), FormatError);
}

TEST(TextFormat, DataPatternsKeepFaultyItemsAsWritten) {
  struct Case {
    std::string got, want;
  };
  // A fault stays local to its item: in "left {2} of {0}" the missing argument leaves "{2}"
  // standing while "{0}" still becomes 3. The twenty-digit index does not fit in 64 bits and must
  // also come back as text.
  const Case cases[] = {
      {TextFormat::FormatData("{0}:{1:D2}", 1, 5), "1:05"},
      {TextFormat::FormatData("left {2} of {0}", 3), "left {2} of 3"},
      {TextFormat::FormatData("{0", 7), "{0"},
      {TextFormat::FormatData("a}b{0}", 7), "a}b7"},
      {TextFormat::FormatData("{x}{0}", 7), "{x}7"},
      {TextFormat::FormatData("{}{-1}{0}", 7), "{}{-1}7"},
      {TextFormat::FormatData("{0:D2}s", 1.5f), "{0:D2}s"},
      {TextFormat::FormatData("{0:Q}", 1), "{0:Q}"},
      {TextFormat::FormatData("{{{0}}}", 1), "{1}"},
      {TextFormat::FormatData("{99999999999999999999}", 1), "{99999999999999999999}"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Patterns from data mutated under a fixed seed: the data formatter never raises, and
// wherever the strict formatter accepts a pattern both give the same text.
TEST(TextFormat, MutatedDataPatternsNeverRaise) {
  const std::string seeds[] = {"{0:D2}:{1:D2}:{2:D2}", "{0}/{1}", "Lv.{0} {1:F2}%", "{{{0:X2}}}"};
  const char alphabet[] = "{}:0123DFXfx.- ";
  uint32_t state = 20240611u;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int n = 0; n < 4000; ++n) {
    // The seeds take turns, so each one is mutated 1000 times.
    std::string p = seeds[n % 4];
    int edits = 1 + next() % 4;
    for (int e = 0; e < edits; ++e) {
      size_t at = p.empty() ? 0 : next() % (p.size() + 1);
      char ch = alphabet[next() % (sizeof(alphabet) - 1)];
      switch (next() % 3) {
        case 0: p.insert(p.begin() + at, ch); break;
        case 1: if (at < p.size()) p.erase(at, 1); break;
        default: if (at < p.size()) p[at] = ch;
      }
    }
    std::string lenient;
    // An int, a float and a text are passed so that mutated indexes and format letters also meet
    // arguments of the wrong type.
    ASSERT_NO_THROW(lenient = TextFormat::FormatData(p, 3725, 2.5f, "x")) << p;
    try {
      // When Format raises, there is nothing to compare and the pattern is skipped. An exception
      // of another type is not caught here and fails the test.
      EXPECT_EQ(TextFormat::Format(p, 3725, 2.5f, "x"), lenient) << p;
    } catch (const FormatError&) {
    }
  }
}

}  // namespace
