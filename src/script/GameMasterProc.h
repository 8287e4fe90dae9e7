#pragma once
// Runs the command a game master's answer carries as a Lua chunk, when the client settings
// allow GM scripts (flag EnableGMScript = 1; off by default), and keeps who sent the last
// answer. A failing script is logged by the Lua host and goes no further. Static; main
// thread only. Sending a script's output back to the game master waits for the chat
// messages.
#include <cstdint>

#include "Msg/GameMaster.pb.h"

class GameMasterProc {
 public:
  // The role id of the game master of the last answer passed here; 0 until then.
  static inline int64_t idsender = 0;

  static void ProcGameMaster(const Msg::GameMaster::Res& gmres);
  static bool GMScriptEnabled();
};
