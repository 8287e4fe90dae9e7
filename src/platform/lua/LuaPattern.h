#pragma once
// string.find, match, gmatch and gsub with Lua's pattern rules, whose matcher charges every
// step it takes (a character tried, a backtrack, a scan of a plain find) to the sandbox run
// under way: a backtracking pattern is cut with the run's instruction limit instead of
// holding the client. Outside a run nothing is charged. They replace the four functions in a
// string library; the results and errors are those of the standard ones.
struct lua_State;

namespace lua {

class LuaPattern {
 public:
  // Sets the four functions into the table at `libIdx`.
  static void Install(lua_State* L, int libIdx);
};

}  // namespace lua
