#pragma once
// The one way in for Lua that comes with data (server table rows, bundle documents, dialog,
// guide and GM texts, chat lines), and the closing of the game's own environment.
//
// CloseSystemReach: the game's scripts keep their state without what no game script needs of
// the operating system, and without what breaks memory safety: os.execute, exit, remove,
// rename, getenv and tmpname, io, loadfile, dofile, package.loadlib and the file and C
// searchers go; so do debug (a traceback of errors stays with the binding), string.dump, and
// every collectgarbage option but "count". load takes text only; os.time, os.clock and
// os.date stay; the pattern functions are the counted ones (LuaPattern).
//
// Run: a text chunk in an environment of its own, built from the libraries as they were
// when the state was closed (a game script that replaces one changes nothing here): the
// allowed base functions (setmetatable refuses __gc, which would run after the chunk; xpcall
// runs its handler once the error has left the function), fresh copies of table, math
// (without randomseed) and utf8, and a string library without dump whose rep is bounded
// (string values use it too while the chunk runs). Their C work is charged to the run: the
// pattern functions by their steps, the others by the length of the texts they are given,
// table.move, insert, remove, sort and concat by the elements they may visit.
//
// Every value that crosses into the chunk crosses through one guard: a game table reads as a
// view (reading a field works, assigning one raises), a game function as a forwarder, an
// object of the client as a guarded object; the standard libraries, the global table and what
// they hold read as nil. What else a chunk may reach of the client's classes is the reach list
// (SetReach): a published static table, a bound function and an object reach the chunk only
// when their class is listed, and only the members listed with it; anything else reads as nil,
// and assigning a member of an object is refused and logged. A forwarder, or a listed method,
// runs under the chunk's limits; its arguments cross back as they were (a view as its table, a
// guarded object as the object, a forwarder as its function), the chunk's own tables as
// copies without metatables, the chunk's functions as ones that the game may keep: called
// later, outside a run, such a function runs in the chunk's environment under fresh limits of
// the same size, its arguments guarded and its results copied back as above. Results, and
// errors, come back through the guard. The chunk's own globals stay in its environment and end
// with the run; its results reach the caller as copies as above.
//
// Call: a Lua function at a dotted path that data names, found by raw reads through the game's
// own tables only (no standard library, no global table, no metatables, no bound C++
// function), called with the values given. A path that reads nil on the way is a missing
// function: the call fails unlogged, as a call by path of the game's own does.
//
// Both run under the environment's limits: an instruction count (allocations charged as work
// too, a unit per kBytesPerInstruction bytes), and a memory budget counted by the state's
// allocator from the start of the run, C++ memory charged by bindings (LuaState::ChargeMemory)
// included. Past either, every further instruction raises, so a pcall inside cannot go on. A
// chunk that fails to compile, raises, is refused or is cut has no further effect: one error
// line goes to the engine console and the result is a failed CallResult. Main thread only; a
// run started inside a run keeps the outer run's limits.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/lua/LuaState.h"

namespace lua {

// What a caller names: its chunks' name in the log and their limits.
struct SandboxEnv {
  const char* name = "sandbox";
  int64_t nInstructionLimit = 2'000'000;
  size_t nMemoryBudget = size_t{16} << 20;
};

// One class a data chunk may reach (by its Lua name) and the members it may use: functions and
// properties of its static table, methods and readable properties of its objects. A class's
// members serve the objects of classes derived from it too.
struct ReachEntry {
  std::string_view cls;
  std::initializer_list<std::string_view> members;
};

class LuaSandbox {
 public:
  // The longest string rep makes inside a run.
  static constexpr size_t MAX_REP_BYTES = size_t{1} << 20;
  // Bytes allocated during a run that count as one instruction.
  static constexpr uint64_t kBytesPerInstruction = 64;

  static void CloseSystemReach(LuaState& ls);
  // Replaces the reach list of the state's chunks.
  static void SetReach(LuaState& ls, std::span<const ReachEntry> list);

  static CallResult Run(LuaState& ls, const SandboxEnv& env, std::string_view chunk);
  static CallResult Call(LuaState& ls, const SandboxEnv& env, std::string_view path, const LuaValues& args);

  enum class Found { function, missing, refused };
  // What Call would find at the path, without calling it.
  static Found Resolve(LuaState& ls, std::string_view path);

  // Charges n instructions' worth of C work to the run under way: false once the run is cut
  // (the caller then raises CutCause()). True outside a run.
  static bool Charge(lua_State* L, int64_t n);
  static const char* CutCause();
};

}  // namespace lua
