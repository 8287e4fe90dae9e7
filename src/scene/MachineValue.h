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

// Shared numeric helpers with defined results.
int32_t WrapAdd(int32_t a, int32_t b);
int32_t WrapSub(int32_t a, int32_t b);
int32_t WrapMul(int32_t a, int32_t b);
int32_t WrapNeg(int32_t a);
// Quotient truncated toward 0; 0 for divisor 0; the negated dividend (wrapping) for -1.
int32_t SafeDiv(int32_t a, int32_t b);
// Remainder with the dividend's sign; the dividend for divisor 0; 0 for -1.
int32_t SafeRem(int32_t a, int32_t b);
// Round half to even; raises MachineError outside the 32-bit range or for NaN.
int32_t FloatToInt(double f);
// Decimal integer with optional sign and surrounding white space; false otherwise.
bool ParseInt(std::string_view s, int32_t& out);
// Decimal number (sign, point, exponent, white space); false otherwise.
bool ParseFloat(std::string_view s, float& out);
std::string FloatText(float f);

}  // namespace ActionNode
