#pragma once
// The one way in for Lua that comes with data (server table rows, bundle documents, and the
// later dialog, guide and GM texts), and the closing of the game's own environment.
//
// CloseSystemReach: the game's scripts keep their state without what no game script needs of
// the operating system: os.execute, exit, remove, rename, getenv and tmpname, io, loadfile,
// dofile, package.loadlib and the file and C searchers go; load takes text only; os.time,
// os.clock and os.date stay.
//
// Run: a text chunk in an environment of its own: the allowed base functions (setmetatable
// refuses __gc, which would run after the chunk; xpcall runs its handler once the error has
// left the function), fresh copies of table, math (without randomseed) and utf8, and a string
// library without dump whose rep is bounded (string values use it too while the chunk runs);
// concatenation is bounded by the memory budget. Any other name reaches the game's globals through
// read-only views: a game table reads as a view (reading a field works, assigning one raises),
// a game function is called with views given back as their tables and the chunk's functions
// given as ones that keep the chunk's limits when the game calls them later, and its tables
// come back as views; the standard libraries, the global table and what they hold read as nil. The chunk's
// own globals stay in its environment and end with the run.
// Call: a function at a dotted path that data names, found by raw reads through the game's own
// tables only (no standard library, no global table, no metatables), called with the values
// given. A path that reads nil on the way is a missing function: the call fails unlogged, as a
// call by path of the game's own does.
// Both run under the environment's limits: an instruction count, and a memory budget counted by
// the state's allocator from the start of the run. Past either, every further instruction
// raises, so a pcall inside cannot go on. A chunk that fails to compile, raises, is refused or
// is cut has no further effect: one error line goes to the engine console and the result is a
// failed CallResult. Main thread only; a run started inside a run keeps the outer run's limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/lua/LuaState.h"

namespace lua {

// What a caller names: its chunks' name in the log and their limits.
struct SandboxEnv {
  const char* name = "sandbox";
  int64_t nInstructionLimit = 2'000'000;
  size_t nMemoryBudget = size_t{16} << 20;
};

class LuaSandbox {
 public:
  // The longest string rep makes inside a run.
  static constexpr size_t MAX_REP_BYTES = size_t{1} << 20;

  static void CloseSystemReach(LuaState& ls);

  static CallResult Run(LuaState& ls, const SandboxEnv& env, std::string_view chunk);
  static CallResult Call(LuaState& ls, const SandboxEnv& env, std::string_view path, const LuaValues& args);
};

}  // namespace lua
