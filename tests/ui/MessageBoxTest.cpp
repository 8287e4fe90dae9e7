// The message box: choices reaching their callbacks or Lua members, replacement of the
// message on screen, button styles and captions, and plain activation.
#include "login/LoginFeedback.h"
#include "ui/UIMessageBox.h"

#include "data/GameLang.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "script/ScriptMgr.h"
#include "script/ScriptObject.h"
#include "ui/UIFixture.h"
#include "ui/UIFormStack.h"

namespace {

// Each button's onClickMethod decides the number the tests expect: No sends OnBtnCancel and gives
// 2, while Yes and the lone OK/Btn send OnBtnOK and give 1. The root starts inactive, so a box
// counts as up once a show has activated it, and YesNo starts active while OK does not, which
// makes a style change visible on both panels.
const char* kBox = R"({"name": "Box", "active": false, "components": [{"type": "widgets.Panel"}, {"type": "UIMessageBox", "fields": {
    "txtTitle": {"ref": "Title"}, "txtMsg": {"ref": "Text"}, "plOPYesNo": {"ref": "YesNo"}, "plOPOK": {"ref": "OK"},
    "LeftNo": {"ref": "YesNo/No/Caption"}, "RightYes": {"ref": "YesNo/Yes/Caption"}}}],
  "children": [
    {"name": "Title", "components": [{"type": "widgets.Label"}]},
    {"name": "Text", "components": [{"type": "widgets.Label"}]},
    {"name": "YesNo", "components": [{"type": "widgets.Panel"}], "children": [
      {"name": "No", "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": "OnBtnCancel"}}],
       "children": [{"name": "Caption", "components": [{"type": "widgets.Label"}]}]},
      {"name": "Yes", "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": "OnBtnOK"}}],
       "children": [{"name": "Caption", "components": [{"type": "widgets.Label"}]}]}]},
    {"name": "OK", "active": false, "components": [{"type": "widgets.Panel"}], "children": [
      {"name": "Btn", "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": "OnBtnOK"}}]}]}]})";

// A view that remembers its newest form, so the box can be the active form.
class TopView : public UIView {
 public:
  // The top of this stack is what GetActiveForm answers, so ShowForm and HideForm must keep it in
  // step with what the base view shows.
  UIFormStack stack;
  void ShowForm(UIForm* fr, bool bModal, const FunctionParamSet* fps) override {
    UIView::ShowForm(fr, bModal, fps);
    stack.Push(fr);
  }
  // PopIfMatch is given the form being hidden, so after the box hides, GetActiveForm no longer
  // returns it.
  void HideForm(UIForm* fr) override {
    UIView::HideForm(fr);
    stack.PopIfMatch(fr);
  }
  UIForm* GetActiveForm() override { return stack.GetTopForm(); }
};

class MessageBoxTest : public UITest {
 protected:
  // The prefab and the two texts are in place before any message is shown. Texts 407 and 408
  // supply the default captions that the Captions test reads back as "No|Yes".
  void SetUp() override {
    UITest::SetUp();
    Resource("Prefab/GUI/Forms/UIMessageBox", kBox);
    GameLang::SetText(407, "No");
    GameLang::SetText(408, "Yes");
    MakeView();
  }
  // Null until a first message has made the box, and null again if no box could be made.
  static UIMessageBox* Box() { return UIMessageBox::mInstance.Get(); }
  // Checks neither the box nor the path, so a test must show a message first and name a child that
  // exists in kBox.
  static engine::GameObject* Part(const char* path) { return Box()->transform()->Find(path)->gameObject(); }
  // Tests the pointer first, so it is false both when there is no box and when the box is hidden.
  // A test that has to tell these apart checks Box() as well.
  static bool Up() { return Box() && Box()->gameObject()->activeInHierarchy(); }
  static std::string Title() { return Box()->txtTitle->text(); }
  // A callback that records the results and the user data it got back.
  UIMessageBox::OnMessageBoxResult Record() {
    // any_cast throws if the data is not exactly a std::string, so a message using this callback
    // must pass std::string("d") and not the literal "d". Title Q, answered with Yes and carrying
    // d, is recorded as "Q:1:d".
    return [this](UIMessageBox::Message& m) { results.push_back(m.title + ":" + std::to_string(m.result) + ":" + std::any_cast<std::string>(m.data)); };
  }
  std::vector<std::string> results;
};

TEST_F(MessageBoxTest, ChoicesReachTheirCallbacks) {
  struct Case {
    const char* button;
    const char* result;
  };
  const Case cases[] = {{"YesNo/Yes", "Q:1:d"}, {"YesNo/No", "Q:2:d"}};
  // Both rounds use the one box, so the second also checks that a box hidden by an answer can be
  // shown again.
  for (const Case& c : cases) {
    results.clear();
    UIMessageBox::ShowMessage("Q", "really?", Record(), std::string("d"));
    ASSERT_TRUE(Up());
    EXPECT_EQ(Box()->eStatus(), UIForm::show);
    EXPECT_TRUE(Box()->IsModal);
    EXPECT_EQ(Box()->txtMsg->text(), "really?");
    widgets::Click(Part(c.button));
    EXPECT_EQ(results, std::vector<std::string>{c.result}) << c.button;
    EXPECT_FALSE(Up());
    EXPECT_EQ(Box()->eStatus(), UIForm::hide);
  }
  // The single OK button after SetOPStyle.
  results.clear();
  // SetOPStyle has to follow the show, because showing a message brings the yes/no pair back. The
  // OK button shares its method with Yes, hence result 1.
  UIMessageBox::ShowMessage("Ok", "done", Record(), std::string("x"));
  UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
  EXPECT_TRUE(Part("OK")->activeSelf());
  EXPECT_FALSE(Part("YesNo")->activeSelf());
  widgets::Click(Part("OK/Btn"));
  EXPECT_EQ(results, std::vector<std::string>{"Ok:1:x"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(MessageBoxTest, TheLoginRoadsNoticeBoxHasTheSingleOkButton) {
  // This path never calls SetOPStyle in the test, so the OK panel seen here was chosen inside
  // ShowMessageBox.
  LoginFeedback::ShowMessageBox("Login", "failed");
  EXPECT_TRUE(Part("OK")->activeSelf());
  EXPECT_FALSE(Part("YesNo")->activeSelf());
  LoginFeedback::Clear();
}

TEST_F(MessageBoxTest, ANewMessageReplacesTheOneOnScreen) {
  UIMessageBox::ShowMessage("first", "1", Record(), std::string("a"));
  // The first message is still unanswered here. It is dropped, not queued: qMsg stays empty and
  // its callback does not run, so one click leaves a single result, "second:1:b".
  UIMessageBox::ShowMessage("second", "2", Record(), std::string("b"));
  EXPECT_EQ(Title(), "second");
  EXPECT_TRUE(Box()->qMsg.empty());
  widgets::Click(Part("YesNo/Yes"));
  EXPECT_EQ(results, std::vector<std::string>{"second:1:b"});
  // Every show resets the style: SetOPStyle before a show does not last.
  UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
  UIMessageBox::ShowMessage("third", "3");
  EXPECT_TRUE(Part("YesNo")->activeSelf());
  EXPECT_FALSE(Part("OK")->activeSelf());
  // Style 0 selects neither panel, which leaves a message without buttons.
  UIMessageBox::SetOPStyle(0);
  EXPECT_FALSE(Part("YesNo")->activeSelf());
  EXPECT_FALSE(Part("OK")->activeSelf());
}

TEST_F(MessageBoxTest, Captions) {
  // Reads the labels afresh at each call, No first and then Yes. The same order holds for the
  // caption arguments of ShowMessage and SetButtonTxt.
  auto captions = [] { return Box()->LeftNo->text() + "|" + Box()->RightYes->text(); };
  UIMessageBox::ShowMessage("t", "m", "Cancel", "Buy", Record(), std::string());
  EXPECT_EQ(captions(), "Cancel|Buy");
  UIMessageBox::ShowMessage("t", "m");
  EXPECT_EQ(captions(), "No|Yes");
  // Only one caption given: both defaults.
  auto m = std::make_shared<UIMessageBox::Message>();
  // The other caption stays unset. A pair is used when both are given, so "Go" is ignored and does
  // not appear beside a default "No".
  m->rightYes = "Go";
  m->isForm = true;
  UIMessageBox::ShowMessage(m);
  EXPECT_EQ(captions(), "No|Yes");
  // An empty caption counts as given.
  UIMessageBox::ShowMessage("t", "m", "", "", Record(), std::string());
  // Both labels are blank, which leaves the separator alone. Treating an empty string as missing
  // would give "No|Yes" here.
  EXPECT_EQ(captions(), "|");
  UIMessageBox::SetButtonTxt("L", "R");
  EXPECT_EQ(captions(), "L|R");
}

// The callback shows a new message while the click on the old one is still being handled. If the
// box hid itself after running the callback, it would take "next" down with it, so the hide must
// come first on both the Yes and the No path.
TEST_F(MessageBoxTest, ABoxOpenedByTheAnswerStaysUp) {
  for (const char* button : {"YesNo/Yes", "YesNo/No"}) {
    results.clear();
    UIMessageBox::ShowMessage("ask", "?", [this](UIMessageBox::Message& m) {
      results.push_back("ask:" + std::to_string(m.result));
      UIMessageBox::ShowMessage("next", "!", Record(), std::string("n"));
    }, std::string());
    widgets::Click(Part(button));
    EXPECT_TRUE(Up()) << button;
    EXPECT_EQ(Title(), "next");
    widgets::Click(Part("YesNo/Yes"));
    // The results are now "ask:1" (or "ask:2" for No) followed by "next:1:n", so the last entry
    // belongs to the second message.
    EXPECT_EQ(results.back(), "next:1:n");
    EXPECT_FALSE(Up());
  }
}

TEST_F(MessageBoxTest, TheAnswerReachesALuaMember) {
  // The log sits on the class table and not on the instance, so it can be read back as Asker.log
  // whichever object received the answer.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    Asker = { log = '' }
    function Asker.new() return { mt = Asker } end
    function Asker:OnAnswer(msg) Asker.log = Asker.log .. msg.title .. ':' .. msg.result .. ':' .. tostring(msg.data) .. ';' end)"));
  auto sobj = std::make_shared<ScriptObject>("Asker.new");
  UIMessageBox::ShowMessage("lua", "?", sobj, "OnAnswer", lua::LuaValue(7));
  // The No answer with the number 7 as data adds "lua:2:7;" to the log.
  widgets::Click(Part("YesNo/No"));
  // Plain activation: no form status change, hidden by deactivation.
  UIMessageBox::ShowMessageBox("plain", "?", sobj, "OnAnswer", lua::LuaValue("p"));
  EXPECT_TRUE(Up());
  EXPECT_EQ(Box()->eStatus(), UIForm::hide);
  widgets::Click(Part("YesNo/Yes"));
  EXPECT_FALSE(Up());
  // No member name: no report, the box still hides.
  UIMessageBox::ShowMessage("silent", "?", sobj, "", lua::LuaValue(0));
  widgets::Click(Part("YesNo/Yes"));
  EXPECT_FALSE(Up());
  // Two entries from three answers: the message with the empty member name hid the box but added
  // nothing.
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("Asker.log").ToString(), "lua:2:7;plain:1:p;");
  // The script manager is reached through Instance() and outlives this test's objects, so the
  // global is removed by hand.
  ScriptMgr::Instance().ScriptDoString("Asker = nil");
}

TEST_F(MessageBoxTest, WithoutAViewTheMessageIsKeptUnshown) {
  eng->DestroyImmediate(UIView::Cur());  // the anchors stay, the view goes
  ASSERT_EQ(UIView::Cur(), nullptr);
  UIMessageBox::ShowMessage("t", "m", Record(), std::string("d"));
  // The box object is still made and holds the message as mCurMsg. What is missing without a view
  // is the step that activates it.
  ASSERT_TRUE(Box());
  EXPECT_FALSE(Up());
  ASSERT_TRUE(Box()->mCurMsg);
  EXPECT_EQ(Box()->mCurMsg->title, "t");
}

TEST_F(MessageBoxTest, IsActiveWhenTheViewsActiveForm) {
  EXPECT_FALSE(UIMessageBox::IsActive());
  UIMessageBox::ShowMessage("t", "m");
  EXPECT_FALSE(UIMessageBox::IsActive());  // the base view has no active form
  engine::GameObject* top = eng->CreateGameObject("Top");
  top->AddComponent<TopView>();
  // Shown again after TopView exists, so that the show passes through TopView's ShowForm and the
  // box lands on its stack. The earlier show went through the base view and left no active form.
  UIMessageBox::ShowMessage("t", "m");
  EXPECT_TRUE(UIMessageBox::IsActive());
  // The answer hides the box through HideForm, which pops it from the stack, and IsActive turns
  // false.
  widgets::Click(Part("YesNo/Yes"));
  EXPECT_FALSE(UIMessageBox::IsActive());
}

TEST_F(MessageBoxTest, NothingWithoutTheAnchor) {
  // Here the view's whole game object goes, not just the component as in the test above, so there
  // is no place to put a box. Each static call must then return without one.
  eng->DestroyImmediate(UIView::Cur()->gameObject());
  UIMessageBox::ShowMessage("t", "m", Record(), std::string());
  UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
  UIMessageBox::SetButtonTxt("a", "b");
  EXPECT_FALSE(Box());
  EXPECT_FALSE(UIMessageBox::IsActive());
}

}  // namespace
