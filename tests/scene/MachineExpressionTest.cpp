// Expression values, constants read from documents, the operator table with its defined
// integer results, and calls through the function map with their conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene/ActionMachine.h"
#include "scene/ActionNodeUtils.h"
#include "scene/ExpressionNode.h"
#include "scene/GameFunctionMap.h"

namespace {

using namespace ActionNode;
using V3 = engine::Vector3;
using V2 = engine::Vector2;
// The two ends of the 32-bit range, where plain signed arithmetic in C++ would be undefined.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Calls a function by name the way an expression would, with the argument list cut or filled up
// with none to the declared count. An unknown name throws a plain logic error rather than a
// MachineError, so a misspelt name cannot pass as an expected machine error.
MachineValue Call(const std::string& name, Args args) {
  auto f = GameFunctionMap::Instance().GetFuncByName(name);
  if (!f) throw std::logic_error("no function " + name);
  args.resize(static_cast<size_t>(f->nParamCount));
  return f->Call(args);
}

TEST(MachineOperators, GiveTheirValuesAndDefinedIntegerResults) {
  // These are the UTF-8 bytes of the multiplication and division signs, which name the two
  // operators. Escapes keep the names independent of the encoding the source is read in.
  const std::string mul = "\xC3\x97", div = "\xC3\xB7";
  struct Case {
    std::string op;
    Args args;
    MachineValue want;
  };
  // Integer results keep the low 32 bits: the largest value plus 1 gives the smallest, and times 2
  // it gives 4294967294, which reads as -2. Division drops the fraction, so -7 by 2 gives -3, and
  // dividing by 0 gives 0, while the remainder by 0 gives back the first operand. The smallest
  // value divided by -1 stays as it is. Equality looks at the kind too, so 1 and 1.0 differ,
  // whereas the ordering operators compare numbers across kinds and even take "3" as 3.
  const std::vector<Case> cases = {
      {"+", {2, 0.5f}, 2.5f},
      {"+", {"a", 1}, "a1"},
      {"+", {1, "a"}, "1a"},
      {"+", {kMax, 1}, kMin},
      {"+", {V3(1, 2, 3), 1}, V3(2, 3, 4)},
      {"-", {kMin, 1}, kMax},
      {mul, {kMax, 2}, -2},
      {mul, {V2(1, 2), V2(3, 4)}, V2(3, 8)},
      {div, {7, 2}, 3},
      {div, {-7, 2}, -3},
      {div, {7, 0}, 0},
      {div, {kMin, -1}, kMin},
      {div, {5, -1}, -5},
      {"Remainder", {7, 0}, 7},
      {"Remainder", {-7, 2}, -1},
      {"Remainder", {kMin, -1}, 0},
      {"Neg", {kMin}, kMin},
      {"Neg", {"x"}, 0},
      {"Neg", {V2(1, -2)}, V2(-1, 2)},
      {"Sign", {"-3"}, -1},
      {"Sign", {0.0f}, 0},
      {"Cond", {0, "yes", "no"}, "no"},
      {"Cond", {"", "yes", "no"}, "yes"},
      {"&&", {MachineValue(), true}, false},
      {"&&", {V3(1, 0, 0), 2}, true},
      {"||", {MachineValue(), true}, false},
      {"||", {0, 0.5f}, true},
      {"!", {MachineValue()}, false},
      {"!", {V2()}, true},
      {"!", {0}, true},
      {"==", {1, 1.0f}, false},
      {"==", {MachineValue(), MachineValue()}, true},
      {"==", {"ab", "ab"}, true},
      {"!=", {1, 2}, true},
      {">", {V3(9, 9, 9), 1}, false},
      {">", {2, 1.5f}, true},
      {"<=", {"3", 3}, true},
      {"<", {MachineValue(), 5}, false},
      {"Vector.SetX", {5, 1}, 5},
      {"Vector.SetZ", {V2(1, 2), 9}, V2(1, 2)},
      {"Vector.AddY", {V3(1, 2, 3), 1}, V3(1, 3, 3)},
      {"Vector.Len", {7}, 0},
      {"Vector.Len", {V2(3, 4)}, 5.0f},
      {"Vector.Dot", {V3(1, 2, 3), V3(4, 5, 6)}, 32.0f},
      {"Vector.Dot", {1, 2}, 0},
      {"Vector.Cross", {V3(1, 0, 0), V3(0, 1, 0)}, V3(0, 0, 1)},
      {"Vector.Cross", {V2(1, 0), V3(0, 1, 0)}, V3()},
      {"Vector.New3", {1, "2.5", MachineValue()}, V3(1, 2.5f, 0)},
      {"Vector.GetZ", {V2(1, 2)}, 0.0f},
      {"ToString", {V3(1, 2.75f, -3)}, "(1.0, 2.8, -3.0)"},
      {"ToString", {0.1f}, "0.1"},
      {"ToString", {true}, "True"},
      {"RandomRange", {4, 4}, 4},
      {"RandomRange", {kMin, kMin}, kMin},
  };
  for (const Case& c : cases) {
    MachineValue got;
    // A throwing operator ends the test here, since there would be no value to compare.
    ASSERT_NO_THROW(got = Call(c.op, c.args)) << c.op;
    // The message spells out a none itself instead of asking it for a text, because ToString
    // raises for none.
    EXPECT_EQ(got, c.want) << c.op << " gave " << (got.IsNone() ? "none" : got.ToText());
  }
}

TEST(MachineOperators, RaiseForValuesTheyCannotTake) {
  struct Case {
    std::string op;
    Args args;
  };
  // In contrast to integer overflow inside an operator, which wraps, an operand that cannot be
  // brought into the 32-bit range at all is an error: 3e9 lies above 2147483647, and a NaN has no
  // integer value.
  const std::vector<Case> cases = {
      {"+", {MachineValue(), "a"}},         // none where a text is taken
      {"ToString", {MachineValue()}},
      {"-", {V2(1, 1), V3(1, 1, 1)}},       // mixed vector kinds
      {"Sign", {"abc"}},
      {"Remainder", {3e9f, 1}},             // float outside the integer range
      {"Remainder", {std::nanf(""), 1}},
      {"Remainder", {int64_t{1} << 40, 1}},  // 64-bit value outside 32 bits
      {"Vector.Dot", {V2(1, 1), 3}},
  };
  for (const Case& c : cases) EXPECT_THROW(Call(c.op, c.args), MachineError) << c.op;
}

TEST(MachineValues, ConvertToIntegersAndFloatsAsTheMachinesNeed) {
  struct Case {
    MachineValue v;
    int32_t i;
  };
  // Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Blanks around a number in
  // a text are ignored. The last case is the largest float below 2 to the power of 31, since
  // floats of that size lie 128 apart.
  for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{" -12 ", -12}, Case{true, 1}, Case{MachineValue(), 0},
                 Case{int64_t{-5}, -5}, Case{2147483520.0f, 2147483520}})
    EXPECT_EQ(c.v.ToInt(), c.i) << c.v.KindName();
  // The next float after the largest accepted one is exactly one past the integer range.
  EXPECT_THROW(MachineValue(2147483648.0f).ToInt(), MachineError);
  EXPECT_THROW(MachineValue(std::numeric_limits<float>::infinity()).ToInt(), MachineError);
  EXPECT_THROW(MachineValue("12abc").ToInt(), MachineError);
  // A text with too many digits raises as well; it is neither wrapped nor cut to the limit.
  EXPECT_THROW(MachineValue("99999999999").ToInt(), MachineError);
  // One sign only, whichever it is.
  EXPECT_EQ(MachineValue("+7").ToInt(), 7);
  for (const char* twoSigns : {"+-5", "-+5", "--5", "++5"}) {
    EXPECT_THROW(MachineValue(twoSigns).ToInt(), MachineError) << twoSigns;
    // The added fraction turns the same text into a float form, so both number readers are checked
    // for refusing a second sign.
    EXPECT_THROW(MachineValue(std::string(twoSigns) + ".5").ToFloat(), MachineError) << twoSigns;
  }
  EXPECT_EQ(MachineValue("+2.5").ToFloat(), 2.5f);
  EXPECT_EQ(MachineValue(" 1e3 ").ToFloat(), 1000.0f);
  // The standard C conversions accept this word as a number, so the reader has to refuse it
  // explicitly.
  EXPECT_THROW(MachineValue("nan").ToFloat(), MachineError);
  EXPECT_THROW(MachineValue(V2()).ToFloat(), MachineError);
}

TEST(MachineExpressions, ReadConstantsByTheirJsonForm) {
  struct Case {
    Json cons;
    MachineValue want;
  };
  // A text constant gets its kind from its spelling: digits make an integer, a decimal point a
  // float, the exact word "True" a boolean and the empty text none; the other texts here stay
  // text. So "1e3" remains a text as a constant, although ToFloat reads the same characters as
  // 1000. A JSON number keeps its kind, while a JSON boolean or array gives 0.
  const std::vector<Case> cases = {
      {"5", 5},          {"5.0", 5.0f}, {"True", true},     {"true", "true"}, {"", MachineValue()},
      {"1e3", "1e3"},    {5, 5},        {5.5, 5.5f},        {true, 0},        {" 7 ", 7},
      {"1.5x", "1.5x"},  {Json::array(), 0}, {"+-5", "+-5"},   {"+-5.0", "+-5.0"}, {"-5", -5},
  };
  for (const Case& c : cases) {
    auto n = ExpressionNode::Deserialize(Json{{"tp", "cons"}, {"cons", c.cons}});
    EXPECT_EQ(n->Eval(), c.want) << c.cons.dump();
  }
  // A JSON integer beyond 32 bits raises instead of being cut; cutting this one would give 0.
  EXPECT_THROW(ExpressionNode::Deserialize(Json{{"tp", "cons"}, {"cons", int64_t{1} << 33}}), MachineError);
  EXPECT_THROW(ExpressionNode::Deserialize(Json{{"tp", 3}}), MachineError);
  EXPECT_EQ(ExpressionNode::Deserialize(Json{{"tp", "non"}})->Eval(), MachineValue(0));
  // A float with an integral value comes back as an integer.
  EXPECT_EQ(ExpressionNode::NewConstantNode(2.0f)->Duplicate()->Eval(), MachineValue(2));
}

TEST(MachineExpressions, EvaluateOnlyAsManyOperandsAsTheFunctionTakes) {
  // Subtraction takes two operands, so the third, a variable without a name, must not disturb the
  // result 5 - 3 = 2.
  Json three = {{"tp", "op"}, {"op", "-"}, {"params", {{{"tp", "cons"}, {"cons", 5}}, {{"tp", "cons"}, {"cons", 3}}, {{"tp", "var"}}}}};
  EXPECT_EQ(ExpressionNode::Deserialize(three)->Eval(), MachineValue(2));
  Json one = {{"tp", "op"}, {"op", "-"}, {"params", {{{"tp", "cons"}, {"cons", 5}}}}};
  EXPECT_EQ(ExpressionNode::Deserialize(one)->Eval(), MachineValue(5));  // none as the second operand
  // A parameter that is no object still occupies its slot. If it were skipped, the constant after
  // it would move up and the expression would give 5 instead of raising.
  Json slot = {{"tp", "op"}, {"op", "-"}, {"params", {5, {{"tp", "cons"}, {"cons", 5}}}}};
  EXPECT_THROW(ExpressionNode::Deserialize(slot)->Eval(), MachineError);
  // An unknown function gives none rather than an error, so a document that names one can still be
  // read.
  Json unknown = {{"tp", "op"}, {"op", "NoSuchFunction"}, {"params", {{{"tp", "cons"}, {"cons", 5}}}}};
  EXPECT_TRUE(ExpressionNode::Deserialize(unknown)->Eval().IsNone());
  // A variable read without a machine gives none; an unnamed one raises inside a machine.
  EXPECT_TRUE(ExpressionNode::Deserialize(Json{{"tp", "var"}, {"var", "x"}})->Eval().IsNone());
}

TEST(MachineExpressions, ReadVariablesByTheirFullNamesWhateverTheyHold) {
  auto var = [](const char* n) { return Json{{"tp", "var"}, {"var", n}}; };
  auto cons = [](Json v) { return Json{{"tp", "cons"}, {"cons", v}}; };
  auto op = [](const char* o, std::vector<Json> ps) { return Json{{"tp", "op"}, {"op", o}, {"params", ps}}; };
  ActionMachine m;
  MachineThread th(&m, 1, nullptr);
  // Variables are found through these static pointers when the expression is evaluated: names
  // starting with "@" in the thread's table, others in the machine's. They point at locals, so
  // they must be cleared before the test ends.
  ActionMachineContext::CurMachine = &m;
  ActionMachineContext::CurThread = &th;
  // Names of the same length and first seven letters are still told apart.
  m.mVarTable.Set("counter_a", 100);
  m.mVarTable.Set("counter_b", 7);
  th.tVarTable.Set("@i", 2);
  // The expression is built once and evaluated again after each change below, so it must read the
  // tables anew each time. The first result is 7 + 2 * 3 = 13.
  auto e = ExpressionNode::Deserialize(op("+", {var("counter_b"), op("\xC3\x97", {var("@i"), cons(3)})}));
  EXPECT_EQ(e->Eval(), MachineValue(13));
  EXPECT_TRUE(e->EvalBool());
  // The variable changes from integer to float under the same expression: 1.5 + 6 = 7.5.
  m.mVarTable.Set("counter_b", 1.5f);
  EXPECT_EQ(e->Eval(), MachineValue(7.5f));
  // A variable that holds no number takes the operators' general forms.
  m.mVarTable.Set("counter_b", "x");
  // The product is still computed as the number 6 and then joined to the text.
  EXPECT_EQ(e->Eval(), MachineValue("x6"));
  th.tVarTable.Set("@i", MachineValue());
  // The expected value comes from calling the operators directly, which ties the expression's
  // result to the plain functions whatever they give for none.
  EXPECT_EQ(e->Eval(), Call("+", {"x", Call("\xC3\x97", {MachineValue(), 3})}));
  // This name was never set, though it differs from two existing ones only in its last letter. It
  // must read as none and not find a neighbour.
  auto gone = ExpressionNode::Deserialize(op("<", {var("counter_c"), cons(1)}));
  EXPECT_EQ(gone->Eval(), Call("<", {MachineValue(), 1}));
  EXPECT_EQ(gone->EvalBool(), Call("<", {MachineValue(), 1}).ToBool());
  // A thread variable without a current thread raises, as the tree does.
  ActionMachineContext::CurThread = nullptr;
  EXPECT_THROW(e->Eval(), MachineError);
  ActionMachineContext::CurMachine = nullptr;
  EXPECT_EQ(e->Eval(), Call("+", {MachineValue(), Call("\xC3\x97", {MachineValue(), 3})}));
}

// The numeric path finds a variable in the table's head or past it, by a short name or by a long
// one that shares its first bytes with another, and sees each value set under it since.
TEST(MachineExpressions, ReadEachVariableWhereverItStandsInItsTable) {
  auto var = [](const std::string& n) { return Json{{"tp", "var"}, {"var", n}}; };
  auto op = [](const char* o, std::vector<Json> ps) { return Json{{"tp", "op"}, {"op", o}, {"params", ps}}; };
  struct Case {
    std::vector<std::string> before;  // set ahead of the variable read
    std::string name;
  };
  // The variable stands behind none, one, two or three others, and in the last two cases behind
  // one that shares its first eight letters.
  const std::vector<Case> cases = {
      {{}, "v"},          {{"a"}, "v"}, {{"a", "b"}, "v"}, {{"a", "b", "c"}, "v"}, {{"counter_a"}, "counter_b"},
      {{"a", "counter_a", "c"}, "counter_b"},
  };
  const std::vector<MachineValue> values = {3, 1.5f, "x", true, 7};
  for (const Case& c : cases)
    for (const std::string scope : {"", "@"}) {
      // Each case gets a new machine and thread, so the table holds the names in just the order
      // given. The static pointers still refer to the previous pair until they are set again,
      // which has to happen before anything is evaluated.
      ActionMachine m;
      MachineThread th(&m, 1, nullptr);
      ActionMachineContext::CurMachine = &m;
      ActionMachineContext::CurThread = &th;
      MachineVarTable& t = scope.empty() ? m.mVarTable : th.tVarTable;
      for (size_t i = 0; i < c.before.size(); ++i) t.Set(scope + c.before[i], static_cast<int32_t>(100 + i));
      const std::string name = scope + c.name;
      const std::string where = name + " after " + std::to_string(c.before.size());
      // The same variable is read three times in one expression, so the result shows whether each
      // read sees the same current value: 3 gives 9, 1.5 gives 4.5 and "x" gives "xxx".
      auto e = ExpressionNode::Deserialize(op("+", {op("+", {var(name), var(name)}), var(name)}));
      // The kinds alternate between numbers and others and end on a number, so the expression must
      // switch to the general form and back again.
      for (const MachineValue& v : values) {
        t.Set(name, v);
        EXPECT_EQ(e->Eval(), Call("+", {Call("+", {v, v}), v})) << where << " = " << v.ToText();
      }
      // A table assigned back reads as it was.
      const MachineVarTable saved = t;
      t.Set(name, 5);
      EXPECT_EQ(e->Eval(), MachineValue(15)) << where;
      t = saved;
      EXPECT_EQ(e->Eval(), MachineValue(21)) << where;
      // The variables set earlier must still hold 100, 101 and so on, which shows that no write
      // went to a wrong entry.
      for (size_t i = 0; i < c.before.size(); ++i)
        EXPECT_EQ(t.Get(scope + c.before[i]), MachineValue(static_cast<int32_t>(100 + i))) << where;
    }
  // The machine and thread of the last round are gone by now, so pointers left set would make a
  // later test read destroyed objects.
  ActionMachineContext::CurMachine = nullptr;
  ActionMachineContext::CurThread = nullptr;
}

TEST(MachineFunctionMap, HoldsEveryNameOnceWithItsCallingConvention) {
  GameFunctionMap& map = GameFunctionMap::Instance();
  struct Case {
    std::string name;
    int32_t params;
    bool isStatic;
  };
  // For an operation on an object the count includes the object itself: PlayerMain.GetPos takes 1
  // and nothing more, while the static Battle.GetCur takes 0.
  for (Case c : {Case{"Battle.GetNPCBySn", 2, false}, Case{"Lobby.GetNPCBySn", 2, false}, Case{"Battle.GetCur", 0, true},
                 Case{"PlayerMain.GetPos", 1, false}, Case{"PlayerMain.CreateShoot", 5, false},
                 Case{"ActionMachine.TriggerEvent", 2, true}, Case{"ReflectionUtils.ObjectSetMember", 3, true},
                 Case{"Vector.New3", 3, true}, Case{"Random", 0, true}}) {
    auto f = map.GetFuncByName(c.name);
    ASSERT_TRUE(f) << c.name;
    EXPECT_EQ(f->nParamCount, c.params) << c.name;
    EXPECT_EQ(f->bIsStatic, c.isStatic) << c.name;
  }
  // 203 game operations (two utilities, the rest of game classes) and 38 operators; other
  // tests of this program add their own "Test." functions.
  size_t own = 0;
  // The search is tied to position 0, so it tests for a prefix: a name adds 1 unless it starts
  // with "Test.". The total is 203 + 38 = 241, and it has to be changed along with the registered
  // functions.
  for (const auto& [name, f] : map.mapGameFuncBind) own += name.rfind("Test.", 0) != 0;
  EXPECT_EQ(own, 241u);
  EXPECT_EQ(map.GetFuncByName("Vector.New3")->CategoryName(), "Vector");
  EXPECT_EQ(map.GetFuncByName("Random")->ShortName(), "Random");
  // A name that is already registered is refused, and the false result tells the caller so.
  EXPECT_FALSE(map._RegisterOPFunc("+", ActionNodeUtils::Add2, 2));
}

TEST(MachineFunctionMap, ConvertsArgumentsToTheDeclaredKinds) {
  struct Case {
    MachineValue in;
    eParamKind kind;
    MachineValue want;
  };
  // Conversion to an integer follows the same rounding to even as ToInt. None becomes an empty
  // text where a text is declared, and an empty text counts as true where a boolean is declared.
  for (Case c : {Case{"3", eParamKind::Int, 3}, Case{2.5f, eParamKind::Int, 2}, Case{3.5f, eParamKind::Int, 4},
                 Case{MachineValue(), eParamKind::Text, ""}, Case{7, eParamKind::Text, "7"}, Case{"", eParamKind::Bool, true},
                 Case{7, eParamKind::Long, int64_t{7}}, Case{V3(1, 2, 3), eParamKind::Value, V3(1, 2, 3)}})
    EXPECT_EQ(FuncBind_Reflection::_ConvertParam(c.in, {c.kind}), c.want) << c.in.KindName();
  // The error is caught by hand because its text matters here, and the added failure covers the
  // case where nothing is thrown.
  try {
    FuncBind_Reflection::_ConvertParam("abc", {eParamKind::Int});
    ADD_FAILURE() << "no error";
  } catch (const MachineError& e) {
    // Only the start of the message is fixed, so the detail after the comma may change.
    EXPECT_EQ(std::string(e.what()).rfind("Convert Fail: From String to Int32, ", 0), 0u) << e.what();
  }
  EXPECT_THROW(FuncBind_Reflection::_ConvertParam(1.5f, {eParamKind::Vec3}), MachineError);
  // An object is checked by its kind, so a "Battle" object is refused where a character is
  // declared.
  EXPECT_THROW(FuncBind_Reflection::_ConvertParam(MachineObject{"Battle", nullptr, {}}, {eParamKind::Character}), MachineError);
}

TEST(MachineFunctionMap, CallsAnObjectOperationOnlyWithItsObject) {
  GameFunctionMap& map = GameFunctionMap::Instance();
  int calls = 0;
  // The binding puts code behind a name the map already knows. The object arrives apart from the
  // arguments, so the first argument after it is at index 0.
  ASSERT_TRUE(map.BindImpl("PlayerMain.SetAction", [&calls](const MachineValue& self, const Args& a) {
    ++calls;
    return MachineValue(self.As<MachineObject>()->kind == "PlayerMain" && a[0] == MachineValue(3));
  }));
  auto f = map.GetFuncByName("PlayerMain.SetAction");
  int dummy = 0;
  MachineObject me{"PlayerMain", &dummy, {}};
  // Without an object the call gives none and never reaches the bound code, both for a none in its
  // place and for an empty argument list. The counter staying at 0 proves it.
  EXPECT_TRUE(f->Call({MachineValue(), 3}).IsNone());
  EXPECT_TRUE(f->Call({}).IsNone());
  EXPECT_EQ(calls, 0);
  // The text "3" must have become the integer 3 before the bound code runs, or its comparison
  // would give false.
  EXPECT_EQ(f->Call({me, "3"}), MachineValue(true));
  // An object of the wrong kind raises, unlike a missing one, and also before the bound code runs,
  // so the counter stays at 1.
  EXPECT_THROW(f->Call({MachineObject{"ShootObj", &dummy, {}}, 3}), MachineError);
  EXPECT_EQ(calls, 1);
  // The bound lambda refers to the local counter, so it has to be removed from the shared map
  // before this test returns.
  map.BindImpl("PlayerMain.SetAction", {});
}

TEST(MachineFunctionMap, WritesOnlyWhitelistedFieldsThroughReflection) {
  GameFunctionMap& map = GameFunctionMap::Instance();
  struct Box {
    int32_t hp = 10;
    int32_t secret = 1;
  } box;
  // The two functions capture nothing and reach the box through the object passed in, so the
  // registration that stays in the shared map holds no pointer to this local.
  map.RegisterField("TestBox", "hp",
                    {[](const MachineValue& o) { return MachineValue(static_cast<Box*>(o.As<MachineObject>()->ptr)->hp); },
                     [](const MachineValue& o, const MachineValue& v) { static_cast<Box*>(o.As<MachineObject>()->ptr)->hp = v.ToInt(); }});
  // An empty second function makes the field read-only: it can be found and read, but a write has
  // nothing to call.
  map.RegisterField("TestBox", "secret",
                    {[](const MachineValue& o) { return MachineValue(static_cast<Box*>(o.As<MachineObject>()->ptr)->secret); }, {}});
  MachineObject o{"TestBox", &box, {}};
  EXPECT_EQ(Call("ReflectionUtils.ObjectGetMember", {o, "hp"}), MachineValue(10));
  Call("ReflectionUtils.ObjectSetMember", {o, "hp", 4});
  // Writing a read-only field or an unknown one raises nothing and changes nothing, so a caller
  // cannot tell from the call that the value was dropped.
  Call("ReflectionUtils.ObjectSetMember", {o, "secret", 99});
  Call("ReflectionUtils.ObjectSetMember", {o, "other", 99});
  EXPECT_EQ(box.hp, 4);
  EXPECT_EQ(box.secret, 1);
  EXPECT_EQ(Call("ReflectionUtils.ObjectHasField", {o, "secret"}), MachineValue(true));
  EXPECT_EQ(Call("ReflectionUtils.ObjectHasField", {o, "other"}), MachineValue(false));
  EXPECT_EQ(Call("ReflectionUtils.TypeName", {o}), MachineValue("TestBox"));
  EXPECT_EQ(Call("ReflectionUtils.TypeName", {MachineValue()}), MachineValue(""));
}

TEST(MachineFunctionMap, ReadsDescriptorLines) {
  // The seventh field gives types and defaults by parameter index, in no fixed order: index 0 is a
  // float and index 1 an int with default 5. Parts with an index that is no number, one beyond the
  // two named parameters, or no equals sign are skipped without failing the line.
  auto d = FuncBindDescMgr::_ParseLine("f\ticon\tdesc\tdetail\ta|b\tret\t1=int,5|x=1|0=float,2|9=int,1|1float\tcat");
  ASSERT_TRUE(d);
  ASSERT_EQ(d->lstParam.size(), 2u);
  EXPECT_EQ(d->lstParam[0].type, "float");
  EXPECT_EQ(d->lstParam[1].type, "int");
  EXPECT_EQ(d->lstParam[1].defaultv, "5");
  EXPECT_EQ(d->spec_cat, "cat");
  // A line with too few tab-separated fields gives no descriptor.
  EXPECT_FALSE(FuncBindDescMgr::_ParseLine("a\tb\tc"));
}

}  // namespace
