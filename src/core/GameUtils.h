#pragma once
// Static helpers for configuration readers and game code: the text and number parsing
// rules (invariant format: "." is the decimal point), vector and colour conversions, bit
// and gate-status tests, and scene-hierarchy searches. Main thread only.
//
// Parsing rules: floats accept surrounding white space, a sign, a decimal point and an
// exponent, and read as 0 when malformed (String2Float); integers accept surrounding white
// space and a sign, and a malformed or out-of-range integer raises FormatError where the
// operation says so.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Coordinates.pb.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class GameUtils {
 public:
  // The parsing rules themselves; false when `s` is not a number of that kind.
  static bool TryParseFloat(std::string_view s, float& out);
  static bool TryParseDouble(std::string_view s, double& out);
  static bool TryParseInt(std::string_view s, int32_t& out);
  static bool TryParseLong(std::string_view s, int64_t& out);
  // As TryParseInt; FormatError when malformed or out of range.
  static int32_t ParseInt(std::string_view s);

  static float String2Float(std::string_view s);
  static std::vector<float> String2FloatList(std::string_view s);
  static std::vector<int32_t> String2IntList(std::string_view s);
  static engine::Vector2 String2Vector2(std::string_view s);
  static engine::Vector3 String2Vector3(std::string_view s);
  static engine::Color StringHex2Color(std::string_view s);
  static engine::Color GrayToColor(float gray);
  static std::string Vector22String(engine::Vector2 v);
  static std::string Vector32String(engine::Vector3 v);
  static std::string TrimFloatZeros(std::string_view s);
  static std::vector<std::string> StringSplit(std::string_view s, std::string_view sep);
  static std::string GetFileName(std::string_view sPath);
  static bool LongEquals(int64_t a, int64_t b) { return a == b; }
  static float Long2Float(int64_t l) { return static_cast<float>(l); }
  static int64_t Make2IntLong(int32_t a, int32_t b);
  static bool TestBit(int32_t nInt, int32_t nBit);
  static int32_t SetBit(int32_t nInt, int32_t nBit, bool bOne);

  static float Vector2Cross(engine::Vector2 v1, engine::Vector2 v2) { return v1.x * v2.y - v1.y * v2.x; }
  static float Magnitude2(float x, float y);
  static float Magnitude3(float x, float y, float z);
  static float LerpNoClamp(float x1, float x2, float t) { return (x2 - x1) * t + x1; }
  static int32_t LerpInt_Floor(int32_t v1, int32_t v2, int32_t rtotal, int32_t r);
  // Sums of 32-bit numbers from servers and tables are taken in 64 bits and stop at the
  // 32-bit limits, so a hostile row neither wraps nor overflows.
  static int32_t ClampToInt32(int64_t v);
  static int32_t AddClamped(int32_t a, int64_t b) { return ClampToInt32(int64_t{a} + b); }
  // A time scale or slow-motion rate from data, kept within [0, kMaxTimeScale]: a negative
  // one would run timers backwards, NaN is normal speed. A changed value is logged as a
  // warning naming `what`.
  static constexpr float kMaxTimeScale = 10.0f;
  static float ClampTimeScale(float s, std::string_view what);
  // Smallest and largest key time of a keyed curve (any curve with `keys` that have a
  // `time`); 0 and 0 without keys.
  template <class Curve>
  static void GetCurveTimeBound(const Curve& cv, float& min, float& max) {
    min = max = 0;
    bool first = true;
    for (const auto& k : cv.keys) {
      if (first || k.time < min) min = k.time;
      if (first || k.time > max) max = k.time;
      first = false;
    }
  }
  // Between an engine position and a new Def.Coordinates record, component for component.
  static Def::Coordinates Convert(engine::Vector3 v);
  static engine::Vector3 Convert(const Def::Coordinates& v);
  // The next value of the current game mode's random table; the engine's shared generator
  // when no mode is current.
  static float GenRandomSync();

  // Gate status word of the gate list.
  static int32_t ServerStatus(int32_t st) { return st & 0xF; }
  static bool IsRecommandServer(int32_t st) { return (st & 16) != 0; }
  static bool IsNewServer(int32_t st) { return (st & 32) != 0; }
  static bool IsHotServer(int32_t st) { return (st & 64) != 0; }

  // Scene hierarchy. A component's type name is its class name without namespace.
  static engine::Transform* FindChildRecursive(engine::Transform* tr, std::string_view name);
  // The component of the type named `name` on the descendant at `path`; null when the path
  // leads nowhere or the object has none.
  static engine::Component* GetComponentInChild(engine::Transform* tr, std::string_view path, std::string_view name);
  template <class T>
  static T* GetComponentInChild(engine::Transform* tr, std::string_view path) {
    engine::Transform* t = tr ? tr->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
  }
  // The component of the type named `typename_` on the object (or on the component's object).
  static engine::Component* GetComponent(engine::GameObject* obj, std::string_view typename_);
  static engine::Component* GetComponent(engine::Component* obj, std::string_view typename_);
  // The nearest ancestor's component of the type named `name`, starting with the parent
  // (not `tr` itself); null for a missing transform or an empty name.
  static engine::Component* FindComponentInParent(engine::Transform* tr, std::string_view name);
  // The nearest ancestor's component, starting with the parent (not `tr` itself).
  template <class T>
  static T* FindComponentInParent(engine::Transform* tr) {
    for (engine::Transform* p = tr ? tr->parent() : nullptr; p; p = p->parent())
      if (T* c = p->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  static std::string GetTransformRelativePath(engine::Transform* trParent, engine::Transform* trFind);
  static std::string GetComponentPathFromRoot(const engine::Component* comp);
  static void MoveParentOnlyByLocalPos(engine::Transform* trParent, engine::Vector3 vOffset);
  static void SetLayerRecursive(engine::GameObject* root, int layer);
  static void SetActiveRecursive(engine::GameObject* target, bool bActive);
  static std::vector<std::string> LoadAllAssetsInDir(std::string_view, bool) { return {}; }
};
