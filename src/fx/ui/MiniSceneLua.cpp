/*
 * Registers the mini scene class with Lua under engine::Component, on the first call only.
 */
#include "fx/ui/MiniSceneLua.h"

#include "fx/ui/UI3DMiniScene.h"
#include "platform/lua/LuaClass.h"

void MiniSceneLua::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  lua::Class<UI3DMiniScene>("UI3DMiniScene").Base<engine::Component>();
}
