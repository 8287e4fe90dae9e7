#pragma once
// Runs Lua chunks that come from outside the client (server messages, bundle data) in a
// closed environment: no io, os, package, debug, load, loadfile, dofile, require or
// collectgarbage, no raw global table, and a limit on executed instructions that a pcall
// inside the chunk cannot outlast. Other globals of the state are readable. A chunk that
// fails to compile, raises or hits the limit has no further effect: the error is logged on
// the engine console and returned. Main thread; the chunk is text only.
#include <cstdint>
#include <string_view>

#include "platform/lua/LuaState.h"

namespace lua {

class LuaSandbox {
 public:
  static constexpr int64_t DEFAULT_INSTRUCTION_LIMIT = 2'000'000;

  static CallResult Run(LuaState& ls, std::string_view chunk, std::string_view chunkName = "sandbox",
                        int64_t nInstructionLimit = DEFAULT_INSTRUCTION_LIMIT);
};

}  // namespace lua
