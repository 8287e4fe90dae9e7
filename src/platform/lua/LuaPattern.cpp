/*
 * Runs Lua's find, match, gmatch and gsub on a backtracking matcher whose work is charged to the
 * sandbox. Each library function fills a MatchState and calls Match at one start position after
 * another; Match recurses through the expand and capture helpers and returns the end of the match,
 * or null. Step counts the work, and once a charge is refused the cut flag makes the helpers
 * unwind with null. Callers therefore test cut before reading null as "no match", and Settle turns
 * it into a Lua error. Captures sit in the shared state, so a helper whose continuation fails
 * undoes what it recorded.
 */
#include "platform/lua/LuaPattern.h"

#include <lua.hpp>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/lua/LuaSandbox.h"

// Lua may leave these functions with a longjmp (a Lua error): they keep no C++ object with a
// destructor alive, only the plain match state.

namespace lua {

namespace {

constexpr char kEsc = '%';
constexpr const char* kSpecials = "^$*+?.([%-";
constexpr int kMaxCaptures = 32;
constexpr int kMaxDepth = 200;  // nested matches before "pattern too complex", as Lua's own
constexpr ptrdiff_t kCapUnfinished = -1;
constexpr ptrdiff_t kCapPosition = -2;
constexpr int64_t kChargeEvery = 1024;  // steps between two charges of the run

// State shared by all the recursive calls of one match. The pointers go into strings that Lua
// owns, so those strings must stay reachable while the state is used.
struct MatchState {
  const char* srcInit;
  const char* srcEnd;
  const char* pEnd;
  lua_State* L;
  // Nested Match calls still allowed; counts down from kMaxDepth.
  int depth;
  // Captures begun so far, open or closed; entries of capture at or above it are stale.
  int level;
  int64_t steps;  // not yet charged
  bool cut;
  // len is a byte count once the capture is closed; a negative value is one of the two kCap
  // markers.
  struct {
    const char* init;
    ptrdiff_t len;
  } capture[kMaxCaptures];
};

// One step of work; false once the run is cut, and from then on.
bool Step(MatchState* ms, int64_t n = 1) {
  // The cut is sticky: with no further charge made, every later Step fails and the backtracking
  // ends quickly.
  if (ms->cut) return false;
  ms->steps += n;
  if (ms->steps >= kChargeEvery) {
    const int64_t s = ms->steps;
    ms->steps = 0;
    if (!LuaSandbox::Charge(ms->L, s)) ms->cut = true;
  }
  return !ms->cut;
}

// Charges what is left, and raises when the run was cut meanwhile.
void Settle(MatchState* ms) {
  // Short matches never reach kChargeEvery, so their steps are charged here. luaL_error does not
  // return, so code after Settle runs only for an uncut match.
  if (!ms->cut && ms->steps && !LuaSandbox::Charge(ms->L, ms->steps)) ms->cut = true;
  ms->steps = 0;
  if (ms->cut) luaL_error(ms->L, "%s", LuaSandbox::CutCause());
}

int CheckCapture(MatchState* ms, int l) {
  // Turns the pattern's digit into an index: '1' becomes 0, while '0' becomes -1 and is refused. A
  // capture still open is refused as well, having no length yet.
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished)
    return luaL_error(ms->L, "invalid capture index %%%d", l + 1);
  return l;
}

int CaptureToClose(MatchState* ms) {
  int level = ms->level;
  // Searches from the newest down, so parentheses nest: in "(a(b)c)" the first ')' closes index 1
  // and the second index 0.
  for (level--; level >= 0; level--)
    if (ms->capture[level].len == kCapUnfinished) return level;
  return luaL_error(ms->L, "invalid pattern capture");
}

// Returns the position just past one single-character item, where a repetition sign may stand. It
// also checks the item's syntax, so SingleMatch can read it without checks of its own.
const char* ClassEnd(MatchState* ms, const char* p) {
  switch (*p++) {
    case kEsc:
      if (p == ms->pEnd) luaL_error(ms->L, "malformed pattern (ends with '%%')");
      return p + 1;
    case '[':
      // The loop below consumes a character before testing for ']', so a ']' placed first is a
      // member of the set: "[]]" matches one ']'.
      if (*p == '^') p++;
      do {  // look for a ']'
        if (p == ms->pEnd) luaL_error(ms->L, "malformed pattern (missing ']')");
        if (*(p++) == kEsc && p < ms->pEnd) p++;  // skip escapes (e.g. '%]')
      } while (*p != ']');
      return p + 1;
    default:
      return p;
  }
}

// `c` is a byte from 0 to 255, or 0 for a text edge, as the ctype functions need; a plain negative
// char would be undefined there.
bool MatchClass(int c, int cl) {
  bool res;
  switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'g': res = std::isgraph(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    // Not a class letter: the escaped character stands for itself, as in "%.".
    default: return cl == c;
  }
  // An upper-case letter is the complement: "%D" is false for '7' and true for 'x'.
  if (std::isupper(cl)) res = !res;
  return res;
}

// `p` at the '[' of a set whose ']' is at `ec`.
bool MatchBracketClass(int c, const char* p, const char* ec) {
  bool sig = true;
  if (*(p + 1) == '^') {
    sig = false;
    p++;
  }
  while (++p < ec) {
    if (*p == kEsc) {
      p++;
      if (MatchClass(c, static_cast<unsigned char>(*p))) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      // A range needs an end before the ']': "[a-c]" spans a to c, while in "[a-]" the '-' is an
      // ordinary member.
      p += 2;
      if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p)) return sig;
    } else if (static_cast<unsigned char>(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

bool SingleMatch(MatchState* ms, const char* s, const char* p, const char* ep) {
  // No item matches at the end of the subject, not even '.'; this is also what stops MaxExpand's
  // counting loop.
  if (s >= ms->srcEnd) return false;
  const int c = static_cast<unsigned char>(*s);
  switch (*p) {
    case '.': return true;
    case kEsc: return MatchClass(c, static_cast<unsigned char>(*(p + 1)));
    // `ep` is past the item, so ep - 1 is the closing ']' that MatchBracketClass expects.
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return static_cast<unsigned char>(*p) == c;
  }
}

const char* Match(MatchState* ms, const char* s, const char* p);

const char* MatchBalance(MatchState* ms, const char* s, const char* p) {
  if (p >= ms->pEnd - 1) luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
  if (s >= ms->srcEnd || *s != *p) return nullptr;
  const char b = *p, e = *(p + 1);
  int cont = 1;
  while (++s < ms->srcEnd) {
    if (!Step(ms)) return nullptr;
    // The closer is tested first, so with equal delimiters the next one ends the match. For "%b()"
    // on "(a(b)c)x", cont goes 1, 2, 1, 0 and the result points at 'x'.
    if (*s == e) {
      if (--cont == 0) return s + 1;
    } else if (*s == b) {
      cont++;
    }
  }
  return nullptr;
}

const char* MaxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  // Counts repetitions before trying the rest of the pattern. For "a*ab" on "aaab" i reaches 3;
  // the rest fails at offset 3 and matches at offset 2.
  ptrdiff_t i = 0;
  while (SingleMatch(ms, s + i, p, ep)) {
    if (!Step(ms)) return nullptr;
    i++;
  }
  // Tries the longest repetition first, then shorter ones.
  while (i >= 0) {
    if (const char* res = Match(ms, s + i, ep + 1)) return res;
    // A null from a cut is no failed attempt: without this test the loop would go on through all
    // the shorter lengths.
    if (ms->cut) return nullptr;
    i--;
  }
  return nullptr;
}

const char* MinExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    // Tries the rest first and takes one more character only on failure, which gives the shortest
    // repetition. Each pass is charged by the Step inside Match.
    if (const char* res = Match(ms, s, ep + 1)) return res;
    if (ms->cut) return nullptr;
    if (!SingleMatch(ms, s, p, ep)) return nullptr;
    s++;
  }
}

const char* StartCapture(MatchState* ms, const char* s, const char* p, ptrdiff_t what) {
  if (ms->level >= kMaxCaptures) luaL_error(ms->L, "too many captures");
  ms->capture[ms->level].init = s;
  ms->capture[ms->level].len = what;
  ms->level++;
  // The rest of the pattern is matched inside this call, so the capture is known to be needed or
  // not by the time it returns.
  const char* res = Match(ms, s, p);
  if (!res) ms->level--;  // undo the capture
  return res;
}

const char* EndCapture(MatchState* ms, const char* s, const char* p) {
  const int l = CaptureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char* res = Match(ms, s, p);
  // Reopens the capture, so that backtracking in an outer call can close it at another place.
  if (!res) ms->capture[l].len = kCapUnfinished;
  return res;
}

const char* MatchCapture(MatchState* ms, const char* s, int l) {
  l = CheckCapture(ms, l);
  const size_t len = static_cast<size_t>(ms->capture[l].len);
  // Comparing bytes is cheaper than matching them, so 64 of them count as one step: a 200-byte
  // capture costs 4.
  if (!Step(ms, 1 + static_cast<int64_t>(len / 64))) return nullptr;
  if (static_cast<size_t>(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0) return s + len;
  return nullptr;
}

// Matches the pattern from `p` at `s` and returns the end of the match. Simple items advance by
// `goto init` within one call, so a long literal uses no depth; captures and repetitions recurse.
const char* Match(MatchState* ms, const char* s, const char* p) {
  if (!Step(ms)) return nullptr;
  if (ms->depth-- == 0) luaL_error(ms->L, "pattern too complex");
init:
  if (p != ms->pEnd) {
    switch (*p) {
      case '(':
        if (*(p + 1) == ')')
          s = StartCapture(ms, s, p + 2, kCapPosition);
        else
          s = StartCapture(ms, s, p + 1, kCapUnfinished);
        break;
      case ')':
        s = EndCapture(ms, s, p + 1);
        break;
      case '$':
        if (p + 1 != ms->pEnd) goto dflt;  // not the last: an ordinary character
        s = (s == ms->srcEnd) ? s : nullptr;
        break;
      case kEsc:
        switch (*(p + 1)) {
          case 'b':
            s = MatchBalance(ms, s, p + 2);
            if (s) {
              // Skips '%', 'b' and the two delimiters.
              p += 4;
              goto init;
            }
            break;
          case 'f': {
            p += 2;
            if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
            const char* ep = ClassEnd(ms, p);
            // Both edges of the subject count as a zero byte, so "%f[%w]" matches before the 'h'
            // of "hi" and "%f[%W]" matches at its end.
            const int previous = (s == ms->srcInit) ? '\0' : static_cast<unsigned char>(*(s - 1));
            const int current = (s < ms->srcEnd) ? static_cast<unsigned char>(*s) : '\0';
            if (!MatchBracketClass(previous, p, ep - 1) && MatchBracketClass(current, p, ep - 1)) {
              p = ep;
              goto init;
            }
            s = nullptr;
            break;
          }
          case '0': case '1': case '2': case '3': case '4':
          case '5': case '6': case '7': case '8': case '9':
            s = MatchCapture(ms, s, static_cast<unsigned char>(*(p + 1)));
            if (s) {
              p += 2;
              goto init;
            }
            break;
          default:
            goto dflt;
        }
        break;
      default:
      dflt: {
        const char* ep = ClassEnd(ms, p);
        if (!SingleMatch(ms, s, p, ep)) {
          // `ep` may equal pEnd; Lua strings end in a zero byte, so this reads no repetition sign
          // there.
          if (*ep == '*' || *ep == '?' || *ep == '-') {  // accept the empty repetition
            p = ep + 1;
            goto init;
          }
          s = nullptr;
        } else {
          switch (*ep) {
            case '?': {
              // Taking the character is tried first, skipping it second: "a?a" on "a" matches
              // through the second way.
              const char* res = Match(ms, s + 1, ep + 1);
              if (res) {
                s = res;
              } else if (ms->cut) {
                s = nullptr;
              } else {
                p = ep + 1;
                goto init;
              }
              break;
            }
            // The first repetition was matched above, so '+' is '*' from the next character on.
            case '+': s = MaxExpand(ms, s + 1, p, ep); break;
            case '*': s = MaxExpand(ms, s, p, ep); break;
            case '-': s = MinExpand(ms, s, p, ep); break;
            default:
              // `goto init` bypasses the Step at the top of Match, so each plain character is
              // counted here.
              if (!Step(ms)) {
                s = nullptr;
                break;
              }
              s++;
              p = ep;
              goto init;
          }
        }
        break;
      }
    }
  }
  ms->depth++;
  // Even a finished match is dropped after a cut, so no caller can return results the run did not
  // pay for.
  return ms->cut ? nullptr : s;
}

// The capture's text or position; its length, or kCapPosition with the position pushed.
ptrdiff_t GetOneCapture(MatchState* ms, int i, const char* s, const char* e, const char** cap) {
  // Index 0 without captures means the whole match, which lets "%1" in a replacement work for a
  // pattern with no parentheses.
  if (i >= ms->level) {
    if (i != 0) luaL_error(ms->L, "invalid capture index %%%d", i + 1);
    *cap = s;  // no captures: the whole match
    return e - s;
  }
  const ptrdiff_t l = ms->capture[i].len;
  *cap = ms->capture[i].init;
  if (l == kCapUnfinished) luaL_error(ms->L, "unfinished capture");
  if (l == kCapPosition) lua_pushinteger(ms->L, (ms->capture[i].init - ms->srcInit) + 1);
  return l;
}

void PushOneCapture(MatchState* ms, int i, const char* s, const char* e) {
  const char* cap;
  const ptrdiff_t l = GetOneCapture(ms, i, s, e, &cap);
  // For a position capture GetOneCapture has already pushed the number, so exactly one value is
  // added either way.
  if (l != kCapPosition) lua_pushlstring(ms->L, cap, static_cast<size_t>(l));
}

int PushCaptures(MatchState* ms, const char* s, const char* e) {
  // The whole match stands in when there are no captures. `find` passes a null `s` to prevent
  // that, as it has already pushed the two positions.
  const int n = (ms->level == 0 && s) ? 1 : ms->level;
  luaL_checkstack(ms->L, n, "too many captures");
  for (int i = 0; i < n; i++) PushOneCapture(ms, i, s, e);
  return n;
}

bool NoSpecials(const char* p, size_t l) {
  // strpbrk stops at a zero byte, but Lua strings may contain them, so each zero-terminated piece
  // is searched in turn.
  size_t upto = 0;
  do {
    const char* special = std::strpbrk(p + upto, kSpecials);
    if (special) return false;
    upto += std::strlen(p + upto) + 1;  // past the next zero byte
  } while (upto <= l);
  return true;
}

// The first place of s2 in s1, each candidate charged by the length compared.
const char* MemFind(MatchState* ms, const char* s1, size_t l1, const char* s2, size_t l2) {
  if (l2 == 0) return s1;
  if (l2 > l1) return nullptr;
  const int64_t cost = 1 + static_cast<int64_t>(l2 / 64);
  // memchr finds the first byte and memcmp checks the other l2. With lengths 10 and 3, l1 becomes
  // 8: a match cannot start later than the eighth byte.
  l2--;
  l1 = l1 - l2;
  const char* init;
  while (l1 > 0 && (init = static_cast<const char*>(std::memchr(s1, *s2, l1))) != nullptr) {
    if (!Step(ms, cost)) return nullptr;
    init++;
    if (std::memcmp(init, s2 + 1, l2) == 0) return init - 1;
    l1 -= static_cast<size_t>(init - s1);
    s1 = init;
  }
  return nullptr;
}

void PrepState(MatchState* ms, lua_State* L, const char* s, size_t ls, const char* p, size_t lp) {
  ms->L = L;
  ms->depth = kMaxDepth;
  ms->srcInit = s;
  ms->srcEnd = s + ls;
  ms->pEnd = p + lp;
  ms->level = 0;
  ms->steps = 0;
  ms->cut = false;
}

// Prepares for another start position but keeps steps, so many short attempts add up to a charge.
void ReprepState(MatchState* ms) {
  ms->level = 0;
  ms->depth = kMaxDepth;
}

// A start position as find, match and gmatch take it: 1-based, negative from the end.
size_t PosRelat(lua_Integer pos, size_t len) {
  if (pos > 0) return static_cast<size_t>(pos);
  if (pos == 0) return 1;
  if (pos < -static_cast<lua_Integer>(len)) return 1;
  // The unsigned sum wraps to the right value: -1 with length 5 gives 5, the last character.
  return len + static_cast<size_t>(pos) + 1;
}

int FindAux(lua_State* L, bool find) {
  size_t ls, lp;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  const size_t init = PosRelat(luaL_optinteger(L, 3, 1), ls) - 1;
  if (init > ls) {
    luaL_pushfail(L);
    return 1;
  }
  MatchState ms;
  PrepState(&ms, L, s, ls, p, lp);
  // The plain flag or a pattern without specials allows a direct search, which needs no captures
  // or backtracking.
  if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) {
    const char* s2 = MemFind(&ms, s + init, ls - init, p, lp);
    Settle(&ms);
    if (s2) {
      lua_pushinteger(L, (s2 - s) + 1);
      lua_pushinteger(L, static_cast<lua_Integer>((s2 - s) + static_cast<ptrdiff_t>(lp)));
      return 2;
    }
  } else {
    const char* s1 = s + init;
    const bool anchor = (*p == '^');
    if (anchor) {
      p++;
      lp--;
    }
    PrepState(&ms, L, s, ls, p, lp);
    // The loop also tries srcEnd itself, so "$" or an empty pattern can match at the end of the
    // text; an anchored pattern is tried once.
    do {
      ReprepState(&ms);
      const char* e = Match(&ms, s1, p);
      if (ms.cut) break;
      if (e) {
        Settle(&ms);
        if (find) {
          // The start is made 1-based and the exclusive end offset already equals the last
          // position: "l+" in "hello" gives 3 and 4.
          lua_pushinteger(L, (s1 - s) + 1);
          lua_pushinteger(L, e - s);
          return PushCaptures(&ms, nullptr, nullptr) + 2;
        }
        return PushCaptures(&ms, s1, e);
      }
    } while (s1++ < ms.srcEnd && !anchor);
    Settle(&ms);
  }
  luaL_pushfail(L);
  return 1;
}

int Find(lua_State* L) { return FindAux(L, true); }
int MatchFn(lua_State* L) { return FindAux(L, false); }

struct GMatchState {
  const char* src;
  const char* p;
  const char* lastMatch;
  MatchState ms;
};

int GMatchAux(lua_State* L) {
  auto* gm = static_cast<GMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
  // The iterator can be called from another coroutine than the one that created it, so the state
  // takes the current L. The budget fields start afresh for each call.
  gm->ms.L = L;
  gm->ms.cut = false;
  gm->ms.steps = 0;
  for (const char* src = gm->src; src <= gm->ms.srcEnd; src++) {
    ReprepState(&gm->ms);
    const char* e = Match(&gm->ms, src, gm->p);
    if (gm->ms.cut) break;
    // An empty match where the last one ended is skipped: "%w*" on "abc" yields "abc" once, not a
    // second empty string.
    if (e && e != gm->lastMatch) {
      Settle(&gm->ms);
      gm->src = gm->lastMatch = e;
      return PushCaptures(&gm->ms, src, e);
    }
  }
  Settle(&gm->ms);
  gm->src = gm->ms.srcEnd + 1;  // ended: later calls find nothing at once
  return 0;
}

int GMatch(lua_State* L) {
  size_t ls, lp;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  size_t init = PosRelat(luaL_optinteger(L, 3, 1), ls) - 1;
  if (init > ls) init = ls + 1;  // starts past the end: no match
  lua_settop(L, 2);  // the subject and the pattern stay as upvalues, so their texts live
  auto* gm = static_cast<GMatchState*>(lua_newuserdatauv(L, sizeof(GMatchState), 0));
  PrepState(&gm->ms, L, s, ls, p, lp);
  gm->src = s + init;
  gm->p = p;
  gm->lastMatch = nullptr;
  lua_pushcclosure(L, GMatchAux, 3);
  return 1;
}

void AddS(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
  size_t l;
  lua_State* L = ms->L;
  // Converts a number given as the replacement to its text in place.
  const char* news = lua_tolstring(L, 3, &l);
  const char* p;
  while ((p = static_cast<const char*>(std::memchr(news, kEsc, l))) != nullptr) {
    luaL_addlstring(b, news, static_cast<size_t>(p - news));
    p++;  // the character after the escape
    if (*p == kEsc) {
      luaL_addchar(b, *p);
    } else if (*p == '0') {
      luaL_addlstring(b, s, static_cast<size_t>(e - s));
    } else if (std::isdigit(static_cast<unsigned char>(*p))) {
      const char* cap;
      const ptrdiff_t resl = GetOneCapture(ms, *p - '1', s, e, &cap);
      // The position was pushed as a number, and luaL_addvalue takes it off the stack.
      if (resl == kCapPosition)
        luaL_addvalue(b);
      else
        luaL_addlstring(b, cap, static_cast<size_t>(resl));
    } else {
      luaL_error(L, "invalid use of '%c' in replacement string", kEsc);
    }
    l -= static_cast<size_t>(p + 1 - news);
    news = p + 1;
  }
  luaL_addlstring(b, news, l);
}

// Adds the replacement of one match; false when the match stays as it was.
bool AddValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e, int tr) {
  lua_State* L = ms->L;
  switch (tr) {
    case LUA_TFUNCTION: {
      // Calls a copy, since lua_call removes the function and the original is needed for the next
      // match.
      lua_pushvalue(L, 3);
      const int n = PushCaptures(ms, s, e);
      lua_call(L, n, 1);
      break;
    }
    case LUA_TTABLE:
      PushOneCapture(ms, 0, s, e);
      lua_gettable(L, 3);
      break;
    default:
      AddS(ms, b, s, e);
      return true;
  }
  if (!lua_toboolean(L, -1)) {  // nil or false: the original text
    lua_pop(L, 1);
    luaL_addlstring(b, s, static_cast<size_t>(e - s));
    return false;
  }
  // Numbers pass too, because lua_isstring accepts values convertible to a string.
  if (!lua_isstring(L, -1)) return luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  luaL_addvalue(b);
  return true;
}

int GSub(lua_State* L) {
  size_t srcl, lp;
  const char* src = luaL_checklstring(L, 1, &srcl);
  const char* p = luaL_checklstring(L, 2, &lp);
  const char* lastMatch = nullptr;
  const int tr = lua_type(L, 3);
  // The default limit is one more than the length: one match at each position, the end included.
  const lua_Integer maxS = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
  const bool anchor = (*p == '^');
  lua_Integer n = 0;
  bool changed = false;
  luaL_argexpected(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                   "string/function/table");
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  if (anchor) {
    p++;
    lp--;
  }
  MatchState ms;
  PrepState(&ms, L, src, srcl, p, lp);
  while (n < maxS) {
    ReprepState(&ms);
    const char* e = Match(&ms, src, p);
    if (ms.cut) break;
    if (e && e != lastMatch) {
      n++;
      // AddValue must stand left of the ||, or it would be skipped once changed is true and its
      // replacement lost.
      changed = AddValue(&ms, &b, src, e, tr) || changed;
      src = lastMatch = e;
    } else if (src < ms.srcEnd) {
      // No new match starts here, so one byte is copied and the search moves on. After an empty
      // match this is also what makes progress.
      luaL_addchar(&b, *src++);
    } else {
      break;
    }
    if (anchor) break;
  }
  Settle(&ms);
  // With no replacement made, the original string is returned instead of a copy. n may still be
  // above 0, as when a callback returned nil for every match.
  if (!changed) {
    lua_pushvalue(L, 1);
  } else {
    // Adds the text after the last match, left over when the limit or the anchor ended the loop.
    luaL_addlstring(&b, src, static_cast<size_t>(ms.srcEnd - src));
    luaL_pushresult(&b);
  }
  lua_pushinteger(L, n);
  return 2;
}

}  // namespace

void LuaPattern::Install(lua_State* L, int libIdx) {
  // The pushes below would shift what a negative index refers to, so it is made absolute first.
  libIdx = lua_absindex(L, libIdx);
  const luaL_Reg fns[] = {{"find", Find}, {"match", MatchFn}, {"gmatch", GMatch}, {"gsub", GSub}, {nullptr, nullptr}};
  for (const luaL_Reg* f = fns; f->name; ++f) {
    lua_pushcfunction(L, f->func);
    lua_setfield(L, libIdx, f->name);
  }
}

}  // namespace lua
