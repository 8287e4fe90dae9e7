// Lua builds and works on the client's arrays, lists and dictionaries through the wrappers,
// in the host's environment: what each wrapper answers at the edges of its collection.
#include "script/ScriptContainers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptLuaBinding.h"
#include "script/ScriptMgr.h"

namespace {

using lua::LuaValue;
using namespace ScriptInterface;

// Chunks run in the process-wide host, so globals set by one Run are still there for the next Run
// or ExpectAll.
class ScriptContainersTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Publish comes before any chunk, since the chunks look up the ScriptInterface table by name.
    ScriptLuaBinding::Publish();
  }
  // A failed ASSERT leaves only this helper, so the test body goes on after it.
  void Run(const std::string& chunk) { ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(chunk)) << chunk; }
  void ExpectAll(const std::vector<std::pair<std::string, LuaValue>>& cases) {
    for (const auto& [expr, want] : cases) {
      LuaValue got;
      ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return " + expr, &got)) << expr;
      // The kind has to match as well as the value: an integer 2 does not pass for a float 2.0.
      EXPECT_TRUE(got.GetType() == want.GetType() && got == want)
          << expr << ": " << got.ToString() << " instead of " << want.ToString();
    }
  }
  void SetGlobal(const char* name, const LuaValue& v) { ScriptMgr::Instance().env()->SetGlobal(name, v); }
};

TEST_F(ScriptContainersTest, AListFromATableStopsAtTheFirstHoleAndAnswersNoneOutsideItself) {
  // The hole at the third place ends the list, so w holds 10 and 20 and never sees 40. The names
  // w, other and e are globals on purpose, as the expressions below run in chunks of their own; SC
  // and LW end with this chunk.
  Run(R"(
    local SC, LW = ScriptInterface.ScriptContainers, ScriptInterface.ListWrapper
    w = LW.Create(SC.NewListFromTable({10, 20, nil, 40}))
    other = SC.NewListFromTable({'a', 'b'})
    e = LW.Create(SC.NewList())
  )");
  // Reading a list at -1 or at Count gives nil instead of an error, unlike the array wrapper in
  // the next test.
  ExpectAll({
      {"w.Count", 2},
      {"w:At(0)", 10},
      {"w:At(1)", 20},
      {"w:At(-1)", nullptr},
      {"w:At(w.Count)", nullptr},
      {"w:Contains(40)", false},
      {"w:Contains(20)", true},
      {"e.Count", 0},
      {"ScriptInterface.ListWrapper.Create(nil)", nullptr},
      {"#ScriptInterface.ScriptContainers.FromList(ScriptInterface.ScriptContainers.NewList())", 0},
  });
  // Changes through the wrapper land in the list that others hold too.
  Run(R"(
    w:Add(30); w:Add(20); w:Remove(20)   -- only the first 20 goes
    w:AddRange(other); w:Set(0, 11); w:RemoveAt(1)
    t = ScriptInterface.ScriptContainers.FromList(other)
    l = ScriptInterface.ScriptContainers.NewListFromTable({1, 2})
    lw = ScriptInterface.ListWrapper.Create(l)
    lw:AddRange(l)
  )");
  // The steps give 10,20,30,20 after both adds, 10,30,20 after Remove, 10,30,20,a,b after
  // AddRange, 11,30,20,a,b after Set and 11,20,a,b after RemoveAt(1). Reading outside is answered
  // with nil, but RemoveAt and Set outside raise, which pcall turns into false.
  ExpectAll({
      {"w.Count", 4},
      {"table.concat(ScriptInterface.ScriptContainers.FromList(ScriptInterface.ScriptContainers.NewListFromTable({w:At(0), w:At(1), w:At(2), w:At(3)})), ',')", "11,20,a,b"},
      {"#t", 2},
      {"lw.Count", 4},  // a list added to itself doubles once
      {"select(1, pcall(function() w:RemoveAt(9) end))", false},
      {"select(1, pcall(function() w:Set(-1, 0) end))", false},
  });
  // The wrapper stays usable on the emptied list, where even index 0 is now outside.
  Run("w:Clear()");
  ExpectAll({{"w.Count", 0}, {"w:At(0)", nullptr}});
}

TEST_F(ScriptContainersTest, AnArrayRaisesOutsideItselfAndRefusesValuesOfAnotherKind) {
  // The element kind is fixed when the array is made, and Set checks each new value against it.
  SetGlobal("ints", LuaValue::Object(ScriptArray::Make(ElemKind::Int32, {LuaValue(5), LuaValue(6)})));
  SetGlobal("none", LuaValue::Object(ScriptArray::Make(ElemKind::String, {})));
  Run("a = ScriptInterface.ArrayWrapper.Create(ints)");
  // The cases run in order and share one array: Set(0, 7) succeeds only after the refused writes,
  // and the later FromArray(ints)[1] reads that 7, since Lua index 1 is array index 0. In Lua 2^40
  // // 1 is a float without a fraction, so only its size rules it out, whereas 1.5 fails on its
  // fraction.
  ExpectAll({
      {"a.Count", 2},
      {"a:At(1)", 6},
      {"select(1, pcall(function() return a:At(-1) end))", false},
      {"select(1, pcall(function() return a:At(2) end))", false},
      {"select(1, pcall(function() a:Set(0, 'x') end))", false},
      {"select(1, pcall(function() a:Set(0, 1.5) end))", false},
      {"select(1, pcall(function() a:Set(0, 2^40 // 1) end))", false},  // does not fit 32 bits
      {"(function() a:Set(0, 7) return a:At(0) end)()", 7},
      {"ScriptInterface.ArrayWrapper.Create(nil)", nullptr},
      {"#ScriptInterface.ScriptContainers.FromArray(none)", 0},
      {"ScriptInterface.ScriptContainers.FromArray(nil)", nullptr},
      {"ScriptInterface.ScriptContainers.FromArray(ints)[1]", 7},
      {"ScriptInterface.ListWrapper.Create(ScriptInterface.ScriptContainers.CSArrayToList(ints)):At(1)", 6},
  });
  // The error reaches the host's log when Lua does not catch it.
  EXPECT_FALSE(ScriptMgr::Instance().ScriptDoString("return a:At(-1)"));
}

TEST_F(ScriptContainersTest, KeyConversionServesLookupsButNotContains) {
  // The dictionary stays in the test's hands, so changes made from Lua can be checked on it
  // directly.
  auto dict = ScriptDictionary::Make(ElemKind::Int32);
  dict->Add(LuaValue(2), LuaValue("two"));
  dict->Add(LuaValue(4), LuaValue("four"));
  SetGlobal("d", LuaValue::Object(dict));
  // Two wrappers over one dictionary: di converts the keys it is given to integers, dn passes them
  // on unchanged.
  Run(R"(
    di = ScriptInterface.DictionaryWrapper.Create(d, 'int')
    dn = ScriptInterface.DictionaryWrapper.Create(d, 'none')
  )");
  // With conversion 2.5 becomes 2 and 3.5 becomes 4, each the even neighbour. 2^31 is 2147483648,
  // one more than an Int32 key can hold, so Add refuses it. A missing key raises in Get instead of
  // giving nil.
  ExpectAll({
      {"di.Count", 2},
      {"di:Get(2.0)", "two"},
      {"di:Get(2.5)", "two"},  // halves go to the even neighbour
      {"di:Get(3.5)", "four"},
      {"di:Get('4')", "four"},
      {"di:Contains(2.0)", false},  // as given: a float is no integer key
      {"di:Contains(2)", true},
      {"select(1, pcall(function() return dn:Get(2.0) end))", false},
      {"select(1, pcall(function() return di:Get(7) end))", false},
      {"select(1, pcall(function() di:Add(2.0, 'again') end))", false},  // duplicate after conversion
      {"select(1, pcall(function() di:Add(2^31, 'big') end))", false},
      {"select(1, pcall(function() dn:Add('x', 1) end))", false},  // a key of the wrong type
      {"ScriptInterface.DictionaryWrapper.Create(nil, 'int')", nullptr},
  });
  // Add and Remove convert too: 6.0 is stored under the integer 6, and 2.2 rounds to 2 and removes
  // "two".
  Run("di:Add(6.0, 'six'); di:Remove(2.2)");
  EXPECT_TRUE(dict->Contains(LuaValue(6)));
  EXPECT_FALSE(dict->Contains(LuaValue(2)));
  Run("di:Clear()");
  EXPECT_EQ(dict->Count(), 0u);
}

}  // namespace
