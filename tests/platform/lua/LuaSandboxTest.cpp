// Chunks and calls from outside the client run closed off: no system libraries, read-only
// views of the game, guarded objects of the listed classes only, limits on instructions and
// memory that pcall cannot outlast and that C work is charged to, and a failure that only
// logs. The game's own environment loses its reach into the system and every tool that breaks
// memory safety.
#include "platform/lua/LuaSandbox.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <random>

#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaPattern.h"
#include "support/LogSink.h"
#include "support/Mutate.h"
#include "support/Watchdog.h"

using namespace lua;

namespace {

// The name appears in the log line of a failed run, which the tests look for; the limits are the
// defaults.
constexpr SandboxEnv kServer{"server"};
// The second field is the instruction limit, small enough for endless loops to be cut quickly.
constexpr SandboxEnv kTight{"loop", 100000};

// A client class a chunk reaches in part, and one it does not reach at all.
struct Hidden {
  // Raised by Poke and set to -1 by Wipe, so a value of 0 proves that neither has run.
  int pokes = 0;
};
struct Gadget {
  std::string name = "gadget";
  int size = 5;
  int count = 3;
  LuaTable table;
  static inline Hidden hidden;
  // Static, so it outlives a single test; the test that fills it must empty it again.
  static inline std::shared_ptr<Gadget> fallback;
};

void DescribeGadget() {
  // More than one test calls this. The static initializer makes the registration happen once per
  // process, however often the function is called.
  static const bool done = [] {
    Class<Hidden>("Hidden").Method("Poke", [](Hidden& h) { return ++h.pokes; });
    Class<Gadget>("Gadget")
        .Method("Name", [](Gadget& g) { return g.name; })
        .Method("Self", [](Gadget& g) { return &g; })
        .Method("Same", [](Gadget& g, Gadget* o) { return o == &g; })
        .Method("Secret", [](Gadget&) { return 42; })
        .Method("Table", [](Gadget& g) { return g.table; })
        .Method("Other", [](Gadget&) { return &Gadget::hidden; })
        .Property("size", &Gadget::size)
        .ReadOnly("count", [](Gadget& g) { return g.count; })
        .Static("Make", [] {
          // Nothing on the C++ side keeps this object, so the returned pointer is its sole owner.
          auto g = std::make_shared<Gadget>();
          g->name = "made";
          return g;
        })
        .Static("Wipe", [] { Gadget::hidden.pokes = -1; })
        .StaticReadOnly("Default", [] { return LuaValue::Object(Gadget::fallback); });
    return true;
  }();
  (void)done;
}

// Secret and Wipe are left out on purpose. Other is listed, but it returns a Hidden, a class with
// no entry here, so a chunk must get nil from it.
const ReachEntry kGadgetReach{"Gadget", {"Name", "Self", "Same", "Table", "Other", "size", "count", "Make", "Default"}};

struct SandboxFixture : ::testing::Test {
  LuaState L;
  ConsoleCapture console;
  void SetUp() override {
    // Game.Proto inherits from _G through its metatable, which gives the tests a path from a game
    // table to the system libraries. Game.Spin loops forever and catches its own errors, to try
    // the limits inside game code.
    ASSERT_TRUE(L.DoString("exited = false; Game = { value = 41, list = {1, 2, 3} }; "
                           "function Game.Add(a) return Game.value + a end "
                           "function Game.Bump() Game.value = Game.value + 1 end "
                           "function Game.Spin() while true do pcall(function() while true do end end) end end "
                           "function Game.Self() return Game end "
                           "function Game.Len(t) return #t end "
                           "Game.Proto = setmetatable({}, {__index = _G})")
                    .ok);
    // A call that did get through would set a flag that the tests can read, instead of ending the
    // test process.
    ASSERT_TRUE(L.DoString("local real = os.exit; os.exit = function() exited = true end").ok);
    // Nested and Alloc are the functions that later tests bind from C++ under Game.
    const ReachEntry reach[] = {{"Game", {"Nested", "Alloc"}}, kGadgetReach};
    LuaSandbox::SetReach(L, reach);
  }
  // Counts the captured lines containing the text since the fixture was built, whatever their
  // level, so a test that runs several chunks must compare with an earlier count.
  int ErrorLines(std::string_view part) const {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
  // Reads the real table from the host side, past the read-only view. It starts at 41.
  int64_t GameValue() { return L.GetGlobal("Game").ToTable().Get("value").ToInt64(); }
};

TEST_F(SandboxFixture, AChunkCallingOsExitDoesNothingAndLogs) {
  // The name os is nil inside a chunk, so indexing it raises an ordinary error, and that error is
  // what fails the run.
  CallResult r = LuaSandbox::Run(L, kServer, "os.exit(1)");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(L.GetGlobal("exited").ToBool());
  EXPECT_EQ(ErrorLines("Sandboxed chunk server failed"), 1);
}

TEST_F(SandboxFixture, SystemLibrariesAndLoadersAreOutOfReach) {
  // Reading a missing name gives nil and is no error, so each of these runs must succeed. The
  // Game.Proto entries check that a lookup inherited from _G stops at the guard as well.
  for (const char* chunk : {"return io", "return os", "return package", "return debug", "return load", "return loadfile",
                            "return dofile", "return require", "return collectgarbage", "return _G", "return getmetatable",
                            "return string.dump", "return coroutine", "return Game.Proto.os", "return Game.Proto._G",
                            "return Game.Proto.load", "return Game.Proto.string", "return math.randomseed"}) {
    CallResult r = LuaSandbox::Run(L, kServer, chunk);
    ASSERT_TRUE(r.ok) << chunk << ": " << r.error;
    ASSERT_FALSE(r.values.empty());
    EXPECT_TRUE(r.values[0].IsNil()) << chunk;
  }
  // Compiled chunks are refused.
  EXPECT_FALSE(LuaSandbox::Run(L, kServer, std::string("\x1bLua", 4)).ok);
}

TEST_F(SandboxFixture, GameGlobalsAndPlainLibrariesStayUsable) {
  CallResult r = LuaSandbox::Run(L, kServer, "local t = {3, 1, 2}; table.sort(t); leaked = 1; "
                                             "local n = 0 for _, v in ipairs(Game.list) do n = n + v end "
                                             "for k in pairs(Game) do if k == 'value' then n = n + 100 end end "
                                             "return Game.Add(1), math.max(t[1], t[3]), ('%d'):format(7), "
                                             "string.upper('a'), n + #Game.list, Game.Len(Game.list), Game.Self() == Game");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.values.size(), 7u);
  EXPECT_EQ(r.values[0].ToInt64(), 42);
  EXPECT_EQ(r.values[1].ToInt64(), 3);
  EXPECT_EQ(r.values[2].ToString(), "7");
  EXPECT_EQ(r.values[3].ToString(), "A");
  // The list sums to 6, finding the key 'value' through pairs adds 100, and the length of the list
  // adds 3: 109. So ipairs, pairs and # all have to work on a view.
  EXPECT_EQ(r.values[4].ToInt64(), 109);
  EXPECT_EQ(r.values[5].ToInt64(), 3) << "a view goes back to a game function as its table";
  EXPECT_TRUE(r.values[6].ToBool());
  EXPECT_TRUE(L.GetGlobal("leaked").IsNil());  // assignments stay in the chunk's own table
  CallResult again = LuaSandbox::Run(L, kServer, "return leaked");
  ASSERT_TRUE(again.ok);
  EXPECT_TRUE(again.values[0].IsNil()) << "a chunk's globals end with it";
  // Level 0 keeps the position out of the message, so the handler sees exactly 'bad'. The count of
  // 3 is xpcall's true plus the two results of the function.
  CallResult x = LuaSandbox::Run(L, kServer, "local ok, e = xpcall(function(a) error(a, 0) end, function(m) return m .. '!' end, 'bad') "
                                             "return ok, e, select('#', xpcall(function() return 1, 2 end, print))");
  ASSERT_TRUE(x.ok) << x.error;
  EXPECT_FALSE(x.values[0].ToBool());
  EXPECT_EQ(x.values[1].ToString(), "bad!");
  EXPECT_EQ(x.values[2].ToInt64(), 3);
  // A game function may change the game: it is the game's own code.
  ASSERT_TRUE(LuaSandbox::Run(L, kServer, "Game.Bump()").ok);
  // Bump writes to the real table, 41 + 1, although the chunk that called it could not.
  EXPECT_EQ(GameValue(), 42);
}

TEST_F(SandboxFixture, GameTablesAreReadOnlyThroughEveryWay) {
  // Kept from before the attempts, so the comparison afterwards shows that Game.Add is still the
  // very same function and not merely some function.
  const LuaValue add = L.GetByPath("Game.Add");
  // Covers direct assignment, the raw and library functions that go around metamethods, an alias,
  // a table returned by a game function, and removal of the environment's own metatable. Plain
  // next on a view has to fail too, while pairs works.
  for (const char* chunk : {"Game.value = 0", "Game.Add = function() while true do end end", "Game.list[1] = 9",
                            "rawset(Game, 'value', 0)", "setmetatable(Game, {})", "table.insert(Game.list, 4)",
                            "Game.Self().value = 0", "local t = Game; t.Add = nil",
                            "setmetatable(_ENV, nil) Game = {}", "for k in next, Game do end"}) {
    const size_t before = console.lines.size();
    EXPECT_FALSE(LuaSandbox::Run(L, kServer, chunk).ok) << chunk;
    EXPECT_EQ(console.lines.size(), before + 1) << chunk << ": one line";
  }
  EXPECT_EQ(GameValue(), 41);
  EXPECT_TRUE(L.GetByPath("Game.Add") == add);
  EXPECT_EQ(L.GetByPath("Game.list").ToTable().Length(), 3);
  // Shadowing a game name is the chunk's own business.
  CallResult own = LuaSandbox::Run(L, kServer, "Game = 5; return Game");
  ASSERT_TRUE(own.ok) << own.error;
  // The assignment lands in the chunk's own environment and hides the view there; the real global
  // is still a table.
  EXPECT_EQ(own.values[0].ToInt64(), 5);
  EXPECT_TRUE(L.GetGlobal("Game").IsTable());
}

TEST_F(SandboxFixture, EndlessChunksStopAtTheLimitEvenInsidePcall) {
  // If a limit failed to work, the test would hang rather than fail, so the watchdog bounds it.
  const testsupport::Watchdog watchdog(std::chrono::seconds(60), "the endless chunks");
  // Each chunk escapes a simpler limit: a pcall that catches the error and starts over, a tail
  // call that loops without growing the stack, a loop inside a game function, and an error handler
  // that itself never ends.
  for (const char* chunk : {"while true do end", "while true do pcall(function() while true do end end) end",
                            "local function f() return f() end f()", "Game.Spin()",
                            "xpcall(function() while true do end end, function() while true do end end) while true do end"}) {
    const size_t before = console.lines.size();
    CallResult r = LuaSandbox::Run(L, kTight, chunk);
    EXPECT_FALSE(r.ok) << chunk;
    EXPECT_NE(r.error.find("instruction limit"), std::string::npos) << chunk << ": " << r.error;
    EXPECT_EQ(console.lines.size(), before + 1) << chunk << ": logged once";
  }
  // The host's own chunks run without a limit afterwards.
  EXPECT_TRUE(L.DoString("local n = 0 for i = 1, 300000 do n = n + 1 end").ok);
}

TEST_F(SandboxFixture, MemoryIsCountedWhileAChunkRunsAndPcallCannotOutlastTheBudget) {
  // Two MiB of memory with a billion instructions, so that memory is what runs out first.
  constexpr SandboxEnv kSmall{"memory", 1'000'000'000, size_t{2} << 20};
  // Growth comes through tables, concatenation, library buffers and the call stack. The rep with a
  // separator makes 2^20 letters and 2^20 - 1 commas, 2097151 bytes, one below the budget before
  // Lua's own string header is added. The test asks for a failure, not for a particular message.
  for (const char* chunk : {"local t = {} while true do t[#t + 1] = {} end",
                            "local t = {} while true do pcall(function() for i = 1, 1e9 do t[#t + 1] = {i} end end) end",
                            "local s = 'x' while true do s = s .. s end", "return ('x'):rep(2^31)",
                            "return string.rep('abc', 2^20)", "return ('x'):rep(2^20, ',')",
                            "local t = {} for i = 1, 2e6 do t[i] = 'x' .. i end return table.concat(t)",
                            "local function f(n) return 1 + f(n + 1) end return f(1)"}) {
    const size_t before = console.lines.size();
    const size_t held = L.BytesInUse();
    CallResult r = LuaSandbox::Run(L, kSmall, chunk);
    EXPECT_FALSE(r.ok) << chunk;
    EXPECT_EQ(console.lines.size(), before + 1) << chunk << ": logged once";
    // Zero means that no ceiling is set, so the host can allocate freely again after the run.
    EXPECT_EQ(L.MemoryCeiling(), 0u);
    // Garbage still counts as bytes in use until it is collected, so a full collection has to come
    // before the comparison. The 1 MiB of slack is half of the chunk's budget.
    L.DoString("collectgarbage()");
    EXPECT_LT(L.BytesInUse(), held + (size_t{1} << 20)) << chunk << ": nothing of the chunk stays";
  }
  CallResult ok = LuaSandbox::Run(L, kSmall, "return ('ab'):rep(1000):len(), #table.concat({'a', 'b'})");
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.values[0].ToInt64(), 2000);
  // Outside a run the game's strings are the real library again.
  EXPECT_TRUE(L.DoString("assert(#('x'):rep(2^21) == 2^21 and ('').dump ~= nil)").ok);
}

TEST_F(SandboxFixture, AChunkCannotLeaveAFinalizerToRunAfterIt) {
  // A finalizer would run at some later collection, when the run and its limits are over, so
  // setting a metatable with __gc is refused. Other metatables still work, as the next line shows.
  EXPECT_FALSE(LuaSandbox::Run(L, kServer, "setmetatable({}, {__gc = function() while true do end end})").ok);
  EXPECT_TRUE(LuaSandbox::Run(L, kServer, "return setmetatable({}, {__index = {a = 1}}).a").ok);
  EXPECT_TRUE(L.DoString("collectgarbage()").ok);
}

TEST_F(SandboxFixture, AChunksFunctionThatTheGameKeepsRunsUnderTheChunksLimitsLater) {
  ASSERT_TRUE(L.DoString("function Game.Keep(f) Game.kept = f end").ok);
  ASSERT_TRUE(LuaSandbox::Run(L, kTight, "Game.Keep(function(a) return a + 1 end)").ok);
  // This call comes from the game, which has no limit of its own; the kept function brings the
  // chunk's limits along.
  CallResult later = L.DoString("return Game.kept(4)");
  ASSERT_TRUE(later.ok) << later.error;
  EXPECT_EQ(later.values[0].ToInt64(), 5);
  ASSERT_TRUE(LuaSandbox::Run(L, kTight, "Game.Keep(function() while true do pcall(function() while true do end end) end end)").ok);
  // To the game the cut is an ordinary error that its pcall catches, while the pcall inside the
  // kept function could not hold it back.
  CallResult cut = L.DoString("return pcall(Game.kept)");
  ASSERT_TRUE(cut.ok) << cut.error;
  EXPECT_FALSE(cut.values[0].ToBool());
  EXPECT_NE(cut.values[1].ToString().find("instruction limit"), std::string::npos);
  EXPECT_EQ(L.MemoryCeiling(), 0u);
  // The 300000 rounds are well past kTight's 100000 instructions, so a limit left in place would
  // cut this loop.
  EXPECT_TRUE(L.DoString("local n = 0 for i = 1, 300000 do n = n + 1 end").ok) << "no limit is left behind";
}

TEST_F(SandboxFixture, ARunInsideARunKeepsTheOuterLimits) {
  // The inner result is dropped and the function returns normally. If the outer run still fails,
  // it is because the inner loop used up the outer run's limit.
  L.SetFunction("Game.Nested", [this](lua_State*) {
    LuaSandbox::Run(L, kServer, "while true do end");
    return 0;
  });
  const size_t before = console.lines.size();
  CallResult r = LuaSandbox::Run(L, kTight, "Game.Nested() return 1");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(console.lines.size(), before + 2) << "the inner chunk and the outer one";
  // A later run starts with its own count and is not affected by the spent one.
  EXPECT_TRUE(LuaSandbox::Run(L, kServer, "return 1").ok);
}

TEST_F(SandboxFixture, CallsByPathReachOnlyTheGamesOwnFunctions) {
  struct Case {
    const char* path;
    bool ok, logged;
  };
  // Three outcomes are told apart: the function ran, the path was refused with a log line, or
  // nothing was found and the call fails silently. Names that Game.Proto merely inherits from _G
  // count as not found. Game.Spin is found and called, but fails at the instruction limit, which
  // is logged.
  const Case cases[] = {
      {"Game.Add", true, false},          {"Game.Bump", true, false},          {"os.time", false, true},
      {"os.exit", false, true},           {"io.open", false, true},            {"string.rep", false, true},
      {"string.dump", false, true},       {"load", false, true},               {"print", false, true},
      {"_G.Game.Add", false, true},       {"Game.Proto.print", false, false},  {"Game.Proto.Game", false, false},
      {"Game.Nothing", false, false},     {"Game", false, true},               {"Game.value", false, true},
      {"Game.Add.x", false, true},        {"Game..Add", false, true},          {"", false, true},
      {".Game.Add", false, true},         {"Game.Add.", false, true},          {"debug.sethook", false, true},
      {"collectgarbage", false, true},    {"getmetatable", false, true},       {"Game.Spin", false, true},
  };
  for (const Case& c : cases) {
    const size_t before = console.lines.size();
    CallResult r = LuaSandbox::Call(L, kTight, c.path, {LuaValue(1)});
    EXPECT_EQ(r.ok, c.ok) << c.path << ": " << r.error;
    EXPECT_EQ(console.lines.size(), before + (c.logged ? 1 : 0)) << c.path;
  }
  // 41 + 1: the refused paths changed nothing, and Game.Add just returns a sum.
  EXPECT_EQ(GameValue(), 42) << "only the one Bump";
  EXPECT_FALSE(L.GetGlobal("exited").ToBool());
}

// The game's own environment: the game keeps what its scripts use, not the system, nor any
// tool that reaches behind the binding.
TEST(SandboxClosing, TheGamesEnvironmentKeepsTimeButLosesTheSystemAndTheDebugTools) {
  LuaState L;
  LuaSandbox::CloseSystemReach(L);
  // The first 15 results must be nil. package.loaded is asked as well as the globals, because
  // require would hand out a library still listed there, and ('').dump goes through the string
  // metatable instead of the global table.
  CallResult r = L.DoString(
      "return os.execute, os.exit, os.remove, os.rename, os.getenv, os.tmpname, io, package.loadlib, loadfile, dofile,"
      " debug, package.loaded.debug, string.dump, ('').dump, package.loaded.io,"
      " #package.searchers, type(os.time()), type(os.clock()), type(os.date('%Y')), type(collectgarbage('count'))");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.values.size(), 20u);
  for (size_t i = 0; i < 15; ++i) EXPECT_TRUE(r.values[i].IsNil()) << i;
  EXPECT_EQ(r.values[15].ToInt64(), 1) << "only the preload searcher";
  EXPECT_EQ(r.values[16].ToString(), "number");
  EXPECT_EQ(r.values[17].ToString(), "number");
  EXPECT_EQ(r.values[18].ToString(), "string");
  EXPECT_EQ(r.values[19].ToString(), "number");
  // Asking for the count is still allowed, but a script may not start, stop, step or retune the
  // collector.
  for (const char* gc : {"collectgarbage()", "collectgarbage('stop')", "collectgarbage('step')", "collectgarbage('incremental')"})
    EXPECT_FALSE(L.DoString(gc).ok) << gc;
  EXPECT_TRUE(L.DoString("assert(collectgarbage('count') > 0)").ok);
  // Standard load refuses source text under mode 'b'. Getting 2 here shows that the mode a script
  // passes does not decide what is accepted. The require part shows that the preload searcher
  // still finds modules.
  CallResult text = L.DoString("package.preload.m = function() return 7 end return load('return 1 + 1', 'x', 'b')(), require('m')");
  ASSERT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.values[0].ToInt64(), 2);
  EXPECT_EQ(text.values[1].ToInt64(), 7);
  EXPECT_TRUE(L.DoString("return ('a1b2'):gsub('%d', '#')").values.at(0).ToString() == "a#b#");
}

// A box's finalizer called by hand while Lua holds the box, or run a second time, does
// nothing: the object is released once (the sanitizers see a double release).
TEST(SandboxClosing, AnObjectsFinalizerRunByHandOrTwiceDoesNothing) {
  DescribeGadget();
  LuaState L;
  LuaSandbox::CloseSystemReach(L);
  auto g = std::make_shared<Gadget>();
  // Watches the object without owning it, so the test can tell when the box has released it.
  const std::weak_ptr<Gadget> w = g;
  L.SetGlobal("obj", LuaValue::Object(g));
  // From here on the box in Lua is the owner that keeps the object alive.
  g.reset();
  // A script gets the class name instead of the metatable, so the helper below has to fetch __gc
  // through the C API, which ignores that lock.
  EXPECT_EQ(L.DoString("return getmetatable(obj)").values.at(0).ToString(), "Gadget") << "the metatable is locked";
  lua_State* s = L.L();
  auto callGc = [&] {
    lua_getglobal(s, "obj");
    ASSERT_TRUE(lua_getmetatable(s, -1));
    lua_getfield(s, -1, "__gc");
    // The stack holds the object, its metatable and __gc, so -3 is the object. The call consumes
    // the function and its argument, and the final pop removes the other two.
    lua_pushvalue(s, -3);
    lua_call(s, 1, 0);
    lua_pop(s, 2);
  };
  callGc();
  callGc();
  EXPECT_FALSE(w.expired()) << "by hand, while held: nothing";
  CallResult r = L.DoString("return obj:Name()");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.values[0].ToString(), "gadget");
  // Forgotten, finalized by hand (the first run), then collected (the second).
  L.ForgetObject(w.lock().get());
  // Once the object is forgotten, the same call does release it.
  callGc();
  EXPECT_TRUE(w.expired());
  EXPECT_FALSE(L.DoString("return obj:Name()").ok) << "the object reads as gone";
  // Dropping the global makes the box garbage. The collector still runs its finalizer, although it
  // was already called by hand, and this second run must find nothing to release.
  L.SetGlobal("obj", LuaValue());
  lua_gc(s, LUA_GCCOLLECT);
  EXPECT_TRUE(L.DoString("return 1").ok);
}

TEST_F(SandboxFixture, DamagedChunksFailOrRunWithoutReachingTheHost) {
  // Undamaged, the loop sums 1 to 10 to 55, which is above 50, so the chunk calls into the game;
  // the damaged ones start close to that path.
  const std::string valid = "local s = 0 for i = 1, 10 do s = s + i end if s > 50 then return Game.Add(s) end return math.abs(-1)";
  // A fixed seed repeats the same chunks on each run, so a failure can be reproduced.
  std::mt19937 rng(3);
  for (int round = 0; round < 300; ++round) {
    // A damaged chunk may still be valid, so its result is not checked, just the state of the host
    // afterwards. The instruction limit is needed because damage can turn the loop into an endless
    // one.
    std::string chunk = testsupport::Mutate(valid, rng);
    (void)LuaSandbox::Run(L, SandboxEnv{"mutated", 200000}, chunk);
  }
  EXPECT_EQ(GameValue(), 41);
  EXPECT_FALSE(L.GetGlobal("exited").ToBool());
  CallResult r = L.DoString("return type(os.time)");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.values[0].ToString(), "function");
}

// Paths from data, mutated: a call reaches a function of the game's own tables or is refused,
// and the standard library is never called.
TEST_F(SandboxFixture, DamagedPathsReachTheGameOrNothing) {
  // The real debug.sethook is replaced by a counter, so a single call getting through would show
  // in calls. Hit is stored in Proto itself, not inherited, and can therefore be called.
  ASSERT_TRUE(L.DoString("calls = 0; debug.sethook = function() calls = calls + 1 end; "
                         "Game.Proto.Hit = function() return 'hit' end")
                  .ok);
  // debug.sethook is in the list although it must be refused even undamaged. The rounds take the
  // four paths in turn.
  const std::vector<std::string> valid = {"Game.Add", "Game.Proto.Hit", "debug.sethook", "Game.Len"};
  std::mt19937 rng(20261227);
  for (int round = 0; round < 600; ++round) {
    const std::string path = testsupport::Mutate(valid[size_t(round) % valid.size()], rng);
    CallResult r = LuaSandbox::Call(L, kTight, path, {LuaValue(1)});
    // Failure is fine for a damaged path; a success is accepted only for one that still starts at
    // the game's table.
    if (r.ok) {
      EXPECT_EQ(path.rfind("Game.", 0), 0u) << path;
    }
  }
  EXPECT_EQ(L.GetGlobal("calls").ToInt64(), 0);
  EXPECT_EQ(GameValue(), 41);
}

// What of the client's classes a chunk sees is the reach list: the listed members of listed
// classes, guarded; everything else nil, and assigning a member is refused and logged.
TEST_F(SandboxFixture, TheReachListDecidesWhatOfTheClientsClassesAChunkSees) {
  DescribeGadget();
  // Describing the class happens once per process, but publishing it is done for this test's own
  // state.
  Publish<Gadget>(L);
  auto gadget = std::make_shared<Gadget>();
  gadget->table = L.NewTable();
  gadget->table.Set("x", LuaValue(1));
  Gadget::fallback = std::make_shared<Gadget>();
  Gadget::fallback->name = "fallback";
  L.SetGlobal("gadget", LuaValue::Object(gadget));
  // Passed as a plain pointer to a static, so Lua does not own it. Its class has no entry in the
  // reach list, and a chunk must see the global as nil.
  L.SetGlobal("hidden", LuaValue::Object(&Gadget::hidden));
  // The same object by a second way, through a game table, where the same guard has to apply.
  ASSERT_TRUE(L.DoString("Game.g = gadget").ok);
  struct Case {
    const char* chunk;
    const char* result;  // tostring of the first result; null: the chunk fails
  };
  // In gadget.Name(hidden) the argument is already nil for the chunk, so the method gets no
  // object. The last case fails because getmetatable itself is out of a chunk's reach.
  const Case cases[] = {
      {"return gadget:Name()", "gadget"},
      {"return Game.g:Name() .. gadget.count", "gadget3"},
      {"return gadget:Self() == gadget and gadget:Same(Game.g:Self())", "true"},
      {"return gadget.size", "5"},
      {"return gadget.Secret", "nil"},
      {"return gadget:Other()", "nil"},
      {"return hidden", "nil"},
      {"return gadget:Table().x", "1"},
      {"return Gadget.Make():Name()", "made"},
      {"return Gadget.Default:Name()", "fallback"},
      {"return Gadget.Wipe", "nil"},
      {"local n = 0 for k in pairs(Gadget) do n = n + 1 end return n", "1"},
      {"return gadget.Name(hidden)", nullptr},
      {"gadget:Table().x = 2", nullptr},
      {"gadget.size = 1", nullptr},
      {"Game.g.size = 1", nullptr},
      {"getmetatable(gadget).__gc(gadget)", nullptr},
  };
  for (const Case& c : cases) {
    const size_t before = console.lines.size();
    // A refused assignment logs the refusal as well as the failed run, so failures are counted by
    // their text and not by the number of lines.
    const int failed = ErrorLines("Sandboxed chunk server failed");
    CallResult r = LuaSandbox::Run(L, kServer, c.chunk);
    if (!c.result) {
      EXPECT_FALSE(r.ok) << c.chunk;
      EXPECT_EQ(ErrorLines("Sandboxed chunk server failed"), failed + 1) << c.chunk << ": logged once";
      continue;
    }
    ASSERT_TRUE(r.ok) << c.chunk << ": " << r.error;
    EXPECT_EQ(console.lines.size(), before) << c.chunk;
    // A chunk that returns nothing is treated like one that returns nil.
    const LuaValue v = r.values.empty() ? LuaValue() : r.values[0];
    EXPECT_EQ(v.IsNil() ? "nil" : v.GetType() == LuaValue::Type::Boolean ? (v.ToBool() ? "true" : "false") : v.ToString(),
              c.result)
        << c.chunk;
  }
  EXPECT_EQ(gadget->size, 5);
  EXPECT_EQ(gadget->table.Get("x").ToInt64(), 1);
  // Still 0, so no chunk got hold of the hidden object or reached Wipe.
  EXPECT_EQ(Gadget::hidden.pokes, 0);
  // One for gadget.size and one for Game.g.size: the refusal names the class, whichever way the
  // object was reached.
  EXPECT_EQ(ErrorLines("Sandbox refused: a data chunk assigned Gadget.size"), 2) << "each refusal logged";
  // The game's own scripts reach everything.
  CallResult own = L.DoString("return gadget:Secret(), hidden:Poke()");
  ASSERT_TRUE(own.ok) << own.error;
  EXPECT_EQ(own.values[0].ToInt64(), 42);
  // Both statics would carry over into other tests in the same process.
  Gadget::hidden.pokes = 0;
  Gadget::fallback.reset();
}

// The chunk's values reach the game as copies without metatables, its functions as ones that
// keep its limits and its environment, whatever table they sit in; and what the game hands
// them comes through the guard.
TEST_F(SandboxFixture, AChunksValuesReachTheGameAsCopiesAndItsFunctionsKeepTheirLimits) {
  ASSERT_TRUE(L.DoString("function Game.Keep(t) Game.kept = t end").ok);
  ASSERT_TRUE(LuaSandbox::Run(L, kTight,
                              "local mt = {__index = function() while true do end end}\n"
                              "Game.Keep(setmetatable({n = 1, spin = function() while true do end end,\n"
                              "  inner = {add = function(x) return x + 1 end},\n"
                              "  poke = function(g) g.value = 0 end, leak = function() return {f = print} end}, mt))")
                  .ok);
  // Had the metatable crossed, reading the missing key would call the endless __index here, where
  // no limit applies. The inner.add call shows that functions in nested tables cross as well: 4 +
  // 1 = 5.
  CallResult r = L.DoString("return getmetatable(Game.kept), Game.kept.missing, Game.kept.n, Game.kept.inner.add(4)");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.values[0].IsNil()) << "no metatable crosses";
  EXPECT_TRUE(r.values[1].IsNil());
  EXPECT_EQ(r.values[2].ToInt64(), 1);
  EXPECT_EQ(r.values[3].ToInt64(), 5);
  CallResult cut = L.DoString("return pcall(Game.kept.spin)");
  ASSERT_TRUE(cut.ok) << cut.error;
  EXPECT_FALSE(cut.values[0].ToBool());
  EXPECT_NE(cut.values[1].ToString().find("instruction limit"), std::string::npos) << cut.values[1].ToString();
  // The game passes its real table, yet the kept function fails to write to it, because arguments
  // go through the guard on each call and not just while the chunk runs.
  CallResult poke = L.DoString("return pcall(Game.kept.poke, Game)");
  ASSERT_TRUE(poke.ok) << poke.error;
  EXPECT_FALSE(poke.values[0].ToBool()) << "the game's table reaches the kept function as a view";
  EXPECT_EQ(GameValue(), 41);
  EXPECT_EQ(L.MemoryCeiling(), 0u);
  // A chunk's results are copies too.
  CallResult res = LuaSandbox::Run(L, kTight, "return setmetatable({a = 1}, {__index = function() while true do end end}), "
                                              "function() return 2 end, Game");
  ASSERT_TRUE(res.ok) << res.error;
  // The lookup comes back empty at once; the chunk's endless __index did not come along with the
  // copy.
  EXPECT_TRUE(res.values[0].ToTable().Get("b").IsNil());
  EXPECT_EQ(res.values[0].ToTable().Get("a").ToInt64(), 1);
  CallResult two = res.values[1].ToFunction().Call({});
  ASSERT_TRUE(two.ok) << two.error;
  EXPECT_EQ(two.values[0].ToInt64(), 2);
  EXPECT_TRUE(res.values[2].ToTable() == L.GetGlobal("Game").ToTable()) << "a view comes back as the game's table";
  // A table nested past the bound is refused, not copied by a deep recursion.
  EXPECT_FALSE(LuaSandbox::Run(L, kServer, "local t = {} for i = 1, 100 do t = {t} end Game.Keep(t)").ok);
}

// Errors cross the guard as other values do.
TEST_F(SandboxFixture, ErrorsCrossTheGuardBothWays) {
  // Fail raises the game's table itself as the error value. The chunk catches it as a view, so the
  // assignment to it fails and GameValue stays at 41.
  ASSERT_TRUE(L.DoString("function Game.Fail() error(Game) end function Game.Keep(f) Game.kept = f end").ok);
  EXPECT_FALSE(LuaSandbox::Run(L, kServer, "local ok, e = pcall(Game.Fail) e.value = 0").ok);
  EXPECT_EQ(GameValue(), 41);
  // The error value carries a __tostring that never ends. It must not reach the game, which calls
  // tostring on what it catches; the game gets a fixed text instead.
  ASSERT_TRUE(LuaSandbox::Run(L, kTight, "Game.Keep(function() error(setmetatable({}, {__tostring = function() "
                                         "while true do end end})) end)")
                  .ok);
  CallResult r = L.DoString("local ok, e = pcall(Game.kept) return ok, tostring(e)");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(r.values[0].ToBool());
  EXPECT_EQ(r.values[1].ToString(), "(error object is a table value)");
}

// What a chunk's environment is built from is fixed when the state is closed: a game script
// that changes a library later does not hand its own functions to chunks.
TEST(SandboxClosing, AChunksLibrariesAreTheOnesOfTheClosing) {
  LuaState L;
  LuaSandbox::CloseSystemReach(L);
  // Replaced after the closing, so these versions must be seen by the game's scripts alone. If a
  // chunk got them, it would be handed _G.
  ASSERT_TRUE(L.DoString("pairs = function() return _G end; string.upper = function() return _G end; "
                         "table.insert = function() return _G end").ok);
  // upper is tried through the string metatable and by name, since these are separate lookups. The
  // real pairs returns three values, the replacement just one.
  CallResult r = LuaSandbox::Run(L, kServer, "local t = {} table.insert(t, 1) return ('a'):upper(), string.upper('b'), "
                                             "#t, select('#', pairs({}))");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.values[0].ToString(), "A");
  EXPECT_EQ(r.values[1].ToString(), "B");
  EXPECT_EQ(r.values[2].ToInt64(), 1);
  EXPECT_EQ(r.values[3].ToInt64(), 3);
}

// C work is charged: a backtracking pattern, a huge move, and a few instructions that copy or
// scan a lot are cut by the instruction limit, which the count of instructions alone would not
// reach. Bounded by a watchdog of the test's own.
TEST_F(SandboxFixture, CWorkIsChargedToTheRunAndCutWithIt) {
  const testsupport::Watchdog watchdog(std::chrono::seconds(60), "the charged C work");
  // A million instructions would be plenty for these chunks if C work were free. The utf8.len loop
  // scans 2^20 bytes 10000 times, nearly 10 GiB, in some tens of thousands of instructions.
  constexpr SandboxEnv kWork{"work", 1'000'000};
  // The patterns backtrack over a long subject that has no match. table.move would take 2^53 steps
  // in one call without using memory, and the last chunk shifts over 65000 entries for each insert
  // at the front.
  for (const char* chunk : {
           "return ('a'):rep(2^17):find(('a-'):rep(5) .. 'b')",
           "return ('a'):rep(2^17):match(('.-'):rep(6) .. 'b')",
           "return ('a'):rep(2^17):gsub(('a*'):rep(4) .. 'b', '')",
           "for x in ('a'):rep(2^17):gmatch(('a?'):rep(40) .. 'b') do end",
           "return string.find(('a'):rep(2^17), '(.-)(.-)(.-)(.-)%1b')",
           "local s = ('a'):rep(2^20) for i = 1, 2000 do s:find(('a'):rep(2^14) .. 'b', 1, true) end",
           "table.move({}, 1, 2^53, 1)",
           "local s = ('x'):rep(2^20) for i = 1, 3000 do local t = s .. s end",
           "local s = ('x'):rep(2^20) for i = 1, 10000 do utf8.len(s) end",
           "local t = {} for i = 1, 2^16 do t[i] = i end for i = 1, 4000 do table.insert(t, 1, 0) end",
       }) {
    const size_t before = console.lines.size();
    CallResult r = LuaSandbox::Run(L, kWork, chunk);
    EXPECT_FALSE(r.ok) << chunk;
    EXPECT_NE(r.error.find("instruction limit"), std::string::npos) << chunk << ": " << r.error;
    EXPECT_EQ(console.lines.size(), before + 1) << chunk << ": logged once";
  }
  // Ordinary patterns must still fit the limit. gsub also returns a count, but it is not last in
  // the list and gives just its first value, so the capture 'k' is at index 1.
  CallResult ok = LuaSandbox::Run(L, kWork, "return ('a  b c'):gsub('%s+', ' '), ('k=v'):match('(%w+)=(%w+)')");
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.values[0].ToString(), "a b c");
  EXPECT_EQ(ok.values[1].ToString(), "k");
}

// C++ memory that a binding makes for a script counts against the run's budget while it is
// held, and is refused past it.
TEST_F(SandboxFixture, TheClientsMemoryForAScriptCountsAgainstTheRunsBudget) {
  // A charge lasts as long as its pointer is held here. The vector is local to the test, so what
  // remains in it is released before the fixture's state goes away.
  std::vector<std::shared_ptr<const void>> held;
  L.SetFunction("Game.Alloc", [&](lua_State* s) {
    held.push_back(L.ChargeMemory(static_cast<size_t>(luaL_checkinteger(s, 1))));
    return 0;
  });
  const size_t before = L.BytesInUse();
  // Two charges make 14 MiB and fit, while the third would make 21 MiB and does not. The pcall
  // around each call cannot save the run once the budget is passed.
  CallResult r = LuaSandbox::Run(L, kServer, "for i = 1, 3 do pcall(Game.Alloc, 7 * 2^20) end return 1");
  EXPECT_FALSE(r.ok) << "the third charge passes the budget, and the run is cut";
  EXPECT_NE(r.error.find("memory limit"), std::string::npos) << r.error;
  // The refused charge never returned to the binding, so nothing was stored for it.
  EXPECT_EQ(held.size(), 2u);
  EXPECT_GE(L.BytesInUse(), before + (size_t{14} << 20));
  held.clear();
  EXPECT_LT(L.BytesInUse(), before + (size_t{1} << 20)) << "a released charge is given back";
  // With the earlier charges given back, a new run can take 7 MiB again.
  EXPECT_TRUE(LuaSandbox::Run(L, kServer, "Game.Alloc(7 * 2^20) return 1").ok);
}

// The counted pattern functions answer as the standard ones do, on random subjects and
// patterns (fixed seed): results, captures, replacements and errors alike.
TEST(SandboxPatterns, TheCountedPatternsAnswerAsTheStandardOnes) {
  LuaState L;
  lua_State* s = L.L();
  // The counted functions go into a table of their own, so both versions can be called side by
  // side in one state. The standard library table stays on the stack until the final pop.
  lua_getglobal(s, "string");
  lua_newtable(s);
  LuaPattern::Install(s, -1);
  lua_setglobal(s, "counted");
  lua_pop(s, 1);
  // Compare runs the same calls through both libraries and joins the outcomes into one text each.
  // Types are written next to values, so the number 1 and the string '1' differ, and pcall's flag
  // and message are part of the text, so errors must match too. Replacements are tried as a
  // string, a function limited to 3 matches, and a table in which false keeps the match. The
  // gmatch loop stops after about 200 results to keep the text short.
  ASSERT_TRUE(L.DoString(R"(
    local function pack(...) return {n = select('#', ...), ...} end
    local function show(t) local o = {} for i = 1, t.n do o[i] = type(t[i]) .. ':' .. tostring(t[i]) end return table.concat(o, ',') end
    local function gm(lib, s, p, init) return function()
      local o = {} for a, b in lib.gmatch(s, p, init) do o[#o + 1] = tostring(a) .. '|' .. tostring(b) if #o > 200 then break end end
      return table.concat(o, ',') end end
    function Compare(s, p, init, plain, repl)
      local out = {}
      for _, lib in ipairs({string, counted}) do
        local r = {}
        r[1] = show(pack(pcall(lib.find, s, p, init, plain)))
        r[2] = show(pack(pcall(lib.match, s, p, init)))
        r[3] = show(pack(pcall(gm(lib, s, p, init))))
        r[4] = show(pack(pcall(lib.gsub, s, p, repl)))
        r[5] = show(pack(pcall(lib.gsub, s, p, function(a, b) return b or a .. '!' end, 3)))
        r[6] = show(pack(pcall(lib.gsub, s, p, {a = 'A', b = false})))
        out[#out + 1] = table.concat(r, ' ; ')
      end
      return out[1] == out[2], out[1], out[2]
    end)").ok);
  std::mt19937 rng(4711);
  auto pick = [&](std::initializer_list<const char*> from) { return *(from.begin() + rng() % from.size()); };
  for (int round = 0; round < 4000; ++round) {
    std::string subject, pattern;
    // Up to 11 pieces for the subject and up to 6 for the pattern; either may be empty.
    for (int i = int(rng() % 12); i > 0; --i) subject += pick({"a", "b", "(", ")", " ", ".", "%", "-", "ab", "1", "\n"});
    for (int i = int(rng() % 7); i > 0; --i)
      pattern += pick({"a", "b", ".", "%a", "%d", "%s", "%W", "[ab]", "[^a]", "[a-c%d]", "*", "+", "-", "?", "(", ")", "()",
                       "%1", "%2", "%b()", "%f[%a]", "^", "$", "%", "[", "]", "%%", "%.", "[%]]", "[]"});
    // In about a third of the rounds the start lies between -6 and 9, which includes 0, negative
    // positions and ones past the end of a short subject. Otherwise it is nil and the default
    // applies.
    const LuaValue init = rng() % 3 == 0 ? LuaValue(int64_t(rng() % 16) - 6) : LuaValue();
    const LuaValue plain = LuaValue(rng() % 4 == 0);
    // Some replacements are malformed or name a capture that the pattern may not have, to compare
    // the errors as well.
    const LuaValue repl = LuaValue(pick({"<%0>", "%1", "%%", "x%2", "%", "-"}));
    CallResult r = L.GetGlobal("Compare").ToFunction().Call({LuaValue(subject), LuaValue(pattern), init, plain, repl});
    // Errors of the pattern functions are caught inside Compare, so a failure here means that the
    // comparison itself broke.
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(r.values[0].ToBool()) << "subject '" << subject << "' pattern '" << pattern << "'\n standard: "
                                      << r.values[1].ToString() << "\n counted:  " << r.values[2].ToString();
  }
}

}  // namespace
