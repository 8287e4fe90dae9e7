#pragma once
// A protobuf message as a Lua table: every field under its schema name (scalars with their
// defaults, 64-bit integers as Lua integers, texts and bytes as strings), present records as
// nested tables, repeated fields as arrays from 1. Lua gets a copy, so a script that keeps
// it past the notice never reads a released object. And back: a script's table filled into
// a message by the same names. Main thread.
#include <stdexcept>

#include <google/protobuf/message.h>

#include "platform/lua/LuaState.h"

// A table that does not fit its message: a value of the wrong kind, a number out of the
// field's range, records nested deeper than kMaxDepth (only a schema that nests itself
// could go that deep; a table that holds itself is read as deep as the schema goes).
class ProtoLuaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ProtoLua {
 public:
  static constexpr int kMaxDepth = 32;

  // An invalid value (nil) without a Lua environment.
  static lua::LuaValue ToLua(const google::protobuf::Message& msg);
  // Fills `msg` (cleared first) from the table's entries named as its fields; nil entries
  // and names the schema does not declare are left out. Throws ProtoLuaError, naming the
  // field; `msg` is then partly filled and must be dropped.
  static void FromLua(const lua::LuaTable& table, google::protobuf::Message& msg);
};
