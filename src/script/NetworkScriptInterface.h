#pragma once
// The Lua scripts' way to the game link: result codes handed to the client's common error
// handling. The handling lives with the response router above this layer, so the process
// wiring assigns it; unset, a code goes nowhere. Static; main thread.
#include <cstdint>
#include <functional>
#include <string>

namespace ScriptInterface {

class NetworkScriptInterface {
 public:
  // The configured text of the code, else the context, ":" and the code; the relogin or
  // return to login of the special codes.
  static void OnRecvErrorCode(const std::string& sMsg, int32_t nCode) {
    if (fnOnRecvErrorCode) fnOnRecvErrorCode(sMsg, nCode);
  }
  static inline std::function<void(const std::string&, int32_t)> fnOnRecvErrorCode;
};

}  // namespace ScriptInterface
