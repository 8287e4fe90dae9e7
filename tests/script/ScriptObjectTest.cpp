/*
 * Checks how a C++ handle to a Lua object builds its instance, calls members and reports errors,
 * and how its delayed calls run. ScriptObjectTest loads a few small Lua classes before each test;
 * DelayCallTest adds a Counter that can reach its own ScriptRun from Lua. Nothing fires by itself:
 * one Update moves a delayed call from new to waiting, and a later one runs it. Results are read
 * back from the instance's own table.
 */
#include "script/ScriptObject.h"

#include "ScriptFixture.h"
#include "core/FunctionParamSet.h"
#include "script/ScriptMgr.h"

namespace {

using lua::LuaValue;
using lua::LuaValues;

// Lua classes in the usual shape: Class.new() returns an instance whose "mt" is the class.
const char* kClasses = R"(
  Counter = {}
  Counter.__index = Counter
  function Counter.new(start)
    local o = setmetatable({ n = start or 0, log = '' }, Counter)
    o.mt = Counter
    o.OnlyOnInstance = function() return 'instance' end
    return o
  end
  function Counter:Add(k, extra) self.n = self.n + k; return self.n, extra end
  function Counter:Note(s) self.log = self.log .. (s or '-') end
  function Counter:Fail() error('member failed') end
  function Counter:QueueZero(s) self.runner:DelayCall(0, 'Note', s) end
  NotAClass = { new = function() return 42 end }
  Logic = {}
  function Logic.new(runner, fps)
    local o = { mt = Logic, runner = runner, who = fps:GetS('who'), log = '' }
    runner:DelayCall(0, 'Note', 'x')
    return o
  end
  function Logic:Note(s) self.log = self.log .. s end
  function Logic:Poke() return self.runner:IsDoingDelayCall() end
)";

struct ScriptObjectTest : ScriptTest {
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kClasses));
  }
  static LuaValue Field(const ScriptObject& o, const char* name) { return o.GetTable().Get(name); }
};

TEST_F(ScriptObjectTest, ConstructAndCallMembers) {
  // n starts at 10, so adding 5 gives 15, the next 1 gives 16, and after n is set to 100 from C++
  // one more gives 101.
  ScriptObject o("Counter.new", {LuaValue(10)});
  ASSERT_TRUE(o.GetTable().IsValid());
  EXPECT_EQ(o.GetMetaTable(), LuaValue(ScriptMgr::Instance().GetByPath("Counter")).ToTable());
  auto r = o.CallMember("Add", {LuaValue(5), LuaValue("x")});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0], LuaValue(15));
  EXPECT_EQ((*r)[1], LuaValue("x"));
  std::optional<LuaValues> ret;
  o.CallMemberAndReturn("Add", {LuaValue(1)}, ret);
  ASSERT_TRUE(ret);
  EXPECT_EQ(ret->at(0), LuaValue(16));
  // Members are looked up on the class table only.
  EXPECT_FALSE(o.CallMember("OnlyOnInstance", {}));
  EXPECT_FALSE(o.CallMember("Missing", {}));
  o.SetMember("n", LuaValue(100));
  EXPECT_EQ(o.CallMember("Add", {LuaValue(1)})->at(0), LuaValue(101));
  EXPECT_TRUE(errors.empty());
  o.Release();
  EXPECT_FALSE(o.GetTable().IsValid());
  EXPECT_FALSE(o.CallMember("Add", {LuaValue(1)}));
}

TEST_F(ScriptObjectTest, HandlesWithoutAnInstance) {
  // NotAClass.new does run but returns the number 42, and Missing.new is defined nowhere; neither
  // leaves a table to hold.
  for (const char* ctor : {"NotAClass.new", "Missing.new", ""}) {
    ScriptObject o(ctor);
    EXPECT_FALSE(o.GetTable().IsValid()) << ctor;
    EXPECT_FALSE(o.CallMember("Add", {})) << ctor;
    o.SetMember("n", LuaValue(1));
  }
  ScriptObject empty;
  EXPECT_FALSE(empty.CallMember("Add", {}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptObjectTest, FailingMembers) {
  ScriptObject o("Counter.new");
  // A member that is found but raises an error gives an engaged, empty result; a missing one gives
  // no result at all.
  auto r = o.CallMember("Fail", {});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->empty());
  EXPECT_EQ(ErrorsWith("member failed"), 1u);
  // Filled beforehand to show that a failing call clears the caller's old value.
  std::optional<LuaValues> ret = LuaValues{LuaValue(1)};
  o.CallMemberAndReturn("Fail", {}, ret);
  EXPECT_FALSE(ret);
  o.bCatchException = false;
  EXPECT_THROW(o.CallMember("Fail", {}), ScriptError);
  EXPECT_THROW(o.CallMemberAndReturn("Fail", {}, ret), ScriptError);
  // Still 2, from the two caught calls: an error that is thrown to the caller is not recorded as
  // well.
  EXPECT_EQ(ErrorsWith("member failed"), 2u);
}

struct DelayCallTest : ScriptObjectTest {
  void SetUp() override {
    ScriptObjectTest::SetUp();
    run = std::make_unique<ScriptRun>("Counter.new");
    run->SetMember("runner", LuaValue::Object(run.get()));
  }
  std::string Log() const { return Field(*run, "log").ToString(); }
  std::unique_ptr<ScriptRun> run;
};

TEST_F(DelayCallTest, FiresAfterItsDelayCountedFromTheNextUpdate) {
  // 0.5 and 0.25 are exact in binary floating point, so two counted steps leave exactly zero.
  run->DelayCall(0.5f, "Note", LuaValue("a"));
  run->Update(0.25f);  // moves it to waiting
  run->Update(0.25f);  // 0.25 left
  EXPECT_EQ(Log(), "");
  run->Update(0.25f);
  EXPECT_EQ(Log(), "a");
  run->Update(10);
  EXPECT_EQ(Log(), "a");  // once
  EXPECT_FALSE(run->IsDoingDelayCall(""));
}

TEST_F(DelayCallTest, ZeroDelayNeverRunsInTheFrameThatQueuedIt) {
  run->DelayCall(0, "Note", LuaValue("a"));
  run->Update(0.02f);
  EXPECT_EQ(Log(), "");
  run->Update(0.02f);
  EXPECT_EQ(Log(), "a");
  // Queued by a member during a walk: visited in that walk, yet only moved to waiting.
  run->DelayCall(0, "QueueZero", LuaValue("b"));
  run->Update(0.02f);
  run->Update(0.02f);  // QueueZero runs and queues Note('b')
  EXPECT_EQ(Log(), "a");
  EXPECT_TRUE(run->IsDoingDelayCall("Note"));
  run->Update(0.02f);
  EXPECT_EQ(Log(), "ab");
  // A nil argument reaches the member as nil.
  run->DelayCall(0, "Note", LuaValue());
  // Steps of zero length suffice, as a zero delay waits for an Update and not for time.
  run->Update(0);
  run->Update(0);
  EXPECT_EQ(Log(), "ab-");
}

TEST_F(DelayCallTest, CancelAndQuery) {
  run->DelayCall(0.1f, "Note", LuaValue("a"));
  // Leaves the first Note waiting while the second is still new, so cancelling by name has to
  // reach both stages.
  run->Update(0.01f);  // waiting
  run->DelayCall(0.1f, "Note", LuaValue("b"));  // new
  run->DelayCall(0.1f, "Add", LuaValue(1));
  EXPECT_TRUE(run->IsDoingDelayCall(""));
  EXPECT_TRUE(run->IsDoingDelayCall("Note"));
  run->CancelDelayCall("Note");
  EXPECT_FALSE(run->IsDoingDelayCall("Note"));
  EXPECT_TRUE(run->IsDoingDelayCall("Add"));
  run->CancelAllDelayCall();
  EXPECT_FALSE(run->IsDoingDelayCall(""));
  // Two entries of one name are independent.
  run->DelayCall(0, "Note", LuaValue("1"));
  run->DelayCall(0.05f, "Note", LuaValue("2"));
  // The first step moves both to waiting, the second runs "1" and takes the other from 0.05 to
  // 0.03, the third leaves 0.01 and the fourth runs "2".
  for (int i = 0; i < 4; ++i) run->Update(0.02f);
  EXPECT_EQ(Log(), "12");
}

TEST_F(ScriptObjectTest, ConstructedAsBattleLogic) {
  ScriptRun run;
  FunctionParamSet fps("who=boss;hp=3");
  EXPECT_TRUE(run.ContructAsBattleLogic("Logic", fps));
  EXPECT_EQ(run.sName, "Logic");
  EXPECT_EQ(Field(run, "who"), LuaValue("boss"));
  EXPECT_EQ(run.CallMember("Poke", {})->at(0), LuaValue(true));  // Lua queued a call through the handle
  // One Update moves the constructor's queued Note to waiting, the next runs it.
  run.Update(0);
  run.Update(0);
  EXPECT_EQ(Field(run, "log"), LuaValue("x"));
  ScriptRun missing;
  EXPECT_FALSE(missing.ContructAsBattleLogic("NoSuchLogic", fps));
}

TEST_F(ScriptObjectTest, AHandleLuaKeepsReadsAsGoneOnceDestroyed) {
  LuaValue inst;
  {
    ScriptRun run;
    ASSERT_TRUE(run.ContructAsBattleLogic("Logic", FunctionParamSet()));
    inst = run.GetTable();
  }
  // The handle is gone, so Poke is fetched by path and given the table as self; its use of
  // self.runner must then fail as a Lua error, not touch the destroyed object.
  lua::LuaFunction poke = ScriptMgr::Instance().GetByPath("Logic.Poke").ToFunction();
  auto call = poke.Call({inst});
  EXPECT_FALSE(call.ok);
  EXPECT_NE(call.error.find("gone"), std::string::npos);
}

}  // namespace
