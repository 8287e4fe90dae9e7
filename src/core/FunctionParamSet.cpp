/*
 * Stores arguments as a list of name and variant pairs and converts them when a typed getter asks.
 * Parse and ParseXml put text values in through Set, while other code may set numbers, flags or
 * object references directly. The getters share the lookup in Find, then pick a conversion by the
 * type held at that moment. Text that does not convert surfaces as FormatError in the getter, not
 * while the set is being filled.
 */
#include "core/FunctionParamSet.h"

#include <cmath>
#include <limits>

#include "core/FormatError.h"
#include "core/GameUtils.h"
#include "core/TextFormat.h"

namespace {

// Decimal text with group separators in the integer part ("1,000.5").
bool ParseDecimalWithGroups(std::string_view s, double& out) {
  // Commas are dropped and the rest goes to the plain parser, so "1,000.5" is read as "1000.5".
  // Group sizes are not checked: "1,00" gives 100. A comma before the first digit, or after a
  // point or exponent, refuses the text.
  std::string cleaned;
  cleaned.reserve(s.size());
  bool inInteger = true, seenDigit = false;
  for (char c : s) {
    if (c == '.' || c == 'e' || c == 'E') inInteger = false;
    if (c == ',') {
      if (!inInteger || !seenDigit) return false;
      continue;
    }
    if (c >= '0' && c <= '9') seenDigit = true;
    cleaned += c;
  }
  return GameUtils::TryParseDouble(cleaned, out);
}

// Rounds before the range test so that the test sees the value to be cast: 2147483647.4 becomes
// 2147483647 and passes, 2147483647.5 becomes 2147483648 and throws. Infinities fail the range
// test too, but NaN compares false with everything and needs its own check.
int32_t RoundToInt32(double d) {
  if (std::isnan(d)) throw FormatError("NaN is not an integer");
  double r = std::nearbyint(d);  // halves to the even neighbour in the default rounding mode
  if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
    throw FormatError("value out of the 32-bit range");
  return static_cast<int32_t>(r);
}

}  // namespace

std::string FunctionParam::ValueText(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(float f) const { return TextFormat::Format("{0}", f); }
    std::string operator()(double d) const { return TextFormat::Format("{0}", d); }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(const ObjectRef&) const { return {}; }
  };
  return std::visit(Visitor{}, v);
}

// Adds to what the set already holds. Values stay text, cut at the first '=', so "a=b=c" stores
// "b=c" under "a". A repeated name keeps its first position and takes the last value.
void FunctionParamSet::Parse(std::string_view p) {
  size_t start = 0;
  // The test allows start == size, which a trailing ';' produces; the piece is then empty, gets
  // skipped, and the loop ends.
  while (start <= p.size()) {
    size_t semi = p.find(';', start);
    std::string_view piece = p.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
    size_t eq = piece.find('=');
    if (eq != std::string_view::npos && eq != 0) Set(piece.substr(0, eq), std::string(piece.substr(eq + 1)));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
}

// The pointer leads into lstParam, so it must not be kept across a Set that may append and move
// the elements.
const FunctionParam* FunctionParamSet::Find(std::string_view n) const {
  for (const auto& p : lstParam)
    if (p.name == n) return &p;
  return nullptr;
}

void FunctionParamSet::Set(std::string_view n, FunctionParam::Value v) {
  for (auto& p : lstParam)
    if (p.name == n) {
      p.value = std::move(v);
      return;
    }
  lstParam.push_back({std::string(n), std::move(v)});
}

// A name stored with a null value returns that null, not v_default; the default is for missing
// names.
FunctionParam::Value FunctionParamSet::Get(std::string_view n, FunctionParam::Value v_default) const {
  const FunctionParam* p = Find(n);
  return p ? p->value : v_default;
}

// Null reads as 0 and not as fDef. A bool or an object reference reaches the throw at the end.
// Large integers lose precision in a float: 16777217 comes back as 16777216.
float FunctionParamSet::GetF(std::string_view n, float fDef) const {
  const FunctionParam* p = Find(n);
  if (!p) return fDef;
  const auto& v = p->value;
  if (std::holds_alternative<std::monostate>(v)) return 0;
  if (auto* s = std::get_if<std::string>(&v)) {
    double d = 0;
    if (!ParseDecimalWithGroups(*s, d)) throw FormatError("\"" + *s + "\" is not a number (" + p->name + ")");
    return static_cast<float>(d);
  }
  if (auto* i = std::get_if<int32_t>(&v)) return static_cast<float>(*i);
  if (auto* l = std::get_if<int64_t>(&v)) return static_cast<float>(*l);
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
  throw FormatError(p->name + " is neither a text nor a number");
}

// Text goes through the strict integer parser, so "1,000" throws here although GetF reads it as
// 1000. Floating values round to nearest, with 2.5 giving 2 and 3.5 giving 4.
int32_t FunctionParamSet::GetI(std::string_view n, int32_t nDef) const {
  const FunctionParam* p = Find(n);
  if (!p) return nDef;
  const auto& v = p->value;
  if (std::holds_alternative<std::monostate>(v)) return 0;
  if (auto* s = std::get_if<std::string>(&v)) return GameUtils::ParseInt(*s);
  if (auto* i = std::get_if<int32_t>(&v)) return *i;
  if (auto* l = std::get_if<int64_t>(&v)) {
    if (*l < std::numeric_limits<int32_t>::min() || *l > std::numeric_limits<int32_t>::max())
      throw FormatError("value out of the 32-bit range (" + p->name + ")");
    return static_cast<int32_t>(*l);
  }
  if (auto* f = std::get_if<float>(&v)) return RoundToInt32(*f);
  if (auto* d = std::get_if<double>(&v)) return RoundToInt32(*d);
  throw FormatError(p->name + " is neither a text nor a number");
}

// An empty result can mean a missing name, a null, an object reference or an empty text.
std::string FunctionParamSet::GetS(std::string_view n) const {
  const FunctionParam* p = Find(n);
  return p ? FunctionParam::ValueText(p->value) : std::string();
}

std::string FunctionParamSet::ToString() const {
  std::string out;
  for (const auto& p : lstParam) out += p.name + FunctionParam::ValueText(p.value);
  return out;
}

// Values from fps replace those of the same name; new names are appended in the order of fps.
// Merging a set into itself returns at once, so the list is not written while it is walked.
void FunctionParamSet::MergeFrom(const FunctionParamSet& fps) {
  if (&fps == this) return;
  for (const auto& p : fps.lstParam) Set(p.name, p.value);
}

FunctionParamSet FunctionParamSet::ParseXml(pugi::xml_node el) {
  FunctionParamSet s;
  for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) s.Set(a.name(), std::string(a.value()));
  return s;
}
