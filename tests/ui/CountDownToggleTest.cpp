// Count-down labels (patterns, zero announcement order, stop switch) and the tab group.
#include <gtest/gtest.h>

#include "data/GameLang.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"
#include "script/ScriptMgr.h"
#include "ui/UIFixture.h"
#include "ui/UICountDown.h"
#include "ui/UILuaNode.h"
#include "ui/UIToggleGroup.h"

namespace {

// Checks count-down labels and a tab group by loading JSON templates and reading what reaches the
// label text or a Lua log. The fixture defines the Lua table Rec before each test and drops it
// afterwards; its handlers and the C++ helper Note append to the same string, so Log() gives the
// order of reports across both languages. A test loads an object, sets seconds or selects a tab,
// lets time pass with Frames, then compares. Time only moves through Frames, where ten default
// frames use up one second.
const char* kRecorder = R"(
  Rec = { log = '' }
  Rec.__index = Rec
  function Rec.new(node) return setmetatable({ node = node, mt = Rec }, Rec) end
  function Rec:OnZero() Rec.log = Rec.log .. 'lua;' end
  function Rec:OnRelay() Rec.log = Rec.log .. 'relay;' end
  function Rec:OnTab(group, tg) Rec.log = Rec.log .. 'tab:' .. tg.name .. ';' end
)";

class CountDownToggleTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Runs before any template is loaded, because the templates name Rec as the class of their Lua
    // node.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kRecorder));
    MakeView();
  }
  void TearDown() override {
    ScriptMgr::Instance().ScriptDoString("Rec = nil");
    UITest::TearDown();
  }
  static std::string Log() { return ScriptMgr::Instance().GetByPath("Rec.log").ToString(); }
  // The text is pasted into a single-quoted Lua string, so it must hold no quote, backslash or
  // line break.
  static void Note(const char* s) { ScriptMgr::Instance().ScriptDoString(std::string("Rec.log = Rec.log .. '") + s + ";'"); }
  engine::GameObject* Load(const std::string& json) { return eng->Instantiate(Tmpl(json), Anchor()); }
};

TEST_F(CountDownToggleTest, CountDownPatterns) {
  struct Case {
    const char* flags;
    const char* format;
    int sec;
    const char* want;
  };
  // 90061 is 86400 + 3600 + 60 + 1, hence 1/1/1/1 with days and 25/1/1 without. The pairs 3600 and
  // 3599, 86400 and 86399 sit on either side of a carry. Without hours the hour is dropped, not
  // carried into the minutes: 3725 gives 2/5, not 62/5. Negative seconds count as zero. In the
  // last case {0} is filled in, while {3}, which has no fourth value, and the open brace stay as
  // they are.
  const Case cases[] = {
      {"", "{0}/{1}/{2}", 3725, "1/2/5"},
      {"", "{0}/{1}/{2}", 3600, "1/0/0"},
      {"", "{0}/{1}/{2}", 3599, "0/59/59"},
      {R"("bDay": true)", "{0}/{1}/{2}/{3}", 86400, "1/0/0/0"},
      {R"("bDay": true)", "{0}/{1}/{2}/{3}", 86399, "0/23/59/59"},
      {"", "{0}/{1}/{2}", 90061, "25/1/1"},  // hours may exceed 23
      {R"("bNoHour": true)", "{0}/{1}", 3725, "2/5"},
      {R"("bDay": true)", "{0}/{1}/{2}/{3}", 90061, "1/1/1/1"},
      {R"("bOnlySec": true)", "{0}s", 3725, "3725s"},
      {R"("bOnlySec": true, "bNoHour": true)", "{0}", 61, "61"},  // the first flag decides
      {"", "{0:D2}:{1:D2}:{2:D2}", -5, "00:00:00"},
      {"", "{0}:{3} left {", 65, "0:{3} left {"},  // a bad pattern from data shows as written
  };
  for (const Case& c : cases) {
    // The comma is added only when there are flags, so a case without them still gives valid JSON.
    // Format and flags go in unescaped.
    engine::GameObject* go = Load(std::string(R"({"name": "Cd", "components": [{"type": "widgets.Label"},
      {"type": "UICountDown", "fields": {"sFormat": ")") + c.format + "\"" + (*c.flags ? ", " : "") + c.flags + "}}]}");
    auto* cd = go->GetComponent<UICountDown>();
    // The label is compared without a frame in between, so setting the seconds has to write the
    // text itself.
    cd->SetCountDownSecond(c.sec);
    EXPECT_EQ(go->GetComponent<widgets::Label>()->text(), c.want) << c.format << " " << c.sec;
    eng->DestroyImmediate(go);
  }
  // While it runs, the seconds left are floored: 59.75 s shows 59, not 60.
  engine::GameObject* go = Load(R"({"name": "Cd", "components": [{"type": "widgets.Label"},
      {"type": "UICountDown", "fields": {"sFormat": "{0}/{1}/{2}"}}]})");
  go->GetComponent<UICountDown>()->SetCountDownSecond(60);
  // A quarter second is exact in binary, so the time left is exactly 59.75 and rounding cannot
  // decide the result.
  Frames(1, 0.25f);
  EXPECT_EQ(go->GetComponent<widgets::Label>()->text(), "0/0/59");
}

TEST_F(CountDownToggleTest, CountDownExPatterns) {
  struct Case {
    int mode;
    float sec;
    const char* want;
  };
  // Mode 2 carries hours into the minutes: 3725 s is 62 minutes and 5 seconds. Modes 4 and 5 end
  // in hundredths, so 60.375 leaves 37.5 of them and shows 37. Modes outside 1 to 5, here 0 and 9,
  // give an empty text. The fractions used are exact in binary, which keeps the floored digits
  // stable.
  const Case cases[] = {
      {1, 3725, "01:02:05"}, {2, 3725, "62:05"}, {3, 3725, "3725"},
      {4, 65.5f, "01:05:50"}, {5, 5.5f, "05:50"}, {0, 5, ""}, {9, 5, ""},
      {1, 3600, "01:00:00"}, {1, 3599.75f, "00:59:59"}, {2, 59.75f, "00:59"}, {2, 60, "01:00"},
      {4, 60.375f, "01:00:37"}, {5, 0.375f, "00:37"},  // hundredths are floored too
  };
  // Set before the load, since the component already holds its default pattern when Load returns.
  GameLang::SetText(1367, "[{0}]");
  engine::GameObject* go = Load(R"({"name": "Cd", "components": [{"type": "widgets.Label"}, {"type": "UICountDownEx"}]})");
  auto* cd = go->GetComponent<UICountDownEx>();
  EXPECT_EQ(cd->sFormat, "[{0}]");  // the language text is the default outer pattern
  for (const Case& c : cases) {
    cd->SetMode(c.mode);
    // Writing the field and reading InnerText leaves out the outer pattern and the label, so only
    // the mode's own formatting is compared.
    cd->fSec = c.sec;
    EXPECT_EQ(cd->InnerText(), c.want) << c.mode;
  }
  cd->SetMode(1);
  // The inner text 01:02:05 takes the place of {0} in the outer pattern, which adds the brackets.
  cd->SetCountDownSecond(3725);
  EXPECT_EQ(go->GetComponent<widgets::Label>()->text(), "[01:02:05]");
  // A template's empty pattern is its own: the label stays empty.
  engine::GameObject* bare = Load(R"({"name": "Bare", "components": [{"type": "widgets.Label"},
      {"type": "UICountDownEx", "fields": {"sFormat": ""}}]})");
  auto* plain = bare->GetComponent<UICountDownEx>();
  EXPECT_EQ(plain->sFormat, "");
  plain->SetCountDownSecond(3725);
  EXPECT_EQ(bare->GetComponent<widgets::Label>()->text(), "");
}

TEST_F(CountDownToggleTest, ZeroIsAnnouncedOnceByCallbackMessageThenLua) {
  engine::GameObject* go = Load(R"({"name": "Cd", "components": [
      {"type": "UILuaNode", "fields": {"sClassName": "Rec"}},
      {"type": "widgets.Label"},
      {"type": "UICountDown", "fields": {"sFormat": "{2}", "mNodeEvent": {"ref": ""}, "sCountDownZeroEvent": "OnZero"}},
      {"type": "UICountDownLuaEvent", "fields": {"mNode": {"ref": ""}, "sEvent": "OnRelay"}}]})");
  auto* cd = go->GetComponent<UICountDown>();
  // The callback, the relay component and the Lua event each leave a different word in one log, so
  // a single comparison checks both their order and that each came once.
  cd->cbTimeZero = [](UICountDown*) { Note("cb"); };
  cd->SetCountDownSecond(1);
  // Nine frames leave about 0.1 s. That floors to 0 on the label, yet the zero is not announced
  // until the time has really run out.
  Frames(9);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(go->GetComponent<widgets::Label>()->text(), "0");
  Frames(2);  // the last fraction runs out in the tenth frame, then nothing more
  EXPECT_EQ(Log(), "cb;relay;lua;");
  // Reports each logged message as its own failure, so the output shows the text and not just that
  // something was logged.
  for (auto& e : errors) ADD_FAILURE() << e;
  for (auto& e : warnings) ADD_FAILURE() << e;
  cd->SetCountDownSecond(0);  // zero set directly announces nothing
  Frames(2);
  EXPECT_EQ(Log(), "cb;relay;lua;");
}

TEST_F(CountDownToggleTest, StoppedCountDownShowsNewSecondsAndStaysFrozen) {
  engine::GameObject* go = Load(R"({"name": "Cd", "components": [{"type": "widgets.Label"},
      {"type": "UICountDown", "fields": {"sFormat": "{0}", "bOnlySec": true}}]})");
  auto* cd = go->GetComponent<UICountDown>();
  cd->SetCountDownSecond(5);
  cd->stopTime();
  // Setting seconds while stopped must update the label without starting the clock again: 30
  // frames would otherwise use up 3 of the 9 seconds.
  cd->SetCountDownSecond(9);
  Frames(30);
  EXPECT_EQ(go->GetComponent<widgets::Label>()->text(), "9");
  cd->isStop = false;
  // Nine frames leave about 8.1 s, which shows 8. A tenth would land on the edge of 8, where float
  // rounding could show 7.
  Frames(9);
  EXPECT_EQ(go->GetComponent<widgets::Label>()->text(), "8");
}

TEST_F(CountDownToggleTest, CountDownExScaleAndZero) {
  engine::GameObject* go = Load(R"({"name": "Cd", "components": [{"type": "widgets.Label"},
      {"type": "UICountDownEx", "fields": {"sFormat": "{0}", "nMode": 3}}]})");
  auto* cd = go->GetComponent<UICountDownEx>();
  int zeros = 0;
  cd->cbTimeZero = [&](UICountDownEx*) { ++zeros; };
  float scale = 0;
  // The hook is a function that returns the scale function. The inner one refers to the local
  // variable, so later changes to scale reach the running count-down.
  UICountDownEx::battleTimeScale = [&]() -> std::function<float()> { return [&] { return scale; }; };
  cd->UseBattleTimeScale();
  // The hook is static and would carry over into other tests. Clearing it here also shows that the
  // count-down keeps the function it fetched.
  UICountDownEx::battleTimeScale = nullptr;
  cd->SetCountDownSecond(1);
  Frames(20);  // the battle's time stands still
  EXPECT_EQ(zeros, 0);
  scale = 1;
  // At scale 1 the second runs out in about ten frames; the spare ones would reveal a second
  // announcement.
  Frames(12);
  EXPECT_EQ(zeros, 1);
}

// Plain has no toggle and stands between T0 and T1, so a tab's index differs from its child index:
// T1 is the third child but member 1.
const char* kTabs = R"({"name": "Tabs", "components": [
    {"type": "UILuaNode", "fields": {"sClassName": "Rec"}},
    {"type": "UIToggleGroup", "fields": {"nodeEvent": {"ref": ""}, "sEvent": "OnTab"}}],
  "children": [
    {"name": "T0", "components": [{"type": "widgets.Toggle", "fields": {"value": true, "onChangeTarget": {"ref": ""}, "onChangeMethod": "OnCheck"}}]},
    {"name": "Plain"},
    {"name": "T1", "components": [{"type": "widgets.Toggle", "fields": {"onChangeTarget": {"ref": ""}, "onChangeMethod": "OnCheck"}}]},
    {"name": "T2", "components": [{"type": "widgets.Toggle", "fields": {"onChangeTarget": {"ref": ""}, "onChangeMethod": "OnCheck"}}]}]})";

TEST_F(CountDownToggleTest, ToggleGroupMembersAndSilentSelection) {
  engine::GameObject* go = Load(kTabs);
  auto* g = go->GetComponent<UIToggleGroup>();
  auto tab = [&](const char* n) { return go->transform()->Find(n)->gameObject()->GetComponent<widgets::Toggle>(); };
  ASSERT_EQ(g->Count(), 3);
  EXPECT_EQ(g->At(1), tab("T1"));
  EXPECT_EQ(g->At(3), nullptr);
  EXPECT_EQ(g->GetSelection(), tab("T0"));
  // This toggle lies outside the group's object, so it has no index there.
  engine::GameObject* stray = eng->CreateGameObject("Stray");
  EXPECT_EQ(g->GetCurIndex(stray->AddComponent<widgets::Toggle>()), -1);

  g->SetSelection(tab("T2"), true);  // before the first frame: nothing is reported
  EXPECT_TRUE(tab("T2")->value());
  EXPECT_FALSE(tab("T0")->value());
  Frames(1);
  EXPECT_EQ(Log(), "");
  g->SetSelection(tab("T1"), false);
  EXPECT_TRUE(tab("T1")->value());
  EXPECT_FALSE(tab("T2")->value());
  EXPECT_EQ(Log(), "");
  g->SetSelection(tab("T2"), true);  // the members' change events report
  // Searches for the entry because the tab that goes off reports too; ToggleGroupUserClicks
  // compares the full log.
  EXPECT_NE(Log().find("tab:T2;"), std::string::npos);
  // The silent selection above must not leave this flag off.
  EXPECT_TRUE(g->bSendEvent);
}

TEST_F(CountDownToggleTest, ToggleGroupUserClicks) {
  engine::GameObject* go = Load(kTabs);
  auto* g = go->GetComponent<UIToggleGroup>();
  auto obj = [&](const char* n) { return go->transform()->Find(n)->gameObject(); };
  // Selections before the first frame are not reported, so the clicks wait for one.
  Frames(1);
  widgets::Click(obj("T0"));  // the selected tab stays selected and reports nothing
  EXPECT_TRUE(obj("T0")->GetComponent<widgets::Toggle>()->value());
  EXPECT_EQ(Log(), "");
  widgets::Click(obj("T1"));
  EXPECT_EQ(g->GetSelection(), obj("T1")->GetComponent<widgets::Toggle>());
  EXPECT_FALSE(obj("T0")->GetComponent<widgets::Toggle>()->value());
  EXPECT_EQ(Log(), "tab:T1;tab:T1;");  // one report for the switched-off tab, one for the new
}

// The only child has no toggle, so the group has no members, and index 0 and the selection are
// both null.
TEST_F(CountDownToggleTest, EmptyToggleGroup) {
  engine::GameObject* go = Load(R"({"name": "G", "components": [{"type": "UIToggleGroup"}], "children": [{"name": "A"}]})");
  auto* g = go->GetComponent<UIToggleGroup>();
  EXPECT_EQ(g->Count(), 0);
  EXPECT_EQ(g->At(0), nullptr);
  EXPECT_EQ(g->GetSelection(), nullptr);
}

}  // namespace
