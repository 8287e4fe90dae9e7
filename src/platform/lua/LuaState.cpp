#include "platform/lua/LuaState.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>

#include "platform/lua/LuaClass.h"

// Functions that Lua may leave with a longjmp (lua_error, or an error raised by an API call
// they make) keep no C++ object with a destructor alive at that point: every conversion and
// every call of C++ code runs inside a try block that ends before lua_error is reached.

namespace lua {

class StateCore : public std::enable_shared_from_this<StateCore> {
 public:
  lua_State* L = nullptr;
  std::vector<int> pending;
  LuaState::PrintHook hook;
  std::vector<std::unique_ptr<Bound>> functions;
  std::string warning;
  // The allocator's count; a ceiling of 0 is none.
  size_t bytesInUse = 0;
  size_t bytesCeiling = 0;
  bool refused = false;
  LuaState* owner = nullptr;
  uint64_t bytesAllocated = 0;  // every growth, never less
  bool closing = false;         // lua_close runs: finalizers free what their boxes hold

  void Log(std::string_view s) const {
    if (hook.Log) hook.Log(s);
  }
  void LogError(std::string_view s) const {
    if (hook.LogError) hook.LogError(s);
  }
};

namespace {
// The open environments, for ForgetEverywhere (main thread). Never destroyed: objects that are
// destroyed at exit, after every environment, still look here.
std::vector<StateCore*>& OpenCores() {
  static std::vector<StateCore*>& cores = *std::make_unique<std::vector<StateCore*>>().release();
  return cores;
}
}  // namespace

struct LuaRef::Cell {
  std::shared_ptr<StateCore> core;
  int ref = LUA_NOREF;
  ~Cell() {
    if (core->L) core->pending.push_back(ref);
  }
};

namespace {

char kBoxMarker;
char kObjectCache;
char kStaticTables;  // registry: a published static table -> its class (light userdata)

struct Box {
  const ClassInfo* cls;
  void* ptr;
  std::shared_ptr<void> keep;
  std::shared_ptr<engine::ObjectAnchor> anchor;  // engine objects: cleared when destroyed
  bool Gone() const { return !ptr || (anchor && !anchor->ptr); }
};

StateCore* CoreOf(lua_State* L) { return *static_cast<StateCore**>(lua_getextraspace(L)); }

Box* ToBox(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
  lua_rawgetp(L, -1, &kBoxMarker);
  bool ours = lua_toboolean(L, -1);
  lua_pop(L, 2);
  return ours ? static_cast<Box*>(lua_touserdata(L, idx)) : nullptr;
}

// Runs a bound function; a C++ exception becomes a Lua error naming the member.
int CallBound(lua_State* L, const Bound& b) {
  int results = -1;
  try {
    results = b.fn(L);
  } catch (const std::exception& e) {
    luaL_where(L, 1);
    std::string msg = b.name + ": " + e.what();
    lua_pushlstring(L, msg.data(), msg.size());
  } catch (...) {
    luaL_where(L, 1);
    std::string msg = b.name + ": unknown C++ exception";
    lua_pushlstring(L, msg.data(), msg.size());
  }
  if (results >= 0) return results;
  lua_concat(L, 2);
  return lua_error(L);
}

int Trampoline(lua_State* L) {
  return CallBound(L, *static_cast<const Bound*>(lua_touserdata(L, lua_upvalueindex(1))));
}

const ClassInfo::Prop* FindProp(const ClassInfo* c, lua_State* L, int keyIdx, bool isStatic) {
  if (lua_type(L, keyIdx) != LUA_TSTRING) return nullptr;
  size_t n = 0;
  const char* k = lua_tolstring(L, keyIdx, &n);
  std::string_view key(k, n);
  for (; c; c = isStatic ? nullptr : c->base) {
    auto& props = isStatic ? c->staticProps : c->props;
    auto it = props.find(key);
    if (it != props.end()) return &it->second;
  }
  return nullptr;
}

// __index(object, key): a property getter, else the methods table (upvalue 1).
int ObjIndex(lua_State* L) {
  if (Box* b = ToBox(L, 1)) {
    if (const ClassInfo::Prop* p = FindProp(b->cls, L, 2, false); p && p->get) {
      lua_settop(L, 1);
      return CallBound(L, *p->get);
    }
  }
  lua_settop(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  return 1;
}

// __newindex(object, key, value): a property setter (called with object and value).
int ObjNewIndex(lua_State* L) {
  Box* b = ToBox(L, 1);
  const ClassInfo::Prop* p = b ? FindProp(b->cls, L, 2, false) : nullptr;
  if (!p || !p->set) {
    const char* name = b ? b->cls->name.c_str() : "object";
    return luaL_error(L, "%s has no writable member '%s'", name, luaL_tolstring(L, 2, nullptr));
  }
  lua_remove(L, 2);
  lua_settop(L, 2);
  return CallBound(L, *p->set);
}

int StaticIndex(lua_State* L) {
  auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (const ClassInfo::Prop* p = FindProp(cls, L, 2, true); p && p->get) {
    lua_settop(L, 0);
    return CallBound(L, *p->get);
  }
  lua_pushnil(L);
  return 1;
}

int StaticNewIndex(lua_State* L) {
  auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  const ClassInfo::Prop* p = FindProp(cls, L, 2, true);
  if (!p) {
    lua_rawset(L, 1);  // an ordinary new field of the static table
    return 0;
  }
  if (!p->set) return luaL_error(L, "%s.%s is read-only", cls->name.c_str(), lua_tostring(L, 2));
  lua_rotate(L, 1, -2);  // value first
  lua_settop(L, 1);
  return CallBound(L, *p->set);
}

void PushObjectCache(lua_State* L);

// Releases what the box holds, once: a box finalized again, or whose __gc is called by hand
// while Lua still holds it, keeps its state. Lua clears a dying box from the weak cache before
// its finalizer runs (not so while the state closes), so a box still cached is alive. The box's
// memory then goes without its destructor: its handles are empty by then.
int ObjGc(lua_State* L) {
  Box* b = ToBox(L, 1);
  if (!b || (!b->ptr && !b->keep && !b->anchor)) return 0;
  if (b->ptr && !CoreOf(L)->closing) {
    PushObjectCache(L);
    lua_rawgetp(L, -1, b->ptr);
    const bool alive = lua_rawequal(L, -1, 1);
    lua_pop(L, 2);
    if (alive) return 0;
  }
  b->ptr = nullptr;
  b->keep.reset();
  b->anchor.reset();
  return 0;
}

int ObjToString(lua_State* L) {
  Box* b = ToBox(L, 1);
  if (!b) return 0;
  lua_pushfstring(L, "%s: %p", b->cls->name.c_str(), b->ptr);
  return 1;
}

int ObjEq(lua_State* L) {
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  lua_pushboolean(L, a && b && a->ptr && a->ptr == b->ptr);
  return 1;
}

void PushMetatable(lua_State* L, const ClassInfo* cls) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, cls) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 8);
  lua_pushboolean(L, 1);
  lua_rawsetp(L, -2, &kBoxMarker);
  lua_pushstring(L, cls->name.c_str());
  lua_setfield(L, -2, "__name");
  lua_pushstring(L, cls->name.c_str());
  lua_setfield(L, -2, "__metatable");
  lua_newtable(L);  // methods, the class's own over its bases'
  for (const ClassInfo* c = cls; c; c = c->base) {
    for (auto& [name, bound] : c->methods) {
      lua_pushlstring(L, name.data(), name.size());
      if (lua_rawget(L, -2) != LUA_TNIL) {
        lua_pop(L, 1);
        continue;
      }
      lua_pop(L, 1);
      lua_pushlstring(L, name.data(), name.size());
      lua_pushlightuserdata(L, bound.get());
      lua_pushcclosure(L, Trampoline, 1);
      lua_rawset(L, -3);
    }
  }
  lua_pushcclosure(L, ObjIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, ObjNewIndex);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, ObjGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, ObjToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, ObjEq);
  lua_setfield(L, -2, "__eq");
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, cls);
}

// Pushes the registry's weak table at `key`, made on first use with the weak `mode`.
void PushWeakTable(lua_State* L, const void* key, const char* mode) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushstring(L, mode);
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

void PushObjectCache(lua_State* L) { PushWeakTable(L, &kObjectCache, "v"); }

int Traceback(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
      msg = lua_tostring(L, -1);
    else
      msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  luaL_traceback(L, L, msg, 1);
  return 1;
}

// (t, k) -> t[k], honouring __index; run under lua_pcall.
int ProtectedGet(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

// (path) -> value at the dotted path from the globals, or nil.
int WalkPath(lua_State* L) {
  size_t n = 0;
  const char* p = lua_tolstring(L, 1, &n);
  lua_pushglobaltable(L);
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < n && p[end] != '.') ++end;
    if (end == start || !lua_istable(L, -1)) {
      lua_pushnil(L);
      return 1;
    }
    lua_pushlstring(L, p + start, end - start);
    lua_gettable(L, -2);
    lua_remove(L, -2);
    if (end == n) return 1;
    start = end + 1;
  }
}

int Print(lua_State* L) {
  int n = lua_gettop(L);
  luaL_checkstack(L, 2 * n + 1, "too many arguments to print");
  for (int i = 1; i <= n; ++i) {
    luaL_tolstring(L, i, nullptr);
    if (i < n) lua_pushliteral(L, "\t");
  }
  if (n == 0) lua_pushliteral(L, "");
  if (n > 1) lua_concat(L, 2 * n - 1);
  size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  try {
    CoreOf(L)->Log(std::string_view(s, len));
  } catch (...) {
  }
  return 0;
}

void Warn(void* ud, const char* msg, int tocont) {
  auto* core = static_cast<StateCore*>(ud);
  try {
    core->warning.append(msg);
    if (tocont) return;
    if (!core->warning.empty() && core->warning.front() != '@') core->LogError("Lua warning: " + core->warning);
  } catch (...) {
  }
  core->warning.clear();
}

// Counts what the environment holds; under a ceiling, a growth past it fails as a Lua memory
// error (Lua then collects and may retry) and is noted.
void* CountingAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* core = static_cast<StateCore*>(ud);
  if (!ptr) osize = 0;  // then osize names the kind of object
  if (nsize == 0) {
    std::free(ptr);
    core->bytesInUse -= osize;
    return nullptr;
  }
  if (nsize > osize && core->bytesCeiling && core->bytesInUse - osize + nsize > core->bytesCeiling) {
    core->refused = true;
    return nullptr;
  }
  void* p = std::realloc(ptr, nsize);
  if (p) {
    core->bytesInUse = core->bytesInUse - osize + nsize;
    if (nsize > osize) core->bytesAllocated += nsize - osize;
  }
  return p;
}

int Panic(lua_State* L) {
  const char* msg = lua_tostring(L, -1);
  try {
    CoreOf(L)->LogError(std::string("Lua panic: ") + (msg ? msg : "?"));
  } catch (...) {
  }
  return 0;  // Lua aborts
}

// Creates the tables along `path` up to its last step; leaves the last table and returns the
// last step's name. False when a step holds something other than a table.
bool PushPathParent(lua_State* L, std::string_view path, std::string& last) {
  lua_pushglobaltable(L);
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    std::string step(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (step.empty()) {
      lua_pop(L, 1);
      return false;
    }
    if (dot == std::string_view::npos) {
      last = std::move(step);
      return true;
    }
    lua_pushlstring(L, step.data(), step.size());
    int t = lua_rawget(L, -2);
    if (t == LUA_TNIL) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, step.data(), step.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    } else if (t != LUA_TTABLE) {
      lua_pop(L, 2);
      return false;
    }
    lua_remove(L, -2);
    start = dot + 1;
  }
}

// The most stack slots one LuaValue push uses at once (an object whose class is new to Lua).
constexpr int kPushScratch = 6;
// Lua's own limit of a short (interned) string (LUAI_MAXSHORTLEN, not in its public headers).
constexpr size_t kCachedText = 40;

// Whether a text up to kCachedText long reads whole as a C string. A plain loop: the texts are
// short, and it keeps the push small.
bool NoZeroByte(const std::string& s) {
  for (char c : s)
    if (c == '\0') return false;
  return true;
}

// The failure paths of LuaFunction::Invoke, kept out of its way.
[[gnu::noinline, gnu::cold]] bool CallRefused(std::string& error, LuaValue* first, const char* why) {
  error = why;
  if (first) *first = {};
  return false;
}

[[gnu::noinline, gnu::cold]] bool CallFailed(lua_State* L, int top, std::string& error, LuaValue* first) {
  size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  if (s)
    error.assign(s, n);
  else
    error = "error";
  lua_settop(L, top);
  if (first) *first = {};
  return false;
}

}  // namespace

// ---- registry of described classes ------------------------------------------------------

namespace detail {

namespace {
std::map<std::type_index, std::unique_ptr<ClassInfo>>& Classes() {
  static std::map<std::type_index, std::unique_ptr<ClassInfo>> m;
  return m;
}
}  // namespace

ClassInfo& RegisterType(std::type_index t) {
  auto& slot = Classes()[t];
  if (!slot) slot = std::make_unique<ClassInfo>(t);
  return *slot;
}

const ClassInfo* FindClass(std::type_index t) {
  auto it = Classes().find(t);
  return it == Classes().end() ? nullptr : it->second.get();
}

const ClassInfo* FindClassByName(std::string_view name) {
  for (const auto& [type, cls] : Classes())
    if (cls->name == name) return cls.get();
  return nullptr;
}

void* CastTo(const ClassInfo* from, void* p, const ClassInfo* to) {
  for (const ClassInfo* c = from; c && p; c = c->base) {
    if (c == to) return p;
    if (!c->toBase) return nullptr;
    p = c->toBase(p);
  }
  return nullptr;
}

[[noreturn]] void ThrowArg(lua_State* L, int idx, const char* expected) {
  throw LuaArgError("bad argument #" + std::to_string(idx) + " (" + expected + " expected, got " +
                    luaL_typename(L, idx) + ")");
}

void* ToClassPtr(lua_State* L, int idx, const ClassInfo& cls, bool allowNil) {
  if (allowNil && lua_isnoneornil(L, idx)) return nullptr;
  Box* b = ToBox(L, idx);
  if (!b) ThrowArg(L, idx, cls.name.empty() ? "object" : cls.name.c_str());
  if (b->Gone()) throw LuaArgError("bad argument #" + std::to_string(idx) + " (" + b->cls->name + " object is gone)");
  void* p = CastTo(b->cls, b->ptr, &cls);
  if (!p) ThrowArg(L, idx, cls.name.empty() ? "object" : cls.name.c_str());
  return p;
}

void PushObject(lua_State* L, const ObjectRef& o) {
  if (!o.ptr || !o.cls) {
    lua_pushnil(L);
    return;
  }
  if (o.cls->name.empty()) {
    // A class never described to Lua: a programming error, reported rather than thrown.
    CoreOf(L)->LogError("an object of an undescribed class was handed to Lua; it reads as nil");
    lua_pushnil(L);
    return;
  }
  PushObjectCache(L);
  if (lua_rawgetp(L, -1, o.ptr) == LUA_TUSERDATA) {
    Box* b = ToBox(L, -1);
    // A destroyed object's box is not reused for a new object at the same address.
    if (b && b->ptr == o.ptr && b->cls == o.cls && b->anchor == o.anchor) {
      if (!b->keep && o.keep) b->keep = o.keep;
      lua_remove(L, -2);
      return;
    }
  }
  lua_pop(L, 1);
  void* mem = lua_newuserdatauv(L, sizeof(Box), 0);
  new (mem) Box{o.cls, o.ptr, o.keep, o.anchor};
  PushMetatable(L, o.cls);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, o.ptr);
  lua_remove(L, -2);
}

int64_t GetInteger(lua_State* L, int idx) {
  int ok = 0;
  lua_Integer v = lua_tointegerx(L, idx, &ok);
  if (!ok) {
    if (lua_type(L, idx) == LUA_TNUMBER) throw LuaArgError("bad argument #" + std::to_string(idx) + " (number has no integer representation)");
    ThrowArg(L, idx, "integer");
  }
  return v;
}

double GetNumber(lua_State* L, int idx) {
  int ok = 0;
  lua_Number v = lua_tonumberx(L, idx, &ok);
  if (!ok) ThrowArg(L, idx, "number");
  return v;
}

bool GetBool(lua_State* L, int idx) { return lua_toboolean(L, idx) != 0; }

std::string_view GetString(lua_State* L, int idx) {
  int t = lua_type(L, idx);
  if (t != LUA_TSTRING && t != LUA_TNUMBER) ThrowArg(L, idx, "string");
  size_t n = 0;
  const char* s = lua_tolstring(L, idx, &n);
  return std::string_view(s, n);
}

const Bound* BoundOf(lua_State* L, int idx) {
  if (lua_tocfunction(L, idx) != Trampoline || !lua_getupvalue(L, idx, 1)) return nullptr;
  const auto* b = static_cast<const Bound*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return b;
}

const ClassInfo* BoxClassOf(lua_State* L, int idx) {
  const Box* b = ToBox(L, idx);
  return b ? b->cls : nullptr;
}

const ClassInfo* StaticClassOf(lua_State* L, int idx) {
  if (!lua_istable(L, idx)) return nullptr;
  idx = lua_absindex(L, idx);
  const ClassInfo* cls = nullptr;
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kStaticTables) == LUA_TTABLE) {
    lua_pushvalue(L, idx);
    lua_rawget(L, -2);
    cls = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return cls;
}

void PushInteger(lua_State* L, int64_t v) { lua_pushinteger(L, v); }
void PushNewArray(lua_State* L, size_t n) { lua_createtable(L, static_cast<int>(n), 0); }
void SetArrayItem(lua_State* L, int64_t i) { lua_rawseti(L, -2, i); }
void PushNumber(lua_State* L, double v) { lua_pushnumber(L, v); }
void PushBool(lua_State* L, bool v) { lua_pushboolean(L, v); }
void PushString(lua_State* L, std::string_view s) { lua_pushlstring(L, s.data(), s.size()); }
int Top(lua_State* L) { return lua_gettop(L); }

}  // namespace detail

// ---- LuaRef -------------------------------------------------------------------------------

LuaRef LuaRef::FromStack(lua_State* L, int idx) {
  LuaRef r;
  if (lua_isnoneornil(L, idx)) return r;
  StateCore* core = CoreOf(L);
  lua_pushvalue(L, idx);
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  r.mCell = std::make_shared<Cell>();
  r.mCell->core = core->shared_from_this();
  r.mCell->ref = ref;
  return r;
}

bool LuaRef::IsValid() const { return mCell && mCell->core->L; }

lua_State* LuaRef::State() const { return IsValid() ? mCell->core->L : nullptr; }

bool LuaRef::operator==(const LuaRef& o) const {
  if (mCell == o.mCell) return true;
  lua_State* L = State();
  if (!L || L != o.State()) return false;
  Push(L);
  o.Push(L);
  bool eq = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return eq;
}

void LuaRef::Push(lua_State* L) const {
  if (!IsValid() || CoreOf(L) != mCell->core.get()) {
    lua_pushnil(L);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, mCell->ref);
}

// ---- LuaValue -----------------------------------------------------------------------------

LuaValue LuaValue::FromRef(LuaRef r, Type t) {
  LuaValue v;
  if (!r.IsValid()) return v;
  if (t == Type::Table)
    v.mV = LuaTable(std::move(r));
  else if (t == Type::Function)
    v.mV = LuaFunction(std::move(r));
  else
    v.mV = std::move(r);
  return v;
}

LuaValue::Type LuaValue::GetType() const {
  switch (mV.index()) {
    case 0: return Type::Nil;
    case 1: return Type::Boolean;
    case 2: return Type::Integer;
    case 3: return Type::Number;
    case 4: return Type::String;
    case 5: return Type::Table;
    case 6: return Type::Function;
    case 7: return Type::Object;
    default: return Type::Other;
  }
}

bool LuaValue::ToBool() const {
  if (mV.index() == 0) return false;
  if (auto* b = std::get_if<bool>(&mV)) return *b;
  return true;
}

int64_t LuaValue::ToInt64(int64_t def) const {
  if (auto* i = std::get_if<int64_t>(&mV)) return *i;
  if (auto* d = std::get_if<double>(&mV)) {
    if (*d >= -9.2233720368547758e18 && *d < 9.2233720368547758e18) return static_cast<int64_t>(*d);
    return def;
  }
  return def;
}

double LuaValue::ToNumber(double def) const {
  if (auto* i = std::get_if<int64_t>(&mV)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&mV)) return *d;
  return def;
}

std::string LuaValue::ToString() const {
  if (auto* s = std::get_if<std::string>(&mV)) return *s;
  if (auto* i = std::get_if<int64_t>(&mV)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&mV)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", *d);
    return buf;
  }
  return {};
}

LuaTable LuaValue::ToTable() const {
  if (auto* t = std::get_if<LuaTable>(&mV)) return *t;
  return {};
}

LuaFunction LuaValue::ToFunction() const {
  if (auto* f = std::get_if<LuaFunction>(&mV)) return *f;
  return {};
}


bool LuaValue::operator==(const LuaValue& o) const {
  if (mV.index() != o.mV.index()) {
    if (IsNumber() && o.IsNumber()) return ToNumber() == o.ToNumber();
    return false;
  }
  switch (mV.index()) {
    case 0: return true;
    case 1: return std::get<bool>(mV) == std::get<bool>(o.mV);
    case 2: return std::get<int64_t>(mV) == std::get<int64_t>(o.mV);
    case 3: return std::get<double>(mV) == std::get<double>(o.mV);
    case 4: return std::get<std::string>(mV) == std::get<std::string>(o.mV);
    case 5: return std::get<LuaTable>(mV) == std::get<LuaTable>(o.mV);
    case 6: return std::get<LuaFunction>(mV) == std::get<LuaFunction>(o.mV);
    case 7: return std::get<ObjectRef>(mV).ptr == std::get<ObjectRef>(o.mV).ptr;
    default: return std::get<LuaRef>(mV) == std::get<LuaRef>(o.mV);
  }
}

void LuaValue::PushInline(lua_State* L) const {
  // The kinds most arguments are, ahead of the switch, whose one jump mispredicts when the
  // kinds of a call's arguments alternate; the other kinds out of line, so that a call's
  // pushes stay short.
  if (const auto* i = std::get_if<int64_t>(&mV)) [[likely]] {
    lua_pushinteger(L, *i);
    return;
  }
  if (const auto* s = std::get_if<std::string>(&mV)) [[likely]] {
    // A short text without a zero byte goes through Lua's cache of texts by address: an
    // argument array refilled with the same text pushes the same storage, found there
    // without the hash and the look-up among the interned strings.
    if (s->size() <= kCachedText && NoZeroByte(*s)) [[likely]]
      lua_pushstring(L, s->c_str());
    else
      lua_pushlstring(L, s->data(), s->size());
    return;
  }
  PushOther(L);
}

void LuaValue::PushOther(lua_State* L) const {
  switch (mV.index()) {
    case 0: lua_pushnil(L); break;
    case 1: lua_pushboolean(L, std::get<bool>(mV)); break;
    case 2: lua_pushinteger(L, std::get<int64_t>(mV)); break;
    case 3: lua_pushnumber(L, std::get<double>(mV)); break;
    case 4: {
      auto& s = std::get<std::string>(mV);
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    case 5: std::get<LuaTable>(mV).Ref().Push(L); break;
    case 6: std::get<LuaFunction>(mV).Ref().Push(L); break;
    case 7: detail::PushObject(L, std::get<ObjectRef>(mV)); break;
    default: std::get<LuaRef>(mV).Push(L); break;
  }
}

void LuaValue::Push(lua_State* L) const { PushInline(L); }

LuaValue LuaValue::FromStack(lua_State* L, int idx) {
  LuaValue v;
  v.SetFromStack(L, idx);
  return v;
}

void LuaValue::SetFromStackInline(lua_State* L, int idx) {
  if (idx < 0 && idx > LUA_REGISTRYINDEX) idx = lua_absindex(L, idx);
  // An integer, the most common result, is read in two calls instead of three.
  if (lua_isinteger(L, idx)) {
    const int64_t v = static_cast<int64_t>(lua_tointeger(L, idx));
    if (auto* held = std::get_if<int64_t>(&mV)) *held = v;
    else mV = v;
    return;
  }
  switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL: mV = std::monostate(); break;
    case LUA_TBOOLEAN: mV = lua_toboolean(L, idx) != 0; break;
    case LUA_TNUMBER:
      if (lua_isinteger(L, idx))
        mV = static_cast<int64_t>(lua_tointeger(L, idx));
      else
        mV = static_cast<double>(lua_tonumber(L, idx));
      break;
    case LUA_TSTRING: {
      size_t n = 0;
      const char* s = lua_tolstring(L, idx, &n);
      if (auto* held = std::get_if<std::string>(&mV))
        held->assign(s, n);  // keeps the storage
      else
        mV.emplace<std::string>(s, n);
      break;
    }
    case LUA_TTABLE: mV = LuaTable(LuaRef::FromStack(L, idx)); break;
    case LUA_TFUNCTION: mV = LuaFunction(LuaRef::FromStack(L, idx)); break;
    case LUA_TUSERDATA:
      if (Box* b = ToBox(L, idx)) {
        mV = ObjectRef{b->cls, b->Gone() ? nullptr : b->ptr, b->keep, b->anchor};
        break;
      }
      [[fallthrough]];
    default: mV = LuaRef::FromStack(L, idx); break;
  }
}

void LuaValue::SetFromStack(lua_State* L, int idx) { SetFromStackInline(L, idx); }

// ---- LuaFunction and LuaTable ---------------------------------------------------------------

CallResult LuaFunction::Call(const LuaValues& args) const {
  CallResult r;
  r.ok = Invoke(args, &r.values, nullptr, r.error);
  return r;
}

bool LuaFunction::Invoke(const LuaValues& args, LuaValues* all, LuaValue* first, std::string& error) const {
  if (all) all->clear();
  lua_State* L = mRef.State();
  if (!L) return CallRefused(error, first, "call of a function of a closed or missing Lua environment");
  const int nargs = static_cast<int>(args.size());
  const int top = lua_gettop(L);
  // Room for the handler, the function, the arguments and the scratch of one push. Lua gives
  // every C frame, and the base level, LUA_MINSTACK free slots above its arguments, so at
  // least LUA_MINSTACK - top are still free: a call that fits there needs no check.
  const int room = nargs + 2 + kPushScratch;
  if (room > LUA_MINSTACK - top && !lua_checkstack(L, room))
    return CallRefused(error, first, "Lua stack overflow");
  lua_pushcfunction(L, Traceback);
  mRef.Push(L);
  // From here on only the stack is used: the call may drop this handle.
  try {
    for (const LuaValue& a : args) a.PushInline(L);
  } catch (const std::exception& e) {
    lua_settop(L, top);
    return CallRefused(error, first, e.what());
  }
  if (lua_pcall(L, nargs, all ? LUA_MULTRET : first ? 1 : 0, top + 1) != LUA_OK) return CallFailed(L, top, error, first);
  if (all) {
    int nres = lua_gettop(L) - top - 1;
    all->reserve(static_cast<size_t>(nres));
    for (int i = 0; i < nres; ++i) all->push_back(LuaValue::FromStack(L, top + 2 + i));
  } else if (first) {
    first->SetFromStackInline(L, top + 2);  // written only now: it may be one of the arguments
  }
  lua_settop(L, top);
  return true;
}

bool LuaFunction::IsLua() const {
  lua_State* L = mRef.State();
  if (!L) return false;
  mRef.Push(L);
  const bool lua = lua_isfunction(L, -1) && !lua_iscfunction(L, -1);
  lua_pop(L, 1);
  return lua;
}

LuaFunction::Slot LuaFunction::GetSlot() const {
  const LuaRef::Cell* cell = mRef.mCell.get();
  return cell ? Slot{cell->core.get(), cell->ref} : Slot{};
}

bool LuaFunction::InvokeFirst(const LuaValues& args, LuaValue& first, std::string& error) const {
  return InvokeFirst(GetSlot(), args, first, error);
}

// On a line of its own: its branches then sit where they sit whatever is linked before it.
[[gnu::aligned(64)]] bool LuaFunction::InvokeFirst(Slot slot, const LuaValues& args, LuaValue& first, std::string& error) {
  lua_State* L = slot.core ? slot.core->L : nullptr;
  if (!L) [[unlikely]]
    return CallRefused(error, &first, "call of a function of a closed or missing Lua environment");
  const int nargs = static_cast<int>(args.size());
  const int top = lua_gettop(L);
  // As in Invoke: a call that fits in the slots Lua guarantees needs no stack check.
  const int room = nargs + 2 + kPushScratch;
  if (room > LUA_MINSTACK - top && !lua_checkstack(L, room)) [[unlikely]]
    return CallRefused(error, &first, "Lua stack overflow");
  lua_pushcfunction(L, Traceback);
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot.ref);  // L is the reference's own environment
  try {
    for (const LuaValue& a : args) a.PushInline(L);
  } catch (const std::exception& e) {
    lua_settop(L, top);
    return CallRefused(error, &first, e.what());
  }
  if (lua_pcall(L, nargs, 1, top + 1) != LUA_OK) [[unlikely]]
    return CallFailed(L, top, error, &first);
  // An integer in place of an integer, the common result, inline; any other kind out of line.
  int64_t* held = std::get_if<int64_t>(&first.mV);
  if (held && lua_isinteger(L, top + 2)) [[likely]]
    *held = static_cast<int64_t>(lua_tointeger(L, top + 2));
  else
    first.SetFromStack(L, top + 2);
  lua_settop(L, top);
  return true;
}

namespace {
template <class PushKey>
LuaValue TableGet(const LuaRef& ref, PushKey pushKey) {
  lua_State* L = ref.State();
  if (!L) return {};
  int top = lua_gettop(L);
  lua_pushcfunction(L, ProtectedGet);
  ref.Push(L);
  if (!lua_istable(L, -1)) {
    lua_settop(L, top);
    return {};
  }
  pushKey(L);
  LuaValue v;
  if (lua_pcall(L, 2, 1, 0) == LUA_OK) v = LuaValue::FromStack(L, -1);
  lua_settop(L, top);
  return v;
}

template <class PushKey>
void TableSet(const LuaRef& ref, PushKey pushKey, const LuaValue& v) {
  lua_State* L = ref.State();
  if (!L) return;
  int top = lua_gettop(L);
  ref.Push(L);
  if (lua_istable(L, -1)) {
    pushKey(L);
    v.Push(L);
    lua_rawset(L, -3);
  }
  lua_settop(L, top);
}
}  // namespace

LuaValue LuaTable::Get(std::string_view key) const {
  return TableGet(mRef, [&](lua_State* L) { lua_pushlstring(L, key.data(), key.size()); });
}
LuaValue LuaTable::Get(int64_t key) const {
  return TableGet(mRef, [&](lua_State* L) { lua_pushinteger(L, key); });
}
void LuaTable::Set(std::string_view key, const LuaValue& v) const {
  TableSet(mRef, [&](lua_State* L) { lua_pushlstring(L, key.data(), key.size()); }, v);
}
void LuaTable::Set(int64_t key, const LuaValue& v) const {
  TableSet(mRef, [&](lua_State* L) { lua_pushinteger(L, key); }, v);
}

int64_t LuaTable::Length() const {
  lua_State* L = mRef.State();
  if (!L) return 0;
  mRef.Push(L);
  int64_t n = lua_istable(L, -1) ? static_cast<int64_t>(lua_rawlen(L, -1)) : 0;
  lua_pop(L, 1);
  return n;
}

// ---- LuaState -----------------------------------------------------------------------------

LuaState::LuaState() : mCore(std::make_shared<StateCore>()) {
  lua_State* L = lua_newstate(CountingAlloc, mCore.get());
  if (!L) throw std::bad_alloc();
  mCore->L = L;
  mCore->owner = this;
  *static_cast<StateCore**>(lua_getextraspace(L)) = mCore.get();
  lua_atpanic(L, Panic);
  lua_setwarnf(L, Warn, mCore.get());
  OpenCores().push_back(mCore.get());
  luaL_openlibs(L);
  lua_pushcfunction(L, Print);
  lua_setglobal(L, "print");
}

LuaState::~LuaState() { Close(); }

bool LuaState::IsOpen() const { return mCore->L != nullptr; }

lua_State* LuaState::L() const { return mCore->L; }

void LuaState::Close() {
  lua_State* L = mCore->L;
  if (!L) return;
  mCore->pending.clear();
  mCore->bytesCeiling = 0;
  mCore->closing = true;
  std::erase(OpenCores(), mCore.get());
  lua_close(L);  // finalizers may still queue releases; they are dropped below
  mCore->L = nullptr;
  mCore->closing = false;
  mCore->pending.clear();
  mCore->functions.clear();
}

void LuaState::SetPrintHook(PrintHook hook) { mCore->hook = std::move(hook); }

CallResult LuaState::DoString(std::string_view chunk, std::string_view chunkName) {
  CallResult r;
  lua_State* L = mCore->L;
  if (!L) {
    r.error = "the Lua environment is closed";
    return r;
  }
  int top = lua_gettop(L);
  lua_pushcfunction(L, Traceback);
  std::string name(chunkName);
  int st = luaL_loadbufferx(L, chunk.data(), chunk.size(), name.c_str(), "t");
  if (st == LUA_OK) st = lua_pcall(L, 0, LUA_MULTRET, top + 1);
  if (st != LUA_OK) {
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    r.error = s ? std::string(s, n) : "error";
    lua_settop(L, top);
    return r;
  }
  int nres = lua_gettop(L) - top - 1;
  for (int i = 0; i < nres; ++i) r.values.push_back(LuaValue::FromStack(L, top + 2 + i));
  lua_settop(L, top);
  r.ok = true;
  return r;
}

LuaValue LuaState::GetByPath(std::string_view path) const {
  lua_State* L = mCore->L;
  if (!L || path.empty()) return {};
  int top = lua_gettop(L);
  lua_pushcfunction(L, WalkPath);
  lua_pushlstring(L, path.data(), path.size());
  LuaValue v;
  if (lua_pcall(L, 1, 1, 0) == LUA_OK) v = LuaValue::FromStack(L, -1);
  lua_settop(L, top);
  return v;
}

LuaValue LuaState::GetGlobal(std::string_view name) const {
  lua_State* L = mCore->L;
  if (!L) return {};
  lua_pushglobaltable(L);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  LuaValue v = LuaValue::FromStack(L, -1);
  lua_pop(L, 2);
  return v;
}

void LuaState::SetGlobal(std::string_view name, const LuaValue& v) {
  lua_State* L = mCore->L;
  if (!L) return;
  int top = lua_gettop(L);
  lua_pushglobaltable(L);
  lua_pushlstring(L, name.data(), name.size());
  v.Push(L);
  lua_rawset(L, -3);
  lua_settop(L, top);
}

LuaTable LuaState::NewTable() {
  lua_State* L = mCore->L;
  if (!L) return {};
  lua_newtable(L);
  LuaTable t(LuaRef::FromStack(L, -1));
  lua_pop(L, 1);
  return t;
}

void LuaState::SetFunction(std::string_view path, std::function<int(lua_State*)> fn) {
  lua_State* L = mCore->L;
  if (!L) return;
  int top = lua_gettop(L);
  std::string last;
  if (PushPathParent(L, path, last)) {
    mCore->functions.push_back(std::make_unique<Bound>(Bound{std::string(path), std::move(fn)}));
    lua_pushlstring(L, last.data(), last.size());
    lua_pushlightuserdata(L, mCore->functions.back().get());
    lua_pushcclosure(L, Trampoline, 1);
    lua_rawset(L, -3);
  }
  lua_settop(L, top);
}

void LuaState::PublishClass(const ClassInfo& cls) {
  lua_State* L = mCore->L;
  if (!L || cls.name.empty()) return;
  int top = lua_gettop(L);
  std::string last;
  if (!PushPathParent(L, cls.name, last)) {
    lua_settop(L, top);
    return;
  }
  lua_pushlstring(L, last.data(), last.size());
  if (lua_rawget(L, -2) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlstring(L, last.data(), last.size());
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  for (auto& [name, bound] : cls.statics) {
    lua_pushlstring(L, name.data(), name.size());
    lua_pushlightuserdata(L, bound.get());
    lua_pushcclosure(L, Trampoline, 1);
    lua_rawset(L, -3);
  }
  if (!cls.staticProps.empty()) {
    lua_createtable(L, 0, 3);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls));
    lua_pushcclosure(L, StaticIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls));
    lua_pushcclosure(L, StaticNewIndex, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
  }
  // Weak keys: a static table replaced by a script is not kept for it.
  PushWeakTable(L, &kStaticTables, "k");
  lua_pushvalue(L, -2);
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls));
  lua_rawset(L, -3);
  lua_settop(L, top);
}

void LuaState::Tick() {
  lua_State* L = mCore->L;
  if (!L) return;
  auto pending = std::move(mCore->pending);
  mCore->pending.clear();
  for (int ref : pending) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

size_t LuaState::PendingReleases() const { return mCore->pending.size(); }

size_t LuaState::BytesInUse() const { return mCore->bytesInUse; }

void LuaState::SetMemoryCeiling(size_t nBytes) { mCore->bytesCeiling = nBytes; }

size_t LuaState::MemoryCeiling() const { return mCore->bytesCeiling; }

bool LuaState::MemoryRefused() const { return mCore->refused; }

void LuaState::ClearMemoryRefused() { mCore->refused = false; }

uint64_t LuaState::BytesAllocated() const { return mCore->bytesAllocated; }

LuaState* LuaState::From(lua_State* L) {
  StateCore* core = L ? CoreOf(L) : nullptr;
  return core && core->L ? core->owner : nullptr;
}

namespace {
// Counts its bytes as the environment's while it lives (and the environment is open).
struct MemoryChargeToken {
  MemoryChargeToken(std::shared_ptr<StateCore> c, size_t n) : core(std::move(c)), bytes(n) {}
  MemoryChargeToken(const MemoryChargeToken&) = delete;
  MemoryChargeToken& operator=(const MemoryChargeToken&) = delete;
  std::shared_ptr<StateCore> core;
  size_t bytes;
  ~MemoryChargeToken() {
    if (core->L) core->bytesInUse -= std::min(bytes, core->bytesInUse);
  }
};
}  // namespace

std::shared_ptr<const void> LuaState::ChargeMemory(size_t nBytes) {
  StateCore& c = *mCore;
  if (!c.L) return nullptr;
  if (c.bytesCeiling && (nBytes > c.bytesCeiling || c.bytesInUse > c.bytesCeiling - nBytes)) {
    c.refused = true;
    throw LuaArgError("not enough memory (" + std::to_string(nBytes) + " bytes asked past the script's budget)");
  }
  c.bytesInUse += nBytes;
  return std::make_shared<const MemoryChargeToken>(mCore, nBytes);
}

void LuaState::ForgetEverywhere(const void* ptr) {
  for (StateCore* core : OpenCores())
    if (core->owner) core->owner->ForgetObject(ptr);
}

void LuaState::ForgetObject(const void* ptr) {
  lua_State* L = mCore->L;
  if (!L || !ptr || mCore->closing) return;
  int top = lua_gettop(L);
  PushObjectCache(L);
  if (lua_rawgetp(L, -1, ptr) == LUA_TUSERDATA) {
    if (Box* b = ToBox(L, -1)) {
      b->ptr = nullptr;
      b->keep.reset();
    }
    lua_pushnil(L);
    lua_rawsetp(L, -3, ptr);
  }
  lua_settop(L, top);
}

}  // namespace lua
