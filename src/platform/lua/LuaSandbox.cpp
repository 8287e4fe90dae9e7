#include "platform/lua/LuaSandbox.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/engine/Debug.h"

namespace lua {

namespace {

constexpr const char* kBlocked[] = {"io", "os", "package", "debug", "load", "loadfile", "dofile",
                                    "require", "collectgarbage", "_G", "loadstring", "getmetatable",
                                    "coroutine", "string"};
constexpr const char* kBaseFuncs[] = {"assert", "error", "ipairs", "next", "pairs", "pcall", "xpcall", "print",
                                      "select", "tonumber", "tostring", "type", "rawequal", "rawlen", "rawget",
                                      "rawset", "setmetatable"};
constexpr const char* kLibs[] = {"table", "math", "utf8"};

// Set while a sandboxed chunk runs past its limit: every further instruction raises, so a
// pcall in the chunk cannot catch the limit and go on.
bool gTripped = false;

void LimitHook(lua_State* L, lua_Debug*) {
  if (!gTripped) {
    gTripped = true;
    lua_sethook(L, LimitHook, LUA_MASKCOUNT, 1);
  }
  luaL_error(L, "instruction limit reached");
}

int Traceback(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  luaL_traceback(L, L, msg ? msg : "(error object is not a string)", 1);
  return 1;
}

// Blocked names read as nil; others fall through to the real globals.
int EnvIndex(lua_State* L) {
  if (lua_type(L, 2) == LUA_TSTRING) {
    const char* k = lua_tostring(L, 2);
    for (const char* b : kBlocked)
      if (std::strcmp(k, b) == 0) return 0;
  }
  lua_pushglobaltable(L);
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  return 1;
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

// Pushes a fresh environment table.
void PushEnv(lua_State* L) {
  lua_newtable(L);
  int env = lua_gettop(L);
  lua_pushglobaltable(L);
  int g = lua_gettop(L);
  for (const char* f : kBaseFuncs) {
    lua_getfield(L, g, f);
    lua_setfield(L, env, f);
  }
  for (const char* lib : kLibs) {
    if (lua_getfield(L, g, lib) == LUA_TTABLE) {
      CopyTable(L, -1);
      lua_setfield(L, env, lib);
    }
    lua_pop(L, 1);
  }
  // A string library without dump; methods on strings still reach the real one.
  if (lua_getfield(L, g, "string") == LUA_TTABLE) {
    CopyTable(L, -1);
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_setfield(L, env, "string");
  }
  lua_pop(L, 2);  // string, globals
  lua_newtable(L);
  lua_pushcfunction(L, EnvIndex);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, env);
}

}  // namespace

CallResult LuaSandbox::Run(LuaState& ls, std::string_view chunk, std::string_view chunkName, int64_t nInstructionLimit) {
  CallResult r;
  lua_State* L = ls.IsOpen() ? ls.L() : nullptr;
  if (!L) {
    r.error = "the Lua environment is closed";
    engine::Debug::LogError("Sandboxed chunk not run: " + r.error);
    return r;
  }
  int top = lua_gettop(L);
  lua_pushcfunction(L, Traceback);
  std::string name(chunkName);
  int st = luaL_loadbufferx(L, chunk.data(), chunk.size(), name.c_str(), "t");
  if (st == LUA_OK) {
    PushEnv(L);
    if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    lua_Hook oldHook = lua_gethook(L);
    int oldMask = lua_gethookmask(L);
    int oldCount = lua_gethookcount(L);
    bool oldTripped = gTripped;
    gTripped = false;
    int limit = static_cast<int>(std::clamp<int64_t>(nInstructionLimit, 1, INT32_MAX));
    lua_sethook(L, LimitHook, LUA_MASKCOUNT, limit);
    st = lua_pcall(L, 0, LUA_MULTRET, top + 1);
    lua_sethook(L, oldHook, oldMask, oldCount);
    gTripped = oldTripped;
  }
  if (st != LUA_OK) {
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    r.error = s ? std::string(s, n) : "error";
    lua_settop(L, top);
    engine::Debug::LogError("Sandboxed chunk " + name + " failed: " + r.error);
    return r;
  }
  int nres = lua_gettop(L) - top - 1;
  for (int i = 0; i < nres; ++i) r.values.push_back(LuaValue::FromStack(L, top + 2 + i));
  lua_settop(L, top);
  r.ok = true;
  return r;
}

}  // namespace lua
