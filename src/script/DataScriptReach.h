#pragma once
// What Lua that comes with data (rows, documents, GM answers, chat lines) may reach of the
// client's classes: the sandbox's reach list, in this one place. Each entry names a published
// facade or an object class by its Lua name (as its lua::Class description names it) with the
// members a data chunk may use: static functions and properties of the facade, methods and
// readable properties of its objects. Whatever is not listed reads as nil to a data chunk.
//
// To publish a model to data chunks, add its entry to the list in DataScriptReach.cpp, and to
// the surface test (tests/battle/DataScriptSurfaceTest.cpp) a Lua expression that reaches one
// of its objects, if it is an object class: that test calls every listed member with hostile
// arguments. List no member that hands out the game's own tables, runs Lua by text or by a
// name, or hands out an object by a raw pointer that outlives its owner.
#include <span>

#include "platform/lua/LuaSandbox.h"

class DataScriptReach {
 public:
  static std::span<const lua::ReachEntry> List();
  // Sets the list as the state's reach list.
  static void Install(lua::LuaState& ls);
};
