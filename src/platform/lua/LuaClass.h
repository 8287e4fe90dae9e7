#pragma once
// Client classes as Lua userdata: a class is described once per process (Class<T>) with
// its methods, properties and static functions; each environment builds the class's
// metatable on the first push of one of its objects, and PublishClass sets its static
// table as a global. Describe a class before its objects reach Lua: later additions are not
// seen by environments that already built the metatable.
//
// An object reaches Lua by raw pointer (not owned: the caller keeps it alive, or calls
// LuaState::ForgetObject before it goes; an engine object reads as gone once destroyed) or
// by shared_ptr (Lua shares ownership). One object keeps one userdata while Lua holds it, so
// identity and equality work in Lua. Methods are
// called with ':' (self first); properties read and write like fields. Arguments convert
// from Lua as the parameter types say (numbers, strings, booleans, enums, LuaValue,
// LuaTable, LuaFunction, objects by pointer or reference, and a trailing LuaValues taking
// the rest); results convert back the same way, and a std::vector result becomes a new Lua
// array. A bad argument or a C++ exception becomes a Lua error naming the member.
// Single inheritance: Base<B>() lets a T be used where a B is asked for.
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/lua/LuaState.h"

namespace lua {

using BoundFn = std::function<int(lua_State*)>;

struct Bound {
  std::string name;  // "Class.member", for error texts
  BoundFn fn;
};

struct ClassInfo {
  explicit ClassInfo(std::type_index t) : type(t) {}
  std::string name;  // Lua name (dotted for a nested static table); empty until described
  std::type_index type;
  const ClassInfo* base = nullptr;
  void* (*toBase)(void*) = nullptr;
  struct Prop {
    std::unique_ptr<Bound> get, set;
  };
  std::map<std::string, std::unique_ptr<Bound>, std::less<>> methods, statics;
  std::map<std::string, Prop, std::less<>> props, staticProps;
};

namespace detail {
ClassInfo& RegisterType(std::type_index t);
const ClassInfo* FindClass(std::type_index t);
// The described class of that Lua name; null when none.
const ClassInfo* FindClassByName(std::string_view name);
// `p` of class `from` as a pointer of class `to`; null when `to` is not `from` or a base.
void* CastTo(const ClassInfo* from, void* p, const ClassInfo* to);
// The object at `idx` as `cls`; null for nil when allowNil, else throws LuaArgError.
void* ToClassPtr(lua_State* L, int idx, const ClassInfo& cls, bool allowNil);
void PushObject(lua_State* L, const ObjectRef& o);
[[noreturn]] void ThrowArg(lua_State* L, int idx, const char* expected);
int64_t GetInteger(lua_State* L, int idx);
double GetNumber(lua_State* L, int idx);
bool GetBool(lua_State* L, int idx);
std::string_view GetString(lua_State* L, int idx);
void PushInteger(lua_State* L, int64_t v);
void PushNumber(lua_State* L, double v);
void PushBool(lua_State* L, bool v);
void PushString(lua_State* L, std::string_view s);
// A new table with room for n array entries; then the value on top goes to t[i] of the
// table below it.
void PushNewArray(lua_State* L, size_t n);
void SetArrayItem(lua_State* L, int64_t i);
int Top(lua_State* L);
// What the sandbox asks of a value of this binding: the bound function a function calls, the
// class of an object's userdata, the class whose static table a table is; null otherwise.
const Bound* BoundOf(lua_State* L, int idx);
const ClassInfo* BoxClassOf(lua_State* L, int idx);
const ClassInfo* StaticClassOf(lua_State* L, int idx);
}  // namespace detail

template <class T>
ClassInfo& ClassInfoOf() {
  static ClassInfo& c = detail::RegisterType(typeid(T));
  return c;
}

template <class T>
using Bare = std::remove_cvref_t<T>;

// Conversions between the Lua stack and C++ types. The primary template serves registered
// classes by reference (Get) and by value as an owned copy (Push).
template <class T, class = void>
struct Stack {
  static T& Get(lua_State* L, int idx) {
    return *static_cast<T*>(detail::ToClassPtr(L, idx, ClassInfoOf<T>(), false));
  }
  static void Push(lua_State* L, const T& v) { LuaValue::Object(std::make_shared<T>(v)).Push(L); }
};

template <class T>
struct Stack<T*, std::enable_if_t<std::is_class_v<T>>> {
  static T* Get(lua_State* L, int idx) {
    return static_cast<T*>(detail::ToClassPtr(L, idx, ClassInfoOf<Bare<T>>(), true));
  }
  static void Push(lua_State* L, T* p) { LuaValue::Object(p).Push(L); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
  static void Push(lua_State* L, const std::shared_ptr<T>& p) { LuaValue::Object(p).Push(L); }
};

template <class T>
struct Stack<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
  static T Get(lua_State* L, int idx) { return static_cast<T>(detail::GetInteger(L, idx)); }
  static void Push(lua_State* L, T v) { detail::PushInteger(L, static_cast<int64_t>(v)); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static T Get(lua_State* L, int idx) { return static_cast<T>(detail::GetNumber(L, idx)); }
  static void Push(lua_State* L, T v) { detail::PushNumber(L, static_cast<double>(v)); }
};

template <>
struct Stack<bool> {
  static bool Get(lua_State* L, int idx) { return detail::GetBool(L, idx); }
  static void Push(lua_State* L, bool v) { detail::PushBool(L, v); }
};

template <>
struct Stack<std::string> {
  static std::string Get(lua_State* L, int idx) { return std::string(detail::GetString(L, idx)); }
  static void Push(lua_State* L, const std::string& v) { detail::PushString(L, v); }
};

template <>
struct Stack<std::string_view> {
  static std::string_view Get(lua_State* L, int idx) { return detail::GetString(L, idx); }
  static void Push(lua_State* L, std::string_view v) { detail::PushString(L, v); }
};

template <>
struct Stack<const char*> {
  static void Push(lua_State* L, const char* v) { detail::PushString(L, v ? v : ""); }
};

template <>
struct Stack<LuaValue> {
  static LuaValue Get(lua_State* L, int idx) { return LuaValue::FromStack(L, idx); }
  static void Push(lua_State* L, const LuaValue& v) { v.Push(L); }
};

template <>
struct Stack<LuaTable> {
  static LuaTable Get(lua_State* L, int idx) {
    LuaValue v = LuaValue::FromStack(L, idx);
    if (!v.IsTable() && !v.IsNil()) detail::ThrowArg(L, idx, "table");
    return v.ToTable();
  }
  static void Push(lua_State* L, const LuaTable& v) { LuaValue(v).Push(L); }
};

template <>
struct Stack<LuaFunction> {
  static LuaFunction Get(lua_State* L, int idx) {
    LuaValue v = LuaValue::FromStack(L, idx);
    if (!v.IsFunction() && !v.IsNil()) detail::ThrowArg(L, idx, "function");
    return v.ToFunction();
  }
  static void Push(lua_State* L, const LuaFunction& v) { LuaValue(v).Push(L); }
};

// A list goes to Lua as a new array from 1 (each element converted as its type says).
template <class T>
struct Stack<std::vector<T>> {
  static void Push(lua_State* L, const std::vector<T>& v) {
    detail::PushNewArray(L, v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      Stack<T>::Push(L, v[i]);
      detail::SetArrayItem(L, static_cast<int64_t>(i + 1));
    }
  }
};

// As the last parameter: every remaining argument.
template <>
struct Stack<LuaValues> {
  static LuaValues Get(lua_State* L, int idx) {
    LuaValues out;
    for (int i = idx, top = detail::Top(L); i <= top; ++i) out.push_back(LuaValue::FromStack(L, i));
    return out;
  }
};

namespace detail {

template <class R>
int PushResult(lua_State* L, R&& r) {
  using B = Bare<R>;
  if constexpr (std::is_same_v<B, LuaValues>) {
    for (auto& v : r) v.Push(L);
    return static_cast<int>(r.size());
  } else if constexpr (std::is_lvalue_reference_v<R> && std::is_class_v<B> && !std::is_same_v<B, std::string> &&
                       !std::is_same_v<B, LuaValue> && !std::is_same_v<B, LuaTable> &&
                       !std::is_same_v<B, LuaFunction> && !std::is_same_v<B, std::string_view>) {
    Stack<B*>::Push(L, const_cast<B*>(&r));  // a reference is handed out, not copied
    return 1;
  } else {
    Stack<B>::Push(L, r);
    return 1;
  }
}

template <class R, class... A, size_t... I>
int CallWith(lua_State* L, int first, const std::function<R(A...)>& f, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    f(Stack<Bare<A>>::Get(L, first + static_cast<int>(I))...);
    return 0;
  } else {
    return PushResult<R>(L, f(Stack<Bare<A>>::Get(L, first + static_cast<int>(I))...));
  }
}

template <class R, class... A>
BoundFn BindFn(std::function<R(A...)> fn) {
  return [fn = std::move(fn)](lua_State* L) { return CallWith(L, 1, fn, std::index_sequence_for<A...>{}); };
}

template <class T, class R, class... A>
BoundFn BindMember(R (T::*m)(A...)) {
  return BindFn(std::function<R(T&, A...)>([m](T& self, A... a) -> R { return (self.*m)(std::forward<A>(a)...); }));
}
template <class T, class R, class... A>
BoundFn BindMember(R (T::*m)(A...) const) {
  return BindFn(std::function<R(T&, A...)>([m](T& self, A... a) -> R { return (self.*m)(std::forward<A>(a)...); }));
}

template <class F>
BoundFn Bind(F f) {
  if constexpr (std::is_member_function_pointer_v<F>) {
    return BindMember(f);
  } else if constexpr (std::is_same_v<F, BoundFn> || std::is_same_v<F, int (*)(lua_State*)>) {
    return BoundFn(std::move(f));  // raw: reads and pushes the stack itself
  } else {
    return BindFn(std::function(std::move(f)));
  }
}

}  // namespace detail

template <class T>
LuaValue LuaValue::Object(T* p) {
  if (!p) return {};
  using B = std::remove_cv_t<T>;
  ObjectRef o;
  o.cls = &ClassInfoOf<B>();
  o.ptr = const_cast<B*>(p);
  if constexpr (std::is_polymorphic_v<B>) {
    // The most derived registered class, so its own members are reachable.
    const ClassInfo* dyn = detail::FindClass(typeid(*p));
    if (dyn && dyn != o.cls && !dyn->name.empty()) {
      void* full = const_cast<void*>(dynamic_cast<const void*>(p));
      if (detail::CastTo(dyn, full, o.cls) == o.ptr) {
        o.cls = dyn;
        o.ptr = full;
      }
    }
  }
  if constexpr (std::is_base_of_v<engine::Object, B>) o.anchor = p->Anchor();
  return LuaValue(std::move(o));
}

template <class T>
LuaValue LuaValue::Object(std::shared_ptr<T> p) {
  LuaValue v = Object(p.get());
  if (auto* o = std::get_if<ObjectRef>(&v.mV)) o->keep = std::shared_ptr<void>(std::move(p), o->ptr);
  return v;
}

template <class T>
T* LuaValue::ToObject() const {
  const ObjectRef* o = AsObject();
  if (!o || o->Gone()) return nullptr;
  return static_cast<T*>(detail::CastTo(o->cls, o->ptr, &ClassInfoOf<Bare<T>>()));
}

// Describes class T to Lua under `name`.
template <class T>
class Class {
 public:
  explicit Class(std::string name) : mInfo(ClassInfoOf<T>()) { mInfo.name = std::move(name); }

  template <class B>
  Class& Base() {
    static_assert(std::is_base_of_v<B, T>);
    mInfo.base = &ClassInfoOf<B>();
    mInfo.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    return *this;
  }
  // A member function, or a callable whose first parameter is T&.
  template <class F>
  Class& Method(const std::string& name, F f) {
    mInfo.methods[name] = Make(name, detail::Bind(std::move(f)));
    return *this;
  }
  // A function of the static table.
  template <class F>
  Class& Static(const std::string& name, F f) {
    mInfo.statics[name] = Make(name, detail::Bind(std::move(f)));
    return *this;
  }
  template <class U>
  Class& Property(const std::string& name, U T::*field) {
    auto& p = mInfo.props[name];
    p.get = Make(name, detail::BindFn(std::function<U(T&)>([field](T& self) -> U { return self.*field; })));
    p.set = Make(name, detail::BindFn(std::function<void(T&, U)>([field](T& self, U v) { self.*field = std::move(v); })));
    return *this;
  }
  // Getter and setter: member functions, or callables taking T& (and the new value).
  template <class G, class S>
  Class& Property(const std::string& name, G getter, S setter) {
    auto& p = mInfo.props[name];
    p.get = Make(name, detail::Bind(std::move(getter)));
    p.set = Make(name, detail::Bind(std::move(setter)));
    return *this;
  }
  template <class G>
  Class& ReadOnly(const std::string& name, G getter) {
    mInfo.props[name].get = Make(name, detail::Bind(std::move(getter)));
    return *this;
  }
  // A property of the static table that Lua may read but not write.
  template <class G>
  Class& StaticReadOnly(const std::string& name, G getter) {
    mInfo.staticProps[name].get = Make(name, detail::Bind(std::move(getter)));
    return *this;
  }
  template <class U>
  Class& StaticProperty(const std::string& name, U* var) {
    auto& p = mInfo.staticProps[name];
    p.get = Make(name, detail::BindFn(std::function<U()>([var]() -> U { return *var; })));
    p.set = Make(name, detail::BindFn(std::function<void(U)>([var](U v) { *var = std::move(v); })));
    return *this;
  }

 private:
  std::unique_ptr<Bound> Make(const std::string& member, BoundFn fn) {
    return std::make_unique<Bound>(Bound{mInfo.name + "." + member, std::move(fn)});
  }
  ClassInfo& mInfo;
};

// Sets T's static table (functions and static properties) as a global of the environment.
template <class T>
void Publish(LuaState& s) {
  s.PublishClass(ClassInfoOf<T>());
}

}  // namespace lua
