/*
 * Implements the operators and helper functions that machine graphs evaluate, and registers them
 * by name in a GameFunctionMap. An operator gets its operands as a list, reads them through Arg
 * and picks its calculation by the kinds they hold, mostly through Dispatch or Compare. Operands
 * of unsuitable kinds give a neutral result in some operators and throw MachineError in others, so
 * the fallback of each one matters to its callers. Script operators convert their values to Lua,
 * run in the sandbox and convert the first result back. The log functions share sLastLog, and the
 * random ones share one generator.
 */
#include "scene/ActionNodeUtils.h"

#include <chrono>
#include <cmath>

#include "core/LogMgr.h"
#include "platform/engine/Random.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

namespace ActionNode {

namespace {
using V2 = engine::Vector2;
using V3 = engine::Vector3;
using VU = ActionNodeUtilsVector;

// A missing argument reads as a none value instead of running past the list. That value is static,
// so the returned reference stays valid; a reference to a real argument lives only as long as the
// list.
const MachineValue& Arg(const Args& a, size_t i) {
  static const MachineValue none;
  return i < a.size() ? a[i] : none;
}
bool IsVec(const MachineValue& v) { return v.Is<V2>() || v.Is<V3>(); }
// The limit applies to the squared length, so a vector shorter than about 0.00001 counts as zero.
bool IsZero3(V3 v) { return v.SqrMagnitude() < 1e-10f; }
bool IsZero2(V2 v) { return v.SqrMagnitude() < 1e-10f; }

// The kind dispatch of the two-operand operators: 3-vector, 2-vector, float, integer.
template <class F3, class F2, class FF, class FI>
MachineValue Dispatch(const Args& a, F3 f3, F2 f2, FF ff, FI fi) {
  const MachineValue& x = Arg(a, 0);
  const MachineValue& y = Arg(a, 1);
  // The order of these tests decides the result kind: a 3-vector on either side wins, then a
  // 2-vector, then a float. A scalar beside a vector is spread over its components, so 10 - (1, 2,
  // 3) becomes (10, 10, 10) - (1, 2, 3) = (9, 8, 7). A 2-vector beside a 3-vector throws in
  // _ObjToVector3.
  if (x.Is<V3>() || y.Is<V3>()) return f3(VU::_ObjToVector3(x), VU::_ObjToVector3(y));
  if (x.Is<V2>() || y.Is<V2>()) return f2(VU::_ObjToVector2(x), VU::_ObjToVector2(y));
  // One float is enough to leave integer arithmetic: 7 / 2.0 gives 3.5. Whatever is neither vector
  // nor float, none included, ends in the integer case through ToInt.
  if (x.Is<float>() || y.Is<float>()) return ff(x.ToFloat(), y.ToFloat());
  return fi(x.ToInt(), y.ToInt());
}

// Seeded from the clock at the first call, then one sequence serves both Random and RandomRange.
engine::Random& Rng() {
  static engine::Random r(static_cast<int32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return r;
}

// Kinds without a branch here, vectors among them, reach the script as a default LuaValue.
lua::LuaValue ToLua(const MachineValue& v) {
  if (const bool* b = v.As<bool>()) return *b;
  if (const int32_t* i = v.As<int32_t>()) return *i;
  if (const float* f = v.As<float>()) return *f;
  if (const std::string* s = v.As<std::string>()) return *s;
  if (const int64_t* l = v.As<int64_t>()) return *l;
  return {};
}
MachineValue FromLua(const lua::LuaValue& v) {
  switch (v.GetType()) {
    case lua::LuaValue::Type::Boolean: return v.ToBool();
    case lua::LuaValue::Type::Integer: {
      int64_t l = v.ToInt64();
      // Integers that fit become int32_t again, since operators such as RandomRange and Negetive
      // test for exactly that kind. A larger one, such as 3000000000, stays 64-bit.
      if (l >= INT32_MIN && l <= INT32_MAX) return static_cast<int32_t>(l);
      return l;
    }
    // Narrowed to float, the graph's fractional kind here, so digits beyond float precision are
    // lost.
    case lua::LuaValue::Type::Number: return static_cast<float>(v.ToNumber());
    case lua::LuaValue::Type::String: return v.ToString();
    default: return {};
  }
}
// A machine document comes with a bundle: its texts and paths run closed off.
constexpr lua::SandboxEnv kMachineEnv{"machine"};

// Argument 0 is the script path and arguments 1 to nArgs are its parameters. A none path throws,
// while an absent Lua state, a failed call or a call without results gives none, so the graph
// cannot tell these three apart.
MachineValue ScriptCall(const Args& a, size_t nArgs) {
  const MachineValue& path = Arg(a, 0);
  if (path.IsNone()) throw MachineError("Script path is null");
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!ls) return {};
  lua::LuaValues params;
  // Pushes exactly nArgs values: an argument missing from the list still takes its place, so later
  // parameters do not shift.
  for (size_t i = 1; i <= nArgs; ++i) params.push_back(ToLua(Arg(a, i)));
  lua::CallResult r = lua::LuaSandbox::Call(*ls, kMachineEnv, path.ToText(), params);
  if (!r.ok || r.values.empty()) return {};
  return FromLua(r.values.front());
}

// The ordering rules shared by >, >=, < and <=. The cmp passed in must accept two floats as well
// as two integers.
template <class Cmp>
MachineValue Compare(const Args& a, Cmp cmp) {
  const MachineValue& x = Arg(a, 0);
  const MachineValue& y = Arg(a, 1);
  // None and vectors have no order, so each of the four operators answers false for them. Hence
  // the negation of < is not the same as >= here: with a none operand both < and >= are false.
  if (x.IsNone() || y.IsNone() || IsVec(x) || IsVec(y)) return false;
  if (x.Is<float>() || y.Is<float>()) return cmp(x.ToFloat(), y.ToFloat());
  return cmp(x.ToInt(), y.ToInt());
}
}  // namespace

MachineValue ActionNodeUtils::log(const MachineValue& obj) {
  // The text is kept as well as logged; logError writes to the same sLastLog, so it holds
  // whichever message came last.
  sLastLog = obj.IsNone() ? "[null]" : obj.ToText();
  LogMgr::Log(LogMgr::LOG_AN, sLastLog);
  return {};
}
MachineValue ActionNodeUtils::logError(const MachineValue& obj) {
  sLastLog = obj.IsNone() ? "[null]" : obj.ToText();
  LogMgr::LogError(LogMgr::LOG_AN, sLastLog);
  return {};
}

MachineValue ActionNodeUtils::Add2(const Args& a) {
  const MachineValue& x = Arg(a, 0);
  const MachineValue& y = Arg(a, 1);
  // Tested before Dispatch, which has no text case. A string on either side turns the whole
  // addition into joining the texts of both operands, even when the other one is a vector.
  if (x.Is<std::string>() || y.Is<std::string>()) return x.ToText() + y.ToText();
  // The integer case uses WrapAdd instead of a plain +, because signed overflow is undefined in
  // C++; Sub2 and Mul2 follow the same pattern.
  return Dispatch(
      a, [](V3 p, V3 q) { return MachineValue(p + q); }, [](V2 p, V2 q) { return MachineValue(p + q); },
      [](float p, float q) { return MachineValue(p + q); }, [](int32_t p, int32_t q) { return MachineValue(WrapAdd(p, q)); });
}
MachineValue ActionNodeUtils::Sub2(const Args& a) {
  return Dispatch(
      a, [](V3 p, V3 q) { return MachineValue(p - q); }, [](V2 p, V2 q) { return MachineValue(p - q); },
      [](float p, float q) { return MachineValue(p - q); }, [](int32_t p, int32_t q) { return MachineValue(WrapSub(p, q)); });
}
// Vectors multiply component by component, so (1, 2, 3) by (4, 5, 6) is (4, 10, 18); VectorDot
// gives the scalar product.
MachineValue ActionNodeUtils::Mul2(const Args& a) {
  return Dispatch(
      a, [](V3 p, V3 q) { return MachineValue(V3(p.x * q.x, p.y * q.y, p.z * q.z)); },
      [](V2 p, V2 q) { return MachineValue(V2(p.x * q.x, p.y * q.y)); },
      [](float p, float q) { return MachineValue(p * q); }, [](int32_t p, int32_t q) { return MachineValue(WrapMul(p, q)); });
}
// Vectors divide by component. Float division by zero follows the floating-point rules and yields
// infinity or NaN, but for integers it is undefined in C++, so that case goes through SafeDiv.
MachineValue ActionNodeUtils::Div2(const Args& a) {
  return Dispatch(
      a, [](V3 p, V3 q) { return MachineValue(V3(p.x / q.x, p.y / q.y, p.z / q.z)); },
      [](V2 p, V2 q) { return MachineValue(V2(p.x / q.x, p.y / q.y)); },
      [](float p, float q) { return MachineValue(p / q); }, [](int32_t p, int32_t q) { return MachineValue(SafeDiv(p, q)); });
}
// Keeps the kind of the operand; kinds without a branch, such as none or text, give integer 0.
MachineValue ActionNodeUtils::Negetive(const Args& a) {
  const MachineValue& x = Arg(a, 0);
  if (const V3* v = x.As<V3>()) return -*v;
  if (const V2* v = x.As<V2>()) return -*v;
  if (const float* f = x.As<float>()) return -*f;
  // Plain negation of the smallest int32_t would overflow, as its positive counterpart does not
  // fit.
  if (const int32_t* i = x.As<int32_t>()) return WrapNeg(*i);
  return int32_t{0};
}
MachineValue ActionNodeUtils::Sign(const Args& a) {
  float f = Arg(a, 0).ToFloat();
  // The result is an integer even for a float operand: -0.5 gives -1. NaN fails both tests and
  // gives 0.
  return int32_t{f < 0 ? -1 : (f > 0 ? 1 : 0)};
}
// Both candidates are already computed values in the list, so this only selects one and cannot
// hold back the evaluation of the other.
MachineValue ActionNodeUtils::Cond(const Args& a) { return Arg(a, 0).ToBool() ? Arg(a, 1) : Arg(a, 2); }
// Both operands are turned into integers first, floats too. SafeRem stands in for %, which is
// undefined for a zero divisor.
MachineValue ActionNodeUtils::Reminder(const Args& a) { return SafeRem(Arg(a, 0).ToInt(), Arg(a, 1).ToInt()); }
MachineValue ActionNodeUtils::Random(const Args&) { return Rng().value(); }
MachineValue ActionNodeUtils::RandomRange(const Args& a) {
  const MachineValue& x = Arg(a, 0);
  const MachineValue& y = Arg(a, 1);
  if (x.Is<int32_t>() && y.Is<int32_t>()) {
    // Held in 64 bits because hi - lo can exceed int32_t: the full range is 4294967295 wide.
    int64_t lo = *x.As<int32_t>(), hi = *y.As<int32_t>();
    // An empty or reversed range returns its lower argument; it also keeps the modulo below from
    // dividing by zero.
    if (hi <= lo) return static_cast<int32_t>(lo);
    // The upper end is excluded. For 3 and 6, a draw of 11 gives 3 + 11 % 3 = 5, and 6 never comes
    // out.
    return static_cast<int32_t>(lo + static_cast<int64_t>(Rng().NextU32() % static_cast<uint64_t>(hi - lo)));
  }
  // Reached as soon as one bound is not an int32_t, so 1 and 3.0 draw from the float range.
  return Rng().Range(x.ToFloat(), y.ToFloat());
}
// Runs the argument itself as script text, with the same failure rules as ScriptCall: none text
// throws, other failures give none.
MachineValue ActionNodeUtils::ScriptDoString(const Args& a) {
  const MachineValue& x = Arg(a, 0);
  if (x.IsNone()) throw MachineError("Script text is null");
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!ls) return {};
  lua::CallResult r = lua::LuaSandbox::Run(*ls, kMachineEnv, x.ToText());
  if (!r.ok || r.values.empty()) return {};
  return FromLua(r.values.front());
}
MachineValue ActionNodeUtils::ScriptCall1(const Args& a) { return ScriptCall(a, 1); }
MachineValue ActionNodeUtils::ScriptCall2(const Args& a) { return ScriptCall(a, 2); }
MachineValue ActionNodeUtils::ScriptCall3(const Args& a) { return ScriptCall(a, 3); }
MachineValue ActionNodeUtils::ToString(const Args& a) { return Arg(a, 0).ToText(); }

V3 ActionNodeUtilsVector::_ObjToVector3(const MachineValue& v) {
  if (const V3* p = v.As<V3>()) return *p;
  // Checked before ToFloat, so a 2-vector is refused instead of being treated as a scalar. This is
  // where mixed vector operands of Dispatch fail.
  if (v.Is<V2>()) throw MachineError("a Vector2 is not a Vector3");
  float f = v.ToFloat();
  return {f, f, f};
}
V2 ActionNodeUtilsVector::_ObjToVector2(const MachineValue& v) {
  if (const V2* p = v.As<V2>()) return *p;
  // Dispatch takes its 3-vector case first, so this throw concerns other callers.
  if (v.Is<V3>()) throw MachineError("a Vector3 is not a Vector2");
  float f = v.ToFloat();
  return {f, f};
}
MachineValue ActionNodeUtilsVector::CreateVector3(const Args& a) {
  return V3(Arg(a, 0).ToFloat(), Arg(a, 1).ToFloat(), Arg(a, 2).ToFloat());
}
MachineValue ActionNodeUtilsVector::CreateVector2(const Args& a) { return V2(Arg(a, 0).ToFloat(), Arg(a, 1).ToFloat()); }
// The getters answer 0.0 for an operand that is not a vector instead of throwing.
MachineValue ActionNodeUtilsVector::VectorGetX(const Args& a) {
  if (const V3* v = Arg(a, 0).As<V3>()) return v->x;
  if (const V2* v = Arg(a, 0).As<V2>()) return v->x;
  return 0.0f;
}
MachineValue ActionNodeUtilsVector::VectorGetY(const Args& a) {
  if (const V3* v = Arg(a, 0).As<V3>()) return v->y;
  if (const V2* v = Arg(a, 0).As<V2>()) return v->y;
  return 0.0f;
}
// A 2-vector has no z and reads as 0.0.
MachineValue ActionNodeUtilsVector::VectorGetZ(const Args& a) {
  if (const V3* v = Arg(a, 0).As<V3>()) return v->z;
  return 0.0f;
}

namespace {
// Replaces (add false) or adds to (add true) component c of a vector operand.
MachineValue Edit(const Args& a, int c, bool add, bool only3) {
  const MachineValue& x = Arg(a, 0);
  if (const V3* p = x.As<V3>()) {
    // Works on a copy and returns it, so the operand itself is unchanged and the graph must store
    // the result. With (1, 2, 3) and 5, VectorSetY returns (1, 5, 3) and VectorAddY returns (1, 7,
    // 3).
    V3 v = *p;
    float f = Arg(a, 1).ToFloat();
    float& t = c == 0 ? v.x : (c == 1 ? v.y : v.z);
    t = add ? t + f : f;
    return v;
  }
  // The z operations set only3, because component 2 would otherwise land on y below. They hand a
  // 2-vector back unchanged, as happens to an operand that is not a vector.
  if (const V2* p = x.As<V2>(); p && !only3) {
    V2 v = *p;
    float f = Arg(a, 1).ToFloat();
    float& t = c == 0 ? v.x : v.y;
    t = add ? t + f : f;
    return v;
  }
  return x;
}
}  // namespace

MachineValue ActionNodeUtilsVector::VectorSetX(const Args& a) { return Edit(a, 0, false, false); }
MachineValue ActionNodeUtilsVector::VectorSetY(const Args& a) { return Edit(a, 1, false, false); }
MachineValue ActionNodeUtilsVector::VectorSetZ(const Args& a) { return Edit(a, 2, false, true); }
MachineValue ActionNodeUtilsVector::VectorAddX(const Args& a) { return Edit(a, 0, true, false); }
MachineValue ActionNodeUtilsVector::VectorAddY(const Args& a) { return Edit(a, 1, true, false); }
MachineValue ActionNodeUtilsVector::VectorAddZ(const Args& a) { return Edit(a, 2, true, true); }
MachineValue ActionNodeUtilsVector::VectorDot(const Args& a) {
  const MachineValue& x = Arg(a, 0);
  const MachineValue& y = Arg(a, 1);
  if (x.Is<V3>() && y.Is<V3>()) return V3::Dot(*x.As<V3>(), *y.As<V3>());
  // A 2-vector accepts only another 2-vector and throws otherwise, while other unsuitable pairs,
  // such as a 3-vector with a number, fall through to integer 0.
  if (x.Is<V2>() || y.Is<V2>()) {
    if (!x.Is<V2>() || !y.Is<V2>()) throw MachineError("Vector.Dot needs two Vector2");
    return V2::Dot(*x.As<V2>(), *y.As<V2>());
  }
  return int32_t{0};
}
MachineValue ActionNodeUtilsVector::VectorCross(const Args& a) {
  const MachineValue& x = Arg(a, 0);
  const MachineValue& y = Arg(a, 1);
  if (x.Is<V3>() && y.Is<V3>()) return V3::Cross(*x.As<V3>(), *y.As<V3>());
  return V3{};
}
MachineValue ActionNodeUtilsVector::VectorLength(const Args& a) {
  if (const V3* v = Arg(a, 0).As<V3>()) return v->Magnitude();
  if (const V2* v = Arg(a, 0).As<V2>()) return v->Magnitude();
  // An integer 0, whereas the length of a vector is a float.
  return int32_t{0};
}

MachineValue ActionNodeUtilsLogical::And(const Args& a) {
  // Tested before Dispatch, which would convert none to a number. Both operands are already
  // evaluated, so nothing is short-circuited here.
  if (Arg(a, 0).IsNone() || Arg(a, 1).IsNone()) return false;
  // A vector counts as true when it is not near zero length. A number beside one is spread first,
  // so 1 and (0, 0, 2) are both true.
  return Dispatch(
      a, [](V3 p, V3 q) { return MachineValue(!IsZero3(p) && !IsZero3(q)); },
      [](V2 p, V2 q) { return MachineValue(!IsZero2(p) && !IsZero2(q)); },
      [](float p, float q) { return MachineValue(p != 0 && q != 0); },
      [](int32_t p, int32_t q) { return MachineValue(p != 0 && q != 0); });
}
MachineValue ActionNodeUtilsLogical::Or(const Args& a) {
  // A none on either side decides the result, whatever the other operand holds.
  if (Arg(a, 0).IsNone() || Arg(a, 1).IsNone()) return false;
  return Dispatch(
      a, [](V3 p, V3 q) { return MachineValue(!IsZero3(p) || !IsZero3(q)); },
      [](V2 p, V2 q) { return MachineValue(!IsZero2(p) || !IsZero2(q)); },
      [](float p, float q) { return MachineValue(p != 0 || q != 0); },
      [](int32_t p, int32_t q) { return MachineValue(p != 0 || q != 0); });
}
MachineValue ActionNodeUtilsLogical::Not(const Args& a) {
  const MachineValue& x = Arg(a, 0);
  // None negates to false, so a none operand cannot be detected with this operator.
  if (x.IsNone()) return false;
  if (const V3* v = x.As<V3>()) return IsZero3(*v);
  if (const V2* v = x.As<V2>()) return IsZero2(*v);
  if (const float* f = x.As<float>()) return *f == 0;
  return x.ToInt() == 0;
}
// Goes straight to the comparison of MachineValue, without the none and vector exclusions of
// Compare.
MachineValue ActionNodeUtilsLogical::Equals(const Args& a) { return Arg(a, 0) == Arg(a, 1); }
MachineValue ActionNodeUtilsLogical::NotEqual(const Args& a) { return !(Arg(a, 0) == Arg(a, 1)); }
MachineValue ActionNodeUtilsLogical::Greater(const Args& a) {
  return Compare(a, [](auto p, auto q) { return p > q; });
}
MachineValue ActionNodeUtilsLogical::GreaterOrEqual(const Args& a) {
  return Compare(a, [](auto p, auto q) { return p >= q; });
}
MachineValue ActionNodeUtilsLogical::Less(const Args& a) {
  return Compare(a, [](auto p, auto q) { return p < q; });
}
MachineValue ActionNodeUtilsLogical::LessOrEqual(const Args& a) {
  return Compare(a, [](auto p, auto q) { return p <= q; });
}

// The number after each function is its operand count and matches the highest argument the
// function reads. The arithmetic and ordering operators also carry an eNumberOp, which has to name
// the same operation as the function beside it.
void ActionNodeUtils::RegisterOperators(GameFunctionMap& m) {
  using U = ActionNodeUtils;
  using L = ActionNodeUtilsLogical;
  m._RegisterOPFunc("+", U::Add2, 2, eNumberOp::add);
  m._RegisterOPFunc("-", U::Sub2, 2, eNumberOp::sub);
  // The UTF-8 bytes are spelled out, so the key does not depend on the encoding of the source.
  m._RegisterOPFunc("\xC3\x97", U::Mul2, 2, eNumberOp::mul);  // multiplication sign
  m._RegisterOPFunc("\xC3\xB7", U::Div2, 2, eNumberOp::div);  // division sign
  m._RegisterOPFunc("Neg", U::Negetive, 1);
  m._RegisterOPFunc("Sign", U::Sign, 1);
  m._RegisterOPFunc("Cond", U::Cond, 3);
  m._RegisterOPFunc("Remainder", U::Reminder, 2);
  m._RegisterOPFunc("Random", U::Random, 0);
  m._RegisterOPFunc("RandomRange", U::RandomRange, 2);
  m._RegisterOPFunc("ScriptDoString", U::ScriptDoString, 1);
  // The count includes the script path, hence one more than the number in the name.
  m._RegisterOPFunc("ScriptCall1", U::ScriptCall1, 2);
  m._RegisterOPFunc("ScriptCall2", U::ScriptCall2, 3);
  m._RegisterOPFunc("ScriptCall3", U::ScriptCall3, 4);
  m._RegisterOPFunc("ToString", U::ToString, 1);
  m._RegisterOPFunc("Vector.New3", VU::CreateVector3, 3);
  m._RegisterOPFunc("Vector.New2", VU::CreateVector2, 2);
  m._RegisterOPFunc("Vector.GetX", VU::VectorGetX, 1);
  m._RegisterOPFunc("Vector.GetY", VU::VectorGetY, 1);
  m._RegisterOPFunc("Vector.GetZ", VU::VectorGetZ, 1);
  m._RegisterOPFunc("Vector.SetX", VU::VectorSetX, 2);
  m._RegisterOPFunc("Vector.SetY", VU::VectorSetY, 2);
  m._RegisterOPFunc("Vector.SetZ", VU::VectorSetZ, 2);
  m._RegisterOPFunc("Vector.AddX", VU::VectorAddX, 2);
  m._RegisterOPFunc("Vector.AddY", VU::VectorAddY, 2);
  m._RegisterOPFunc("Vector.AddZ", VU::VectorAddZ, 2);
  m._RegisterOPFunc("Vector.Dot", VU::VectorDot, 2);
  m._RegisterOPFunc("Vector.Cross", VU::VectorCross, 2);
  m._RegisterOPFunc("Vector.Len", VU::VectorLength, 1);
  m._RegisterOPFunc("&&", L::And, 2);
  m._RegisterOPFunc("||", L::Or, 2);
  m._RegisterOPFunc("!", L::Not, 1);
  m._RegisterOPFunc("==", L::Equals, 2);
  m._RegisterOPFunc("!=", L::NotEqual, 2);
  m._RegisterOPFunc(">", L::Greater, 2, eNumberOp::greater);
  m._RegisterOPFunc(">=", L::GreaterOrEqual, 2, eNumberOp::greaterOrEqual);
  m._RegisterOPFunc("<", L::Less, 2, eNumberOp::less);
  m._RegisterOPFunc("<=", L::LessOrEqual, 2, eNumberOp::lessOrEqual);
}

// These functions index their arguments directly instead of through Arg, so the caller must supply
// as many as each body reads; the target value is ignored.
void ActionNodeUtils::BindGameFuncs(GameFunctionMap& m) {
  m.BindImpl("ActionNodeUtils.log", [](const MachineValue&, const Args& a) { return log(a[0]); });
  m.BindImpl("ActionNodeUtils.Null", [](const MachineValue&, const Args&) { return Null(); });
  m.BindImpl("ReflectionUtils.TypeName", [](const MachineValue&, const Args& a) {
    return MachineValue(a[0].IsNone() ? std::string() : a[0].KindName());
  });
  // The lookups below capture the map by reference, so it must stay at its address for as long as
  // these bindings can be called.
  m.BindImpl("ReflectionUtils.ObjectHasMethod", [&m](const MachineValue&, const Args& a) {
    // Methods are looked up under the kind name, a dot and the method name.
    return MachineValue(!a[0].IsNone() && m.GetFuncByName(a[0].KindName() + "." + a[1].ToText()) != nullptr);
  });
  m.BindImpl("ReflectionUtils.ObjectHasField", [&m](const MachineValue&, const Args& a) {
    return MachineValue(!a[0].IsNone() && m.FindField(a[0].KindName(), a[1].ToText()) != nullptr);
  });
  m.BindImpl("ReflectionUtils.ObjectGetMember", [&m](const MachineValue&, const Args& a) {
    if (a[0].IsNone()) return MachineValue();
    const GameFunctionMap::FieldAccess* f = m.FindField(a[0].KindName(), a[1].ToText());
    // An unknown field and one without a getter both give none, just as a none object does.
    return f && f->get ? f->get(a[0]) : MachineValue();
  });
  m.BindImpl("ReflectionUtils.ObjectSetMember", [&m](const MachineValue&, const Args& a) {
    if (a[0].IsNone()) return MachineValue();
    const GameFunctionMap::FieldAccess* f = m.FindField(a[0].KindName(), a[1].ToText());
    if (!f || !f->set) {
      // Only whitelisted fields may be written from a machine graph.
      LogMgr::LogError(LogMgr::LOG_FUNCTION,
                       "Field " + a[0].KindName() + "." + a[1].ToText() + " is not writable from machines");
      return MachineValue();
    }
    f->set(a[0], a[2]);
    return MachineValue();
  });
}

}  // namespace ActionNode
