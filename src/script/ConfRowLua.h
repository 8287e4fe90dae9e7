#pragma once
// Table rows handed to Lua as copies (tables by field name): a script that keeps a row never
// reads one of a table that a later delivery replaced. Rows come as pointers, shared pointers,
// optionals or values; a missing row is nil, a list of rows an array from 1. Main thread.
#include <optional>
#include <type_traits>

#include <google/protobuf/message.h>

#include "platform/lua/LuaState.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace ConfRowLua {

template <class R>
lua::LuaValue Row(const R& row) {
  if constexpr (std::is_base_of_v<google::protobuf::Message, R>) {
    return ProtoLua::ToLua(row);
  } else {
    return row ? Row(*row) : lua::LuaValue();  // pointer, shared pointer or optional
  }
}

template <class V>
lua::LuaValue Rows(const V& rows) {
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  if (!t.IsValid()) return {};
  int64_t n = 0;
  for (const auto& r : rows) t.Set(++n, Row(r));
  return t;
}

// A list that may be absent (an optional or a pointer to a list): nil when it is.
template <class P>
lua::LuaValue RowsOrNil(const P& rows) {
  return rows ? Rows(*rows) : lua::LuaValue();
}

}  // namespace ConfRowLua
