/*
 * Implements the checked conversions between the kinds of a machine value, and the number parsing
 * and formatting beneath them. Each conversion switches on the index of the stored variant and
 * either returns a result or raises MachineError with the offending kind or text. The free helpers
 * hold the rounding and text rules, so ToInt, ToFloat and ToText share them with direct callers.
 */
#include "scene/MachineValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/GameUtils.h"

namespace ActionNode {

namespace {
// The result is a view into the caller's buffer; text of white space alone becomes empty.
std::string_view Trim(std::string_view s) {
  auto sp = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && sp(s.front())) s.remove_prefix(1);
  while (!s.empty() && sp(s.back())) s.remove_suffix(1);
  return s;
}
std::string Vec1(float f) {
  // The longest finite float needs 42 characters here (sign, 39 digits, point, one decimal), so 64
  // is enough.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(f));
  return buf;
}
}  // namespace

int32_t SafeRem(int32_t a, int32_t b) {
  if (b == 0) return a;
  // INT32_MIN % -1 overflows and is undefined in C++, although the remainder for -1 is
  // mathematically 0.
  if (b == -1) return 0;
  return a % b;
}

int32_t FloatToInt(double f) {
  if (std::isnan(f)) throw MachineError("float NaN is not an integer");
  double r = std::nearbyint(f);  // default rounding mode: half to even
  // The range is tested after rounding and before the cast, which would be undefined outside it.
  // 2147483647.4 rounds to 2147483647 and passes; 2147483647.5 rounds to 2147483648 and raises, as
  // do the infinities.
  if (r < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      r > static_cast<double>(std::numeric_limits<int32_t>::max()))
    throw MachineError("float " + std::to_string(f) + " is outside the integer range");
  return static_cast<int32_t>(r);
}

bool ParseInt(std::string_view s, int32_t& out) { return GameUtils::TryParseInt(s, out); }

// Leaves out untouched when it returns false.
bool ParseFloat(std::string_view s, float& out) {
  s = Trim(s);
  // One sign: from_chars takes a '-' but no '+', so "+-5" must be refused here.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  // Catches blank text, a lone "+" and a doubled sign such as "++5".
  if (s.empty() || s.front() == '+') return false;
  // Only digits, sign, point and exponent: no "inf", "nan" or hexadecimal forms.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    v = (s.front() == '-') ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  } else if (ec != std::errc()) {
    return false;
  }
  // from_chars stops at the first character it cannot use, so "1.5e" or "1.2.3" parses in part and
  // is refused here.
  if (p != s.data() + s.size()) return false;
  out = v;
  return true;
}

std::string FloatText(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Seven digits do not preserve every float: 16777216 becomes "1.677722E+07", which reads back as
  // 16777220.
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
  std::string s = buf;
  if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
  return s;
}

std::string MachineValue::KindName() const {
  // The case numbers here and in the conversions below are positions in MachineValue::Storage;
  // inserting or reordering an alternative there means renumbering them, and those in
  // MachineNumber::From.
  switch (v.index()) {
    case 0: return "null";
    case 1: return "Boolean";
    case 2: return "Int32";
    case 3: return "Single";
    case 4: return "String";
    case 5: return "Vector2";
    case 6: return "Vector3";
    case 7: return "Int64";
    case 8: return "ActionWaitObject";
    default: return std::get<MachineObject>(v).kind;
  }
}

bool MachineValue::ToBool() const {
  switch (v.index()) {
    case 0: return false;
    case 1: return std::get<bool>(v);
    case 2: return std::get<int32_t>(v) != 0;
    // NaN is unequal to 0 and so counts as true; -0.0 counts as false.
    case 3: return std::get<float>(v) != 0.0f;
    default: return true;
  }
}

int32_t MachineValue::ToInt() const {
  switch (v.index()) {
    case 0: return 0;
    case 1: return std::get<bool>(v) ? 1 : 0;
    case 2: return std::get<int32_t>(v);
    case 3: return FloatToInt(std::get<float>(v));
    case 4: {
      int32_t r = 0;
      if (!ParseInt(std::get<std::string>(v), r)) throw MachineError("text '" + std::get<std::string>(v) + "' is not an integer");
      return r;
    }
    case 7: {
      int64_t l = std::get<int64_t>(v);
      if (l < std::numeric_limits<int32_t>::min() || l > std::numeric_limits<int32_t>::max())
        throw MachineError("Int64 " + std::to_string(l) + " is outside the integer range");
      return static_cast<int32_t>(l);
    }
    default: throw MachineError(KindName() + " is not an integer");
  }
}

float MachineValue::ToFloat() const {
  switch (v.index()) {
    case 0: return 0.0f;
    case 1: return std::get<bool>(v) ? 1.0f : 0.0f;
    // Integers beyond 2^24 may lose their low digits: 16777217 becomes 16777216.
    case 2: return static_cast<float>(std::get<int32_t>(v));
    case 3: return std::get<float>(v);
    case 4: {
      float r = 0;
      if (!ParseFloat(std::get<std::string>(v), r)) throw MachineError("text '" + std::get<std::string>(v) + "' is not a number");
      return r;
    }
    case 7: return static_cast<float>(std::get<int64_t>(v));
    default: throw MachineError(KindName() + " is not a number");
  }
}

std::string MachineValue::ToText() const {
  switch (v.index()) {
    case 0: throw MachineError("null has no text form");
    case 1: return std::get<bool>(v) ? "True" : "False";
    case 2: return std::to_string(std::get<int32_t>(v));
    case 3: return FloatText(std::get<float>(v));
    case 4: return std::get<std::string>(v);
    case 5: {
      auto x = std::get<engine::Vector2>(v);
      return "(" + Vec1(x.x) + ", " + Vec1(x.y) + ")";
    }
    case 6: {
      auto x = std::get<engine::Vector3>(v);
      return "(" + Vec1(x.x) + ", " + Vec1(x.y) + ", " + Vec1(x.z) + ")";
    }
    case 7: return std::to_string(std::get<int64_t>(v));
    // Wait objects and game objects give only their kind, so equal texts do not mean the same
    // object.
    default: return KindName();
  }
}

// Variants are equal only when they hold the same alternative, so integer 1 differs from float
// 1.0, and a NaN differs from itself.
bool MachineValue::operator==(const MachineValue& o) const { return v == o.v; }

}  // namespace ActionNode
