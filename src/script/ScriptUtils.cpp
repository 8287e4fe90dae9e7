/*
 * Sizes shared argument arrays on demand and serves the longer ones.
 */
#include "script/ScriptUtils.h"

lua::LuaValues& ScriptUtils::_Sized(size_t n) {
  if (n < sShared.size()) {
    sShared[n].resize(n);
    return sShared[n];
  }
  static lua::LuaValues large;
  large = lua::LuaValues(n);
  return large;
}
