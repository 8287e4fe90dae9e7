#pragma once
// The dynamically typed value of machine expressions and of the game operations machines
// call, with its conversions. Conversions that cannot hold raise MachineError; every
// numeric conversion has a defined result (no undefined overflow). Main thread.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

#include "platform/engine/Math.h"

namespace ActionNode {

class ActionWaitObject;

struct MachineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A game object handed to or returned by a bound operation: compared by identity. `kind`
// is the class's short name ("PlayerMain", "Battle"); `keep` holds shared ownership when set.
struct MachineObject {
  std::string kind;
  void* ptr = nullptr;
  std::shared_ptr<void> keep;
  bool operator==(const MachineObject& o) const { return ptr == o.ptr && kind == o.kind; }
};

class MachineValue {
 public:
  using Storage = std::variant<std::monostate, bool, int32_t, float, std::string, engine::Vector2, engine::Vector3,
                               int64_t, std::shared_ptr<ActionWaitObject>, MachineObject>;

  MachineValue() = default;
  MachineValue(std::monostate) {}
  MachineValue(bool b) : v(b) {}
  MachineValue(int32_t i) : v(i) {}
  MachineValue(float f) : v(f) {}
  MachineValue(std::string s) : v(std::move(s)) {}
  MachineValue(const char* s) : v(std::string(s)) {}
  MachineValue(engine::Vector2 x) : v(x) {}
  MachineValue(engine::Vector3 x) : v(x) {}
  MachineValue(int64_t l) : v(l) {}
  MachineValue(std::shared_ptr<ActionWaitObject> w) : v(std::move(w)) {}
  MachineValue(MachineObject o) : v(std::move(o)) {}
  template <class T>
  MachineValue(T) = delete;  // no silent double, unsigned or pointer conversions

  bool IsNone() const { return v.index() == 0; }
  template <class T>
  bool Is() const { return std::holds_alternative<T>(v); }
  template <class T>
  const T* As() const { return std::get_if<T>(&v); }
  const Storage& Raw() const { return v; }

  // Name of the value's kind, used in conversion errors and by TypeName.
  std::string KindName() const;

  // Truth test: none false; bool itself; numbers non-zero; anything else true.
  bool ToBool() const;
  // Floats rounded half to even; out-of-range floats and 64-bit integers, non-numeric texts,
  // vectors and objects raise MachineError.
  int32_t ToInt() const;
  float ToFloat() const;
  // Text form: "True"/"False", decimal integers, floats with up to 7 significant digits,
  // vectors "(x.x, y.y)"; raises for none.
  std::string ToText() const;

  bool operator==(const MachineValue& o) const;

 private:
  Storage v;
};

// A bool, integer or float outside the variant: what the arithmetic and comparison operators
// pass between them on the hot path of machine conditions. Conversions as MachineValue's.
struct MachineNumber {
  enum class Kind : uint32_t { Bool, Int, Float };
  // Eight bytes in all, so that a number passes in one register.
  Kind kind = Kind::Int;
  union {
    int32_t i = 0;  // Bool (0 or 1) and Int
    float f;        // Float
  };

  // False for any other kind of value.
  static bool From(const MachineValue& v, MachineNumber& out) {
    switch (v.Raw().index()) {
      case 1: out = Bool(*v.As<bool>()); return true;
      case 2: out = Int(*v.As<int32_t>()); return true;
      case 3: out = Float(*v.As<float>()); return true;
      default: return false;
    }
  }
  static MachineNumber Int(int32_t v) {
    MachineNumber n;
    n.i = v;
    return n;
  }
  static MachineNumber Float(float v) {
    MachineNumber n;
    n.kind = Kind::Float;
    n.f = v;
    return n;
  }
  static MachineNumber Bool(bool v) {
    MachineNumber n;
    n.kind = Kind::Bool;
    n.i = v ? 1 : 0;
    return n;
  }
  bool IsFloat() const { return kind == Kind::Float; }
  // Bool and Int only: the integer forms of the operators never see a float.
  int32_t ToInt() const { return i; }
  float ToFloat() const { return kind == Kind::Float ? f : static_cast<float>(i); }
  // The truth test of MachineValue::ToBool.
  bool ToBool() const { return kind == Kind::Float ? f != 0.0f : i != 0; }
  MachineValue ToValue() const {
    switch (kind) {
      case Kind::Bool: return i != 0;
      case Kind::Int: return i;
      default: return f;
    }
  }
};

// The two-operand operators that have a numeric form (FuncBind::eNumber): computed on numbers
// in place, float when either operand is a float, else on integers.
enum class eNumberOp : uint8_t { none, add, sub, mul, div, greater, greaterOrEqual, less, lessOrEqual };

// Shared numeric helpers with defined results.
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t WrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
// Quotient truncated toward 0; 0 for divisor 0; the negated dividend (wrapping) for -1.
inline int32_t SafeDiv(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return WrapNeg(a);
  return a / b;
}
// Remainder with the dividend's sign; the dividend for divisor 0; 0 for -1.
int32_t SafeRem(int32_t a, int32_t b);
// Round half to even; raises MachineError outside the 32-bit range or for NaN.
int32_t FloatToInt(double f);
// Decimal integer with optional sign and surrounding white space; false otherwise.
bool ParseInt(std::string_view s, int32_t& out);
// Decimal number (sign, point, exponent, white space); false otherwise.
bool ParseFloat(std::string_view s, float& out);
std::string FloatText(float f);

// a op b for an operator with a numeric form; false for eNumberOp::none.
[[gnu::always_inline]] inline bool ApplyNumberOp(eNumberOp op, MachineNumber a, MachineNumber b, MachineNumber& out) {
  using N = MachineNumber;
  if (a.IsFloat() || b.IsFloat()) {
    const float x = a.ToFloat(), y = b.ToFloat();
    switch (op) {
      case eNumberOp::add: out = N::Float(x + y); return true;
      case eNumberOp::sub: out = N::Float(x - y); return true;
      case eNumberOp::mul: out = N::Float(x * y); return true;
      case eNumberOp::div: out = N::Float(x / y); return true;
      case eNumberOp::greater: out = N::Bool(x > y); return true;
      case eNumberOp::greaterOrEqual: out = N::Bool(x >= y); return true;
      case eNumberOp::less: out = N::Bool(x < y); return true;
      case eNumberOp::lessOrEqual: out = N::Bool(x <= y); return true;
      default: return false;
    }
  }
  const int32_t i = a.ToInt(), j = b.ToInt();
  switch (op) {
    case eNumberOp::add: out = N::Int(WrapAdd(i, j)); return true;
    case eNumberOp::sub: out = N::Int(WrapSub(i, j)); return true;
    case eNumberOp::mul: out = N::Int(WrapMul(i, j)); return true;
    case eNumberOp::div: out = N::Int(SafeDiv(i, j)); return true;
    case eNumberOp::greater: out = N::Bool(i > j); return true;
    case eNumberOp::greaterOrEqual: out = N::Bool(i >= j); return true;
    case eNumberOp::less: out = N::Bool(i < j); return true;
    case eNumberOp::lessOrEqual: out = N::Bool(i <= j); return true;
    default: return false;
  }
}

}  // namespace ActionNode
