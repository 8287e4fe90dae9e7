/*
 * Gives Lua one lookup on both tower managers, scene index to 0-based floor, behind a flag that
 * makes repeated calls do nothing.
 */
#include "battle/TowerManagersLua.h"

#include "battle/TowerMgr.h"
#include "platform/lua/LuaClass.h"

void TowerManagersLua::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  lua::Class<TowerMgr>("TowerMgr").Method("SceneIdxToLevelNum", [](TowerMgr& m, int32_t idx) { return m.SceneIdxToLevelNum(idx); });
  lua::Class<TowerLordMgr>("TowerLordMgr")
      .Method("SceneIdxToLevelNum", [](TowerLordMgr& m, int32_t idx) { return m.SceneIdxToLevelNum(idx); });
}
