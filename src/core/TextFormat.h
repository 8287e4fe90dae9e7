#pragma once
// The one helper for numbered text formats: "{0}", "{1:D2}", "{0:F2}", "{0:f4}", "{1:X2}",
// with "{{" and "}}" for literal braces. Numbers follow the invariant culture ("." as the
// decimal point); "F" rounds half away from zero on the exact value; a float without a
// format is written in its shortest round-trip form. A malformed format, an index without
// an argument or a format that does not fit the argument raises FormatError.
// FormatData is for patterns that come from data (templates, language texts): it never
// raises; a faulty item is kept as written and a lone brace stays a plain character.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

class FormatArg {
 public:
  enum class Kind { Int, UInt, Float, Double, Text, Bool };

  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
  FormatArg(T v) : mBits(sizeof(T) * 8) {  // NOLINT: implicit on purpose
    if constexpr (std::is_signed_v<T>) {
      mKind = Kind::Int;
      mInt = v;
    } else {
      mKind = Kind::UInt;
      mUInt = v;
    }
  }
  FormatArg(bool v) : mKind(Kind::Bool), mInt(v) {}             // NOLINT
  FormatArg(float v) : mKind(Kind::Float), mDouble(v) {}         // NOLINT
  FormatArg(double v) : mKind(Kind::Double), mDouble(v) {}       // NOLINT
  FormatArg(std::string_view v) : mKind(Kind::Text), mText(v) {}  // NOLINT
  FormatArg(const std::string& v) : mKind(Kind::Text), mText(v) {}  // NOLINT
  FormatArg(const char* v) : mKind(Kind::Text), mText(v ? v : "") {}  // NOLINT

  // Appends the argument written with `fmt` (the part after ':', possibly empty).
  void AppendTo(std::string& out, std::string_view fmt) const;

 private:
  Kind mKind;
  int mBits = 64;
  int64_t mInt = 0;
  uint64_t mUInt = 0;
  double mDouble = 0;
  std::string_view mText;
};

class TextFormat {
 public:
  template <class... A>
  static std::string Format(std::string_view fmt, const A&... args) {
    return FormatList(fmt, {FormatArg(args)...});
  }
  static std::string FormatList(std::string_view fmt, std::initializer_list<FormatArg> args);
  template <class... A>
  static std::string FormatData(std::string_view fmt, const A&... args) noexcept {
    return FormatDataList(fmt, {FormatArg(args)...});
  }
  static std::string FormatDataList(std::string_view fmt, std::initializer_list<FormatArg> args) noexcept;
};
