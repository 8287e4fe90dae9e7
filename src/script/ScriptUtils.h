#pragma once
// Reusable argument arrays for calls into Lua: one shared array per length below 10. An
// array is valid only until the next request of the same length; callees must not keep it.
// Main thread.
#include <cstddef>

#include "platform/lua/LuaState.h"

class ScriptUtils {
 public:
  // The shared array of length n for n < 10; for larger n a fresh array, which replaces the
  // previous large one.
  static lua::LuaValues& GetParamsByCount(size_t n);
  static lua::LuaValues& GetParams0() { return GetParamsByCount(0); }
  static lua::LuaValues& GetParams1(lua::LuaValue a);
  static lua::LuaValues& GetParams2(lua::LuaValue a, lua::LuaValue b);
  static lua::LuaValues& GetParams3(lua::LuaValue a, lua::LuaValue b, lua::LuaValue c);
  static lua::LuaValues& GetParams4(lua::LuaValue a, lua::LuaValue b, lua::LuaValue c, lua::LuaValue d);
};
