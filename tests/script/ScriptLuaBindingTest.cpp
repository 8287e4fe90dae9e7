// What Lua sees of the core classes, in the host's environment: the parameter set whole, the
// fixed-point number, the general utilities, the build constants and the script interface's
// error-code hand-over.
#include "script/ScriptLuaBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "core/FunctionParamSet.h"
#include "platform/engine/Engine.h"
#include "script/NetworkScriptInterface.h"
#include "script/ScriptMgr.h"

namespace {

using lua::LuaValue;

// An empty component, there to be found from Lua by the name 'Marker'.
struct Marker : engine::Component {};

class ScriptLuaBindingTest : public ScriptTest {
 protected:
  // The engine member already exists here, because members are built before SetUp runs. Its
  // start-up messages therefore miss the captured lists.
  void SetUp() override {
    ScriptTest::SetUp();
    ScriptLuaBinding::Publish();
  }
  // On a failed chunk the test is marked as failed but goes on with whatever v holds, so a wrong
  // expression shows up in the comparison as well.
  LuaValue Eval(const std::string& expr) {
    LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("return " + expr, &v)) << expr;
    return v;
  }
  // Each Lua expression with the value it must give.
  void ExpectAll(const std::vector<std::pair<std::string, LuaValue>>& cases) {
    for (const auto& [expr, want] : cases) {
      LuaValue got = Eval(expr);
      EXPECT_EQ(got, want) << expr << ": " << got.ToString() << " instead of " << want.ToString();
    }
  }
  engine::Engine eng;
};

TEST_F(ScriptLuaBindingTest, TheParameterSetWhole) {
  // The key a is given twice and the later value wins. The set ends with five entries in the order
  // of first use: a, b, n, t, f. The names ps and other are globals so that later chunks can reach
  // them.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    ps = FunctionParamSet.New('a=1;b=x;a=2')
    ps:Set('n', 7)
    ps:Set('t', {1, 2})
    ps:Set('f', 2.5)
    other = FunctionParamSet.New()
    other:Set('b', 'y')
    other:Set('z', true)
  )"));
  // ToString joins each name and value without separators: a2, bx, n7, t, f2.5. The table under t
  // adds nothing after its name, though Get hands the table back intact. A missing name gives the
  // caller's default, or an empty text from GetS, but a text that is no integer raises in GetI.
  ExpectAll({
      {"ps:GetI('a', 0)", 2},
      {"ps:GetS('b')", "x"},
      {"ps:GetS('missing')", ""},
      {"ps:Get('n', nil)", 7},
      {"ps:Get('t', nil)[2]", 2},  // a Lua value comes back as it went in
      {"ps:Get('missing', 'def')", "def"},
      {"ps:GetF('f', 0)", 2.5},
      {"ps:GetI('missing', -1)", -1},
      {"ps:ToString()", "a2bxn7tf2.5"},
      {"#ps.lstParam", 5},
      {"ps.lstParam[2].name .. ps.lstParam[2].value", "bx"},
      {"select(1, pcall(function() return ps:GetI('b', 0) end))", false},  // "x" is no integer
  });
  // An element's text gives its attributes in document order, as texts.
  ExpectAll({
      {"FunctionParamSet.ParseXml('<Params Min=\"1\" Max=\"x y\"/>'):ToString()", "Min1Maxx y"},
      {"FunctionParamSet.ParseXml('<P a=\"2\"><Q b=\"3\"/></P>'):GetI('a', 0)", 2},
      {"#FunctionParamSet.ParseXml('no element').lstParam", 0},
      {"#FunctionParamSet.ParseXml('<P a=\"1\"').lstParam", 0},
  });
  // The list is read as copies and written whole.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    local l = ps.lstParam
    l[1].value = 'changed'
    ps.lstParam = {l[1], {name = 'k', value = 'v'}, FunctionParam.New('m', 3)}
    ps:MergeFrom(other)
  )"));
  // Assigning lstParam drops the old entries, leaving a=changed, k=v and m=3; the merge then
  // appends b=y and z. A true value is written as True, not in Lua's lower case.
  ExpectAll({{"ps:ToString()", "achangedkvm3byzTrue"}, {"ps:GetS('a')", "changed"}});
  // A set made in compiled code is the same set in Lua.
  FunctionParamSet fromCode("who=main");
  // The constructor is reachable by its dotted path from compiled code too, and does without
  // arguments.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptStaticCall("FunctionParamSet.New", {}));
  LuaValue out;
  // The chunk's result is itself a function, so the host can call it directly with an object that
  // has no global name.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return function(s) s:Set('seen', 1) return s:GetS('who') end", &out));
  // The set is handed over by address, so it has to live through the call, and what Lua sets is
  // read back from fromCode below.
  auto r = out.ToFunction().Call({LuaValue::Object(&fromCode)});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.values.at(0), LuaValue("main"));
  EXPECT_EQ(fromCode.GetI("seen", 0), 1);
}

TEST_F(ScriptLuaBindingTest, FixedPointNumbers) {
  // The stored integer is the number times 256. 0.001953125 is 0.5/256 and goes to the even 0,
  // just as 1.5 goes to 2. 384/256 gives 1.5 back, and -2 is stored as -512, which is also its
  // hash code.
  ExpectAll({
      {"FixPoint.New(0.005859375).nValue", 2},  // 1.5/256 rounds to even
      {"FixPoint.FloatToFixPoint(0.001953125)", 0},
      {"FixPoint.FixPointToFloat(384)", 1.5},
      {"FixPoint.New(1.5):ToFloat()", 1.5},
      {"FixPoint.New(1.5):Equals(FixPoint.New(1.5))", true},
      {"FixPoint.New(1.5):Equals(FixPoint.New(1.25))", false},
      {"FixPoint.New(-2):GetHashCode()", -512},
      {"FixPoint.New(1.5):ToString()", "1.5"},
      {"FixPoint.New(1.5):ToString('F2')", "1.50"},
  });
}

TEST_F(ScriptLuaBindingTest, GeneralUtilities) {
  // An empty part keeps its place in a float list, so '1,,2.5' has three entries, while
  // StringSplit drops empty parts. Three numbers do not make a Vector2 and give zero. The colour
  // text starts with alpha, so FF in 80FF0000 is red. Make2IntLong puts 1 in the upper 32 bits and
  // the bits of -1 in the lower. Bit 34 wraps to bit 2, which is set in 4.
  ExpectAll({
      {"#GameUtils.String2FloatList('1,,2.5')", 3},
      {"GameUtils.String2FloatList('1,,2.5')[3]", 2.5},
      {"#GameUtils.String2FloatList('')", 0},
      {"GameUtils.String2IntList(' 1,-2')[2]", -2},
      {"select(1, pcall(GameUtils.String2IntList, '1,x'))", false},
      {"GameUtils.String2Vector3('1,2,3').y", 2},
      {"GameUtils.String2Vector2('1,2,3').x", 0},
      {"GameUtils.Vector32String(Vector3.New(1, 2.5, -3))", "1.0000,2.5000,-3.0000"},
      {"GameUtils.StringHex2Color('80FF0000').r", 1},
      {"GameUtils.GrayToColor(2).g", 1},
      {"GameUtils.TrimFloatZeros('10.500')", "10.5"},
      {"table.concat(GameUtils.StringSplit('a::b::::c', '::'), '|')", "a|b|c"},
      {"GameUtils.GetFileName('music/town.ogg')", "town.ogg"},
      {"GameUtils.Make2IntLong(1, -1)", int64_t{0x1FFFFFFFF}},
      {"GameUtils.SetBit(-1, 31, false)", 0x7FFFFFFF},
      {"GameUtils.TestBit(4, 34)", true},
      {"GameUtils.LerpInt_Floor(0, -10, 3, 1)", -3},
      {"GameUtils.Magnitude2(3, 4)", 5},
      {"GameUtils.Vector2Cross(Vector2.New(1, 0), Vector2.New(0, 1))", 1},
      {"GameUtils.IsHotServer(64)", true},
      {"GameUtils.ServerStatus(0x35)", 5},
      {"GameUtils.Convert(Vector3.New(1, 2, 3)).z", 3},
      {"GameUtils.Convert({x = 4, y = 5, z = 6}).y", 5},
      {"#GameUtils.LoadAllAssetsInDir('x', true)", 0},
  });
  // Without a game mode the draw is the shared generator's.
  engine::Random mirror;
  // The state is copied before Lua draws; taken afterwards, the mirror would be one value ahead.
  mirror.SetState(eng.random().state());
  EXPECT_EQ(Eval("GameUtils.GenRandomSync()"), LuaValue(mirror.value()));

  // The tree is Root/A/Leaf, with a Marker on Root and on Leaf but none on A.
  // FindComponentInParent from Leaf answers Root, so it passes over the Marker on the object it
  // starts from.
  engine::GameObject* root = eng.CreateGameObject("Root");
  engine::GameObject* leaf = eng.CreateGameObject("Leaf", eng.CreateGameObject("A", root->transform())->transform());
  leaf->AddComponent<Marker>();
  root->AddComponent<Marker>();
  // Lua gets the transform, and the expressions that need the game object go through
  // root.gameObject.
  ScriptMgr::Instance().env()->SetGlobal("root", LuaValue::Object(root->transform()));
  ExpectAll({
      {"GameUtils.FindChildRecursive(root, 'Leaf').name", "Leaf"},
      {"GameUtils.GetTransformRelativePath(root, GameUtils.FindChildRecursive(root, 'Leaf'))", "A/Leaf"},
      {"GameUtils.GetComponentInChild(root, 'A/Leaf', 'Marker').gameObject.name", "Leaf"},
      {"GameUtils.GetComponent(root.gameObject, 'Marker').gameObject.name", "Root"},
      {"GameUtils.FindComponentInParent(GameUtils.FindChildRecursive(root, 'Leaf'), 'Marker').gameObject.name", "Root"},
      {"GameUtils.GetComponentInChild(root, 'A/None', 'Marker')", nullptr},
  });
  // Leaf is two levels below the root, so a change that reached only direct children would not
  // pass.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("GameUtils.SetLayerRecursive(root.gameObject, 4)"));
  EXPECT_EQ(leaf->layer(), 4);
  // The environment is process-wide, while the object behind this global belongs to an engine that
  // ends with the test.
  ScriptMgr::Instance().env()->SetGlobal("root", LuaValue());
}

TEST_F(ScriptLuaBindingTest, BuildConstantsAreReadOnly) {
  // The rows run in order, so the repeated sPackageVer row shows that the refused assignment left
  // the value alone. FormatCurrency takes hundredths: 650 reads as 6.50.
  ExpectAll({
      {"AppConfig.sPackageVer", "001"},
      {"AppConfig.sProtoVer", "1.10.0"},
      {"AppConfig.FormatCurrency(650)", "6.50元"},
      {"select(1, pcall(function() AppConfig.sPackageVer = '002' end))", false},
      {"AppConfig.sPackageVer", "001"},
  });
}

TEST_F(ScriptLuaBindingTest, ErrorCodesGoToTheCommonHandling) {
  std::vector<std::pair<std::string, int32_t>> heard;
  // The hook is static and refers to the local list, so it has to be emptied before heard goes
  // away.
  ScriptInterface::NetworkScriptInterface::fnOnRecvErrorCode = [&](const std::string& s, int32_t c) {
    heard.emplace_back(s, c);
  };
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("ScriptInterface.NetworkScriptInterface.OnRecvErrorCode('ctx', 10500001)"));
  ScriptInterface::NetworkScriptInterface::fnOnRecvErrorCode = nullptr;
  // One call from Lua reaches the hook once, with text and code unchanged.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (std::pair<std::string, int32_t>("ctx", 10500001)));
}

}  // namespace
