#include "platform/lua/LuaSandbox.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaPattern.h"

// The C functions here may leave with a longjmp (a Lua error): they keep no C++ object with a
// destructor alive. What must be undone after a run (its hook, its ceiling, its cache) is
// undone after a protected call, never by a destructor that a longjmp would skip.

namespace lua {

namespace {

char kSystemKey;    // registry: the standard library's values, as keys
char kPristineKey;  // registry: what a chunk's environment is built from, taken with the system set
char kViewMetaKey;
char kGuardMetaKey;
char kCacheKey;  // registry, during a run: game value -> its view, guard or forwarder; chunk function -> kept one
char kReachKey;  // registry: the reach list, "Class" and "Class.member" -> true

constexpr const char* kStandardNames[] = {
    "assert", "collectgarbage", "dofile", "error", "getmetatable", "ipairs", "load", "loadfile", "next",
    "pairs", "pcall", "print", "rawequal", "rawget", "rawlen", "rawset", "require", "select", "setmetatable",
    "tonumber", "tostring", "type", "xpcall", "warn", "_G", "coroutine", "debug", "io", "math", "os",
    "package", "string", "table", "utf8"};
constexpr const char* kAllowedBase[] = {"assert", "error", "ipairs", "next", "pairs", "pcall", "print",
                                        "select", "tostring", "type", "rawequal", "rawlen", "rawget", "rawset"};
constexpr const char* kClosedOs[] = {"execute", "exit", "remove", "rename", "getenv", "tmpname"};

constexpr int kStride = 1000;               // instructions between two looks at the limits
constexpr size_t kGrace = size_t{1} << 20;  // room for the error's text once a run is cut
constexpr size_t kMaxPath = 256;
constexpr int kMaxCopyDepth = 64;  // nesting of a chunk's table handed to the game

// The limits of the outermost run under way.
struct RunLimits {
  LuaState* ls = nullptr;
  int64_t limit = 0;  // the environment's
  size_t budget = 0;
  int64_t left = 0;
  int stride = kStride;
  size_t ceiling = 0;
  uint64_t allocated = 0;       // the allocator's count at the last look
  const char* cause = nullptr;  // set once the run is cut
};
RunLimits* gRun = nullptr;

void LimitHook(lua_State* L, lua_Debug*);

// From now on every instruction raises: a pcall in the chunk cannot go on.
void Cut(lua_State* L, RunLimits* r, const char* cause) {
  r->cause = cause;
  lua_sethook(L, LimitHook, LUA_MASKCOUNT, 1);
  r->ceiling += kGrace;
  r->ls->SetMemoryCeiling(r->ceiling);
}

void LimitHook(lua_State* L, lua_Debug*) {
  RunLimits* r = gRun;
  if (!r) return;
  if (!r->cause) {
    if (r->ls->MemoryRefused()) {
      Cut(L, r, "memory limit reached");
    } else {
      const uint64_t a = r->ls->BytesAllocated();
      r->left -= r->stride + static_cast<int64_t>((a - r->allocated) / LuaSandbox::kBytesPerInstruction);
      r->allocated = a;
      if (r->left <= 0) Cut(L, r, "instruction limit reached");
    }
  }
  if (r->cause) luaL_error(L, "%s", r->cause);
}

void ChargeOrRaise(lua_State* L, int64_t n) {
  if (!LuaSandbox::Charge(L, n)) luaL_error(L, "%s", LuaSandbox::CutCause());
}

struct SavedHook {
  lua_Hook hook = nullptr;
  int mask = 0, count = 0;
};

// Limits of the environment's size on L, with a fresh cache of crossings when `cache`.
void BeginLimits(lua_State* L, LuaState& ls, RunLimits& own, int64_t limit, size_t budget, SavedHook& saved,
                 bool cache) {
  own.ls = &ls;
  own.limit = limit;
  own.budget = budget;
  own.left = std::max<int64_t>(limit, 1);
  own.stride = static_cast<int>(std::min<int64_t>(own.left, kStride));
  own.ceiling = ls.BytesInUse() + budget;
  own.allocated = ls.BytesAllocated();
  own.cause = nullptr;
  saved = {lua_gethook(L), lua_gethookmask(L), lua_gethookcount(L)};
  if (cache) {
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kCacheKey);
  }
  gRun = &own;
  ls.ClearMemoryRefused();
  lua_sethook(L, LimitHook, LUA_MASKCOUNT, own.stride);
  ls.SetMemoryCeiling(own.ceiling);
}

// The cause when the run was cut, else null.
const char* EndLimits(lua_State* L, RunLimits& own, const SavedHook& saved, bool cache) {
  lua_sethook(L, saved.hook, saved.mask, saved.count);
  if (!own.cause && own.ls->MemoryRefused()) own.cause = "memory limit reached";
  own.ls->SetMemoryCeiling(0);
  gRun = nullptr;
  if (cache) {
    lua_pushnil(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kCacheKey);
  }
  return own.cause;
}

int Traceback(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  luaL_traceback(L, L, msg ? msg : "(error object is not a string)", 1);
  return 1;
}

// ---- the standard library ---------------------------------------------------------------------

bool IsSystem(lua_State* L, int idx) {
  int t = lua_type(L, idx);
  if (t != LUA_TTABLE && t != LUA_TFUNCTION && t != LUA_TUSERDATA) return false;
  idx = lua_absindex(L, idx);
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kSystemKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    return false;
  }
  lua_pushvalue(L, idx);
  bool sys = lua_rawget(L, -2) != LUA_TNIL;
  lua_pop(L, 2);
  return sys;
}

void CopyTable(lua_State* L, int src) {
  src = lua_absindex(L, src);
  lua_newtable(L);
  lua_pushnil(L);
  while (lua_next(L, src)) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, -4);
  }
}

// setmetatable without finalizers: a __gc would run later, outside every limit.
int SafeSetmetatable(lua_State* L) {
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    if (lua_rawget(L, 2) != LUA_TNIL) return luaL_error(L, "a chunk's metatable may not have __gc");
    lua_pop(L, 1);
  }
  lua_settop(L, 2);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, 2, 1);
  return 1;
}

// xpcall whose handler runs once the error has left the function: Lua runs a message handler
// where the error is raised, which for a cut run is inside the limit hook, where no hook runs.
int SafeXpcall(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  luaL_checkstack(L, n + 2, nullptr);
  lua_pushvalue(L, 1);
  for (int i = 3; i <= n; ++i) lua_pushvalue(L, i);
  if (lua_pcall(L, std::max(n - 2, 0), LUA_MULTRET, 0) == LUA_OK) {
    lua_pushboolean(L, 1);
    lua_insert(L, n + 1);
    return lua_gettop(L) - n;
  }
  lua_pushvalue(L, 2);
  lua_insert(L, n + 1);
  lua_call(L, 1, 1);
  lua_pushboolean(L, 0);
  lua_insert(L, n + 1);
  return 2;
}

int BoundedRep(lua_State* L) {
  size_t l = 0, lsep = 0;
  luaL_checklstring(L, 1, &l);
  lua_Integer n = luaL_checkinteger(L, 2);
  luaL_optlstring(L, 3, "", &lsep);
  if (n > 0) {
    const uint64_t count = static_cast<uint64_t>(n);
    const uint64_t max = LuaSandbox::MAX_REP_BYTES;
    bool tooLong = (l && count > max / l) || (lsep && count - 1 > max / lsep);
    if (!tooLong) tooLong = l * count + lsep * (count - 1) > max;
    if (tooLong) return luaL_error(L, "string.rep: the result would be longer than %d bytes", static_cast<int>(max));
  }
  const int top = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, top, 1);
  return 1;
}

// A library function whose C work grows with the texts it is given: charged by their length.
int ChargedByText(lua_State* L) {
  const int n = lua_gettop(L);
  int64_t cost = 1;
  for (int i = 1; i <= n; ++i)
    if (lua_type(L, i) == LUA_TSTRING)
      cost += static_cast<int64_t>(lua_rawlen(L, i) / LuaSandbox::kBytesPerInstruction);
  ChargeOrRaise(L, cost);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, n, LUA_MULTRET);
  return lua_gettop(L);
}

enum TableWork { kMove, kShift, kSort, kConcat };

int64_t Span(lua_State* L, int from, int to) {
  int okF = 0, okT = 0;
  const lua_Integer f = lua_tointegerx(L, from, &okF), t = lua_tointegerx(L, to, &okT);
  if (!okF || !okT || t < f) return 0;
  const uint64_t n = static_cast<uint64_t>(t) - static_cast<uint64_t>(f);
  return n >= uint64_t{1} << 62 ? int64_t{1} << 62 : static_cast<int64_t>(n) + 1;
}

// table.move, insert, remove, sort and concat: charged by the elements they may visit.
int ChargedTable(lua_State* L) {
  const int n = lua_gettop(L);
  const int64_t len = lua_type(L, 1) == LUA_TTABLE ? static_cast<int64_t>(lua_rawlen(L, 1)) : 0;
  int64_t cost = 1;
  switch (lua_tointeger(L, lua_upvalueindex(2))) {
    case kMove: cost += Span(L, 2, 3); break;
    case kShift: cost += len; break;
    case kSort: cost += len * (1 + static_cast<int64_t>(std::log2(static_cast<double>(len) + 1))); break;
    default:
      if (n >= 4) cost += Span(L, 3, 4);
      else cost += len;
      break;
  }
  ChargeOrRaise(L, cost);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, n, LUA_MULTRET);
  return lua_gettop(L);
}

// The game's own collectgarbage: how much memory is in use, nothing that stops or steers it.
int CountOnlyGc(lua_State* L) {
  const char* opt = luaL_optstring(L, 1, "collect");
  if (std::string_view(opt) != "count") return luaL_error(L, "collectgarbage: only \"count\" is open to scripts");
  lua_settop(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, 1, LUA_MULTRET);
  return lua_gettop(L);
}

int LoadText(lua_State* L) {
  lua_settop(L, std::max(lua_gettop(L), 3));
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  const int top = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, top, LUA_MULTRET);
  return lua_gettop(L);
}

// Wraps every function of the table on top with `fn` (upvalues: the function, then `extra`).
void WrapFunctions(lua_State* L, lua_CFunction fn) {
  const int lib = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, lib)) {
    if (lua_type(L, -1) == LUA_TFUNCTION) {
      lua_pushcclosure(L, fn, 1);
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, lib);
    } else {
      lua_pop(L, 1);
    }
  }
}

// The libraries a chunk's environment copies, as they stand when the state is closed: later
// changes of the game's own globals do not reach chunks.
void SnapshotLibraries(lua_State* L) {
  lua_createtable(L, 0, 5);
  const int snap = lua_gettop(L);
  lua_pushglobaltable(L);
  const int g = lua_gettop(L);
  lua_createtable(L, 0, 18);
  for (const char* f : kAllowedBase) {
    lua_getfield(L, g, f);
    lua_setfield(L, -2, f);
  }
  lua_getfield(L, g, "setmetatable");
  lua_pushcclosure(L, SafeSetmetatable, 1);
  lua_setfield(L, -2, "setmetatable");
  lua_pushcfunction(L, SafeXpcall);
  lua_setfield(L, -2, "xpcall");
  lua_getfield(L, g, "tonumber");
  lua_pushcclosure(L, ChargedByText, 1);
  lua_setfield(L, -2, "tonumber");
  lua_setfield(L, snap, "base");

  auto lib = [&](const char* name) {
    if (lua_getfield(L, g, name) == LUA_TTABLE) {
      CopyTable(L, -1);
      lua_remove(L, -2);
    } else {
      lua_pop(L, 1);
      lua_newtable(L);
    }
  };
  lib("math");
  lua_pushnil(L);  // the generator is the game's: a chunk may draw from it, not reseed it
  lua_setfield(L, -2, "randomseed");
  lua_setfield(L, snap, "math");

  lib("utf8");
  WrapFunctions(L, ChargedByText);
  lua_setfield(L, snap, "utf8");

  lib("table");
  for (auto [name, work] : {std::pair{"move", kMove}, {"insert", kShift}, {"remove", kShift}, {"sort", kSort},
                            {"concat", kConcat}}) {
    if (lua_getfield(L, -1, name) == LUA_TFUNCTION) {
      lua_pushinteger(L, work);
      lua_pushcclosure(L, ChargedTable, 2);
      lua_setfield(L, -2, name);
    } else {
      lua_pop(L, 1);
    }
  }
  lua_setfield(L, snap, "table");

  lib("string");
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  WrapFunctions(L, ChargedByText);
  LuaPattern::Install(L, -1);  // they charge their own steps
  if (lua_getfield(L, g, "string") == LUA_TTABLE) {
    if (lua_getfield(L, -1, "rep") == LUA_TFUNCTION) {
      lua_pushcclosure(L, BoundedRep, 1);
      lua_setfield(L, -3, "rep");
    } else {
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  lua_setfield(L, snap, "string");
  lua_pop(L, 1);  // the globals
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kPristineKey);
}

// Notes the standard library as it stands: the global table, every standard name and what
// the libraries hold; then what environments are built from.
void MarkSystem(lua_State* L) {
  lua_newtable(L);
  int set = lua_gettop(L);
  lua_pushglobaltable(L);
  int g = lua_gettop(L);
  lua_pushvalue(L, g);
  lua_pushboolean(L, 1);
  lua_rawset(L, set);
  for (const char* name : kStandardNames) {
    int t = lua_getfield(L, g, name);
    if (t == LUA_TTABLE || t == LUA_TFUNCTION) {
      lua_pushvalue(L, -1);
      lua_pushboolean(L, 1);
      lua_rawset(L, set);
    }
    if (t == LUA_TTABLE && !lua_rawequal(L, -1, g)) {
      int lib = lua_gettop(L);
      lua_pushnil(L);
      while (lua_next(L, lib)) {
        int vt = lua_type(L, -1);
        if (vt == LUA_TTABLE || vt == LUA_TFUNCTION || vt == LUA_TUSERDATA) {
          lua_pushboolean(L, 1);
          lua_rawset(L, set);
        } else {
          lua_pop(L, 1);
        }
      }
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kSystemKey);
  SnapshotLibraries(L);
}

void EnsureSystemSet(lua_State* L) {
  int t = lua_rawgetp(L, LUA_REGISTRYINDEX, &kSystemKey);
  lua_pop(L, 1);
  if (t != LUA_TTABLE) MarkSystem(L);
}

// ---- the reach list ---------------------------------------------------------------------------

bool ReachedName(lua_State* L, const std::string& name) {
  if (name.empty()) return false;
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kReachKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    return false;
  }
  lua_pushlstring(L, name.data(), name.size());
  const bool hit = lua_rawget(L, -2) != LUA_TNIL;
  lua_pop(L, 2);
  return hit;
}

bool ReachedClass(lua_State* L, const ClassInfo* c) {
  for (; c; c = c->base)
    if (ReachedName(L, c->name)) return true;
  return false;
}

// Whether the string key at `key` is listed for the class or one of its bases.
bool ReachedMember(lua_State* L, const ClassInfo* c, int key) {
  if (lua_type(L, key) != LUA_TSTRING) return false;
  key = lua_absindex(L, key);
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kReachKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    return false;
  }
  bool hit = false;
  for (; c && !hit; c = c->base) {
    if (c->name.empty()) continue;
    lua_pushlstring(L, c->name.data(), c->name.size());
    lua_pushliteral(L, ".");
    lua_pushvalue(L, key);
    lua_concat(L, 3);
    hit = lua_rawget(L, -2) != LUA_TNIL;
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return hit;
}

// ---- what crosses into a chunk ----------------------------------------------------------------

int Forward(lua_State* L);
int LimitedCall(lua_State* L);
void PushViewMeta(lua_State* L);
void PushGuardMeta(lua_State* L);

bool HasMeta(lua_State* L, int idx, const char* key) {
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return false;
  lua_rawgetp(L, LUA_REGISTRYINDEX, key);
  bool same = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return same;
}
bool IsView(lua_State* L, int idx) { return HasMeta(L, idx, &kViewMetaKey); }
bool IsGuard(lua_State* L, int idx) { return HasMeta(L, idx, &kGuardMetaKey); }

// Pushes cache[value at idx] and true, or nothing and false; `cache` is left on the stack
// below (nil when no run keeps one).
bool PushCachedOver(lua_State* L, int idx) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey) == LUA_TTABLE) {
    lua_pushvalue(L, idx);
    if (lua_rawget(L, -2) != LUA_TNIL) return true;
    lua_pop(L, 1);
  }
  return false;
}

// The value on top becomes cache[value at idx] when the cache (just below it) is a table; the
// cache goes.
void StoreCached(lua_State* L, int idx) {
  const int cache = lua_gettop(L) - 1;
  if (lua_istable(L, cache)) {
    lua_pushvalue(L, idx);
    lua_pushvalue(L, -2);
    lua_rawset(L, cache);
  }
  lua_remove(L, cache);
}

// A forwarder of the function at idx, without a look at the reach list.
void PushForwarder(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  luaL_checkstack(L, 6, nullptr);
  if (PushCachedOver(L, idx)) {
    lua_remove(L, -2);
    return;
  }
  lua_pushvalue(L, idx);
  lua_pushcclosure(L, Forward, 1);
  StoreCached(L, idx);
}

// Pushes what a chunk sees of a game value: nil for the standard library and for what the
// reach list leaves out, a view of a table, a forwarder of a function, a guard of an object.
void PushGuarded(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  const int t = lua_type(L, idx);
  switch (t) {
    case LUA_TNIL:
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING:
      lua_pushvalue(L, idx);
      return;
    case LUA_TTABLE:
    case LUA_TFUNCTION:
    case LUA_TUSERDATA:
      break;
    default:  // threads and raw addresses stay the game's
      lua_pushnil(L);
      return;
  }
  luaL_checkstack(L, 8, nullptr);
  if (IsSystem(L, idx)) {
    lua_pushnil(L);
    return;
  }
  if (t == LUA_TUSERDATA && (IsView(L, idx) || IsGuard(L, idx))) {
    lua_pushvalue(L, idx);
    return;
  }
  if (t == LUA_TFUNCTION && lua_iscfunction(L, idx)) {
    const lua_CFunction f = lua_tocfunction(L, idx);
    if (f == Forward || f == LimitedCall) {
      lua_pushvalue(L, idx);
      return;
    }
  }
  if (PushCachedOver(L, idx)) {
    lua_remove(L, -2);
    return;
  }
  const int cache = lua_gettop(L);
  bool reached = false;
  if (t == LUA_TTABLE) {
    const ClassInfo* cls = detail::StaticClassOf(L, idx);
    reached = !cls || ReachedClass(L, cls);
    if (reached) {
      lua_newuserdatauv(L, 0, 1);
      lua_pushvalue(L, idx);
      lua_setiuservalue(L, -2, 1);
      PushViewMeta(L);
      lua_setmetatable(L, -2);
    }
  } else if (t == LUA_TFUNCTION) {
    const Bound* b = lua_iscfunction(L, idx) ? detail::BoundOf(L, idx) : nullptr;
    reached = !lua_iscfunction(L, idx) || (b && ReachedName(L, b->name));
    if (reached) {
      lua_pushvalue(L, idx);
      lua_pushcclosure(L, Forward, 1);
    }
  } else {
    const ClassInfo* cls = detail::BoxClassOf(L, idx);
    reached = cls && ReachedClass(L, cls);
    if (reached) {
      lua_newuserdatauv(L, 0, 1);
      lua_pushvalue(L, idx);
      lua_setiuservalue(L, -2, 1);
      PushGuardMeta(L);
      lua_setmetatable(L, -2);
    }
  }
  if (!reached) {
    lua_settop(L, cache - 1);
    lua_pushnil(L);
    return;
  }
  StoreCached(L, idx);
}

// The game value behind a view, a guard or a forwarder; any other value as it is.
void PushUnwrapped(lua_State* L, int idx) {
  if (IsView(L, idx) || IsGuard(L, idx)) {
    lua_getiuservalue(L, idx, 1);
  } else if (lua_tocfunction(L, idx) == Forward) {
    lua_getupvalue(L, idx, 1);
  } else {
    lua_pushvalue(L, idx);
  }
}

// ---- what crosses out of a chunk --------------------------------------------------------------

// A chunk's function as the game may keep it, limited as the run under way.
void PushKept(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  if (!gRun) {
    lua_pushnil(L);
    return;
  }
  luaL_checkstack(L, 6, nullptr);
  if (PushCachedOver(L, idx)) {
    lua_remove(L, -2);
    return;
  }
  lua_pushvalue(L, idx);
  lua_pushinteger(L, gRun->limit);
  lua_pushinteger(L, static_cast<lua_Integer>(gRun->budget));
  lua_pushcclosure(L, LimitedCall, 3);
  StoreCached(L, idx);
}

void PushExportedIn(lua_State* L, int idx, int visited, int depth);

// A copy of the chunk's table at idx: raw contents, no metatable, each entry charged.
void PushCopy(lua_State* L, int idx, int visited, int depth) {
  lua_pushvalue(L, idx);
  if (lua_rawget(L, visited) != LUA_TNIL) return;  // a table met again: its one copy
  lua_pop(L, 1);
  if (depth >= kMaxCopyDepth) luaL_error(L, "a table handed to the game is nested more than %d deep", kMaxCopyDepth);
  luaL_checkstack(L, 8, nullptr);
  lua_newtable(L);
  const int copy = lua_gettop(L);
  lua_pushvalue(L, idx);
  lua_pushvalue(L, copy);
  lua_rawset(L, visited);
  lua_pushnil(L);
  while (lua_next(L, idx)) {
    ChargeOrRaise(L, 1);
    PushExportedIn(L, -2, visited, depth + 1);
    PushExportedIn(L, -2, visited, depth + 1);
    lua_rawset(L, copy);
    lua_pop(L, 1);
  }
}

void PushExportedIn(lua_State* L, int idx, int visited, int depth) {
  idx = lua_absindex(L, idx);
  switch (lua_type(L, idx)) {
    case LUA_TUSERDATA:
      PushUnwrapped(L, idx);
      return;
    case LUA_TFUNCTION:
      if (lua_iscfunction(L, idx))
        PushUnwrapped(L, idx);
      else
        PushKept(L, idx);
      return;
    case LUA_TTABLE:
      break;
    default:
      lua_pushvalue(L, idx);
      return;
  }
  if (visited) {
    PushCopy(L, idx, visited, depth);
    return;
  }
  lua_newtable(L);
  const int v = lua_gettop(L);
  PushCopy(L, idx, v, depth);
  lua_remove(L, v);
}

// Pushes what the game gets of a chunk's value: views, guards and forwarders as what they
// stand for, the chunk's tables as copies, its functions as kept ones.
void PushExported(lua_State* L, int idx) { PushExportedIn(L, idx, 0, 0); }

// Raises the error on top for the game: a text or number as it is, anything else named by its
// type (a chunk's object with __tostring must not run where the game reads the error).
int RaiseForGame(lua_State* L) {
  const int t = lua_type(L, -1);
  if (t != LUA_TSTRING && t != LUA_TNUMBER) lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, -1));
  return lua_error(L);
}

// [fn, args...]: the args guarded, fn called, its results exported.
int KeptBody(lua_State* L) {
  const int top = lua_gettop(L);
  luaL_checkstack(L, 8, nullptr);
  for (int i = 2; i <= top; ++i) {
    PushGuarded(L, i);
    lua_replace(L, i);
  }
  lua_call(L, top - 1, LUA_MULTRET);
  const int r = lua_gettop(L);
  for (int i = 1; i <= r; ++i) {
    PushExported(L, i);
    lua_replace(L, i);
  }
  return r;
}

// A chunk's function that the game may keep and call after the chunk: outside a run it runs
// under limits of the chunk's size, and a cut raises to its caller. Inside a run the run's
// limits hold, also on a thread of the game's that runs without them.
int LimitedCall(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checkstack(L, 4, nullptr);
  lua_pushcfunction(L, KeptBody);
  lua_insert(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 2);
  if (gRun) {
    const bool hookless = lua_gethook(L) != LimitHook;
    const SavedHook saved{lua_gethook(L), lua_gethookmask(L), lua_gethookcount(L)};
    if (hookless) lua_sethook(L, LimitHook, LUA_MASKCOUNT, gRun->stride);
    const int st = lua_pcall(L, n + 1, LUA_MULTRET, 0);
    if (hookless) lua_sethook(L, saved.hook, saved.mask, saved.count);
    if (st != LUA_OK) return RaiseForGame(L);
    return lua_gettop(L);
  }
  LuaState* ls = LuaState::From(L);
  if (!ls) return luaL_error(L, "the Lua environment is closed");
  RunLimits own;
  SavedHook saved;
  BeginLimits(L, *ls, own, lua_tointeger(L, lua_upvalueindex(2)),
              static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3))), saved, true);
  const int st = lua_pcall(L, n + 1, LUA_MULTRET, 0);
  const char* cause = EndLimits(L, own, saved, true);
  if (cause) return luaL_error(L, "%s", cause);
  if (st != LUA_OK) return RaiseForGame(L);
  return lua_gettop(L);
}

// A game function called from a chunk: its arguments go back as the game's values, its
// results and errors come through the guard.
int Forward(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checkstack(L, 8, nullptr);
  for (int i = 1; i <= n; ++i) {
    PushExported(L, i);
    lua_replace(L, i);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  if (lua_pcall(L, n, LUA_MULTRET, 0) != LUA_OK) {
    PushGuarded(L, -1);
    return lua_error(L);
  }
  const int r = lua_gettop(L);
  for (int i = 1; i <= r; ++i) {
    PushGuarded(L, i);
    lua_replace(L, i);
  }
  return r;
}

// [fn]: the chunk run, its results exported for the caller.
int ExportingBody(lua_State* L) {
  lua_call(L, 0, LUA_MULTRET);
  const int r = lua_gettop(L);
  luaL_checkstack(L, 8, nullptr);
  for (int i = 1; i <= r; ++i) {
    PushExported(L, i);
    lua_replace(L, i);
  }
  return r;
}

// ---- read-only views --------------------------------------------------------------------------

// Whether a chunk may see the value at idx of a static table: a class's table it reaches.
bool IsReachedStatic(lua_State* L, int idx) {
  const ClassInfo* cls = detail::StaticClassOf(L, idx);
  return cls && ReachedClass(L, cls);
}

int ViewIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_getiuservalue(L, 1, 1);
  if (const ClassInfo* cls = detail::StaticClassOf(L, 3)) {
    lua_pushvalue(L, 2);
    if (ReachedMember(L, cls, 2)) {
      lua_gettable(L, 3);
    } else {
      lua_rawget(L, 3);
      if (!IsReachedStatic(L, 4)) {
        lua_pushnil(L);
        return 1;
      }
    }
  } else {
    lua_pushvalue(L, 2);
    lua_gettable(L, 3);
  }
  PushGuarded(L, 4);
  return 1;
}

int ViewNewIndex(lua_State* L) {
  return luaL_error(L, "game table is read-only: cannot assign '%s'", luaL_tolstring(L, 2, nullptr));
}

int ViewLen(lua_State* L) {
  lua_getiuservalue(L, 1, 1);
  lua_len(L, -1);
  PushGuarded(L, -1);
  return 1;
}

// Entries whose key the chunk may not see are passed over; a key comes back as the game's.
int ViewNext(lua_State* L) {
  lua_settop(L, 2);
  if (!IsView(L, 1)) return luaL_error(L, "a view of a game table expected");
  lua_getiuservalue(L, 1, 1);
  const ClassInfo* cls = detail::StaticClassOf(L, 3);
  PushUnwrapped(L, 2);
  while (lua_next(L, 3)) {
    if (!cls || ReachedMember(L, cls, 4) || IsReachedStatic(L, 5)) {
      PushGuarded(L, 4);
      if (!lua_isnil(L, -1)) {
        PushGuarded(L, 5);
        return 2;
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  lua_pushnil(L);
  return 1;
}

int ViewPairs(lua_State* L) {
  lua_pushcfunction(L, ViewNext);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

// Two views, or two guards, of the same game value.
int SameUnderlying(lua_State* L) {
  bool eq = false;
  if ((IsView(L, 1) && IsView(L, 2)) || (IsGuard(L, 1) && IsGuard(L, 2))) {
    lua_getiuservalue(L, 1, 1);
    lua_getiuservalue(L, 2, 1);
    eq = lua_rawequal(L, -1, -2);
  }
  lua_pushboolean(L, eq);
  return 1;
}

int ViewToString(lua_State* L) {
  lua_getiuservalue(L, 1, 1);
  lua_pushfstring(L, "game table (read-only): %p", lua_topointer(L, -1));
  return 1;
}

void PushMeta(lua_State* L, const char* key, const luaL_Reg* fns) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 8);
  luaL_setfuncs(L, fns, 0);
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

void PushViewMeta(lua_State* L) {
  const luaL_Reg fns[] = {{"__index", ViewIndex}, {"__newindex", ViewNewIndex}, {"__len", ViewLen},
                          {"__pairs", ViewPairs}, {"__eq", SameUnderlying},   {"__tostring", ViewToString},
                          {nullptr, nullptr}};
  PushMeta(L, &kViewMetaKey, fns);
}

// ---- guarded objects --------------------------------------------------------------------------

// A listed member: a method as a forwarder, a property's value through the guard.
int GuardIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_getiuservalue(L, 1, 1);
  const ClassInfo* cls = detail::BoxClassOf(L, 3);
  if (!cls || !ReachedMember(L, cls, 2)) {
    lua_pushnil(L);
    return 1;
  }
  lua_pushvalue(L, 2);
  lua_gettable(L, 3);
  if (detail::BoundOf(L, 4))
    PushForwarder(L, 4);
  else
    PushGuarded(L, 4);
  return 1;
}

[[gnu::noinline]] void LogRefusal(const char* cls, const char* key) noexcept {
  try {
    engine::Debug::LogWarning(std::string("Sandbox refused: a data chunk assigned ") + cls + "." + key);
  } catch (...) {
  }
}

int GuardNewIndex(lua_State* L) {
  lua_getiuservalue(L, 1, 1);
  const ClassInfo* cls = detail::BoxClassOf(L, -1);
  const char* name = cls ? cls->name.c_str() : "object";
  const char* key = luaL_tolstring(L, 2, nullptr);
  LogRefusal(name, key);
  return luaL_error(L, "%s.%s cannot be assigned from a data chunk", name, key);
}

int GuardToString(lua_State* L) {
  lua_getiuservalue(L, 1, 1);
  const ClassInfo* cls = detail::BoxClassOf(L, -1);
  lua_pushfstring(L, "%s (guarded)", cls ? cls->name.c_str() : "object");
  return 1;
}

void PushGuardMeta(lua_State* L) {
  const luaL_Reg fns[] = {{"__index", GuardIndex},
                          {"__newindex", GuardNewIndex},
                          {"__eq", SameUnderlying},
                          {"__tostring", GuardToString},
                          {nullptr, nullptr}};
  PushMeta(L, &kGuardMetaKey, fns);
}

// ---- the chunk's environment ----------------------------------------------------------------

int EnvIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  PushGuarded(L, -1);
  return 1;
}

// Pushes a fresh environment and, above it, its string library.
void PushEnv(lua_State* L) {
  lua_newtable(L);
  const int env = lua_gettop(L);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kPristineKey);
  const int snap = lua_gettop(L);
  lua_getfield(L, snap, "base");
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, env);
  }
  lua_pop(L, 1);
  for (const char* lib : {"table", "math", "utf8", "string"}) {
    lua_getfield(L, snap, lib);
    CopyTable(L, -1);
    lua_remove(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, env, lib);
    if (std::string_view(lib) != "string") lua_pop(L, 1);
  }
  lua_remove(L, snap);  // env, string
  lua_createtable(L, 0, 2);
  lua_pushglobaltable(L);
  lua_pushcclosure(L, EnvIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_setmetatable(L, env);
}

bool IsStandardName(std::string_view name) {
  for (const char* n : kStandardNames)
    if (name == n) return true;
  return false;
}

using Found = LuaSandbox::Found;

// Finds the Lua function at a dotted path by raw reads through game tables and pushes it; with
// anything else nothing is pushed. A step that reads nil is a missing function; a standard
// name, a standard value, a bound C++ function or a step through a non-table is refused.
Found PushDataFunction(lua_State* L, std::string_view path) {
  if (path.empty() || path.size() > kMaxPath) return Found::refused;
  const int top = lua_gettop(L);
  lua_pushglobaltable(L);
  size_t start = 0;
  Found found = Found::refused;
  while (true) {
    const size_t dot = std::min(path.find('.', start), path.size());
    const std::string_view step = path.substr(start, dot - start);
    if (step.empty() || !lua_istable(L, -1) || (start == 0 && IsStandardName(step))) break;
    lua_pushlstring(L, step.data(), step.size());
    const int t = lua_rawget(L, -2);
    lua_remove(L, -2);
    if (t == LUA_TNIL) {
      found = Found::missing;
      break;
    }
    if (IsSystem(L, -1)) break;
    if (dot == path.size()) {
      if (t != LUA_TFUNCTION || lua_iscfunction(L, -1)) break;
      return Found::function;
    }
    start = dot + 1;
  }
  lua_settop(L, top);
  return found;
}

void Fail(CallResult& r, const char* kind, const SandboxEnv& env, std::string error) {
  r.ok = false;
  r.error = std::move(error);
  engine::Debug::LogError(std::string("Sandboxed ") + kind + " " + env.name + " failed: " + r.error);
}

// Runs the function below `nargs` arguments on top of the stack, above a message handler at
// `handler`, under the environment's limits, or under those of the run under way; the values,
// or the failure logged once.
CallResult ProtectedRun(LuaState& ls, const SandboxEnv& env, const char* kind, int handler, int nargs, int base,
                        bool cache) {
  lua_State* L = ls.L();
  CallResult r;
  const char* cause = nullptr;
  int st;
  if (!gRun) {
    RunLimits own;
    SavedHook saved;
    BeginLimits(L, ls, own, env.nInstructionLimit, env.nMemoryBudget, saved, cache);
    st = lua_pcall(L, nargs, LUA_MULTRET, handler);
    cause = EndLimits(L, own, saved, cache);
  } else {
    // Inside a run: its limits hold; building this one ran without its ceiling.
    const char* causeBefore = gRun->cause;
    ls.SetMemoryCeiling(gRun->ceiling);
    st = lua_pcall(L, nargs, LUA_MULTRET, handler);
    if (gRun->cause && gRun->cause != causeBefore) cause = gRun->cause;
    if (!cause && ls.MemoryRefused()) cause = "memory limit reached";
    ls.SetMemoryCeiling(0);
  }
  if (st != LUA_OK || cause) {
    std::string error;
    if (cause) {
      error = cause;
    } else {
      size_t n = 0;
      const char* s = lua_tolstring(L, -1, &n);
      error = s ? std::string(s, n) : "error";
    }
    lua_settop(L, base);
    Fail(r, kind, env, std::move(error));
    return r;
  }
  const int nres = lua_gettop(L) - handler;
  for (int i = 1; i <= nres; ++i) r.values.push_back(LuaValue::FromStack(L, handler + i));
  lua_settop(L, base);
  r.ok = true;
  return r;
}

// While a run is under way, the state's ceiling is off for the host's own work between two
// protected calls (building a nested run must not fail outside protection), and back after.
class OuterCeiling {
 public:
  explicit OuterCeiling(LuaState& ls) : mLs(ls) {
    if (gRun) ls.SetMemoryCeiling(0);
  }
  ~OuterCeiling() {
    if (gRun) mLs.SetMemoryCeiling(gRun->ceiling);
  }
  OuterCeiling(const OuterCeiling&) = delete;
  OuterCeiling& operator=(const OuterCeiling&) = delete;

 private:
  LuaState& mLs;
};

}  // namespace

void LuaSandbox::CloseSystemReach(LuaState& ls) {
  lua_State* L = ls.IsOpen() ? ls.L() : nullptr;
  if (!L) return;
  const int top = lua_gettop(L);
  lua_pushglobaltable(L);
  const int g = lua_gettop(L);
  if (lua_getfield(L, g, "os") == LUA_TTABLE)
    for (const char* f : kClosedOs) {
      lua_pushnil(L);
      lua_setfield(L, -2, f);
    }
  lua_pop(L, 1);
  for (const char* f : {"io", "loadfile", "dofile", "debug"}) {
    lua_pushnil(L);
    lua_setfield(L, g, f);
  }
  if (lua_getfield(L, g, "load") == LUA_TFUNCTION) {
    lua_pushcclosure(L, LoadText, 1);
    lua_setfield(L, g, "load");
  } else {
    lua_pop(L, 1);
  }
  if (lua_getfield(L, g, "collectgarbage") == LUA_TFUNCTION) {
    lua_pushcclosure(L, CountOnlyGc, 1);
    lua_setfield(L, g, "collectgarbage");
  } else {
    lua_pop(L, 1);
  }
  if (lua_getfield(L, g, "string") == LUA_TTABLE) {
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    LuaPattern::Install(L, -1);
  }
  lua_pop(L, 1);
  if (lua_getfield(L, g, "package") == LUA_TTABLE) {
    const int pkg = lua_gettop(L);
    lua_pushnil(L);
    lua_setfield(L, pkg, "loadlib");
    lua_pushliteral(L, "");
    lua_setfield(L, pkg, "cpath");
    lua_pushliteral(L, "");
    lua_setfield(L, pkg, "path");
    // Only modules given by the game itself (package.preload): the file searchers would read
    // the disk and load compiled chunks.
    if (lua_getfield(L, pkg, "searchers") == LUA_TTABLE)
      for (lua_Integer i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i > 1; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
      }
    lua_pop(L, 1);
    if (lua_getfield(L, pkg, "loaded") == LUA_TTABLE)
      for (const char* lib : {"io", "debug"}) {
        lua_pushnil(L);
        lua_setfield(L, -2, lib);
      }
    lua_pop(L, 1);
  }
  lua_settop(L, top);
  MarkSystem(L);
}

void LuaSandbox::SetReach(LuaState& ls, std::span<const ReachEntry> list) {
  lua_State* L = ls.IsOpen() ? ls.L() : nullptr;
  if (!L) return;
  const int top = lua_gettop(L);
  lua_newtable(L);
  std::string full;
  for (const ReachEntry& e : list) {
    lua_pushlstring(L, e.cls.data(), e.cls.size());
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    for (std::string_view m : e.members) {
      full.assign(e.cls).append(".").append(m);
      lua_pushlstring(L, full.data(), full.size());
      lua_pushboolean(L, 1);
      lua_rawset(L, -3);
    }
  }
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kReachKey);
  lua_settop(L, top);
}

bool LuaSandbox::Charge(lua_State* L, int64_t n) {
  RunLimits* r = gRun;
  if (!r) return true;
  if (!r->cause && (r->left -= n) <= 0) Cut(L, r, "instruction limit reached");
  return !r->cause;
}

const char* LuaSandbox::CutCause() { return gRun && gRun->cause ? gRun->cause : "instruction limit reached"; }

CallResult LuaSandbox::Run(LuaState& ls, const SandboxEnv& env, std::string_view chunk) {
  CallResult r;
  lua_State* L = ls.IsOpen() ? ls.L() : nullptr;
  if (!L) {
    Fail(r, "chunk", env, "the Lua environment is closed");
    return r;
  }
  const int base = lua_gettop(L);
  OuterCeiling outer(ls);
  EnsureSystemSet(L);
  // Strings' methods reach the run's own string library while it runs.
  lua_pushliteral(L, "");
  const bool hasStringMeta = lua_getmetatable(L, -1);
  if (!hasStringMeta) lua_pushnil(L);
  lua_remove(L, -2);
  const int stringMeta = lua_gettop(L);
  if (hasStringMeta)
    lua_getfield(L, stringMeta, "__index");
  else
    lua_pushnil(L);
  const int savedIndex = lua_gettop(L);
  lua_pushcfunction(L, Traceback);
  const int handler = lua_gettop(L);
  lua_pushcfunction(L, ExportingBody);
  int st = luaL_loadbufferx(L, chunk.data(), chunk.size(), env.name, "t");
  if (st != LUA_OK) {
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    std::string error = s ? std::string(s, n) : "error";
    lua_settop(L, base);
    Fail(r, "chunk", env, std::move(error));
    return r;
  }
  PushEnv(L);  // body, function, env, string
  if (hasStringMeta) lua_setfield(L, stringMeta, "__index");
  else lua_pop(L, 1);
  if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
  r = ProtectedRun(ls, env, "chunk", handler, 1, savedIndex, true);
  if (hasStringMeta) lua_setfield(L, stringMeta, "__index");
  lua_settop(L, base);
  return r;
}

CallResult LuaSandbox::Call(LuaState& ls, const SandboxEnv& env, std::string_view path, const LuaValues& args) {
  CallResult r;
  lua_State* L = ls.IsOpen() ? ls.L() : nullptr;
  if (!L) {
    Fail(r, "call", env, "the Lua environment is closed");
    return r;
  }
  const int base = lua_gettop(L);
  OuterCeiling outer(ls);
  EnsureSystemSet(L);
  if (!lua_checkstack(L, static_cast<int>(args.size()) + 8)) {
    Fail(r, "call", env, "Lua stack overflow");
    return r;
  }
  lua_pushcfunction(L, Traceback);
  const int handler = lua_gettop(L);
  const Found found = PushDataFunction(L, path);
  if (found != Found::function) {
    lua_settop(L, base);
    r.error = "'" + std::string(path.substr(0, kMaxPath)) + "' is not a function of the game";
    if (found == Found::refused) Fail(r, "call", env, r.error);
    return r;
  }
  try {
    for (const LuaValue& a : args) a.Push(L);
  } catch (const std::exception& e) {
    lua_settop(L, base);
    Fail(r, "call", env, e.what());
    return r;
  }
  return ProtectedRun(ls, env, "call", handler, static_cast<int>(args.size()), base, false);
}

LuaSandbox::Found LuaSandbox::Resolve(LuaState& ls, std::string_view path) {
  lua_State* L = ls.IsOpen() ? ls.L() : nullptr;
  if (!L) return Found::missing;
  const int base = lua_gettop(L);
  EnsureSystemSet(L);
  const Found found = PushDataFunction(L, path);
  lua_settop(L, base);
  return found;
}

}  // namespace lua
