#pragma once
// What Lua scripts reach of the game link (global "ScriptInterface.NetworkScriptInterface"):
// SendPack sends a request that the script builds as a table, by the request's full
// message name. A name that is no message of the schemas linked into the program (the
// client links each family file through its response handler), or a table that does not
// fit the message, is logged on LOG_LUA and nothing is sent; nothing is sent without a
// message or without a game link. Static; main thread.
#include <string_view>

#include "platform/lua/LuaState.h"

namespace lua {
struct ClassInfo;
}

namespace ScriptInterface {

class NetworkScriptInterface {
 public:
  // True when the request went to the link.
  static bool SendPack(std::string_view sName, const lua::LuaValue& message);

  // The class as Lua sees it, described once.
  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
