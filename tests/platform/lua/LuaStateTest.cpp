/*
 * Runs Lua chunks from C++ and checks what crosses the boundary in both directions: values, texts,
 * errors, function and table handles, and C++ objects bound as classes. The fixture-based tests
 * get a fresh Lua state whose print and error output is collected in vectors; the class tests add
 * a dog object that Lua reaches by pointer. Class descriptions are made once for the process, then
 * published into each test's own state. The lifetime tests destroy a handle, a state or an object
 * first and then check that the other side reports this as a failed result, a nil or a null
 * pointer.
 */
#include "platform/lua/LuaState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <lua.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaClass.h"

using namespace lua;
using ::testing::HasSubstr;

namespace {

// GoogleTest builds a new fixture for each test, so globals set in one test are not there in the
// next.
struct LuaFixture : ::testing::Test {
  LuaState L;
  std::vector<std::string> logs, errors;
  void SetUp() override {
    // The first entry receives print output, the second errors. Each view is turned into a string
    // of its own, so the text stays readable after the call that delivered it.
    L.SetPrintHook({[this](std::string_view s) { logs.emplace_back(s); },
                    [this](std::string_view s) { errors.emplace_back(s); }});
  }
  // Takes an expression, not a statement, because "return " is put in front of it. Of several
  // results only the first is kept, and a chunk without results gives a default LuaValue. A
  // failure is recorded without ending the test.
  LuaValue Eval(const std::string& expr) {
    auto r = L.DoString("return " + expr);
    EXPECT_TRUE(r.ok) << r.error;
    return r.values.empty() ? LuaValue() : r.values[0];
  }
};

TEST_F(LuaFixture, ChunkResultsKeepTheirTypes) {
  // The smallest integer is written as a subtraction because Lua reads 9223372036854775808 as a
  // float, and negating that would still give a float. The doubled backslash leaves the escape to
  // Lua, so the zero byte arises in the Lua string and not in the chunk's source.
  auto r = L.DoString("return 9223372036854775807, -9223372036854775807 - 1, 1.5, 'a\\0b', true, nil, 7");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.values.size(), 7u);
  EXPECT_EQ(r.values[0].GetType(), LuaValue::Type::Integer);
  EXPECT_EQ(r.values[0].ToInt64(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(r.values[1].ToInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(r.values[2].GetType(), LuaValue::Type::Number);
  EXPECT_DOUBLE_EQ(r.values[2].ToNumber(), 1.5);
  // The explicit length 3 is needed: built from the literal alone, the expected string would end
  // before the zero byte.
  EXPECT_EQ(r.values[3].ToString(), std::string("a\0b", 3));
  EXPECT_TRUE(r.values[4].ToBool());
  EXPECT_TRUE(r.values[5].IsNil());
  EXPECT_EQ(r.values[6], LuaValue(7));
}

// Texts from every source reach Lua with their bytes, a null pointer as the empty text.
TEST_F(LuaFixture, TextsOfEveryOriginReachLuaWhole) {
  // Typed as const char* so that the null case goes through the constructor for C texts; a bare
  // nullptr has a type of its own.
  const char* none = nullptr;
  const std::string withZero("a\0b", 3);
  const struct {
    const char* what;
    LuaValue v;
    std::string want;
  } cases[] = {
      {"literal", LuaValue("2"), "2"},
      {"null pointer", LuaValue(none), ""},
      {"view with a zero byte", LuaValue(std::string_view(withZero)), withZero},
      {"view of part of a text", LuaValue(std::string_view("abcdef").substr(1, 3)), "bcd"},
      {"text", LuaValue(std::string(40, 'x')), std::string(40, 'x')},
  };
  // Echo gives nil for anything but a string, so the text "2" arriving as the number 2 would fail
  // below. The empty text passes, as it counts as true in Lua.
  ASSERT_TRUE(L.DoString("function Echo(s) return type(s) == 'string' and s or nil end").ok);
  const LuaFunction echo = L.GetGlobal("Echo").ToFunction();
  for (const auto& c : cases) {
    LuaValue got;
    std::string error;
    ASSERT_TRUE(echo.InvokeFirst({c.v}, got, error)) << c.what << ": " << error;
    ASSERT_TRUE(got.IsString()) << c.what;
    EXPECT_EQ(*got.AsString(), c.want) << c.what;
  }
}

// Short texts are pushed through Lua's cache keyed by the text's address: an argument array
// refilled in place must still pass what it holds now, not what it held at that address.
TEST_F(LuaFixture, RefilledArgumentsPassTheirNewTexts) {
  ASSERT_TRUE(L.DoString("function Echo(s) return s end").ok);
  const LuaFunction echo = L.GetGlobal("Echo").ToFunction();
  const std::string withZero("a\0c", 3);
  // Neighbours are close enough to be confused: "abd" is as long as "abc", "ab" is its beginning,
  // one text goes on past a zero byte, and the two of 20 bytes differ only in the last. The texts
  // of 41 and 42 bytes lie above the 40 bytes up to which Lua by default treats strings as short.
  const std::string texts[] = {"abc", "abd", "ab", withZero, "abc", "", std::string(41, 'y'), "abc",
                               std::string(20, 'z'), std::string(19, 'z') + "q", std::string(41, 'y') + "x"};
  LuaValues args(1);
  for (const std::string& t : texts) {
    args[0] = LuaValue(t);  // a text in place of a text keeps the storage
    LuaValue got;
    std::string error;
    ASSERT_TRUE(echo.InvokeFirst(args, got, error)) << error;
    ASSERT_TRUE(got.IsString());
    EXPECT_EQ(*got.AsString(), t);
  }
}

TEST_F(LuaFixture, ErrorsAreResultsWithTraceback) {
  // The second argument names the chunk, and a syntax error must carry that name so that its
  // source can be found.
  auto compile = L.DoString("x = = 1", "broken");
  EXPECT_FALSE(compile.ok);
  EXPECT_THAT(compile.error, HasSubstr("broken"));

  // A traceback can only be taken while the frames of the failed call are still on the stack, so
  // finding one shows that a message handler ran at the moment of the error.
  auto run = L.DoString("local function f() error('boom') end\nf()", "runner");
  EXPECT_FALSE(run.ok);
  EXPECT_THAT(run.error, HasSubstr("boom"));
  EXPECT_THAT(run.error, HasSubstr("stack traceback"));

  // The raised value is a table without a text of its own, so the message states its type instead.
  auto nonString = L.DoString("error({})");
  EXPECT_FALSE(nonString.ok);
  EXPECT_THAT(nonString.error, HasSubstr("error object is a table value"));

  // Precompiled chunks are refused.
  EXPECT_FALSE(L.DoString(std::string("\x1bLua\x54\x00", 6)).ok);
  // The environment goes on.
  EXPECT_EQ(Eval("1 + 1"), LuaValue(2));
}

TEST_F(LuaFixture, DottedPathLookup) {
  ASSERT_TRUE(L.DoString("A = { B = { C = 5, f = function() end }, n = 3 }").ok);
  struct Case {
    const char* path;
    bool found;
  };
  // A step that cannot be taken ends in nil, not in an error: A.X is missing before C is looked
  // up, A.n is the number 3 and has no fields, and an empty path or an empty part at the start,
  // middle or end finds nothing.
  for (auto c : {Case{"A.B.C", true}, Case{"A.B.f", true}, Case{"A", true}, Case{"A.B.D", false},
                 Case{"A.X.C", false}, Case{"A.n.x", false}, Case{"", false}, Case{"A..B", false},
                 Case{"A.B.", false}, Case{".A", false}, Case{"Nope", false}}) {
    EXPECT_EQ(!L.GetByPath(c.path).IsNil(), c.found) << c.path;
  }
  EXPECT_EQ(L.GetByPath("A.B.C"), LuaValue(5));
  EXPECT_TRUE(L.GetByPath("A.B.f").IsFunction());
  // An __index that raises reads as missing.
  ASSERT_TRUE(L.DoString("T = setmetatable({}, {__index = function() error('no') end})").ok);
  EXPECT_TRUE(L.GetByPath("T.x").IsNil());
}

TEST_F(LuaFixture, FunctionsReturnAllResults) {
  ASSERT_TRUE(L.DoString("function multi(a, b) return b, a, a + b end\n"
                         "function fails() local t = nil; return t.x end").ok);
  auto f = L.GetByPath("multi").ToFunction();
  // multi(2, 40) returns 40, 2, 42, so arguments or results in reversed order would show in the
  // first value.
  auto r = f.Call({LuaValue(2), LuaValue(40)});
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.values.size(), 3u);
  EXPECT_EQ(r.values[0], LuaValue(40));
  EXPECT_EQ(r.values[2], LuaValue(42));

  auto bad = L.GetByPath("fails").ToFunction().Call({});
  EXPECT_FALSE(bad.ok);
  EXPECT_THAT(bad.error, HasSubstr("stack traceback"));
  EXPECT_TRUE(bad.values.empty());
  // A default handle refers to no function; calling it is a failed result too, not a crash.
  EXPECT_FALSE(LuaFunction().Call({}).ok);
}

TEST_F(LuaFixture, TablesByIntegerAndTextKey) {
  LuaTable t = L.NewTable();
  t.Set(1, LuaValue("one"));
  t.Set(2, LuaValue(2.5));
  t.Set("name", LuaValue(true));
  // Only the keys 1 and 2 count towards the length; the text key "name" does not.
  EXPECT_EQ(t.Length(), 2);
  EXPECT_EQ(t.Get(1), LuaValue("one"));
  EXPECT_EQ(t.Get("name"), LuaValue(true));
  EXPECT_TRUE(t.Get("missing").IsNil());
  L.SetGlobal("tbl", LuaValue(t));
  EXPECT_EQ(Eval("tbl[1] .. #tbl"), LuaValue("one2"));
  // The same table, seen twice, is equal.
  EXPECT_EQ(L.GetGlobal("tbl"), LuaValue(t));
  // Reads honour __index (class tables inherit that way).
  ASSERT_TRUE(L.DoString("Base = { hello = 1 }; Derived = setmetatable({}, {__index = Base})").ok);
  EXPECT_EQ(L.GetByPath("Derived").ToTable().Get("hello"), LuaValue(1));
}

TEST_F(LuaFixture, ReferencesAreReleasedOnTheTick) {
  ASSERT_TRUE(L.DoString("function f() return 1 end").ok);
  // Clears whatever the chunk above may have left pending, so that the counts below start from
  // zero.
  L.Tick();
  {
    LuaFunction f = L.GetByPath("f").ToFunction();
    LuaFunction copy = f;
    EXPECT_EQ(L.PendingReleases(), 0u);
  }
  // Two handles ended at the brace but one release is pending: a copy shares the reference of its
  // original, and the last of them to go queues it. Lua lets go of it in the next Tick.
  EXPECT_EQ(L.PendingReleases(), 1u);
  L.Tick();
  EXPECT_EQ(L.PendingReleases(), 0u);
  // The global itself is untouched.
  EXPECT_TRUE(L.GetByPath("f").ToFunction().Call({}).ok);
}

// The call without a result object gives what Call gives, in each of its result forms.
TEST_F(LuaFixture, InvokeGivesWhatCallGives) {
  ASSERT_TRUE(L.DoString("function multi(a, b) return b, a, a + b end\n"
                         "function none() end\n"
                         "function fails(a) error('bad ' .. tostring(a)) end").ok);
  for (const char* name : {"multi", "none", "fails"}) {
    SCOPED_TRACE(name);
    LuaFunction f = L.GetByPath(name).ToFunction();
    const LuaValues args{LuaValue(2), LuaValue(40)};
    CallResult r = f.Call(args);
    // The results start out as "stale" so that leftovers show: after "none" and "fails" the list
    // must be empty and the single value nil.
    LuaValues all{LuaValue("stale")};
    LuaValue first("stale");
    std::string error;
    EXPECT_EQ(f.Invoke(args, &all, nullptr, error), r.ok);
    EXPECT_EQ(all, r.values);
    EXPECT_EQ(error, r.error);  // the same message and traceback
    // Cleared before each form, so that a message left by the form before cannot pass for this
    // one's.
    error.clear();
    EXPECT_EQ(f.Invoke(args, nullptr, &first, error), r.ok);
    EXPECT_EQ(first, r.values.empty() ? LuaValue() : r.values[0]);
    EXPECT_EQ(error, r.error);
    error.clear();
    EXPECT_EQ(f.Invoke(args, nullptr, nullptr, error), r.ok);
    EXPECT_EQ(error, r.error);
    // The target starts once as a text and once as an integer, since the result has to replace a
    // value of its own kind as well as one of another.
    for (LuaValue held : {LuaValue("stale"), LuaValue(7)}) {
      error.clear();
      EXPECT_EQ(f.InvokeFirst(args, held, error), r.ok);
      EXPECT_EQ(held, r.values.empty() ? LuaValue() : r.values[0]);
      EXPECT_EQ(error, r.error);
      // Set back to 7, because the call above already left the right answer in it.
      held = LuaValue(7);
      error.clear();
      EXPECT_EQ(LuaFunction::InvokeFirst(f.GetSlot(), args, held, error), r.ok);
      EXPECT_EQ(held, r.values.empty() ? LuaValue() : r.values[0]);
      EXPECT_EQ(error, r.error);
    }
  }
  // The first result may land in an argument: it is written once the arguments are pushed.
  LuaValues args{LuaValue(1), LuaValue(2)};
  std::string error;
  // multi(1, 2) returns 2 first, which replaces the 1 in args[0].
  ASSERT_TRUE(L.GetByPath("multi").ToFunction().Invoke(args, nullptr, &args[0], error)) << error;
  EXPECT_EQ(args[0], LuaValue(2));
  LuaValue first(1);
  // A failed call writes its result as well: the 1 becomes nil, so a caller never takes an old
  // value for an answer.
  EXPECT_FALSE(LuaFunction().Invoke({}, nullptr, &first, error));
  EXPECT_TRUE(first.IsNil());
}

// A value moved over another of any kind, the same kind included, becomes the moved value:
// argument arrays are refilled this way on every call.
TEST_F(LuaFixture, MovingAValueOverAnotherOfAnyKind) {
  ASSERT_TRUE(L.DoString("t = {} function f() end").ok);
  // One value for each way of holding data: nil, boolean, small integer, one beyond 32 bits,
  // float, a short and a long text, and references to a table and a function.
  const std::vector<LuaValue> kinds = {LuaValue(),
                                       LuaValue(true),
                                       LuaValue(-5),
                                       LuaValue(int64_t(1) << 40),
                                       LuaValue(2.5),
                                       LuaValue("2"),
                                       LuaValue(std::string(40, 'L')),
                                       L.GetGlobal("t"),
                                       L.GetGlobal("f")};
  for (size_t to = 0; to < kinds.size(); ++to)
    for (size_t from = 0; from < kinds.size(); ++from) {
      // Both are copies, so kinds stays intact through all pairs. The checks compare with
      // kinds[from] because source has been moved from.
      LuaValue target = kinds[to], source = kinds[from];
      target = std::move(source);
      EXPECT_EQ(target.GetType(), kinds[from].GetType()) << to << " <- " << from;
      EXPECT_EQ(target, kinds[from]) << to << " <- " << from;
    }
}

// A call needs room for its handler, the function and every argument, however full the
// calling frame already is.
TEST_F(LuaFixture, CallsFindStackRoomAtAnyDepth) {
  ASSERT_TRUE(L.DoString("function count(...) return select('#', ...) end").ok);
  const LuaFunction count = L.GetByPath("count").ToFunction();
  // Lua guarantees LUA_MINSTACK free slots, 20 by default. With the handler and the function, 18
  // arguments fill exactly 20 and 19 need one more; 64 and 300 lie far beyond.
  for (int n : {0, 17, 18, 19, 20, 64, 300}) {
    LuaValue r;
    std::string error;
    ASSERT_TRUE(count.Invoke(LuaValues(static_cast<size_t>(n), LuaValue(1)), nullptr, &r, error)) << error;
    EXPECT_EQ(r, LuaValue(n));
  }
  // From inside a bound function that has used part or all of its frame's room.
  for (int used : {0, 7, 8, LUA_MINSTACK}) {
    int seen = -1;
    // The lambda refers to used and seen of this round only; "deep" is bound anew in each round
    // before it is called, so it never reaches variables of a round that has ended.
    L.SetFunction("deep", [&](lua_State* s) {
      // Takes slots from the frame before the nested call, which needs seven: handler, function
      // and five arguments. With LUA_MINSTACK pushed, none of the guaranteed room is left.
      // Returning 0 makes Lua drop these integers.
      for (int i = 0; i < used; ++i) lua_pushinteger(s, i);
      LuaValue r;
      std::string error;
      if (count.Invoke(LuaValues(5, LuaValue(1)), nullptr, &r, error)) seen = static_cast<int>(r.ToInt64());
      return 0;
    });
    ASSERT_TRUE(L.DoString("deep()").ok) << used;
    EXPECT_EQ(seen, 5) << used;
  }
}

// Uses no fixture because the state has to close in the middle of the test, while the handles
// declared before the block live on.
TEST(LuaStateClose, HandlesOutliveTheirState) {
  LuaFunction f;
  LuaTable t;
  {
    LuaState L;
    ASSERT_TRUE(L.DoString("function f() return 1 end").ok);
    f = L.GetByPath("f").ToFunction();
    t = L.NewTable();
    EXPECT_TRUE(f.Call({}).ok);
  }
  EXPECT_FALSE(f.IsValid());
  EXPECT_FALSE(f.Call({}).ok);
  LuaValue first(1);
  std::string error;
  EXPECT_FALSE(LuaFunction::InvokeFirst(f.GetSlot(), {}, first, error));  // the slot reads the closed state
  EXPECT_TRUE(first.IsNil());
  EXPECT_FALSE(error.empty());
  // The slot of a handle that never held a function can be passed as well and fails in the same
  // way.
  EXPECT_FALSE(LuaFunction::InvokeFirst(LuaFunction().GetSlot(), {}, first, error));
  EXPECT_TRUE(t.Get(1).IsNil());
  t.Set(1, LuaValue(1));  // no effect, no crash
}

TEST_F(LuaFixture, PrintGoesToTheHook) {
  ASSERT_TRUE(L.DoString("print(1, 'a', nil, true) print()").ok);
  // Each print call gives one entry, its arguments joined by tabs and without a line feed at the
  // end; print() gives an empty entry.
  EXPECT_THAT(logs, ::testing::ElementsAre("1\ta\tnil\ttrue", ""));
  // Errors in finalizers reach the error entry.
  ASSERT_TRUE(L.DoString("setmetatable({}, {__gc = function() error('in gc') end}) collectgarbage()").ok);
  // The chunk itself succeeded, since an error in a finalizer does not reach the code that started
  // the collection. Without this assertion, back() on an empty vector would be undefined.
  ASSERT_FALSE(errors.empty());
  EXPECT_THAT(errors.back(), HasSubstr("in gc"));
}

// ---- client classes --------------------------------------------------------------------------

struct Animal {
  // The virtual members make the type polymorphic, so a Dog held through an Animal pointer can be
  // recognised as a Dog at run time.
  virtual ~Animal() = default;
  std::string sName = "animal";
  int nLegs = 4;
  int Legs() const { return nLegs; }
  virtual std::string Sound() const { return "..."; }
};

struct Dog : Animal {
  int64_t nBig = 0;
  int nBarks = 0;
  std::string Sound() const override { return "woof"; }
  int Bark(int times) {
    nBarks += times;
    return nBarks;
  }
  // Getter and setter are not mirror images: writing 5 stores 5 in nBarks, and reading then gives
  // 1 because 5 is above 2. A test of the setter therefore looks at nBarks.
  int Mood() const { return nBarks > 2 ? 1 : 0; }
  void SetMood(int m) { nBarks = m; }
  void Throw() { throw std::runtime_error("bad dog"); }
  // The same object under its base type, to see whether Lua gets the userdata it already has.
  Animal& AsAnimal() { return *this; }
};

int sCounter = 7;
int sDestroyed = 0;

struct Owned {
  ~Owned() { ++sDestroyed; }
  int n = 3;
};

// The descriptions belong to no Lua state, so they are made on the first call and skipped
// afterwards, while publishing is repeated for each new state.
void DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  Class<Animal>("Animal")
      .Property("sName", &Animal::sName)
      .Property("nLegs", &Animal::nLegs)
      .Method("Legs", &Animal::Legs)
      .Method("Sound", &Animal::Sound);
  // The dotted name places the statics in a table Dog inside a table Game, and error messages use
  // it too, as in Game.Dog.Bark.
  Class<Dog>("Game.Dog")
      .Base<Animal>()
      .Property("nBig", &Dog::nBig)
      .Method("Bark", &Dog::Bark)
      .Method("Throw", &Dog::Throw)
      .Method("AsAnimal", &Dog::AsAnimal)
      .Method("Twice", [](Dog& d, const std::string& s) { return s + s + std::to_string(d.nBarks); })
      .Method("Call", [](Dog& d, LuaFunction f) {
        // Hands the same dog back to Lua together with 5. An error in f comes out as -1; an f that
        // succeeds without returning anything makes at(0) throw.
        auto r = f.Call({LuaValue::Object(&d), LuaValue(5)});
        return r.ok ? r.values.at(0).ToInt64() : -1;
      })
      .Method("Count", [](Dog&, const LuaValues& rest) { return static_cast<int>(rest.size()); })
      .Property("nMood", &Dog::Mood, &Dog::SetMood)
      .ReadOnly("nBarks", [](Dog& d) { return d.nBarks; })
      .Static("Make", []() { return std::make_shared<Dog>(); })
      .Static("Add", [](int64_t a, double b) { return static_cast<double>(a) + b; })
      .StaticProperty("nCounter", &sCounter);
  // New returns a shared pointer, so Lua becomes one of the owners; the fixture's dog is passed as
  // a plain pointer and stays owned by C++.
  Class<Owned>("Owned").Property("n", &Owned::n).Static("New", []() { return std::make_shared<Owned>(); });
}

struct LuaClassFixture : LuaFixture {
  Dog dog;
  void SetUp() override {
    // The base version installs the print hook and is not called by itself once overridden.
    LuaFixture::SetUp();
    sCounter = 7;  // a process-wide static that a test changes through Lua
    DescribeClasses();
    Publish<Dog>(L);
    Publish<Owned>(L);
    L.SetGlobal("dog", LuaValue::Object(&dog));
  }
};

TEST_F(LuaClassFixture, MethodsPropertiesAndStatics) {
  // The steps build on each other: Bark(2) leaves nBarks at 2, which is the digit at the end of
  // "abab2".
  EXPECT_EQ(Eval("dog:Bark(2)"), LuaValue(2));
  EXPECT_EQ(dog.nBarks, 2);
  EXPECT_EQ(Eval("dog:Twice('ab')"), LuaValue("abab2"));
  // The nil in the middle counts as an argument, so the rest list has three entries.
  EXPECT_EQ(Eval("dog:Count(1, nil, 'x')"), LuaValue(3));
  // Fields and getter/setter pairs.
  ASSERT_TRUE(L.DoString("dog.sName = 'rex'; dog.nBig = 9007199254740993; dog.nMood = 5").ok);
  EXPECT_EQ(dog.sName, "rex");
  // The value is 2^53 + 1, which a double cannot hold, so it arrives whole only if it stays an
  // integer all the way.
  EXPECT_EQ(dog.nBig, 9007199254740993LL);
  EXPECT_EQ(dog.nBarks, 5);
  EXPECT_EQ(Eval("dog.nBarks"), LuaValue(5));
  // A property without a setter refuses the write, and an undeclared name raises an error instead
  // of creating a field, which would hide misspellings.
  EXPECT_FALSE(L.DoString("dog.nBarks = 1").ok);
  EXPECT_FALSE(L.DoString("dog.undeclared = 1").ok);
  // Base-class members and virtual dispatch.
  EXPECT_EQ(Eval("dog:Legs()"), LuaValue(4));
  EXPECT_EQ(Eval("dog:Sound()"), LuaValue("woof"));
  // Statics, in a dotted static table.
  EXPECT_DOUBLE_EQ(Eval("Game.Dog.Add(40, 2.5)").ToNumber(), 42.5);
  ASSERT_TRUE(L.DoString("Game.Dog.nCounter = Game.Dog.nCounter + 1").ok);
  EXPECT_EQ(sCounter, 8);
  // Make returns a new Dog that starts from 0 barks, hence 1; the fixture's dog already stands at
  // 5.
  EXPECT_EQ(Eval("Game.Dog.Make():Bark(1)"), LuaValue(1));
}

TEST_F(LuaClassFixture, ObjectsKeepIdentityAndType) {
  // rawequal ignores any __eq metamethod, so this holds only if both are one and the same
  // userdata.
  EXPECT_EQ(Eval("rawequal(dog, dog:AsAnimal())"), LuaValue(true));
  LuaValue v = L.GetGlobal("dog");
  EXPECT_EQ(v.ToObject<Dog>(), &dog);
  EXPECT_EQ(v.ToObject<Animal>(), static_cast<Animal*>(&dog));
  // A Dog handed over as an Animal is still a Dog to Lua.
  Animal* a = &dog;
  L.SetGlobal("animal", LuaValue::Object(a));
  EXPECT_EQ(Eval("animal:Bark(1)"), LuaValue(1));
  // An Animal is not a Dog.
  Animal plain;
  L.SetGlobal("plain", LuaValue::Object(&plain));
  EXPECT_EQ(L.GetGlobal("plain").ToObject<Dog>(), nullptr);
  // The dot instead of a colon passes plain as self. The type must be checked before the call,
  // since Bark would otherwise use an Animal as a Dog and reach fields it does not have. The inner
  // pcall catches the error, so the chunk succeeds and returns false and the message.
  auto r = L.DoString("return pcall(function() return dog.Bark(plain, 1) end)");
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.values[0].ToBool());
  EXPECT_THAT(r.values[1].ToString(), HasSubstr("Game.Dog.Bark"));
}

TEST_F(LuaClassFixture, FailuresBecomeLuaErrors) {
  auto r = L.DoString("return pcall(dog.Throw, dog)");
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.values[0].ToBool());
  EXPECT_THAT(r.values[1].ToString(), HasSubstr("bad dog"));
  auto bad = L.DoString("dog:Bark('x')");
  EXPECT_FALSE(bad.ok);
  // Self counts as argument 1, so the first one written in the parentheses is number 2.
  EXPECT_THAT(bad.error, HasSubstr("bad argument #2"));
  EXPECT_FALSE(L.DoString("dog:Bark(1.5)").ok);
  // Neither refused call reached the body of Bark: arguments are converted before the method runs,
  // and 1.5 is not cut down to 1.
  EXPECT_EQ(dog.nBarks, 0);
}

// Call passes 5 to the Lua function, whose Bark(5) gives 5 and, times 10, 50. The coroutine's
// Bark(1) then makes 6; there the method is entered on the coroutine's own lua_State, and
// select(2, ...) skips the true that resume puts first.
TEST_F(LuaClassFixture, CallsNestAcrossTheBoundary) {
  // Lua -> C++ -> Lua -> C++.
  EXPECT_EQ(Eval("dog:Call(function(d, n) return d:Bark(n) * 10 end)"), LuaValue(50));
  // From a coroutine.
  EXPECT_EQ(Eval("select(2, coroutine.resume(coroutine.create(function() return dog:Bark(1) end)))"), LuaValue(6));
}

TEST_F(LuaClassFixture, OwnershipAndForgottenObjects) {
  sDestroyed = 0;
  ASSERT_TRUE(L.DoString("o = Owned.New(); assert(o.n == 3)").ok);
  LuaValue held = L.GetGlobal("o");
  // Lua frees an object with a finalizer over two collections: the first runs __gc, the next one
  // reclaims the memory.
  ASSERT_TRUE(L.DoString("o = nil; collectgarbage(); collectgarbage()").ok);
  EXPECT_EQ(sDestroyed, 0);  // C++ still shares it
  // Drops the last owner, and the object is destroyed at once, without a Tick or another
  // collection.
  held = LuaValue();
  EXPECT_EQ(sDestroyed, 1);

  // The global still holds its userdata, but that no longer leads to the dog, although the dog
  // itself is alive. The Bark(1) at the end gives 1, so the refused call did not change nBarks.
  L.ForgetObject(&dog);
  auto r = L.DoString("return dog:Bark(1)");
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.error, HasSubstr("gone"));
  // Handing it over again gives a live userdata.
  L.SetGlobal("dog", LuaValue::Object(&dog));
  EXPECT_EQ(Eval("dog:Bark(1)"), LuaValue(1));
}


// An engine component handed to Lua by pointer: the engine's weak handle goes with it.
struct Pet : engine::Component {
  int Bark() const { return 7; }
};

TEST_F(LuaFixture, AnEngineObjectReadsAsGoneOnceDestroyed) {
  Class<Pet>("Pet").Method("Bark", &Pet::Bark);
  engine::Engine eng;
  engine::GameObject* go = eng.CreateGameObject("pet");
  Pet* pet = go->AddComponent<Pet>();
  L.SetGlobal("pet", LuaValue::Object(pet));
  EXPECT_EQ(Eval("pet:Bark()"), LuaValue(7));
  // Taken while the Pet is alive, so that the check below covers a value C++ held across the
  // destruction.
  LuaValue held = L.GetGlobal("pet");
  ASSERT_EQ(held.ToObject<Pet>(), pet);
  // Destroys the object within this call, and nobody calls ForgetObject: the userdata has to
  // notice through the engine's handle that its Pet no longer exists.
  eng.DestroyImmediate(go);
  auto r = L.DoString("return pet:Bark()");
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.error, HasSubstr("gone"));
  EXPECT_EQ(held.ToObject<Pet>(), nullptr) << "a value C++ kept";
  EXPECT_EQ(L.GetGlobal("pet").ToObject<Pet>(), nullptr) << "a value read back from Lua";
  // A new object, wherever it lives, gets a live userdata of its own.
  Pet* next = eng.CreateGameObject("pet2")->AddComponent<Pet>();
  // The new Pet may lie at the address of the destroyed one, so a userdata looked up by address
  // alone could be the dead one.
  L.SetGlobal("pet", LuaValue::Object(next));
  EXPECT_EQ(Eval("pet:Bark()"), LuaValue(7));
}

}  // namespace
