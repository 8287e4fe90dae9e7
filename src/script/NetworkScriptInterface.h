#pragma once
// What Lua scripts reach of the game link (global "ScriptInterface.NetworkScriptInterface"):
// Instance is the game link itself (nil without one);
// SendPack sends a request that the script builds as a table, by the request's full
// message name. A name that is no message of the schemas linked into the program (the
// client links each family file through its response handler), or a table that does not
// fit the message, is logged on LOG_LUA and nothing is sent; nothing is sent without a
// message or without a game link. OnRecvErrorCode hands a result code to the client's
// common error handling, which lives with the response router above this layer, so the
// process wiring assigns it; unset, a code goes nowhere. Static; main thread.
#include <cstdint>
#include <functional>
#include <string>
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

  // The configured text of the code, else the context, ":" and the code; the relogin or
  // return to login of the special codes.
  static void OnRecvErrorCode(const std::string& sMsg, int32_t nCode) {
    if (fnOnRecvErrorCode) fnOnRecvErrorCode(sMsg, nCode);
  }
  static inline std::function<void(const std::string&, int32_t)> fnOnRecvErrorCode;

  // The Lua function (dotted path) called after the compiled handler of each response of the
  // name, replacing an earlier one; an empty path removes it. Nothing without a game link. The
  // path resolves as a data path does (the game's own tables only; one that leads elsewhere is
  // refused: std::invalid_argument, a Lua error for the script), and the function runs under
  // a data run's limits.
  static void RegisterLuaHandler(const std::string& sName, const std::string& sLuaFunc);

  // The class as Lua sees it, described once.
  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
