#pragma once
// A fixed-point number with 8 fractional bits (the value times 256), the form in which
// frame synchronisation sends the joystick direction. A plain value; nothing allocates
// except the text forms.
#include <cstdint>
#include <string>
#include <string_view>

struct FixPoint {
  static constexpr float PRECISION = 256.0f;
  int32_t nValue = 0;

  FixPoint() = default;
  FixPoint(float f) : nValue(FloatToFixPoint(f)) {}  // NOLINT: converts like the float it stands for
  explicit operator float() const { return ToFloat(); }

  // f times 256, rounded to the nearest integer, halves to even; saturates outside the
  // 32-bit range, 0 for NaN.
  static int32_t FloatToFixPoint(float f);
  static float FixPointToFloat(int32_t n) { return static_cast<float>(n) * 0.00390625f; }

  float ToFloat() const { return FixPointToFloat(nValue); }
  bool Equals(const FixPoint& obj) const { return nValue == obj.nValue; }
  bool operator==(const FixPoint& o) const { return Equals(o); }
  int32_t GetHashCode() const { return nValue; }
  // The float value's shortest round-trip text, or the float written with a numbered-text
  // format such as "F2" (FormatError when the format does not apply).
  std::string ToString() const;
  std::string ToString(std::string_view format) const;
};
