#pragma once
// Reusable argument arrays for calls into Lua: one shared array per length below 10. An
// array is valid only until the next request of the same length; callees must not keep it.
// Main thread.
#include <array>
#include <cstddef>
#include <utility>

#include "platform/lua/LuaState.h"

class ScriptUtils {
 public:
  // The shared array of length n for n < 10; for larger n a fresh array, which replaces the
  // previous large one.
  static lua::LuaValues& GetParamsByCount(size_t n) {
    if (n < sShared.size() && sShared[n].size() == n) [[likely]]
      return sShared[n];
    return _Sized(n);
  }
  static lua::LuaValues& GetParams0() { return GetParamsByCount(0); }
  // Inline: the values are moved straight from the call site into the shared array.
  static lua::LuaValues& GetParams1(lua::LuaValue a) {
    auto& p = GetParamsByCount(1);
    p[0] = std::move(a);
    return p;
  }
  static lua::LuaValues& GetParams2(lua::LuaValue a, lua::LuaValue b) {
    auto& p = GetParamsByCount(2);
    p[0] = std::move(a);
    p[1] = std::move(b);
    return p;
  }
  static lua::LuaValues& GetParams3(lua::LuaValue a, lua::LuaValue b, lua::LuaValue c) {
    auto& p = GetParamsByCount(3);
    p[0] = std::move(a);
    p[1] = std::move(b);
    p[2] = std::move(c);
    return p;
  }
  static lua::LuaValues& GetParams4(lua::LuaValue a, lua::LuaValue b, lua::LuaValue c, lua::LuaValue d) {
    auto& p = GetParamsByCount(4);
    p[0] = std::move(a);
    p[1] = std::move(b);
    p[2] = std::move(c);
    p[3] = std::move(d);
    return p;
  }

 private:
  // Constant-initialised (empty vectors: no start-up code runs for them); each is sized on the
  // first request of its length.
  static inline std::array<lua::LuaValues, 10> sShared;
  static lua::LuaValues& _Sized(size_t n);
};
