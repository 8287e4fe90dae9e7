/*
 * Collects stateless helpers for parsing and formatting text, for integer and bit arithmetic, and
 * for searching and changing the engine's object tree. The number parsers share ParseNumber, and
 * the list and vector readers are built on them. Malformed input is handled in two ways: the
 * integer readers and the colour reader throw FormatError, while the float readers put 0 in place
 * of a bad piece. The tree helpers accept a null start object and then return null, an empty text
 * or nothing done.
 */
#include "core/GameUtils.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <type_traits>
#include <cmath>

#include "core/FormatError.h"
#include "core/LogMgr.h"
#include "core/RandomCached.h"
#include "core/ReflectionUtils.h"
#include "core/TextFormat.h"
#include "core/def/DefCoordinates.h"
#include "platform/engine/Engine.h"

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text and lives no longer than that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Sign handled here: from_chars takes neither '+' nor white space.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
  // out is written on success alone, so a caller's preset value survives a failed parse.
  s = Trim(s);
  bool neg = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    // Digits or a decimal point only: no "inf", "nan" or hexadecimal forms.
    if (!(s[0] == '.' || (s[0] >= '0' && s[0] <= '9'))) return false;
    T v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The end pointer must reach the end of the text, otherwise "1.5x" would pass as 1.5. Values
    // too large for the type come back as an error code and are refused as well.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = neg ? -v : v;
    return true;
  } else {
    // Also stops a second sign, as in "+-5", after the first one was removed.
    if (s[0] < '0' || s[0] > '9') return false;
    using U = std::make_unsigned_t<T>;
    U u{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), u);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    constexpr U maxPos = static_cast<U>(std::numeric_limits<T>::max());
    if (neg) {
      // The negative range reaches one further than the positive. For 32 bits, "-2147483648" gives
      // u = 2147483648, equal to maxPos + 1, and the unsigned 0 - u converts to the minimum
      // without signed overflow.
      if (u > maxPos + 1) return false;
      out = static_cast<T>(0 - u);
    } else {
      if (u > maxPos) return false;
      out = static_cast<T>(u);
    }
    return true;
  }
}

// Keeps empty pieces, so n commas give n + 1 pieces. An empty text gives one empty piece, which is
// why the list readers test for empty input first.
std::vector<std::string_view> SplitComma(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t c = s.find(',', start);
    out.push_back(s.substr(start, c == std::string_view::npos ? std::string_view::npos : c - start));
    if (c == std::string_view::npos) break;
    start = c + 1;
  }
  return out;
}

}  // namespace

bool GameUtils::TryParseFloat(std::string_view s, float& out) { return ParseNumber(s, out); }
bool GameUtils::TryParseDouble(std::string_view s, double& out) { return ParseNumber(s, out); }
bool GameUtils::TryParseInt(std::string_view s, int32_t& out) { return ParseNumber(s, out); }
bool GameUtils::TryParseLong(std::string_view s, int64_t& out) { return ParseNumber(s, out); }

int32_t GameUtils::ParseInt(std::string_view s) {
  int32_t v = 0;
  if (!TryParseInt(s, v)) throw FormatError("not an integer: \"" + std::string(s) + "\"");
  return v;
}

float GameUtils::String2Float(std::string_view s) {
  float v = 0;
  return TryParseFloat(s, v) ? v : 0.0f;
}

// A bad or empty piece becomes 0 and keeps its place, so later values do not shift: "1,,2" gives
// 1, 0, 2.
std::vector<float> GameUtils::String2FloatList(std::string_view s) {
  std::vector<float> out;
  if (s.empty()) return out;
  for (auto piece : SplitComma(s)) out.push_back(String2Float(piece));
  return out;
}

// Unlike the float list, one bad piece throws FormatError and no list is returned; "1,,2" fails on
// its empty middle piece.
std::vector<int32_t> GameUtils::String2IntList(std::string_view s) {
  std::vector<int32_t> out;
  if (s.empty()) return out;
  for (auto piece : SplitComma(s)) out.push_back(ParseInt(piece));
  return out;
}

// Needs exactly two pieces, otherwise a default vector results. An unreadable piece still counts,
// so "1,x" gives (1, 0).
engine::Vector2 GameUtils::String2Vector2(std::string_view s) {
  auto f = String2FloatList(s);
  return f.size() == 2 ? engine::Vector2(f[0], f[1]) : engine::Vector2();
}

engine::Vector3 GameUtils::String2Vector3(std::string_view s) {
  auto f = String2FloatList(s);
  return f.size() == 3 ? engine::Vector3(f[0], f[1], f[2]) : engine::Vector3();
}

// A text of any length other than 8 gives white, while 8 characters that are not all hexadecimal
// digits throw. A prefix such as "0x" is not accepted.
engine::Color GameUtils::StringHex2Color(std::string_view s) {
  if (s.size() != 8) return engine::Color{1, 1, 1, 1};
  uint32_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size())
    throw FormatError("not a hexadecimal colour: \"" + std::string(s) + "\"");
  return engine::Color::FromArgb(v);
}

engine::Color GameUtils::GrayToColor(float gray) {
  float g = gray < 0 ? 0 : (gray > 1 ? 1 : gray);
  return engine::Color{g, g, g, 1};
}

std::string GameUtils::Vector22String(engine::Vector2 v) { return TextFormat::Format("{0:f4},{1:f4}", v.x, v.y); }

std::string GameUtils::Vector32String(engine::Vector3 v) {
  return TextFormat::Format("{0:f4},{1:f4},{2:f4}", v.x, v.y, v.z);
}

// "1.50" becomes "1.5" and "2.00" becomes "2". Text without a point is returned whole, so the
// zeros of "100" stay.
std::string GameUtils::TrimFloatZeros(std::string_view s) {
  if (s.find('.') == std::string_view::npos) return std::string(s);
  size_t end = s.size();
  while (end > 1 && s[end - 1] == '0') --end;
  if (end == 1) return std::string(s);  // every character from index 1 on is '0'
  std::string out(s.substr(0, end));
  if (out.back() == '.') out.pop_back();
  return out;
}

// Empty pieces are dropped, so "a,,b" split at "," gives two entries and positions do not match
// the columns of the source text. An empty separator gives the whole text as one entry, and its
// early return matters because the loop below would never advance.
std::vector<std::string> GameUtils::StringSplit(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  if (sep.empty()) {
    if (!s.empty()) out.emplace_back(s);
    return out;
  }
  size_t start = 0;
  while (start <= s.size()) {
    size_t at = s.find(sep, start);
    std::string_view piece = s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (!piece.empty()) out.emplace_back(piece);
    if (at == std::string_view::npos) break;
    start = at + sep.size();
  }
  return out;
}

// "a/b.txt" gives "b.txt", and a path ending in '/' gives an empty name. A last slash at index 0
// counts as no slash, and the path is returned whole.
std::string GameUtils::GetFileName(std::string_view sPath) {
  size_t slash = sPath.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return std::string(sPath);
  return std::string(sPath.substr(slash + 1));
}

// a fills the high 32 bits and b the low 32. Going through uint32_t keeps a negative b from
// spreading its sign over the high half: (1, -1) gives 8589934591, which is 1 above and all ones
// below.
int64_t GameUtils::Make2IntLong(int32_t a, int32_t b) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b));
}

int32_t GameUtils::ClampToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

float GameUtils::ClampTimeScale(float s, std::string_view what) {
  // NaN has to be caught first, since std::clamp would hand it back. It becomes 1, and because NaN
  // differs from everything the test below logs it too.
  const float c = std::isnan(s) ? 1.0f : std::clamp(s, 0.0f, kMaxTimeScale);
  if (c != s)
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION,
                       std::string(what) + " time scale " + std::to_string(s) + " taken as " + std::to_string(c));
  return c;
}

// The bit number is taken modulo 32, here and in SetBit, because shifting a 32-bit value by 32 or
// more is undefined; bit 33 means bit 1.
bool GameUtils::TestBit(int32_t nInt, int32_t nBit) {
  return (static_cast<uint32_t>(nInt) >> (static_cast<uint32_t>(nBit) & 31u)) & 1u;
}

int32_t GameUtils::SetBit(int32_t nInt, int32_t nBit, bool bOne) {
  uint32_t mask = 1u << (static_cast<uint32_t>(nBit) & 31u);
  uint32_t u = static_cast<uint32_t>(nInt);
  return static_cast<int32_t>(bOne ? (u | mask) : (u & ~mask));
}

float GameUtils::Magnitude2(float x, float y) { return std::sqrt(x * x + y * y); }
float GameUtils::Magnitude3(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

// From 10 to 20 with rtotal 4 and r 1, the step is 10 / 4 = 2 and the result 12. Division
// truncates toward zero, so from 20 to 10 the result is 18. r is not limited to 0 to rtotal. An
// rtotal of 0 returns v1 instead of dividing by zero.
int32_t GameUtils::LerpInt_Floor(int32_t v1, int32_t v2, int32_t rtotal, int32_t r) {
  if (rtotal == 0) return v1;
  // 32-bit arithmetic that wraps as the game's integers do, without undefined overflow.
  auto wrap = [](int64_t x) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x))); };
  int32_t diff = wrap(static_cast<int64_t>(v2) - v1);
  // Multiplying before dividing keeps precision: with r 3, a difference of 10 and rtotal 4, 30 / 4
  // gives 7, while 10 / 4 * 3 would give 6.
  int32_t prod = wrap(static_cast<int64_t>(r) * diff);
  // The quotient is formed in 64 bits because the 32-bit minimum divided by -1 does not fit in 32.
  return wrap(static_cast<int64_t>(v1) + static_cast<int64_t>(prod) / rtotal);
}

Def::Coordinates GameUtils::Convert(engine::Vector3 v) { return Def::Convert(v); }
engine::Vector3 GameUtils::Convert(const Def::Coordinates& v) { return Def::Convert(v); }

// Each draw from the mode's table must happen equally often on all devices, so calls that depend
// on local state would break the shared sequence.
float GameUtils::GenRandomSync() {
  // The current mode's seeded table keeps devices in step; without a mode the engine's
  // shared generator serves.
  if (RandomCached* table = RandomCached::InstInMode()) return table->value();
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->random().value() : 0.0f;
}

engine::Component* GameUtils::GetComponentInChild(engine::Transform* tr, std::string_view path, std::string_view name) {
  engine::Transform* t = tr ? tr->Find(path) : nullptr;
  return t ? GetComponent(t->gameObject(), name) : nullptr;
}

// Returns the first component whose reflected type name equals the text exactly; empty slots in
// the list are skipped.
engine::Component* GameUtils::GetComponent(engine::GameObject* obj, std::string_view typename_) {
  if (!obj) return nullptr;
  for (const auto& c : obj->Components())
    if (c && ReflectionUtils::TypeName(c.get()) == typename_) return c.get();
  return nullptr;
}

engine::Component* GameUtils::GetComponent(engine::Component* obj, std::string_view typename_) {
  return obj ? GetComponent(obj->gameObject(), typename_) : nullptr;
}

// The search starts at the parent, so a match on tr's own object is not reported. The nearest
// ancestor wins.
engine::Component* GameUtils::FindComponentInParent(engine::Transform* tr, std::string_view name) {
  if (!tr || name.empty()) return nullptr;
  for (engine::Transform* p = tr->parent(); p; p = p->parent())
    if (engine::Component* c = GetComponent(p->gameObject(), name)) return c;
  return nullptr;
}

// Tests tr itself before its children and goes depth first, so a deep match under an early child
// is found before a shallow one under a later child.
engine::Transform* GameUtils::FindChildRecursive(engine::Transform* tr, std::string_view name) {
  if (!tr) return nullptr;
  if (tr->gameObject()->name() == name) return tr;
  for (engine::Transform* ch : tr->Children())
    if (engine::Transform* t = FindChildRecursive(ch, name)) return t;
  return nullptr;
}

// Walks up from trFind collecting names, then joins them in reverse. trParent's own name is left
// out: for A/B/C, from A to C, the path is "B/C". Empty when both are the same or trParent is not
// an ancestor.
std::string GameUtils::GetTransformRelativePath(engine::Transform* trParent, engine::Transform* trFind) {
  if (!trParent || !trFind || trParent == trFind) return {};
  std::vector<const std::string*> names;
  for (engine::Transform* t = trFind; t; t = t->parent()) {
    if (t == trParent) {
      std::string out;
      for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += **it;
      }
      return out;
    }
    names.push_back(&t->gameObject()->name());
  }
  return {};
}

// Unlike the relative path, the topmost object's name is included.
std::string GameUtils::GetComponentPathFromRoot(const engine::Component* comp) {
  if (!comp || !comp->gameObject()) return {};
  std::vector<const std::string*> names;
  for (engine::Transform* t = comp->transform(); t; t = t->parent()) names.push_back(&t->gameObject()->name());
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += **it;
  }
  return out;
}

void GameUtils::MoveParentOnlyByLocalPos(engine::Transform* trParent, engine::Vector3 vOffset) {
  if (!trParent) return;
  trParent->SetLocalPosition(trParent->localPosition() + vOffset);
  engine::Vector3 back = engine::Vector3::Scale(-vOffset, trParent->localScale());
  for (engine::Transform* ch : trParent->Children()) ch->SetLocalPosition(ch->localPosition() + back);
}

void GameUtils::SetLayerRecursive(engine::GameObject* root, int layer) {
  if (!root) return;
  root->SetLayer(layer);
  for (engine::Transform* ch : root->transform()->Children()) SetLayerRecursive(ch->gameObject(), layer);
}

void GameUtils::SetActiveRecursive(engine::GameObject* target, bool bActive) {
  if (!target) return;
  const std::vector<engine::Transform*> children(target->transform()->Children().begin(),
                                                 target->transform()->Children().end());  // hooks may reparent
  // Descendants are switched before their parent, last child first, and target itself comes last.
  for (size_t i = children.size(); i-- > 0;) SetActiveRecursive(children[i]->gameObject(), bActive);
  target->SetActive(bActive);
}
