#pragma once
// A protobuf message as a Lua table: every field under its schema name (scalars with their
// defaults, 64-bit integers as Lua integers, texts and bytes as strings), present records as
// nested tables, repeated fields as arrays from 1. Lua gets a copy, so a script that keeps
// it past the notice never reads a released object. Main thread.
#include <google/protobuf/message.h>

#include "platform/lua/LuaState.h"

class ProtoLua {
 public:
  // An invalid value (nil) without a Lua environment.
  static lua::LuaValue ToLua(const google::protobuf::Message& msg);
};
