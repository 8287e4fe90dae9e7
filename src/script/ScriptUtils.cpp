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
