/*
 * Exercises the script host from the C++ side: it loads sources, calls Lua functions by dotted
 * path, runs texts and ticks, and then compares what comes back with what was logged. Most tests
 * define a few globals in a private host, call them through ScriptStaticCall in one of its forms,
 * and look into the captured console for errors. Resolved paths are cached, so several tests
 * redefine or reload functions and expect the next call to reach the new one. Static state such as
 * the language table or the debugger switch is shared by the process, and the tests that change it
 * set it back at the end.
 */
#include "script/ScriptMgr.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "ScriptFixture.h"
#include "core/FunctionParamSet.h"
#include "core/def/DefEnum.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "data/EnginePlatformUtils.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "script/ScriptUtils.h"
#include "support/TempDir.h"

namespace {

using lua::LuaValue;
using lua::LuaValues;

struct ScriptMgrTest : ScriptTest {
  ScriptMgr mgr;  // a host of its own; the process-wide one is left alone
  // A chunk that fails marks the test as failed but does not stop it.
  LuaValue Eval(const std::string& expr) {
    LuaValue v;
    EXPECT_TRUE(mgr.ScriptDoString("return " + expr, &v));
    return v;
  }
};

TEST_F(ScriptMgrTest, EnumTablePublishesTheEnumerations) {
  EXPECT_EQ(Eval("enum.EventType.EVENT_ITEM_UPGRADE"), LuaValue(200201));
  EXPECT_EQ(Eval("enum.eLobbyFuncSys.maxcount"), LuaValue(100));
  EXPECT_EQ(Eval("enum.eLobbyFuncSys.gachaJar"), LuaValue(35));
  EXPECT_EQ(Eval("enum.eLobbyFuncSys.none"), LuaValue(0));
  EXPECT_EQ(Eval("enum.UIItemViewType.pet"), LuaValue(7));
  EXPECT_EQ(Eval("(function() local n = 0 for _ in pairs(enum) do n = n + 1 end return n end)()"), LuaValue(27));
  // One enumeration is compared value by value with its protobuf descriptor, so the check follows
  // the schema without a list kept here.
  const auto* mail = Def::FindEnum("MailType");
  ASSERT_NE(mail, nullptr);
  // The quoted index also works for a value name that is a Lua keyword, where dot access would not
  // compile.
  for (int i = 0; i < mail->value_count(); ++i)
    EXPECT_EQ(Eval("enum.MailType['" + mail->value(i)->name() + "']"), LuaValue(mail->value(i)->number()));
}

// By name Battle would come first, and its concatenation would raise because order does not exist
// yet. The expected GLBZ shows Game, then GameLang, then the rest by name.
TEST_F(ScriptMgrTest, LoadsSourcesGameFirstThenStarts) {
  int relayTouches = 0;
  // Counts how often a load touches the notifier relay; one load must do so once.
  mgr.fnTouchNotifierRelay = [&] { ++relayTouches; };
  auto bundle = Bundle({
      {"Battle", "order = order .. 'B'"},  // needs Game's global
      {"Broken", "this is not lua"},
      {"Game", "order = (order or '') .. 'G'\nGame = { Start = function() started = (started or 0) + 1 end }"},
      {"GameLang", "order = order .. 'L'"},
      {"Raises", "error('source raised')"},
      {"Zed", "order = order .. 'Z'"},
  });
  mgr.LoadAllTexts(bundle.get());
  EXPECT_EQ(Eval("order"), LuaValue("GLBZ"));
  EXPECT_EQ(Eval("started"), LuaValue(1));
  EXPECT_EQ(relayTouches, 1);
  // A text that does not compile and one that raises while running are reported under the same
  // heading, and neither keeps Zed or the start call from running.
  EXPECT_EQ(ErrorsWith("Error while compiling:Broken"), 1u);
  EXPECT_EQ(ErrorsWith("Error while compiling:Raises"), 1u);
  EXPECT_EQ(ErrorsWith("source raised"), 1u);
  // All six texts are registered, including the two that failed.
  EXPECT_EQ(ConfigScriptMgr::Instance().GetAllConfig().size(), 6u);
  // A second load runs everything again in the same environment.
  mgr.LoadAllTexts(bundle.get());
  // Game keeps an existing order through (order or ''), so the second pass appends to the first,
  // and Start counts up to 2.
  EXPECT_EQ(Eval("order"), LuaValue("GLBZGLBZ"));
  EXPECT_EQ(Eval("started"), LuaValue(2));
}

TEST_F(ScriptMgrTest, CallsByDottedPathCarryEveryKindOfValue) {
  ASSERT_TRUE(mgr.ScriptAddFileString("T", R"(
    Form = { Event = {} }
    function Form.Event.Echo(...) return ... end
    function Form.Event.Describe(n, s, b, big, fps)
      return math.type(n) .. ' ' .. s .. ' ' .. tostring(b) .. ' ' .. tostring(big + 1) .. ' ' .. fps:GetS('who')
    end
  )"));
  // The set is passed by address and has to outlive the calls below.
  FunctionParamSet fps("who=main");
  LuaValues out;
  // 2^62 + 1 is written out exactly, which proves the number crossed as an integer: a double of
  // that size cannot hold the last digit. The object arrives with its methods, so fps:GetS works
  // inside Lua.
  ASSERT_TRUE(mgr.ScriptStaticCall("Form.Event.Describe",
                                   {LuaValue(3), LuaValue("txt"), LuaValue(true), LuaValue(int64_t{1} << 62),
                                    LuaValue::Object(&fps)},
                                   out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], LuaValue("integer txt true 4611686018427387905 main"));
  // Every result comes back, typed.
  ASSERT_TRUE(mgr.ScriptStaticCall("Form.Event.Echo", {LuaValue(1.25), LuaValue(int64_t{-9007199254740993}), LuaValue(false), LuaValue::Object(&fps)}, out));
  ASSERT_EQ(out.size(), 4u);
  EXPECT_DOUBLE_EQ(out[0].ToNumber(), 1.25);
  EXPECT_EQ(out[1].ToInt64(), -9007199254740993);
  EXPECT_EQ(out[2], LuaValue(false));
  // The same address comes back, not a copy of the set.
  EXPECT_EQ(out[3].ToObject<FunctionParamSet>(), &fps);
  LuaValue first;
  // The single-value form keeps the first result and drops "b".
  ASSERT_TRUE(mgr.ScriptStaticCall("Form.Event.Echo", {LuaValue("a"), LuaValue("b")}, first));
  EXPECT_EQ(first, LuaValue("a"));
  // No result at all makes the receiver nil instead of leaving the "a" from the call before.
  ASSERT_TRUE(mgr.ScriptStaticCall("Form.Event.Echo", {}, first));
  EXPECT_TRUE(first.IsNil());
}

TEST_F(ScriptMgrTest, MissingPathsAreSilentAndNotCached) {
  ASSERT_TRUE(mgr.ScriptDoString("Login = {}"));
  // Starts with an entry so that the emptying by a failed lookup can be seen.
  LuaValues out{LuaValue(1)};
  // Here the table exists and only the last name is missing; in the next call even the first name
  // is.
  EXPECT_FALSE(mgr.ScriptStaticCall("Login.LogRemote", {LuaValue("x")}, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(mgr.ScriptStaticCall("Nowhere.At.All", {}));
  EXPECT_TRUE(errors.empty());
  // The same path is defined after its miss. A remembered miss would make the next call fail.
  ASSERT_TRUE(mgr.ScriptDoString("function Login.LogRemote(s) return s .. '!' end"));
  LuaValue r;
  EXPECT_TRUE(mgr.ScriptStaticCall("Login.LogRemote", {LuaValue("x")}, r));
  EXPECT_EQ(r, LuaValue("x!"));
}

TEST_F(ScriptMgrTest, ErrorsAreLoggedWithTracebackAndTheFrameGoesOn) {
  engine::Engine eng;
  // The counter goes up before the failing index, so it tells how often the body was entered even
  // though no call succeeds.
  ASSERT_TRUE(mgr.ScriptDoString("calls = 0\nfunction Fails() calls = calls + 1; local t = nil; return t.field end"));
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_FALSE(mgr.ScriptStaticCall("Fails", {}));
    // The host's tick and the engine's frame follow a failed call directly, as they would in a
    // running game.
    mgr.Update();
    eng.Step(0.02f);
  }
  // One report for each of the two frames: a repeated error is not held back.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(ErrorsWith("stack traceback"), 2u);
  EXPECT_EQ(ErrorsWith("attempt to index a nil value"), 2u);
  EXPECT_EQ(Eval("calls"), LuaValue(2));  // the cached function was called again
  EXPECT_EQ(eng.time().frameCount, 2);
}


// A failing call gives false, logs the Lua message with its traceback once, and leaves no
// result, in each form; a missing function gives false and logs nothing.
TEST_F(ScriptMgrTest, FailedCallsLeaveNoResultInAnyForm) {
  ASSERT_TRUE(mgr.ScriptDoString("function Raises(a) error('raised with ' .. tostring(a)) end"));
  using Form = std::function<bool(const char*, LuaValues&, LuaValue&)>;
  // Each form uses only the receiver it is named after, so the other keeps its stale value and
  // shows that the call did not touch it.
  const std::pair<const char*, Form> forms[] = {
      {"no results", [&](const char* p, LuaValues&, LuaValue&) { return mgr.ScriptStaticCall(p, {LuaValue(7)}); }},
      {"all results",
       [&](const char* p, LuaValues& all, LuaValue&) { return mgr.ScriptStaticCall(p, {LuaValue(7)}, all); }},
      {"first result",
       [&](const char* p, LuaValues&, LuaValue& first) { return mgr.ScriptStaticCall(p, {LuaValue(7)}, first); }},
  };
  for (const auto& [name, call] : forms) {
    SCOPED_TRACE(name);
    errors.clear();
    // Both receivers hold something before the call, otherwise an untouched one could not be told
    // from a cleared one.
    LuaValues all{LuaValue("stale")};
    LuaValue first("stale");
    EXPECT_FALSE(call("Raises", all, first));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("raised with 7"), std::string::npos);
    EXPECT_NE(errors[0].find("stack traceback"), std::string::npos);
    // Only the form that collects all results empties the list; for the other two its single stale
    // entry remains.
    EXPECT_EQ(all.size(), std::string_view(name) == "all results" ? 0u : 1u);
    EXPECT_EQ(first.IsNil(), std::string_view(name) == "first result");
    errors.clear();
    // Filled again, because the failing call above may have cleared them.
    all = {LuaValue("stale")};
    first = LuaValue("stale");
    // A missing function clears the receiver just as a raising one does, but logs nothing.
    EXPECT_FALSE(call("Missing.Function", all, first));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(all.size(), std::string_view(name) == "all results" ? 0u : 1u);
    EXPECT_EQ(first.IsNil(), std::string_view(name) == "first result");
  }
}

// Calls are told apart by the text of their path, wherever that text lives: a buffer reused
// for another path reaches the other function. Short paths and paths longer than a cached
// entry holds in itself, differing only in their last characters.
TEST_F(ScriptMgrTest, CallsFollowThePathTextNotWhereItIsKept) {
  // The long name points back at Form itself, so both prefixes lead to the same two functions.
  ASSERT_TRUE(mgr.ScriptDoString("Form = {}\nfunction Form.One() return 1 end\nfunction Form.Two() return 2 end\n"
                                 "Form.WithAFarLongerNameThanMost = Form"));
  // The paths come to 8 and 35 characters.
  for (const std::string prefix : {"Form.", "Form.WithAFarLongerNameThanMost."}) {
    SCOPED_TRACE(prefix);
    std::string path = prefix + "One";
    LuaValue r;
    ASSERT_TRUE(mgr.ScriptStaticCall(path, {}, r));
    EXPECT_EQ(r, LuaValue(1));
    // Neither address nor length changes here, so a cache keyed on either would still answer 1.
    path.replace(prefix.size(), 3, "Two");  // same length, same buffer
    ASSERT_TRUE(mgr.ScriptStaticCall(path, {}, r));
    EXPECT_EQ(r, LuaValue(2));
    // Going back to the first text must find One again, although Two was called in between.
    path = prefix + "One";
    ASSERT_TRUE(mgr.ScriptStaticCall(path, {}, r));
    EXPECT_EQ(r, LuaValue(1));
    // The same text elsewhere finds the same function.
    const std::string copy = path;
    ASSERT_TRUE(mgr.ScriptStaticCall(copy, {}, r));
    EXPECT_EQ(r, LuaValue(1));
    // The function resolved through the prefix equals the one read by the short path, even when
    // the prefix takes the detour through the long name.
    EXPECT_EQ(mgr.GetStaticFunction(prefix + "Two"), mgr.GetByPath("Form.Two").ToFunction());
  }
}
// The first result replaces whatever the receiving value held, whatever kind either is.
TEST_F(ScriptMgrTest, FirstResultTakesEachKindOverAHeldInteger) {
  // For any k outside 1 to 4 the function ends without returning a value.
  ASSERT_TRUE(mgr.ScriptDoString("function Pick(k) if k == 1 then return 2 elseif k == 2 then return '3' "
                                 "elseif k == 3 then return 4.5 elseif k == 4 then return {} end end"));
  LuaValue r(int64_t{99});
  ASSERT_TRUE(mgr.ScriptStaticCall("Pick", {LuaValue(1)}, r));
  EXPECT_EQ(r.GetType(), LuaValue::Type::Integer);
  EXPECT_EQ(r.ToInt64(), 2);
  // The text '3' has to stay a string and must not be turned into a number because the receiver
  // held an integer.
  ASSERT_TRUE(mgr.ScriptStaticCall("Pick", {LuaValue(2)}, r));
  EXPECT_EQ(r.GetType(), LuaValue::Type::String);
  EXPECT_EQ(r.ToString(), "3");
  // Put back to an integer before each remaining case, since the previous result left another kind
  // behind.
  r = LuaValue(int64_t{1});
  ASSERT_TRUE(mgr.ScriptStaticCall("Pick", {LuaValue(3)}, r));
  EXPECT_EQ(r.GetType(), LuaValue::Type::Number);
  EXPECT_EQ(r.ToNumber(), 4.5);
  r = LuaValue(int64_t{1});
  ASSERT_TRUE(mgr.ScriptStaticCall("Pick", {LuaValue(4)}, r));
  EXPECT_TRUE(r.IsTable());
  r = LuaValue(int64_t{1});
  // No branch matches 5, so there is no result, and the held integer must give way to nil.
  ASSERT_TRUE(mgr.ScriptStaticCall("Pick", {LuaValue(5)}, r));
  EXPECT_TRUE(r.IsNil());
}

// A call that reloads the sources, which forgets every resolved path, and then fails is
// still reported; the next call reaches the reloaded function.
TEST_F(ScriptMgrTest, ACallThatReloadsAndFailsIsStillReported) {
  // The new text redefines the global Step while the old Step is still running.
  const std::string reloaded = "Game = { Start = function() end }\nfunction Step() return 2 end";
  auto sources = Sources({{"Game", reloaded}});
  ASSERT_TRUE(mgr.ScriptDoString("function Step() Reload(); error('after reload') end"));
  // Reload is a native function that refers to locals of this test, and its return value of 0
  // tells Lua that it leaves no results.
  mgr.env()->SetFunction("Reload", [&](lua_State*) {
    // Runs in the middle of Step. The old function is still on the Lua stack, so it goes on to its
    // error call even though its global now names another function.
    mgr._LoadTextAssets(sources);
    return 0;
  });
  // Holds a value first, to show that the failing call clears it.
  LuaValue r(1);
  EXPECT_FALSE(mgr.ScriptStaticCall("Step", {}, r));
  EXPECT_TRUE(r.IsNil());
  EXPECT_EQ(ErrorsWith("after reload"), 1u);
  // The path was resolved to the old Step before the reload, so this call has to look it up anew
  // to get 2.
  ASSERT_TRUE(mgr.ScriptStaticCall("Step", {}, r));
  EXPECT_EQ(r, LuaValue(2));
}

TEST_F(ScriptMgrTest, ReloadedFunctionsAreTheOnesCalled) {
  const char* const kPath = "Version";  // one text for every call, as at a call site
  LuaValue r;
  // The first call resolves the path, the second is served from what was resolved.
  mgr._LoadTextAssets(Sources({{"Game", "Game = { Start = function() end }\nfunction Version() return 1 end"}}));
  ASSERT_TRUE(mgr.ScriptStaticCall(kPath, {}, r));
  EXPECT_EQ(r, LuaValue(1));
  ASSERT_TRUE(mgr.ScriptStaticCall(kPath, {}, r));  // from the cache
  // The global is replaced in the same environment. A function kept from the first load would
  // still run and answer 1.
  mgr._LoadTextAssets(Sources({{"Game", "Game = { Start = function() end }\nfunction Version() return 2 end"}}));
  ASSERT_TRUE(mgr.ScriptStaticCall(kPath, {}, r));
  EXPECT_EQ(r, LuaValue(2));
  // The function the host holds for the path is the one the environment holds now.
  EXPECT_EQ(mgr.GetStaticFunction(kPath), mgr.GetByPath("Version").ToFunction());
}

TEST_F(ScriptMgrTest, RunningTextsReportFailure) {
  // Preset so that the clearing on failure can be seen.
  LuaValue r(5);
  EXPECT_FALSE(mgr.ScriptDoString("error('raised here')", &r));
  EXPECT_TRUE(r.IsNil());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("raised here"), std::string::npos);
  // The report ends with the text that was run, set off by an arrow on a line of its own, so a
  // failing chunk can be recognised from the log.
  EXPECT_NE(errors[0].find("\n===>error('raised here')"), std::string::npos);
  // Texts that do not even compile give false too, both for an expression and for a named source.
  EXPECT_FALSE(mgr.ScriptDoString("return +"));
  EXPECT_FALSE(mgr.ScriptAddFileString("Src", "local = 1"));
  EXPECT_TRUE(mgr.ScriptAddFileString("Src", "x = 1"));
  // Of several results only the first is kept.
  EXPECT_TRUE(mgr.ScriptDoString("return 1, 2", &r));
  EXPECT_EQ(r, LuaValue(1));
}

TEST_F(ScriptMgrTest, PrintAndMessagesGoToTheLuaChannel) {
  engine::Engine eng;
  // The arguments are joined by a tab, as Lua's own print does.
  ASSERT_TRUE(mgr.ScriptDoString("print('from lua', 42)"));
  EXPECT_TRUE(LogsWith("from lua\t42"));
  // The two functions wrap their text in the same bracketed form and differ in the leading number.
  ScriptMgr::ScriptOutputMsg("out");
  EXPECT_TRUE(LogsWith("[128:out:0]"));
  ScriptMgr::ScriptInternalMsg("internal");
  EXPECT_TRUE(LogsWith("[64:internal:0]"));
}

TEST_F(ScriptMgrTest, LanguageTableFromLua) {
  // Written directly to the static table, so no import is needed for the lookup below.
  LanguageManager::codesTxtDic = {{5, "five"}};
  // Code 5 is in the table; code 6 is not and gives a placeholder text that names it.
  EXPECT_EQ(Eval("GameLang.GetText(5) .. LanguageManager.GetCodeText(6)"), LuaValue("fiveUndefined #6"));
  // Assigning the field in Lua changes the C++ static itself, not a copy in the Lua table.
  ASSERT_TRUE(mgr.ScriptDoString("LanguageManager.GAMELANG_ROW = 2"));
  EXPECT_EQ(LanguageManager::GAMELANG_ROW, 2);
  TextAsset ta{"GameLang", "9\tzh\ten"};
  ASSERT_TRUE(mgr.ScriptStaticCall("LanguageManager.ImportGameLangTxt", {LuaValue::Object(&ta)}));
  EXPECT_EQ(GameLang::GetText(9), "en");
  // Both statics outlive this test, so the row goes back to 1 and the table is emptied.
  LanguageManager::GAMELANG_ROW = 1;
  LanguageManager::codesTxtDic.clear();
}

TEST_F(ScriptMgrTest, TickReleasesAndExitStopsEverything) {
  ASSERT_TRUE(mgr.ScriptDoString("function F() return {} end"));
  {
    // The table's reference ends with the inner scope, but it is only queued there and not yet
    // released.
    LuaValue t;
    ASSERT_TRUE(mgr.ScriptStaticCall("F", {}, t));
  }
  EXPECT_GT(mgr.env()->PendingReleases(), 0u);
  // The tick is what works off the queue; without it references dropped by C++ would pile up.
  mgr.Update();
  EXPECT_EQ(mgr.env()->PendingReleases(), 0u);
  mgr.GabbageCollect();
  // After Exit there is no environment, and each entry point below has to answer with false, nil
  // or an invalid table instead of reaching for one.
  mgr.Exit();
  EXPECT_EQ(mgr.env(), nullptr);
  EXPECT_FALSE(mgr.ScriptStaticCall("F", {}));
  EXPECT_FALSE(mgr.ScriptDoString("return 1"));
  EXPECT_FALSE(mgr.ScriptAddFileString("x", "x = 1"));
  EXPECT_TRUE(mgr.GetByPath("F").IsNil());
  EXPECT_FALSE(mgr.ScriptNewTable().IsValid());
  // A tick that arrives after Exit has to pass without an environment.
  mgr.Update();
}

TEST(ScriptMgrDebugger, LoadsOnlyWhenTurnedOnAndListensOnLoopback) {
  // The debugger library is looked for in the current folder, so the test moves into a temporary
  // one and remembers where it was.
  auto old = std::filesystem::current_path();
  TempDir dir{"script_dbg"};
  std::filesystem::current_path(dir.path());
  std::ofstream("emmy_core.so").flush();  // the library's presence is what is checked
  // A stand-in module that records how it was asked to listen.
  std::ofstream("emmy_core.lua") << "return { tcpListen = function(h, p) listened = h .. ':' .. p end }";
  {
    // The library file is there but the switch is off, so nothing is loaded.
    ScriptMgr off;
    EXPECT_TRUE(off.GetByPath("listened").IsNil());
  }
  // The switch is static and takes effect while a host is being constructed, so it has to be set
  // before the next one is made.
  ScriptMgr::bEnableDebugger = true;
  {
    ScriptMgr on;
    EXPECT_EQ(on.GetByPath("listened"), LuaValue("127.0.0.1:9966"));
  }
  std::filesystem::remove("emmy_core.so");
  {
    ScriptMgr noFile;
    EXPECT_TRUE(noFile.GetByPath("listened").IsNil());
  }
  ScriptMgr::bEnableDebugger = false;
  // Leaves the temporary folder before dir goes out of scope and removes it.
  std::filesystem::current_path(old);
}

TEST(ScriptUtils, SharedArgumentArrays) {
  // Each count has one array that every caller shares, so its contents last only until the next
  // caller fills the same count.
  EXPECT_EQ(&ScriptUtils::GetParamsByCount(3), &ScriptUtils::GetParamsByCount(3));
  EXPECT_EQ(ScriptUtils::GetParamsByCount(3).size(), 3u);
  EXPECT_EQ(ScriptUtils::GetParamsByCount(10).size(), 10u);
  EXPECT_EQ(ScriptUtils::GetParamsByCount(0).size(), 0u);
  // Fills and returns the shared array for two arguments instead of a new one.
  auto& p = ScriptUtils::GetParams2(LuaValue(1), LuaValue("b"));
  EXPECT_EQ(&p, &ScriptUtils::GetParamsByCount(2));
  EXPECT_EQ(p[1], LuaValue("b"));
}

// The packaged folder's script bundle, enciphered, through the bundle loader into the host.
struct ScriptBundleTest : ScriptTest {};

TEST_F(ScriptBundleTest, EncipheredScriptBundleRunsEndToEnd) {
  TempDir dir{"script_bundle"};
  // The engine gets its folders first, since the loader is later given only a bundle name and no
  // path.
  engine::EngineOptions o;
  o.app.dataPath = (dir / "data").string();
  o.app.persistentDataPath = (dir / "persist").string();
  engine::Engine eng(o);
  engine::AssetBundleWriter w;
  w.Add("Game", engine::AssetKind::Text, "Game = { Start = function() print('Game.Start ran') end }");
  // The place under the data folder where the loader looks for the name cons.bytes.
  auto file = dir / "data" / "Resources" / "Bundles" / "android" / "cons.bytes";
  std::filesystem::create_directories(file.parent_path());
  // The finished bundle is enciphered as a whole, so the loader has to decipher it before it can
  // read any entry.
  std::string enc = *EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish());
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is opened below. Binary mode keeps the bytes unchanged.
  std::ofstream(file, std::ios::binary).write(enc.data(), static_cast<std::streamsize>(enc.size()));
  ScriptMgr mgr;
  auto bundle = BundleUtils::BundleFromFile("cons.bytes", true);
  ASSERT_TRUE(bundle);
  mgr.LoadAllTexts(bundle.get());
  // The line comes from print inside Start, so it proves the whole way from the file through
  // deciphering and loading to the start call.
  EXPECT_TRUE(LogsWith("Game.Start ran"));
}

}  // namespace
