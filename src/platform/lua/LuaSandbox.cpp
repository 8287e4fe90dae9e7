#include "platform/lua/LuaSandbox.h"

#include <lua.hpp>

#include <algorithm>
#include <string>

#include "platform/engine/Debug.h"

// The C functions here may leave with a longjmp (a Lua error): they keep no C++ object with a
// destructor alive.

namespace lua {

namespace {

char kSystemKey;  // registry: the standard library's values, as keys
char kViewMetaKey;
char kCacheKey;   // registry, during a run: game value -> its view or forwarder

constexpr const char* kStandardNames[] = {
    "assert", "collectgarbage", "dofile", "error", "getmetatable", "ipairs", "load", "loadfile", "next",
    "pairs", "pcall", "print", "rawequal", "rawget", "rawlen", "rawset", "require", "select", "setmetatable",
    "tonumber", "tostring", "type", "xpcall", "warn", "_G", "coroutine", "debug", "io", "math", "os",
    "package", "string", "table", "utf8"};
constexpr const char* kAllowedBase[] = {"assert", "error", "ipairs", "next", "pairs", "pcall", "print",
                                        "select", "tonumber", "tostring", "type", "rawequal", "rawlen", "rawget", "rawset"};
constexpr const char* kCopiedLibs[] = {"table", "math", "utf8"};
constexpr const char* kClosedOs[] = {"execute", "exit", "remove", "rename", "getenv", "tmpname"};

constexpr int kStride = 1000;                   // instructions between two looks at the limits
constexpr size_t kGrace = size_t{1} << 20;      // room for the error's text once a run is cut
constexpr size_t kMaxPath = 256;

// The limits of the outermost run under way.
struct RunLimits {
  LuaState* ls = nullptr;
  int64_t limit = 0;  // the environment's
  size_t budget = 0;
  int64_t left = 0;
  int stride = kStride;
  size_t ceiling = 0;
  const char* cause = nullptr;  // set once the run is cut
};
RunLimits* gRun = nullptr;

void LimitHook(lua_State* L, lua_Debug*) {
  RunLimits* r = gRun;
  if (!r) return;
  if (!r->cause) {
    if (r->ls->MemoryRefused())
      r->cause = "memory limit reached";
    else if ((r->left -= r->stride) <= 0)
      r->cause = "instruction limit reached";
    if (r->cause) {
      // From now on every instruction raises: a pcall in the chunk cannot go on.
      lua_sethook(L, LimitHook, LUA_MASKCOUNT, 1);
      r->ceiling += kGrace;
      r->ls->SetMemoryCeiling(r->ceiling);
    }
  }
  if (r->cause) luaL_error(L, "%s", r->cause);
}

int Traceback(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  luaL_traceback(L, L, msg ? msg : "(error object is not a string)", 1);
  return 1;
}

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

// Notes the standard library as it stands: the global table, every standard name and what
// the libraries hold.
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
}

void EnsureSystemSet(lua_State* L) {
  int t = lua_rawgetp(L, LUA_REGISTRYINDEX, &kSystemKey);
  lua_pop(L, 1);
  if (t != LUA_TTABLE) MarkSystem(L);
}

// ---- read-only views ------------------------------------------------------------------------

void PushViewMeta(lua_State* L);

bool IsView(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return false;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kViewMetaKey);
  bool view = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return view;
}

// Pushes what a chunk sees of a game value: nil for the standard library, a view of a table,
// a forwarder of a function, any other value as it is.
int Forward(lua_State* L);
void PushGuarded(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  const int t = lua_type(L, idx);
  if (IsSystem(L, idx)) {
    lua_pushnil(L);
    return;
  }
  if (t != LUA_TTABLE && t != LUA_TFUNCTION) {
    lua_pushvalue(L, idx);
    return;
  }
  luaL_checkstack(L, 6, nullptr);
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey) == LUA_TTABLE) {
    lua_pushvalue(L, idx);
    if (lua_rawget(L, -2) != LUA_TNIL) {
      lua_remove(L, -2);
      return;
    }
    lua_pop(L, 1);
  }
  const int cache = lua_gettop(L);
  if (t == LUA_TTABLE) {
    lua_newuserdatauv(L, 0, 1);
    lua_pushvalue(L, idx);
    lua_setiuservalue(L, -2, 1);
    PushViewMeta(L);
    lua_setmetatable(L, -2);
  } else {
    lua_pushvalue(L, idx);
    lua_pushcclosure(L, Forward, 1);
  }
  if (lua_istable(L, cache)) {
    lua_pushvalue(L, idx);
    lua_pushvalue(L, -2);
    lua_rawset(L, cache);
  }
  lua_remove(L, cache);
}

// A chunk's function that the game may keep and call after the chunk: outside a run it runs
// under the limits of the chunk's environment, and a cut raises to its caller.
int LimitedCall(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checkstack(L, 2, nullptr);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  if (gRun) {
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
  }
  RunLimits own;
  own.ls = static_cast<LuaState*>(lua_touserdata(L, lua_upvalueindex(2)));
  own.left = std::max<lua_Integer>(lua_tointeger(L, lua_upvalueindex(3)), 1);
  own.stride = static_cast<int>(std::min<int64_t>(own.left, kStride));
  own.ceiling = own.ls->BytesInUse() + static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(4)));
  const lua_Hook oldHook = lua_gethook(L);
  const int oldMask = lua_gethookmask(L), oldCount = lua_gethookcount(L);
  gRun = &own;
  own.ls->ClearMemoryRefused();
  lua_sethook(L, LimitHook, LUA_MASKCOUNT, own.stride);
  own.ls->SetMemoryCeiling(own.ceiling);
  const int st = lua_pcall(L, n, LUA_MULTRET, 0);
  lua_sethook(L, oldHook, oldMask, oldCount);
  if (!own.cause && own.ls->MemoryRefused()) own.cause = "memory limit reached";
  own.ls->SetMemoryCeiling(0);
  gRun = nullptr;
  if (own.cause) return luaL_error(L, "%s", own.cause);
  if (st != LUA_OK) return lua_error(L);
  return lua_gettop(L);
}

// A game function called from a chunk: views go back as their tables, the chunk's own
// functions go as limited ones, results come as views.
int Forward(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checkstack(L, 8, nullptr);
  for (int i = 1; i <= n; ++i) {
    if (IsView(L, i)) {
      lua_getiuservalue(L, i, 1);
      lua_replace(L, i);
    } else if (gRun && lua_type(L, i) == LUA_TFUNCTION && !lua_iscfunction(L, i)) {
      lua_pushvalue(L, i);
      lua_pushlightuserdata(L, gRun->ls);
      lua_pushinteger(L, gRun->limit);
      lua_pushinteger(L, static_cast<lua_Integer>(gRun->budget));
      lua_pushcclosure(L, LimitedCall, 4);
      lua_replace(L, i);
    }
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, n, LUA_MULTRET);
  const int r = lua_gettop(L);
  for (int i = 1; i <= r; ++i) {
    PushGuarded(L, i);
    lua_replace(L, i);
  }
  return r;
}

int ViewIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_getiuservalue(L, 1, 1);
  lua_pushvalue(L, 2);
  lua_gettable(L, 3);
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

int ViewNext(lua_State* L) {
  lua_settop(L, 2);
  if (!IsView(L, 1)) return luaL_error(L, "a view of a game table expected");
  lua_getiuservalue(L, 1, 1);
  lua_pushvalue(L, 2);
  if (!lua_next(L, 3)) {
    lua_pushnil(L);
    return 1;
  }
  PushGuarded(L, 4);
  PushGuarded(L, 5);
  return 2;
}

int ViewPairs(lua_State* L) {
  lua_pushcfunction(L, ViewNext);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

int ViewEq(lua_State* L) {
  bool eq = false;
  if (IsView(L, 1) && IsView(L, 2)) {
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

void PushViewMeta(lua_State* L) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kViewMetaKey) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 8);
  const luaL_Reg fns[] = {{"__index", ViewIndex}, {"__newindex", ViewNewIndex}, {"__len", ViewLen},
                          {"__pairs", ViewPairs}, {"__eq", ViewEq},           {"__tostring", ViewToString},
                          {nullptr, nullptr}};
  luaL_setfuncs(L, fns, 0);
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kViewMetaKey);
}

// ---- the chunk's environment ----------------------------------------------------------------

int EnvIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  PushGuarded(L, -1);
  return 1;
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

// Pushes a fresh environment and, above it, its string library.
void PushEnv(lua_State* L) {
  lua_newtable(L);
  const int env = lua_gettop(L);
  lua_pushglobaltable(L);
  const int g = lua_gettop(L);
  for (const char* f : kAllowedBase) {
    lua_getfield(L, g, f);
    lua_setfield(L, env, f);
  }
  lua_getfield(L, g, "setmetatable");
  lua_pushcclosure(L, SafeSetmetatable, 1);
  lua_setfield(L, env, "setmetatable");
  lua_pushcfunction(L, SafeXpcall);
  lua_setfield(L, env, "xpcall");
  for (const char* lib : kCopiedLibs) {
    if (lua_getfield(L, g, lib) == LUA_TTABLE) {
      CopyTable(L, -1);
      lua_setfield(L, env, lib);
    }
    lua_pop(L, 1);
  }
  // The generator is the game's: a chunk may draw from it, not reseed it.
  if (lua_getfield(L, env, "math") == LUA_TTABLE) {
    lua_pushnil(L);
    lua_setfield(L, -2, "randomseed");
  }
  lua_pop(L, 1);
  if (lua_getfield(L, g, "string") == LUA_TTABLE)
    CopyTable(L, -1);
  else
    lua_newtable(L);
  lua_remove(L, -2);
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  if (lua_getfield(L, -1, "rep") == LUA_TFUNCTION) {
    lua_pushcclosure(L, BoundedRep, 1);
    lua_setfield(L, -2, "rep");
  } else {
    lua_pop(L, 1);
  }
  lua_pushvalue(L, -1);
  lua_setfield(L, env, "string");
  lua_createtable(L, 0, 2);
  lua_pushvalue(L, g);
  lua_pushcclosure(L, EnvIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_setmetatable(L, env);
  lua_remove(L, g);  // env, string
}

enum class Found { function, missing, refused };

bool IsStandardName(std::string_view name) {
  for (const char* n : kStandardNames)
    if (name == n) return true;
  return false;
}

// Finds the function at a dotted path by raw reads through game tables and pushes it; with
// anything else nothing is pushed. A step that reads nil is a missing function; a standard
// name, a standard value or a step through a non-table is refused.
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
      if (t != LUA_TFUNCTION) break;
      return Found::function;
    }
    start = dot + 1;
  }
  lua_settop(L, top);
  return found;
}

// Sets the limits for the protected call, unless a run is already under way; the limits of
// the outermost run hold for everything inside it.
class Limits {
 public:
  // `views`: the run hands out views, kept once each for the run.
  Limits(LuaState& ls, const SandboxEnv& env, bool views) : mL(ls.L()), mViews(views) {
    if (gRun) {
      mOuterCeiling = ls.MemoryCeiling();
      ls.SetMemoryCeiling(0);  // building the run itself must not fail outside protection
      mLs = &ls;
      mCauseBefore = gRun->cause;
      return;
    }
    mOwn.ls = &ls;
    mOwn.limit = env.nInstructionLimit;
    mOwn.budget = env.nMemoryBudget;
    mOwn.left = std::max<int64_t>(env.nInstructionLimit, 1);
    mOwn.stride = static_cast<int>(std::min<int64_t>(mOwn.left, kStride));
    mOwn.ceiling = ls.BytesInUse() + env.nMemoryBudget;
    mLs = &ls;
    mOldHook = lua_gethook(mL);
    mOldMask = lua_gethookmask(mL);
    mOldCount = lua_gethookcount(mL);
    if (mViews) {
      lua_newtable(mL);
      lua_rawsetp(mL, LUA_REGISTRYINDEX, &kCacheKey);
    }
  }
  // Around the protected call only.
  void Arm() {
    if (mOwn.ls) {
      gRun = &mOwn;
      mLs->ClearMemoryRefused();
      lua_sethook(mL, LimitHook, LUA_MASKCOUNT, mOwn.stride);
      mLs->SetMemoryCeiling(mOwn.ceiling);
    } else {
      mLs->SetMemoryCeiling(mOuterCeiling);
    }
  }
  // The cause when this run was cut, else null.
  const char* Disarm() {
    const char* cause = nullptr;
    if (mOwn.ls) {
      lua_sethook(mL, mOldHook, mOldMask, mOldCount);
      if (!mOwn.cause && mLs->MemoryRefused()) mOwn.cause = "memory limit reached";
      mLs->SetMemoryCeiling(0);
      gRun = nullptr;
      cause = mOwn.cause;
    } else {
      mOuterCeiling = mLs->MemoryCeiling();
      mLs->SetMemoryCeiling(0);
      if (gRun->cause && gRun->cause != mCauseBefore) cause = gRun->cause;
      if (!cause && mLs->MemoryRefused()) cause = "memory limit reached";
    }
    return cause;
  }
  ~Limits() {
    if (mOwn.ls) {
      if (mViews) {
        lua_pushnil(mL);
        lua_rawsetp(mL, LUA_REGISTRYINDEX, &kCacheKey);
      }
    } else {
      mLs->SetMemoryCeiling(mOuterCeiling);
    }
  }

 private:
  lua_State* mL;
  bool mViews;
  LuaState* mLs = nullptr;
  RunLimits mOwn;
  size_t mOuterCeiling = 0;
  const char* mCauseBefore = nullptr;
  lua_Hook mOldHook = nullptr;
  int mOldMask = 0, mOldCount = 0;
};

void Fail(CallResult& r, const char* kind, const SandboxEnv& env, std::string error) {
  r.ok = false;
  r.error = std::move(error);
  engine::Debug::LogError(std::string("Sandboxed ") + kind + " " + env.name + " failed: " + r.error);
}

// Runs the function below `nargs` arguments on top of the stack, above a message handler at
// `handler`; the values, or the failure logged once.
CallResult ProtectedRun(LuaState& ls, Limits& limits, const SandboxEnv& env, const char* kind, int handler,
                        int nargs, int base) {
  lua_State* L = ls.L();
  CallResult r;
  limits.Arm();
  const int st = lua_pcall(L, nargs, LUA_MULTRET, handler);
  const char* cause = limits.Disarm();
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
  for (const char* f : {"io", "loadfile", "dofile"}) {
    lua_pushnil(L);
    lua_setfield(L, g, f);
  }
  if (lua_getfield(L, g, "load") == LUA_TFUNCTION) {
    lua_pushcclosure(L, LoadText, 1);
    lua_setfield(L, g, "load");
  } else {
    lua_pop(L, 1);
  }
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
    if (lua_getfield(L, pkg, "loaded") == LUA_TTABLE) {
      lua_pushnil(L);
      lua_setfield(L, -2, "io");
    }
    lua_pop(L, 1);
  }
  lua_settop(L, top);
  MarkSystem(L);
}

CallResult LuaSandbox::Run(LuaState& ls, const SandboxEnv& env, std::string_view chunk) {
  CallResult r;
  lua_State* L = ls.IsOpen() ? ls.L() : nullptr;
  if (!L) {
    Fail(r, "chunk", env, "the Lua environment is closed");
    return r;
  }
  const int base = lua_gettop(L);
  Limits limits(ls, env, true);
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
  int st = luaL_loadbufferx(L, chunk.data(), chunk.size(), env.name, "t");
  if (st != LUA_OK) {
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    std::string error = s ? std::string(s, n) : "error";
    lua_settop(L, base);
    Fail(r, "chunk", env, std::move(error));
    return r;
  }
  PushEnv(L);  // function, env, string
  if (hasStringMeta) lua_setfield(L, stringMeta, "__index");
  else lua_pop(L, 1);
  if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
  r = ProtectedRun(ls, limits, env, "chunk", handler, 0, savedIndex);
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
  Limits limits(ls, env, false);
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
  return ProtectedRun(ls, limits, env, "call", handler, static_cast<int>(args.size()), base);
}

}  // namespace lua
