/*
 * Registers the scene manager's two scene-change requests with Lua on the first call; the static
 * flag makes later calls return at once.
 */
#include "scene/SceneManagerLua.h"

#include "platform/lua/LuaClass.h"
#include "scene/SceneManager.h"

void SceneManagerLua::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  lua::Class<SceneManager>("SceneManager")
      .Method("ReqChangeScene", [](SceneManager& m, int32_t idx) { m.ReqChangeScene(idx); })
      .Method("ReqChangeSceneAndLine", [](SceneManager& m, int32_t idx, int32_t line) { m.ReqChangeSceneAndLine(idx, line); });
}
