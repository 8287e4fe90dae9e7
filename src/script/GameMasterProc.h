#pragma once
// The game master's commands: a GM answer's command text runs as a Lua chunk in the one
// sandbox (LuaSandbox, environment "gm": the game's globals read-only, counted limits), only in
// builds with the game-master tools (CMake option CLIENT_GM_TOOLS, off for release builds) and
// only when the client settings allow it (flag EnableGMScript = 1; absent by default). The
// chunk reports back through GameMasterProc.Echo, a chat line on the echo channel to the GM of
// the last answer. A failing chunk is logged and goes no further. Static; main thread only.
#include <cstdint>
#include <string>

#include "Msg/GameMaster.pb.h"

class GameMasterProc {
 public:
  // The role id of the game master of the last answer passed here; 0 until then.
  static inline int64_t idsender = 0;

  static void ProcGameMaster(const Msg::GameMaster::Res& gmres);
  // "Msg.Chat.Req" on channel 6 to idsender; nothing while no GM is recorded.
  static void Echo(const std::string& s);
  static bool GMScriptEnabled();
  // Whether this build carries the game-master tools (GM scripts and "/" chat commands).
  static bool GMToolsBuilt();
};
