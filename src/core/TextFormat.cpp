/*
 * Turns a pattern and its arguments into text in one pass. FormatImpl scans the pattern, resolves
 * each item's index and hands the part after the colon to FormatArg::AppendTo, which picks the
 * number writer by the format's first letter. Strict and lenient calls share that scan and differ
 * only in what a fault does. Text arguments are held as views, so their characters must stay alive
 * until the call returns.
 */
#include "core/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/FormatError.h"

namespace {

// The whole of p has to be a number from 0 to 99: "2x", "-1" and "100" all throw. An empty p, as
// in "{0:D}", gives def.
int ParsePrecision(std::string_view p, int def) {
  if (p.empty()) return def;
  int n = 0;
  auto r = std::from_chars(p.data(), p.data() + p.size(), n);
  if (r.ec != std::errc() || r.ptr != p.data() + p.size() || n < 0 || n > 99)
    throw FormatError("bad precision in format \"" + std::string(p) + "\"");
  return n;
}

// Fixed notation with `prec` decimals, rounding half away from zero on the exact value.
std::string Fixed(double v, int prec) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  bool neg = std::signbit(v);
  double a = std::fabs(v);
  // The exact expansion well past the wanted digits; a tie shows as "5" and zeros.
  std::vector<char> buf(512);
  int n = std::snprintf(buf.data(), buf.size(), "%.*f", prec + 30, a);
  if (n < 0 || static_cast<size_t>(n) >= buf.size()) {
    buf.resize(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), "%.*f", prec + 30, a);
  }
  std::string s(buf.data());
  size_t dot = s.find('.');
  std::string intPart = s.substr(0, dot);
  std::string frac = s.substr(dot + 1);
  std::string digits = intPart + frac.substr(0, static_cast<size_t>(prec));
  // The first digit beyond the wanted ones decides alone, since a tie already shows as '5'. 0.125
  // with two decimals gives digits "012" and next digit '5', so "0.13"; 1.005 is stored slightly
  // below its decimal text and gives "1.00".
  bool up = frac[static_cast<size_t>(prec)] >= '5';
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
      if (digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
      } else {
        ++digits[static_cast<size_t>(i)];
        break;
      }
    }
    // The carry ran through every digit, so the number grows by one place: 9.996 with two decimals
    // goes from "999" to "000" to "1000". intLen is taken afterwards for this reason and yields
    // "10.00".
    if (i < 0) digits.insert(digits.begin(), '1');
  }
  size_t intLen = digits.size() - static_cast<size_t>(prec);
  std::string out = digits.substr(0, intLen);
  if (prec > 0) {
    out += '.';
    out += digits.substr(intLen);
  }
  // A negative value that rounds to zero loses its sign: -0.001 with two decimals is "0.00".
  // Shortest, by contrast, keeps "-0".
  bool allZero = out.find_first_not_of("0.") == std::string::npos;
  if (neg && !allZero) out.insert(out.begin(), '-');
  return out;
}

// The shortest text that reads back as the same value; exponent form outside the
// precision range of the type, as the runtime's general format writes it.
std::string Shortest(double v, bool isFloat) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char buf[64];
  // A float is narrowed back before writing; as a double, 0.1f would need many more digits to read
  // back. The scientific form gives digits and exponent separately, for the layout below.
  std::to_chars_result r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific)
                                   : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, r.ptr);
  bool neg = sci[0] == '-';
  if (neg) sci.erase(0, 1);
  size_t e = sci.find('e');
  int exp = std::stoi(sci.substr(e + 1));
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  int precision = isFloat ? 7 : 15;
  std::string out;
  // Plain notation covers exponents from -4 up to 6 for a float and 14 for a double. 0.00012 has
  // digits "12" and exponent -4, so three zeros follow "0."; 1500 has "15" and 3, so two zeros are
  // appended; 12.5 has "125" and 1, so the point goes after "12". The float 10000000 has exponent
  // 7 and becomes "1E+07".
  if (exp > -5 && exp < precision) {
    if (exp < 0) {
      out = "0.";
      out.append(static_cast<size_t>(-exp - 1), '0');
      out += digits;
    } else if (static_cast<size_t>(exp) + 1 >= digits.size()) {
      out = digits + std::string(static_cast<size_t>(exp) + 1 - digits.size(), '0');
    } else {
      out = digits.substr(0, static_cast<size_t>(exp) + 1);
      out += '.';
      out += digits.substr(static_cast<size_t>(exp) + 1);
    }
  } else {
    out = digits.substr(0, 1);
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    out += eb;
  }
  if (neg) out.insert(out.begin(), '-');
  return out;
}

// Width is a minimum: longer digits are returned whole. The caller writes a sign first, so that
// the zeros land after it.
std::string PadDigits(std::string digits, int width) {
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return digits;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view fmt) const {
  char f = fmt.empty() ? '\0' : fmt[0];
  bool isInt = mKind == Kind::Int || mKind == Kind::UInt;
  bool isReal = mKind == Kind::Float || mKind == Kind::Double;
  auto intText = [&]() {
    return mKind == Kind::Int ? std::to_string(mInt) : std::to_string(mUInt);
  };
  if (f == '\0') {
    if (isInt) out += intText();
    else if (isReal) out += Shortest(mDouble, mKind == Kind::Float);
    else if (mKind == Kind::Bool) out += mInt ? "True" : "False";
    else out += mText;
    return;
  }
  // A format on a text or bool is ignored, not rejected: "{0:D2}" with "abc" writes "abc" in
  // strict mode too.
  if (mKind == Kind::Text || mKind == Kind::Bool) {
    out += mKind == Kind::Bool ? (mInt ? "True" : "False") : std::string(mText);  // no numeric formats for texts
    return;
  }
  std::string_view p = fmt.substr(1);
  switch (f) {
    case 'D':
    case 'd': {
      if (!isInt) throw FormatError("format D needs an integer");
      int w = ParsePrecision(p, 1);
      // The width counts digits without the sign: -5 with "D3" is "-005". Negating in unsigned
      // arithmetic also gives the right magnitude for the smallest int64_t, which has no positive
      // counterpart.
      if (mKind == Kind::Int && mInt < 0) {
        out += '-';
        out += PadDigits(std::to_string(0 - static_cast<uint64_t>(mInt)), w);
      } else {
        out += PadDigits(intText(), w);
      }
      return;
    }
    case 'F':
    case 'f': {
      int prec = ParsePrecision(p, 2);
      double v = isInt ? (mKind == Kind::Int ? static_cast<double>(mInt) : static_cast<double>(mUInt)) : mDouble;
      out += Fixed(v, prec);
      return;
    }
    case 'X':
    case 'x': {
      if (!isInt) throw FormatError("format X needs an integer");
      int w = ParsePrecision(p, 1);
      uint64_t u = mKind == Kind::Int ? static_cast<uint64_t>(mInt) : mUInt;
      // mInt is sign-extended to 64 bits, so without the mask an int32_t of -1 would print sixteen
      // F instead of eight. A 64-bit argument skips it because shifting by 64 is undefined.
      if (mBits < 64) u &= (uint64_t{1} << mBits) - 1;  // two's complement of the argument's own width
      char buf[32];
      std::snprintf(buf, sizeof buf, f == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(u));
      out += PadDigits(buf, w);
      return;
    }
    default:
      throw FormatError("unsupported format \"" + std::string(fmt) + "\"");
  }
}

namespace {

// Strict: every fault raises FormatError. Lenient (patterns from data): a fault never
// raises; a bad item, an item without its argument or a format that does not fit is kept
// as written, and a lone brace stays a plain character.
std::string FormatImpl(std::string_view fmt, std::initializer_list<FormatArg> args, bool lenient) {
  std::string out;
  out.reserve(fmt.size() + 16);
  const FormatArg* argv = args.begin();
  size_t argc = args.size();
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    // Doubled braces are tested before single ones. In "{{{0}}}" with 5, the first pair gives '{',
    // the item ends at the first '}' and the remaining pair gives '}', so the result is "{5}".
    if (c == '}') {
      if (i + 1 < fmt.size() && fmt[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      if (lenient) {
        out += '}';
        continue;
      }
      throw FormatError("unmatched '}' in format");
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    size_t close = fmt.find('}', i);
    if (close == std::string_view::npos) {
      if (!lenient) throw FormatError("unmatched '{' in format");
      // No '}' follows, so no item can either; the rest is copied as it stands, including any
      // "{{".
      out.append(fmt.substr(i));
      break;
    }
    std::string_view item = fmt.substr(i + 1, close - i - 1);
    size_t colon = item.find(':');
    std::string_view idxText = item.substr(0, colon);
    std::string_view itemFmt = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
    size_t idx = 0;
    // The index must fill the text before the colon completely: "{}", "{ 0}" and "{-1}" are bad
    // items. "{0:}" is valid and has an empty format.
    auto r = std::from_chars(idxText.data(), idxText.data() + idxText.size(), idx);
    bool badItem = idxText.empty() || r.ec != std::errc() || r.ptr != idxText.data() + idxText.size();
    if (!lenient) {
      if (badItem) throw FormatError("bad format item \"{" + std::string(item) + "}\"");
      if (idx >= argc) throw FormatError("format item {" + std::string(idxText) + "} has no argument");
      argv[idx].AppendTo(out, itemFmt);
    } else {
      // Written apart from out, so that an item which throws leaves nothing behind and can be
      // copied from the pattern instead.
      std::string piece;
      bool ok = !badItem && idx < argc;
      if (ok) {
        try {
          argv[idx].AppendTo(piece, itemFmt);
        } catch (const FormatError&) {
          ok = false;
        }
      }
      if (ok)
        out += piece;
      else
        out.append(fmt.substr(i, close - i + 1));
    }
    // The loop's increment then steps past the closing brace.
    i = close;
  }
  return out;
}

}  // namespace

std::string TextFormat::FormatList(std::string_view fmt, std::initializer_list<FormatArg> args) {
  return FormatImpl(fmt, args, false);
}

// Item faults are settled inside FormatImpl; this handler takes whatever else is thrown, such as a
// failed allocation, and returns the pattern unformatted.
std::string TextFormat::FormatDataList(std::string_view fmt, std::initializer_list<FormatArg> args) noexcept {
  try {
    return FormatImpl(fmt, args, true);
  } catch (...) {
    return std::string(fmt);
  }
}
