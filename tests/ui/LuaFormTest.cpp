// Lua-driven forms: the node's Lua object made by "<Class>.new", its controls and delayed
// calls, Lua forms with delayed hides, the life-cycle relay and the event relays.
#include "ui/UILuaNode.h"

#include "core/FunctionParamSet.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"
#include "script/ScriptMgr.h"
#include "script/ScriptObject.h"
#include "ui/UIFixture.h"
#include "ui/UIFormLua.h"
#include "ui/UILuaBinding.h"
#include "ui/UIPressLua.h"

namespace {

// A panel class in the game's usual shape; every member call appends to Panel.log.
const char* kPanel = R"(
  Panel = { log = '', made = 0 }
  Panel.__index = Panel
  local function note(s) Panel.log = Panel.log .. s .. ';' end
  function Panel.Note(s) note(s) end
  function Panel.new(node)
    local o = setmetatable({ node = node, mt = Panel }, Panel)
    Panel.made = Panel.made + 1
    node:AutoBindRefCtrl(o)
    return o
  end
  function Panel:OnShow(fps) note('show:' .. (fps and fps:GetS('who') or 'nil')) end
  function Panel:OnHide() note('hide') end
  function Panel:OnRegain() note('regain') end
  function Panel:Later(p) note('later:' .. tostring(p)) end
  function Panel:QueueLater(d) self.node:DelayCall(d, 'Later', 'x') end
  function Panel:OnClick() note('click') end
  function Panel:OnBtn(b) note('btn:' .. b.sEvent) end
  function Panel:OnHold(b, down) note('hold:' .. tostring(down)) end
  function Panel:OnTg(node, v) note('tg:' .. v) end
  function Panel:OnTgSel(relay, tg) note('tgsel:' .. tg.name) end
  function Panel:OnInput(r) note('input:' .. r.sEvent) end
  function Panel:OnZero() note('zero') end
  function Panel:OnTick(dt) note(string.format('tick:%.1f', dt)) end
  function Panel:OnLate() note('late') end
  function Panel:OnStart() note('start') end
  function Panel:OnOn() note('enable') end
  function Panel:OnOff() note('disable') end
  function Panel:Report() return 42 end
  function Panel:OnDestroy() note('destroy') end
  function QueueFromLua(n) n:DelayCall(0, 'Later', 'lua') return n:IsDoingDelayCall('Later') end
  Other = {}
  function Other.new(node) return { mt = Other } end
)";

// A Lua form: a node of class Panel with two controls, and its close button.
const char* kLuaForm = R"({"name": "UILuaForm", "components": [
    {"type": "UILuaNode", "fields": {"sClassName": "Panel", "arControlRef": [
      {"name": "lblTitle", "ctrl": {"ref": "Title"}, "type": "widgets.Label"},
      {"name": "btnClose", "ctrl": {"ref": "Close"}}]}},
    {"type": "UIFormLua", "fields": {"nodeEvent": {"ref": ""}, "sEventShow": "OnShow", "sEventHide": "OnHide",
                                     "sEventRegainFocus": "OnRegain"}}],
  "children": [
    {"name": "Title", "components": [{"type": "widgets.Widget"}, {"type": "widgets.Label", "fields": {"text": "T"}}]},
    {"name": "Close", "components": [{"type": "widgets.Button",
        "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": "OnClose"}}]}]})";

// Runs nodes and forms against the Lua class Panel, whose methods append to Panel.log. The tests
// act on the C++ side and then compare that log, which shows both which member was called and in
// what order.
class LuaFormTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The class has to exist before any node is made, since a node builds its object through
    // Panel.new.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kPanel));
    MakeView();
  }
  // The script state is shared between tests, so the globals are dropped here; otherwise the log
  // and the made counter would carry over.
  void TearDown() override {
    ScriptMgr::Instance().ScriptDoString("Panel = nil Other = nil QueueFromLua = nil");
    UITest::TearDown();
  }
  static std::string Log() { return ScriptMgr::Instance().GetByPath("Panel.log").ToString(); }
  static void ClearLog() { ScriptMgr::Instance().ScriptDoString("Panel.log = ''"); }
  engine::GameObject* Load(const char* json) { return eng->Instantiate(Tmpl(json), Anchor()); }
  // Makes a bare node under the anchor. With a null class name InitScriptObject is never called,
  // which gives the tests a node without a Lua object.
  UILuaNode* Node(const char* cls) {
    auto* node = eng->CreateGameObject("Node", Anchor())->AddComponent<UILuaNode>();
    if (cls) node->InitScriptObject(cls);
    return node;
  }
};

// Loading the form is enough to create the Lua object: the node reads sClassName from its fields
// and calls the constructor, which binds the listed controls into the new table.
TEST_F(LuaFormTest, TheNodeMakesItsObjectAndHandsOutItsControls) {
  engine::GameObject* go = Load(kLuaForm);
  ASSERT_TRUE(go);
  auto* node = go->GetComponent<UILuaNode>();
  ASSERT_TRUE(node->mScrObj);
  // One loaded form must run the constructor exactly once; a second run would leave two Lua
  // objects for one node.
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("Panel.made").ToInt64(), 1);
  lua::LuaTable self = node->GetScriptClass();
  ASSERT_TRUE(self.IsValid());
  // AutoBindRefCtrl in the constructor: the typed control and the first component.
  EXPECT_EQ(self.Get("lblTitle").ToObject<engine::Component>(), go->transform()->Find("Title")->gameObject()->GetComponent<widgets::Label>());
  // GetRefCtrl looks up the name given in arControlRef, while FindCtrl below takes the name of a
  // child object and returns its transform. Both return null for an unknown name.
  EXPECT_EQ(node->GetRefCtrl("btnClose"), go->transform()->Find("Close")->gameObject()->GetComponent<widgets::Button>());
  EXPECT_EQ(node->GetRefCtrl("missing"), nullptr);
  EXPECT_EQ(node->FindCtrl("Close"), go->transform()->Find("Close"));
  EXPECT_EQ(node->FindCtrl("Nope"), nullptr);
  // Calls the Lua member Report and keeps its result as text, so the number 42 reads back as "42".
  node->Report();
  EXPECT_EQ(node->sReport, "42");
  widgets::Click(go);  // the node answers the toolkit's click
  EXPECT_EQ(Log(), "click;");
  EXPECT_TRUE(errors.empty());
}

// Delayed calls wait in the node and are counted down once per frame. The pass that first meets a
// call does not count towards its delay, so a call needs one frame more than the delay alone
// suggests.
TEST_F(LuaFormTest, DelayedCalls) {
  UILuaNode* node = Node("Panel");
  // QueueLater runs in Lua and calls back into the node's DelayCall, so this also covers queueing
  // from inside a member call.
  node->mScrObj->CallMember("QueueLater", {lua::LuaValue(0)});
  // An empty name asks whether anything at all is waiting; a given name asks for that member only.
  EXPECT_TRUE(node->IsDoingDelayCall(""));
  EXPECT_TRUE(node->IsDoingDelayCall("Later"));
  EXPECT_FALSE(node->IsDoingDelayCall("Other"));
  // A delay of 0 never runs in the frame it was queued: the first pass only sees it.
  Frames(1);
  EXPECT_EQ(Log(), "");
  Frames(1);
  EXPECT_EQ(Log(), "later:x;");
  EXPECT_FALSE(node->IsDoingDelayCall(""));
  // A 0.5 s delay at 0.25 s frames: seen, then 0.5 s counted down.
  ClearLog();
  // With frames of 0.25 s the first only notices the call, the second brings it to 0.25 s and the
  // third to 0.5 s, where it runs.
  node->DelayCall(0.5f, "Later", lua::LuaValue(7));
  Frames(2, 0.25f);
  EXPECT_EQ(Log(), "");
  Frames(1, 0.25f);
  EXPECT_EQ(Log(), "later:7;");
  node->DelayCall(0, "Later", lua::LuaValue(1));
  // Cancelling drops the waiting call for good: three more frames, more than a delay of 0 needs,
  // add nothing to the log.
  node->CancelAllDelayCall();
  Frames(3);
  EXPECT_EQ(Log(), "later:7;");
  // From Lua, through the binding.
  lua::LuaValue queued;
  // The Lua function queues the call and returns IsDoingDelayCall from the same run, so the result
  // proves the call was waiting before any frame passed.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptStaticCall("QueueFromLua", {UILuaBinding::Obj(node)}, queued));
  EXPECT_TRUE(queued.ToBool());
  Frames(2);
  EXPECT_EQ(Log(), "later:7;later:lua;");
}

// Covers the ways a node can lack a working Lua object, or lose one: no class name, a replaced
// object, a destroyed node and a class that does not exist. None of them may report an error.
TEST_F(LuaFormTest, LifeOfTheLuaObject) {
  // No class: no object, relays and destruction do nothing.
  UILuaNode* empty = Node(nullptr);
  EXPECT_FALSE(empty->mScrObj);
  empty->OnEvent("OnHide");
  // Without a Lua object there is nothing to call later, so the request is not even queued.
  empty->DelayCall(0, "Later", {});
  EXPECT_FALSE(empty->IsDoingDelayCall(""));
  eng->DestroyImmediate(empty->gameObject());
  EXPECT_EQ(Log(), "");
  // InitScriptObject again releases the old object without "OnDestroy".
  UILuaNode* node = Node("Panel");
  // Keeping a shared pointer lets the test look at the old object after the node has let go of it.
  // Its table must be invalid by then, although the C++ object is still alive.
  std::shared_ptr<ScriptRun> old = node->mScrObj;
  node->InitScriptObject("Other");
  EXPECT_FALSE(old->GetTable().IsValid());
  EXPECT_EQ(Log(), "");
  node->InitScriptObject("Panel");
  eng->DestroyImmediate(node->gameObject());
  // A single "destroy;" comes from destroying the node. The Panel object replaced by Other above
  // added none.
  EXPECT_EQ(Log(), "destroy;");
  // A missing constructor leaves member calls doing nothing.
  UILuaNode* missing = Node("NoSuchClass");
  missing->OnEvent("OnHide");
  EXPECT_EQ(Log(), "destroy;");
  EXPECT_TRUE(errors.empty());
}

// Drives one form through the form manager: show with parameters, show again while open, hide by
// its button, show without parameters.
TEST_F(LuaFormTest, LuaFormShowHideAndClose) {
  engine::GameObject* go = Load(kLuaForm);
  auto* form = go->GetComponent<UIFormLua>();
  // The form starts inactive, so that the first ShowUIForm really opens it.
  go->SetActive(false);
  UIFormManager& fm = *UIFormManager::Cur();
  FunctionParamSet fps("who=me");
  fm.ShowUIForm(form, &fps);
  // The form is already shown, so it gets the regain event instead of a second show event.
  fm.ShowUIForm(form);
  EXPECT_EQ(Log(), "show:me;regain;");
  // The close button's binding hides it through the form manager.
  widgets::Click(go->transform()->Find("Close")->gameObject());
  EXPECT_EQ(form->eStatus(), UIForm::hide);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(Log(), "show:me;regain;hide;");
  // After a hide the form counts as closed, so this is a full show again. No parameters are
  // passed, and the Lua side therefore sees nil rather than the earlier "me".
  fm.ShowUIForm(form);
  EXPECT_EQ(Log(), "show:me;regain;hide;show:nil;");
}

// A form with a delay goes to fadeout first and stays active; only when more than the delay has
// passed does it become hidden and inactive.
TEST_F(LuaFormTest, DelayedHide) {
  engine::GameObject* go = Load(kLuaForm);
  auto* form = go->GetComponent<UIFormLua>();
  form->SetDelayHide(0.3f);
  form->DoShowUI(nullptr);
  form->DoHideUI(false);
  EXPECT_EQ(form->eStatus(), UIForm::fadeout);
  // Default frames last 0.1 s, so three reach 0.3 s without exceeding it and the fourth completes
  // the hide.
  Frames(3);  // 0.3 s of game time have passed, not more
  EXPECT_EQ(form->eStatus(), UIForm::fadeout);
  EXPECT_TRUE(go->activeSelf());
  Frames(1);
  EXPECT_EQ(form->eStatus(), UIForm::hide);
  EXPECT_FALSE(go->activeSelf());
  // Game time: at half speed the same delay takes twice the frames.
  eng->time().timeScale = 0.5f;
  form->DoShowUI(nullptr);
  form->DoHideUI(false);
  // At half speed a frame adds 0.05 s of game time: six frames give 0.3 s, still not more than the
  // delay, and the seventh hides the form.
  Frames(6);
  EXPECT_EQ(form->eStatus(), UIForm::fadeout);
  Frames(1);
  EXPECT_EQ(form->eStatus(), UIForm::hide);
}

// Enabling is relayed while the object is being loaded, so the node's Lua object must exist by
// then. Start waits for the first frame and comes before that frame's update and late update.
TEST_F(LuaFormTest, LifeCycleRelay) {
  engine::GameObject* go = Load(R"({"name": "R", "components": [
      {"type": "UILuaNode", "fields": {"sClassName": "Panel"}},
      {"type": "UIComponentLua", "fields": {"nodeEvent": {"ref": ""}, "sEventStart": "OnStart",
        "sEventUpdate": "OnTick", "sEventLateUpdate": "OnLate", "sEventOnEnable": "OnOn", "sEventOnDisable": "OnOff"}}]})");
  ASSERT_TRUE(go);
  EXPECT_EQ(Log(), "enable;");
  Frames(1);
  EXPECT_EQ(Log(), "enable;start;tick:0.1;late;");
  // Switching the object off relays the disable event at once, without waiting for a frame.
  go->SetActive(false);
  EXPECT_EQ(Log(), "enable;start;tick:0.1;late;disable;");
}

// Each child carries a relay whose nodeEvent refers to the node on the root, so the calls of all
// of them end up in the same Panel object and log.
TEST_F(LuaFormTest, EventRelays) {
  engine::GameObject* go = Load(R"({"name": "Relays", "components": [{"type": "UILuaNode", "fields": {"sClassName": "Panel"}}],
    "children": [
      {"name": "Btn", "components": [{"type": "UIButtonLua", "fields": {"nodeEvent": {"ref": ""}, "sEvent": "OnBtn"}}]},
      {"name": "BtnNoEvent", "components": [{"type": "UIButtonLua", "fields": {"nodeEvent": {"ref": ""}}}]},
      {"name": "BtnNoNode", "components": [{"type": "UIButtonLua", "fields": {"sEvent": "OnBtn"}}]},
      {"name": "Exec", "components": [{"type": "UIButtonLuaExecute", "fields": {"sExecute": "Panel.Note('exec') Leak = 1"}}]},
      {"name": "Hold", "components": [{"type": "UIPressLua", "fields": {"nodeEvent": {"ref": ""}, "sEvent": "OnHold"}}]},
      {"name": "Tg", "components": [
        {"type": "widgets.Toggle", "fields": {"onChangeTarget": {"ref": "Tg"}, "onChangeMethod": "OnToggle"}},
        {"type": "UIToggleLua", "fields": {"nodeEvent": {"ref": ""}, "sEvent": "OnTg"}},
        {"type": "UIToggleGroupLua", "fields": {"nodeEvent": {"ref": ""}, "sEvent": "OnTgSel"}}]},
      {"name": "Input", "components": [
        {"type": "widgets.InputField", "fields": {"onSubmitTarget": {"ref": "Input"}, "onSubmitMethod": "OnComfirm"}},
        {"type": "UIInputConfirmEventLua", "fields": {"nodeEvent": {"ref": ""}, "sEvent": "OnInput"}}]},
      {"name": "Count", "components": [{"type": "UICountDownLuaEvent", "fields": {"mNode": {"ref": ""}, "sEvent": "OnZero"}}]}]})");
  ASSERT_TRUE(go);
  auto child = [&](const char* n) { return go->transform()->Find(n)->gameObject(); };
  // One step: the child to act on, the input to give it, and the exact log expected from that
  // input alone.
  struct Case {
    const char* object;
    std::function<void(engine::GameObject*)> act;
    const char* log;
  };
  // A button relay without an event name or without a node stays silent. Tg carries two relays on
  // one object, so its two rows check that a value change and a group selection each reach only
  // their own handler.
  const Case cases[] = {
      {"Btn", widgets::Click, "btn:OnBtn;"},
      {"BtnNoEvent", widgets::Click, ""},
      {"BtnNoNode", widgets::Click, ""},
      {"Exec", widgets::Click, "exec;"},
      {"Hold", [](engine::GameObject* o) { widgets::Press(o, true); widgets::Press(o, false); }, "hold:true;hold:false;"},
      {"Tg", [](engine::GameObject* o) { o->GetComponent<widgets::Toggle>()->SetValue(true); }, "tg:1;"},
      {"Tg", [](engine::GameObject* o) { widgets::SendMessage(o, "OnToggleSelect", static_cast<engine::Component*>(o->GetComponent<widgets::Toggle>())); }, "tgsel:Tg;"},
      {"Input", widgets::Submit, "input:OnInput;"},
      {"Count", [](engine::GameObject* o) { widgets::SendMessage(o, "OnCountDownZero"); }, "zero;"},
  };
  Frames(1);  // toggles start
  for (const Case& c : cases) {
    // Clearing before each step keeps the rows independent of each other and of their order.
    ClearLog();
    c.act(child(c.object));
    EXPECT_EQ(Log(), c.log) << c.object;
  }
  // The button's text comes with its template: it runs closed off and leaves no global behind.
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("Leak").ToString(), "");
  EXPECT_TRUE(errors.empty());
}

// A held button sends its event again once more than 0.5 s have passed since the last repeat. The
// press itself sends one event too, but does not count as a repeat.
TEST_F(LuaFormTest, RepeatPress) {
  engine::GameObject* go = Load(R"({"name": "Rep", "components": [{"type": "UILuaNode", "fields": {"sClassName": "Panel"}}],
    "children": [{"name": "Hold", "components": [{"type": "UIRepeatPressLua",
      "fields": {"nodeEvent": {"ref": ""}, "sEvent": "OnHold"}}]}]})");
  engine::GameObject* hold = go->transform()->Find("Hold")->gameObject();
  // Counts the "hold:true" entries in the log. The release writes "hold:false", which the search
  // does not match.
  auto count = [] {
    std::string l = Log();
    size_t n = 0;
    for (size_t p = l.find("hold:true"); p != std::string::npos; p = l.find("hold:true", p + 1)) ++n;
    return n;
  };
  Frames(4, 0.25f);  // long after the last repeat (never)
  widgets::Press(hold, true);
  EXPECT_EQ(count(), 1u);
  // No repeat has happened yet, so the very first held frame sends one: the press and this repeat
  // make two.
  Frames(1, 0.25f);  // more than 0.5 s since the last repeat: at once
  EXPECT_EQ(count(), 2u);
  Frames(2, 0.25f);  // 0.5 s later: not more than 0.5 s yet
  EXPECT_EQ(count(), 2u);
  // The third quarter second brings the time since the last repeat to 0.75 s, past the limit, so
  // the third event is sent.
  Frames(1, 0.25f);
  EXPECT_EQ(count(), 3u);
  widgets::Press(hold, false);
  // Ten frames amount to a full second, enough for another repeat if the release had not ended
  // them.
  Frames(10);
  EXPECT_EQ(count(), 3u);
  EXPECT_NE(Log().find("hold:false"), std::string::npos);
}

}  // namespace
