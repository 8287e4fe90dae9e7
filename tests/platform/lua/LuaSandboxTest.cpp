// Chunks from outside the client run closed off: no system libraries, a limit on
// instructions that pcall cannot outlast, and a failure that only logs.
#include "platform/lua/LuaSandbox.h"

#include <gtest/gtest.h>

#include <random>

#include "support/LogSink.h"
#include "support/Mutate.h"

using namespace lua;

namespace {

struct SandboxFixture : ::testing::Test {
  LuaState L;
  ConsoleCapture console;
  void SetUp() override {
    ASSERT_TRUE(L.DoString("exited = false; Game = { value = 41 }; function Game.Add(a) return Game.value + a end").ok);
    ASSERT_TRUE(L.DoString("local real = os.exit; os.exit = function() exited = true end").ok);
  }
  int ErrorLines(std::string_view part) const {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(SandboxFixture, AChunkCallingOsExitDoesNothingAndLogs) {
  CallResult r = LuaSandbox::Run(L, "os.exit(1)", "server");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(L.GetGlobal("exited").ToBool());
  EXPECT_EQ(ErrorLines("Sandboxed chunk server failed"), 1);
}

TEST_F(SandboxFixture, SystemLibrariesAndLoadersAreOutOfReach) {
  for (const char* chunk : {"return io", "return os", "return package", "return debug", "return load", "return loadfile",
                            "return dofile", "return require", "return collectgarbage", "return _G", "return getmetatable",
                            "return string.dump", "return coroutine"}) {
    CallResult r = LuaSandbox::Run(L, chunk);
    ASSERT_TRUE(r.ok) << chunk << ": " << r.error;
    ASSERT_FALSE(r.values.empty());
    EXPECT_TRUE(r.values[0].IsNil()) << chunk;
  }
  // Compiled chunks are refused.
  EXPECT_FALSE(LuaSandbox::Run(L, std::string("\x1bLua", 4)).ok);
}

TEST_F(SandboxFixture, GameGlobalsAndPlainLibrariesStayUsable) {
  CallResult r = LuaSandbox::Run(L, "local t = {3, 1, 2}; table.sort(t); leaked = 1; "
                                    "return Game.Add(1), math.max(t[1], t[3]), ('%d'):format(7), string.upper('a')");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.values.size(), 4u);
  EXPECT_EQ(r.values[0].ToInt64(), 42);
  EXPECT_EQ(r.values[1].ToInt64(), 3);
  EXPECT_EQ(r.values[2].ToString(), "7");
  EXPECT_EQ(r.values[3].ToString(), "A");
  EXPECT_TRUE(L.GetGlobal("leaked").IsNil());  // assignments stay in the chunk's own table
}

TEST_F(SandboxFixture, EndlessChunksStopAtTheLimitEvenInsidePcall) {
  for (const char* chunk : {"while true do end", "while true do pcall(function() while true do end end) end",
                            "local function f() return f() end f()"}) {
    CallResult r = LuaSandbox::Run(L, chunk, "loop", 100000);
    EXPECT_FALSE(r.ok) << chunk;
  }
  // The host's own chunks run without a limit afterwards.
  EXPECT_TRUE(L.DoString("local n = 0 for i = 1, 300000 do n = n + 1 end").ok);
}

TEST_F(SandboxFixture, DamagedChunksFailOrRunWithoutReachingTheHost) {
  const std::string valid = "local s = 0 for i = 1, 10 do s = s + i end if s > 50 then return Game.Add(s) end return os.time()";
  std::mt19937 rng(3);
  for (int round = 0; round < 300; ++round) {
    std::string chunk = testsupport::Mutate(valid, rng);
    (void)LuaSandbox::Run(L, chunk, "mutated", 200000);
  }
  EXPECT_EQ(L.GetGlobal("Game").ToTable().Get("value").ToInt64(), 41);
  EXPECT_FALSE(L.GetGlobal("exited").ToBool());
  CallResult r = L.DoString("return type(os.time)");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.values[0].ToString(), "function");
}

}  // namespace
