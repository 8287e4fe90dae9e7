#pragma once
// Our binding over the Lua 5.4 C API: one Lua environment (LuaState), values copied out of
// it (LuaValue), and handles on its tables and functions (LuaTable, LuaFunction).
//
// Main thread only. Every entry into Lua runs in protected mode: a Lua error (or a C++
// exception escaping a bound function) becomes a failed CallResult whose text carries the
// Lua message and a traceback; nothing throws out of this layer except LuaArgError, which
// only bound functions see. Handles on Lua values hold registry references; dropping the
// last copy of a handle queues its reference, and LuaState::Tick releases the queue. Handles
// outlive their state safely: once it is closed they read as nil and calls fail.
// Chunks are loaded as text only; precompiled chunks are refused.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/Object.h"

struct lua_State;

namespace lua {

class StateCore;
struct ClassInfo;
class LuaValue;
using LuaValues = std::vector<LuaValue>;

// Raised by argument conversion inside bound functions; becomes a Lua error.
class LuaArgError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A registry reference to one Lua value.
class LuaRef {
 public:
  LuaRef() = default;
  // References the value at `idx` of `L` (nil gives an empty reference).
  static LuaRef FromStack(lua_State* L, int idx);
  bool IsValid() const;
  // Pushes the value, or nil when empty, closed, or of another environment than `L`'s.
  void Push(lua_State* L) const;
  lua_State* State() const;  // null when empty or closed
  // The same Lua value (raw equality), not merely the same reference.
  bool operator==(const LuaRef& o) const;

 private:
  friend class LuaFunction;  // its calls read the reference in place
  struct Cell;
  std::shared_ptr<Cell> mCell;
};

// A client object as Lua sees it: a registered class and a pointer, optionally owned. An
// engine object is watched through its anchor (the engine's weak handle): once destroyed it
// reads as gone, in Lua and in C++.
struct ObjectRef {
  const ClassInfo* cls = nullptr;
  void* ptr = nullptr;
  std::shared_ptr<void> keep;  // set when Lua shares ownership
  std::shared_ptr<engine::ObjectAnchor> anchor;
  bool Gone() const { return !ptr || (anchor && !anchor->ptr); }
};

// Handle on a Lua function.
struct CallResult {
  bool ok = false;
  LuaValues values;
  std::string error;  // Lua message and traceback when !ok
  explicit operator bool() const { return ok; }
};

class LuaFunction {
 public:
  LuaFunction() = default;
  explicit LuaFunction(LuaRef r) : mRef(std::move(r)) {}
  bool IsValid() const { return mRef.IsValid(); }
  // A function written in Lua, not one of C (a library's, a binding's).
  bool IsLua() const;
  // Calls with the arguments in order; all results come back.
  CallResult Call(const LuaValues& args) const;
  // The same call without a result object: every result into `*all` (its storage reused),
  // or only the first into `*first`, or none when both are null; false with the error text
  // in `error`. Once the function is on the Lua stack the handle is not read again, so the
  // call may drop it.
  bool Invoke(const LuaValues& args, LuaValues* all, LuaValue* first, std::string& error) const;
  // Invoke with the first result into `first`: the common call, on a short path.
  bool InvokeFirst(const LuaValues& args, LuaValue& first, std::string& error) const;
  // Where the function is kept, for a call site that calls it again and again: fewer reads
  // stand between the site and the call. Valid while this handle lives.
  struct Slot {
    const StateCore* core = nullptr;
    int ref = 0;
  };
  Slot GetSlot() const;
  // InvokeFirst through a slot whose handle still lives; refused once the state is closed.
  static bool InvokeFirst(Slot slot, const LuaValues& args, LuaValue& first, std::string& error);
  const LuaRef& Ref() const { return mRef; }
  bool operator==(const LuaFunction& o) const { return mRef == o.mRef; }

 private:
  LuaRef mRef;
};

// Handle on a Lua table. Reads honour __index; a metamethod that raises reads as nil.
class LuaTable {
 public:
  LuaTable() = default;
  explicit LuaTable(LuaRef r) : mRef(std::move(r)) {}
  bool IsValid() const { return mRef.IsValid(); }
  LuaValue Get(std::string_view key) const;
  LuaValue Get(int64_t key) const;
  // Raw writes: no __newindex.
  void Set(std::string_view key, const LuaValue& v) const;
  void Set(int64_t key, const LuaValue& v) const;
  int64_t Length() const;  // raw length (border)
  const LuaRef& Ref() const { return mRef; }
  bool operator==(const LuaTable& o) const { return mRef == o.mRef; }

 private:
  LuaRef mRef;
};

// A Lua value copied to C++: scalars and strings by value, the rest by reference.
class LuaValue {
 public:
  enum class Type { Nil, Boolean, Integer, Number, String, Table, Function, Object, Other };

  LuaValue() = default;
  LuaValue(const LuaValue&) = default;
  LuaValue(LuaValue&&) = default;
  LuaValue& operator=(const LuaValue&) = default;
  // A move over a value of the same kind is the kind's own move (as the variant's would be),
  // without the variant's visit: refilled argument arrays mostly meet the same kinds again,
  // and often the same text, which is then kept as it is.
  LuaValue& operator=(LuaValue&& o) noexcept {
    if (mV.index() == o.mV.index()) [[likely]] {
      if (auto* to = std::get_if<int64_t>(&mV)) {
        *to = *std::get_if<int64_t>(&o.mV);
        return *this;
      }
      if (auto* to = std::get_if<std::string>(&mV)) {
        std::string& from = *std::get_if<std::string>(&o.mV);
        if (!SameText(*to, from)) *to = std::move(from);
        return *this;
      }
    }
    mV = std::move(o.mV);
    return *this;
  }
  LuaValue(std::nullptr_t) {}
  LuaValue(bool b) : mV(b) {}
  LuaValue(int i) : mV(static_cast<int64_t>(i)) {}
  LuaValue(unsigned i) : mV(static_cast<int64_t>(i)) {}
  LuaValue(long i) : mV(static_cast<int64_t>(i)) {}
  LuaValue(long long i) : mV(static_cast<int64_t>(i)) {}
  LuaValue(unsigned long i) : mV(static_cast<int64_t>(i)) {}
  LuaValue(unsigned long long i) : mV(static_cast<int64_t>(i)) {}
  LuaValue(float d) : mV(static_cast<double>(d)) {}
  LuaValue(double d) : mV(d) {}
  // Texts are made in place: a text made first and then moved in costs a move and a
  // destruction on every call that passes a literal.
  LuaValue(const char* s) : mV(std::in_place_type<std::string>, s ? s : "") {}
  LuaValue(std::string s) : mV(std::move(s)) {}
  LuaValue(std::string_view s) : mV(std::in_place_type<std::string>, s) {}
  LuaValue(LuaTable t) : mV(std::move(t)) {}
  LuaValue(LuaFunction f) : mV(std::move(f)) {}
  LuaValue(ObjectRef o) : mV(std::move(o)) {}
  template <class P>
  LuaValue(P*) = delete;  // objects go through Object(); a pointer must not become a boolean
  // A client object of a registered class (see LuaClass.h); raw pointers are not owned.
  template <class T>
  static LuaValue Object(T* p);
  template <class T>
  static LuaValue Object(std::shared_ptr<T> p);
  static LuaValue FromRef(LuaRef r, Type t);  // Table, Function or Other

  Type GetType() const;
  bool IsNil() const { return GetType() == Type::Nil; }
  bool IsNumber() const { return GetType() == Type::Integer || GetType() == Type::Number; }
  bool IsString() const { return GetType() == Type::String; }
  bool IsTable() const { return GetType() == Type::Table; }
  bool IsFunction() const { return GetType() == Type::Function; }
  bool IsObject() const { return GetType() == Type::Object; }

  bool ToBool() const;  // Lua truth: false only for nil and false
  int64_t ToInt64(int64_t def = 0) const;  // integers, and floats truncated
  double ToNumber(double def = 0) const;
  std::string ToString() const;  // strings and numbers; empty otherwise
  const std::string* AsString() const { return std::get_if<std::string>(&mV); }
  LuaTable ToTable() const;  // invalid handle unless a table
  LuaFunction ToFunction() const;
  const ObjectRef* AsObject() const { return std::get_if<ObjectRef>(&mV); }
  template <class T>
  T* ToObject() const;  // null unless an object of T or of a class derived from it

  // Equality: by value for scalars and strings, by identity for references.
  bool operator==(const LuaValue& o) const;

  void Push(lua_State* L) const;
  static LuaValue FromStack(lua_State* L, int idx);

 private:
  friend class LuaFunction;
  // FromStack in place: a held string keeps its storage.
  void SetFromStack(lua_State* L, int idx);
  // Push and SetFromStack, inlined into calls.
  [[gnu::always_inline]] inline void PushInline(lua_State* L) const;
  [[gnu::noinline]] void PushOther(lua_State* L) const;
  [[gnu::always_inline]] inline void SetFromStackInline(lua_State* L, int idx);

  // Equal texts; a short one compared here, without the library call.
  static bool SameText(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n > kShortCompare) return std::memcmp(a.data(), b.data(), n) == 0;
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  static constexpr size_t kShortCompare = 16;

  using Var = std::variant<std::monostate, bool, int64_t, double, std::string, LuaTable, LuaFunction, ObjectRef,
                           LuaRef /*other*/>;
  Var mV;
};

// One Lua environment with the standard libraries.
class LuaState {
 public:
  // Where print output and errors the binding cannot report otherwise go.
  struct PrintHook {
    std::function<void(std::string_view)> Log;
    std::function<void(std::string_view)> LogError;
  };

  LuaState();
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  bool IsOpen() const;
  void Close();  // disposes the environment; every handle reads as nil from now on
  lua_State* L() const;

  void SetPrintHook(PrintHook hook);

  // Runs a text chunk; its results, or the error (compile errors carry no traceback).
  CallResult DoString(std::string_view chunk, std::string_view chunkName = "chunk");
  // Value at a dotted path from the global table; nil when a step is missing or not a table.
  LuaValue GetByPath(std::string_view path) const;
  LuaValue GetGlobal(std::string_view name) const;
  void SetGlobal(std::string_view name, const LuaValue& v);
  LuaTable NewTable();
  // A C++ function as a Lua function at a dotted path (tables made as needed).
  void SetFunction(std::string_view path, std::function<int(lua_State*)> fn);

  // Bytes the environment holds now, as its allocator counts them.
  size_t BytesInUse() const;
  // While a ceiling is set (0 is none), an allocation that would take the count above it
  // fails as a Lua memory error, and MemoryRefused reads true until cleared.
  void SetMemoryCeiling(size_t nBytes);
  size_t MemoryCeiling() const;
  bool MemoryRefused() const;
  void ClearMemoryRefused();
  // Bytes the allocator has handed out since the environment was made; only grows.
  uint64_t BytesAllocated() const;
  // C++ memory made for a script (a grid, a list), counted as the environment's own while the
  // token lives, so that a run's budget covers it: keep the token with what was made. Past
  // the ceiling it is refused as the allocator refuses (LuaArgError; MemoryRefused reads true).
  std::shared_ptr<const void> ChargeMemory(size_t nBytes);

  // Releases the references queued since the last tick.
  void Tick();
  size_t PendingReleases() const;
  // The object's Lua userdata, if any, reads as gone from now on.
  void ForgetObject(const void* ptr);
  // ForgetObject in every open environment: for an object that Lua may hold by a raw pointer,
  // from its destructor.
  static void ForgetEverywhere(const void* ptr);

  // Internal: publishes a registered class's static table; see LuaClass.h.
  void PublishClass(const ClassInfo& cls);
  // The environment a Lua thread belongs to; null when closed.
  static LuaState* From(lua_State* L);

 private:
  std::shared_ptr<StateCore> mCore;
};

}  // namespace lua

// The templates of LuaValue (Object, ToObject) live with the class machinery.
#include "platform/lua/LuaClass.h"  // IWYU pragma: export
