// Chunks and calls from outside the client run closed off: no system libraries, read-only
// views of the game, limits on instructions and memory that pcall cannot outlast, and a
// failure that only logs. The game's own environment loses its reach into the system.
#include "platform/lua/LuaSandbox.h"

#include <gtest/gtest.h>

#include <random>

#include "support/LogSink.h"
#include "support/Mutate.h"

using namespace lua;

namespace {

constexpr SandboxEnv kServer{"server"};
constexpr SandboxEnv kTight{"loop", 100000};

struct SandboxFixture : ::testing::Test {
  LuaState L;
  ConsoleCapture console;
  void SetUp() override {
    ASSERT_TRUE(L.DoString("exited = false; Game = { value = 41, list = {1, 2, 3} }; "
                           "function Game.Add(a) return Game.value + a end "
                           "function Game.Bump() Game.value = Game.value + 1 end "
                           "function Game.Spin() while true do pcall(function() while true do end end) end end "
                           "function Game.Self() return Game end "
                           "function Game.Len(t) return #t end "
                           "Game.Proto = setmetatable({}, {__index = _G})")
                    .ok);
    ASSERT_TRUE(L.DoString("local real = os.exit; os.exit = function() exited = true end").ok);
  }
  int ErrorLines(std::string_view part) const {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
  int64_t GameValue() { return L.GetGlobal("Game").ToTable().Get("value").ToInt64(); }
};

TEST_F(SandboxFixture, AChunkCallingOsExitDoesNothingAndLogs) {
  CallResult r = LuaSandbox::Run(L, kServer, "os.exit(1)");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(L.GetGlobal("exited").ToBool());
  EXPECT_EQ(ErrorLines("Sandboxed chunk server failed"), 1);
}

TEST_F(SandboxFixture, SystemLibrariesAndLoadersAreOutOfReach) {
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
  EXPECT_EQ(r.values[4].ToInt64(), 109);
  EXPECT_EQ(r.values[5].ToInt64(), 3) << "a view goes back to a game function as its table";
  EXPECT_TRUE(r.values[6].ToBool());
  EXPECT_TRUE(L.GetGlobal("leaked").IsNil());  // assignments stay in the chunk's own table
  CallResult again = LuaSandbox::Run(L, kServer, "return leaked");
  ASSERT_TRUE(again.ok);
  EXPECT_TRUE(again.values[0].IsNil()) << "a chunk's globals end with it";
  CallResult x = LuaSandbox::Run(L, kServer, "local ok, e = xpcall(function(a) error(a, 0) end, function(m) return m .. '!' end, 'bad') "
                                             "return ok, e, select('#', xpcall(function() return 1, 2 end, print))");
  ASSERT_TRUE(x.ok) << x.error;
  EXPECT_FALSE(x.values[0].ToBool());
  EXPECT_EQ(x.values[1].ToString(), "bad!");
  EXPECT_EQ(x.values[2].ToInt64(), 3);
  // A game function may change the game: it is the game's own code.
  ASSERT_TRUE(LuaSandbox::Run(L, kServer, "Game.Bump()").ok);
  EXPECT_EQ(GameValue(), 42);
}

TEST_F(SandboxFixture, GameTablesAreReadOnlyThroughEveryWay) {
  const LuaValue add = L.GetByPath("Game.Add");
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
  EXPECT_EQ(own.values[0].ToInt64(), 5);
  EXPECT_TRUE(L.GetGlobal("Game").IsTable());
}

TEST_F(SandboxFixture, EndlessChunksStopAtTheLimitEvenInsidePcall) {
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
  constexpr SandboxEnv kSmall{"memory", 1'000'000'000, size_t{2} << 20};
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
    EXPECT_EQ(L.MemoryCeiling(), 0u);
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
  EXPECT_FALSE(LuaSandbox::Run(L, kServer, "setmetatable({}, {__gc = function() while true do end end})").ok);
  EXPECT_TRUE(LuaSandbox::Run(L, kServer, "return setmetatable({}, {__index = {a = 1}}).a").ok);
  EXPECT_TRUE(L.DoString("collectgarbage()").ok);
}

TEST_F(SandboxFixture, AChunksFunctionThatTheGameKeepsRunsUnderTheChunksLimitsLater) {
  ASSERT_TRUE(L.DoString("function Game.Keep(f) Game.kept = f end").ok);
  ASSERT_TRUE(LuaSandbox::Run(L, kTight, "Game.Keep(function(a) return a + 1 end)").ok);
  CallResult later = L.DoString("return Game.kept(4)");
  ASSERT_TRUE(later.ok) << later.error;
  EXPECT_EQ(later.values[0].ToInt64(), 5);
  ASSERT_TRUE(LuaSandbox::Run(L, kTight, "Game.Keep(function() while true do pcall(function() while true do end end) end end)").ok);
  CallResult cut = L.DoString("return pcall(Game.kept)");
  ASSERT_TRUE(cut.ok) << cut.error;
  EXPECT_FALSE(cut.values[0].ToBool());
  EXPECT_NE(cut.values[1].ToString().find("instruction limit"), std::string::npos);
  EXPECT_EQ(L.MemoryCeiling(), 0u);
  EXPECT_TRUE(L.DoString("local n = 0 for i = 1, 300000 do n = n + 1 end").ok) << "no limit is left behind";
}

TEST_F(SandboxFixture, ARunInsideARunKeepsTheOuterLimits) {
  L.SetFunction("Game.Nested", [this](lua_State*) {
    LuaSandbox::Run(L, kServer, "while true do end");
    return 0;
  });
  const size_t before = console.lines.size();
  CallResult r = LuaSandbox::Run(L, kTight, "Game.Nested() return 1");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(console.lines.size(), before + 2) << "the inner chunk and the outer one";
  EXPECT_TRUE(LuaSandbox::Run(L, kServer, "return 1").ok);
}

TEST_F(SandboxFixture, CallsByPathReachOnlyTheGamesOwnFunctions) {
  struct Case {
    const char* path;
    bool ok, logged;
  };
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
  EXPECT_EQ(GameValue(), 42) << "only the one Bump";
  EXPECT_FALSE(L.GetGlobal("exited").ToBool());
}

// The game's own environment: the game keeps what its scripts use, not the system.
TEST(SandboxClosing, TheGamesEnvironmentKeepsTimeButLosesTheSystem) {
  LuaState L;
  LuaSandbox::CloseSystemReach(L);
  CallResult r = L.DoString(
      "return os.execute, os.exit, os.remove, os.rename, os.getenv, os.tmpname, io, package.loadlib, loadfile, dofile,"
      " #package.searchers, type(os.time()), type(os.clock()), type(os.date('%Y')), package.loaded.io");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.values.size(), 15u);
  for (size_t i = 0; i < 10; ++i) EXPECT_TRUE(r.values[i].IsNil()) << i;
  EXPECT_EQ(r.values[10].ToInt64(), 1) << "only the preload searcher";
  EXPECT_EQ(r.values[11].ToString(), "number");
  EXPECT_EQ(r.values[12].ToString(), "number");
  EXPECT_EQ(r.values[13].ToString(), "string");
  EXPECT_TRUE(r.values[14].IsNil());
  CallResult bin = L.DoString("local f, err = load(string.dump(function() return 1 end)) return f, err");
  ASSERT_TRUE(bin.ok) << bin.error;
  EXPECT_TRUE(bin.values[0].IsNil()) << "no compiled chunks";
  CallResult text = L.DoString("package.preload.m = function() return 7 end return load('return 1 + 1', 'x', 'b')(), require('m')");
  ASSERT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.values[0].ToInt64(), 2);
  EXPECT_EQ(text.values[1].ToInt64(), 7);
}

TEST_F(SandboxFixture, DamagedChunksFailOrRunWithoutReachingTheHost) {
  const std::string valid = "local s = 0 for i = 1, 10 do s = s + i end if s > 50 then return Game.Add(s) end return math.abs(-1)";
  std::mt19937 rng(3);
  for (int round = 0; round < 300; ++round) {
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
  ASSERT_TRUE(L.DoString("calls = 0; debug.sethook = function() calls = calls + 1 end; "
                         "Game.Proto.Hit = function() return 'hit' end")
                  .ok);
  const std::vector<std::string> valid = {"Game.Add", "Game.Proto.Hit", "debug.sethook", "Game.Len"};
  std::mt19937 rng(20261227);
  for (int round = 0; round < 600; ++round) {
    const std::string path = testsupport::Mutate(valid[size_t(round) % valid.size()], rng);
    CallResult r = LuaSandbox::Call(L, kTight, path, {LuaValue(1)});
    if (r.ok) {
      EXPECT_EQ(path.rfind("Game.", 0), 0u) << path;
    }
  }
  EXPECT_EQ(L.GetGlobal("calls").ToInt64(), 0);
  EXPECT_EQ(GameValue(), 41);
}

}  // namespace
