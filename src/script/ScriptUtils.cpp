#include "script/ScriptUtils.h"

#include <array>

namespace {
// Constant-initialised (empty vectors: no start-up code runs for them); each is sized on the
// first request of its length.
std::array<lua::LuaValues, 10> gShared;
}  // namespace

lua::LuaValues& ScriptUtils::GetParamsByCount(size_t n) {
  if (n < gShared.size()) {
    lua::LuaValues& p = gShared[n];
    if (p.size() != n) p.resize(n);
    return p;
  }
  static lua::LuaValues large;
  large = lua::LuaValues(n);
  return large;
}

lua::LuaValues& ScriptUtils::GetParams1(lua::LuaValue a) {
  auto& p = GetParamsByCount(1);
  p[0] = std::move(a);
  return p;
}

lua::LuaValues& ScriptUtils::GetParams2(lua::LuaValue a, lua::LuaValue b) {
  auto& p = GetParamsByCount(2);
  p[0] = std::move(a);
  p[1] = std::move(b);
  return p;
}

lua::LuaValues& ScriptUtils::GetParams3(lua::LuaValue a, lua::LuaValue b, lua::LuaValue c) {
  auto& p = GetParamsByCount(3);
  p[0] = std::move(a);
  p[1] = std::move(b);
  p[2] = std::move(c);
  return p;
}

lua::LuaValues& ScriptUtils::GetParams4(lua::LuaValue a, lua::LuaValue b, lua::LuaValue c, lua::LuaValue d) {
  auto& p = GetParamsByCount(4);
  p[0] = std::move(a);
  p[1] = std::move(b);
  p[2] = std::move(c);
  p[3] = std::move(d);
  return p;
}
