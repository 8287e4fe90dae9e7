// Views, the form manager, the form history and the form-change notifier.
#include <stdexcept>

#include "script/ScriptMgr.h"
#include "ui/UIFixture.h"
#include "ui/UIForm.h"
#include "ui/UIFormStack.h"

namespace {

class CountingForm : public UIForm {
 public:
  // The tests use this to tell a form that was shown again from one that was shown for the first
  // time.
  int regains = 0;

 protected:
  void _OnRegainFocus() override { ++regains; }
};

// A town-like view: shows as the base does, then records the form in its history.
class HistoryView : public UIView {
 public:
  UIFormStack stack;
  // The form is shown first and recorded afterwards, so the history receives it in its shown
  // state.
  void ShowForm(UIForm* fr, bool bModal, const FunctionParamSet* fps) override {
    UIView::ShowForm(fr, bModal, fps);
    stack.Push(fr);
  }
  // The manager's question about the active form is answered from the history, where the base view
  // has no answer to give.
  UIForm* GetActiveForm() override { return stack.GetTopForm(); }
};

class ViewTest : public UITest {
 protected:
  // The object is switched off, so a form starts out hidden and only a show request brings it up.
  CountingForm* Form(const char* name) {
    auto* f = eng->CreateGameObject(name)->AddComponent<CountingForm>();
    f->gameObject()->SetActive(false);
    return f;
  }
  // Valid only between the fixture's SetUp and TearDown, which set and clear the current manager.
  UIFormManager& fm() { return *UIFormManager::Cur(); }
};

TEST_F(ViewTest, ManagerForwardsToTheCurrentView) {
  CountingForm* a = Form("A");
  // No view: requests are dropped.
  fm().ShowUIForm(a);
  // The request reached no view, so the form never left its first status.
  EXPECT_EQ(a->eStatus(), UIForm::none);
  EXPECT_EQ(fm().GetActiveForm(), nullptr);
  UIView* view = MakeView();
  // The view becomes current by being created; nothing hands it to the manager.
  ASSERT_EQ(UIView::Cur(), view);
  EXPECT_EQ(view->trAnchorForm, Anchor("Anchor_Center"));
  EXPECT_EQ(view->trAnchorFormModal, Anchor("Anchor_Center_Up"));
  struct Step {
    const char* what;
    int status;
    bool modal;
  };
  // The steps follow one another on the same form. The modal flag outlives a hide, so the second
  // "hide" still expects true, and only the next plain show clears it.
  const Step steps[] = {{"show", UIForm::show, false}, {"hide", UIForm::hide, false},
                        {"modal", UIForm::show, true}, {"hide", UIForm::hide, true},
                        {"show", UIForm::show, false}, {"hideall", UIForm::show, false}};
  for (const Step& s : steps) {
    std::string w = s.what;
    if (w == "show") fm().ShowUIForm(a);
    else if (w == "modal") fm().ShowUIFormModal(a);
    else if (w == "hide") fm().HideUIForm(a);
    else fm().HideAllForms();  // the base view does nothing
    EXPECT_EQ(a->eStatus(), s.status) << w;
    EXPECT_EQ(a->IsModal, s.modal) << w;
  }
  // The base view remembers nothing.
  EXPECT_EQ(fm().GetActiveForm(), nullptr);
  // Both calls have to accept null even with a view present.
  fm().ShowUIForm(nullptr);
  fm().HideUIForm(nullptr);
}

TEST_F(ViewTest, NewestViewIsCurrentUntilDestroyed) {
  UIView* first = MakeView();
  UIView* second = MakeView();
  EXPECT_EQ(UIView::Cur(), second);
  // Destroying the older view must not clear the current one, which is the second by now. Only
  // when that one goes is there no current view.
  eng->DestroyImmediate(first->gameObject());
  EXPECT_EQ(UIView::Cur(), second);
  eng->DestroyImmediate(second->gameObject());
  EXPECT_EQ(UIView::Cur(), nullptr);
}

TEST_F(ViewTest, ATownViewKeepsOneHistoryEntryPerForm) {
  engine::GameObject* root = eng->CreateGameObject("Town");
  // Adding the component is enough to make this view current, so the manager's calls below reach
  // it.
  auto* view = root->AddComponent<HistoryView>();
  CountingForm* a = Form("A");
  fm().ShowUIForm(a);
  fm().ShowUIForm(a);
  // Showing the form that is already on top adds no second entry. It regains focus instead, once
  // for the two calls.
  EXPECT_EQ(view->stack.lstForm.size(), 1u);
  EXPECT_EQ(a->regains, 1);
  EXPECT_EQ(fm().GetActiveForm(), a);
}

TEST_F(ViewTest, FormStack) {
  CountingForm *a = Form("A"), *b = Form("B"), *c = Form("C"), *d = Form("D");
  UIFormStack st;
  // Spells the history from oldest to newest, with "-" for an entry whose form no longer exists.
  auto names = [&] {
    std::string s;
    for (auto& h : st.lstForm) s += h ? h->name() : "-";
    return s;
  };
  EXPECT_EQ(st.GetTopForm(), nullptr);
  // Popping an empty history does nothing.
  st.Pop();
  for (UIForm* f : {static_cast<UIForm*>(a), static_cast<UIForm*>(b), static_cast<UIForm*>(c), static_cast<UIForm*>(d)})
    st.Push(f);
  // The history keeps three forms at most, so the fourth pushes out the oldest, A. Pushing B again
  // moves it to the top instead of storing it twice.
  EXPECT_EQ(names(), "BCD");
  st.Push(b);
  EXPECT_EQ(names(), "CDB");
  st.Push(nullptr);
  // Only the top is compared. A is not in the list and D is, but below B, so neither call removes
  // anything, nor does null.
  st.PopIfMatch(a);
  st.PopIfMatch(d);
  st.PopIfMatch(nullptr);
  EXPECT_EQ(names(), "CDB");
  st.PopIfMatch(b);
  EXPECT_EQ(names(), "CD");
  EXPECT_EQ(st.GetTopForm(), d);
  st.Pop();
  EXPECT_EQ(names(), "C");
  // A dropped form is only forgotten, not hidden.
  a->DoShowUI(nullptr);
  st.Push(a);
  st.Push(b);
  st.Push(d);
  // From "C", pushing A, B and D makes four, so C falls out. The next push drops A, whose status
  // must still be show.
  EXPECT_EQ(names(), "ABD");
  st.Push(c);
  EXPECT_EQ(a->eStatus(), UIForm::show);
  st.Clear();
  EXPECT_EQ(st.GetTopForm(), nullptr);
}

struct Recorder : UIFormEventNotifier::FormChangeListener {
  std::string name;
  // Several recorders write to one string, so it shows the order of the calls between them.
  std::string* log;
  // Runs after the entry is written, so a listener that changes the list or throws has still left
  // its own mark.
  std::function<void()> during;
  Recorder(std::string n, std::string* l) : name(std::move(n)), log(l) {}
  bool OnActiveFormChanged(UIFormEventNotifier::ActiveFormChangedEvent ev) override {
    *log += name + "(" + (ev.ismodal ? "m," : "n,") + (ev.old ? ev.old->name() : "-") + "," +
            (ev.active ? ev.active->name() : "-") + ")";
    if (during) during();
    return true;
  }
};

class NotifierTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The handler takes a variable argument list because select('#') also counts nil values.
    // "2:nil,A;" therefore proves that both forms were passed, even when one was null.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
      FormEvent = { log = '' }
      function FormEvent.OnActiveFormChange(...)
        local n = select('#', ...)
        local a, b = ...
        FormEvent.log = FormEvent.log .. n .. ':' .. (a and a.name or 'nil') .. ',' .. (b and b.name or 'nil') .. ';'
      end)"));
  }
  // The handler is removed while the engine is still running, before the base stops it.
  void TearDown() override {
    ScriptMgr::Instance().ScriptDoString("FormEvent = nil");
    ViewTest::TearDown();
  }
  static std::string LuaLog() { return ScriptMgr::Instance().GetByPath("FormEvent.log").ToString(); }
  UIFormEventNotifier& n() { return UIFormEventNotifier::Instance(); }
};

TEST_F(NotifierTest, OrderDuplicatesAndLua) {
  std::string log;
  Recorder r1("r1", &log), r2("r2", &log);
  n().AddListener(&r1);
  n().AddListener(&r2);
  // The second registration is ignored: r1 is called once for each notice and keeps its first
  // place.
  n().AddListener(&r1);
  CountingForm* a = Form("A");
  n().NotifyFormChange(true, nullptr, a);
  n().NotifyFormChange(false, a, nullptr);
  EXPECT_EQ(log, "r1(m,-,A)r2(m,-,A)r1(n,A,-)r2(n,A,-)");
  // Lua is given the old and the new form, but not the modal flag.
  EXPECT_EQ(LuaLog(), "2:nil,A;2:A,nil;");
  // One removal is enough although r1 was added twice.
  n().RemoveListener(&r1);
  log.clear();
  n().NotifyFormChange(false, nullptr, nullptr);
  EXPECT_EQ(log, "r2(n,-,-)");
  EXPECT_EQ(LuaLog(), "2:nil,A;2:A,nil;2:nil,nil;");
}

TEST_F(NotifierTest, ChangesDuringANotice) {
  std::string log;
  Recorder r1("r1", &log), r2("r2", &log), r3("r3", &log), late("late", &log);
  // r1 removes r2 and adds a late listener: r2 is not called, the late one is.
  r1.during = [&] {
    // This happens while the notice is under way, before r2's turn. Removals and additions
    // therefore take effect at once, and the late listener, added at the end, is called after r3.
    n().RemoveListener(&r2);
    n().AddListener(&late);
  };
  for (Recorder* r : {&r1, &r2, &r3}) n().AddListener(r);
  n().NotifyFormChange(false, nullptr, nullptr);
  EXPECT_EQ(log, "r1(n,-,-)r3(n,-,-)late(n,-,-)");
  // Without the action the second notice shows the list as it was left, with r1, r3 and late.
  r1.during = nullptr;
  log.clear();
  n().NotifyFormChange(false, nullptr, nullptr);
  EXPECT_EQ(log, "r1(n,-,-)r3(n,-,-)late(n,-,-)");
  EXPECT_EQ(n().lstListeners().size(), 3u);
}

TEST_F(NotifierTest, AThrowingListenerEndsTheNotice) {
  std::string log;
  Recorder r1("r1", &log), r2("r2", &log);
  r1.during = [] { throw std::runtime_error("listener failed"); };
  n().AddListener(&r1);
  n().AddListener(&r2);
  // The exception passes through to the caller. r2 is not called, and the empty Lua log shows that
  // Lua is told only after the listeners.
  EXPECT_THROW(n().NotifyFormChange(false, nullptr, nullptr), std::runtime_error);
  EXPECT_EQ(log, "r1(n,-,-)");
  EXPECT_EQ(LuaLog(), "");
  // The list is intact afterwards.
  r1.during = nullptr;
  log.clear();
  // r2 gets its turn now, so the broken notice neither removed a listener nor blocked later ones.
  n().NotifyFormChange(false, nullptr, nullptr);
  EXPECT_EQ(log, "r1(n,-,-)r2(n,-,-)");
}

TEST_F(NotifierTest, ASceneLoadEmptiesTheListeners) {
  std::string log;
  Recorder r1("r1", &log);
  n().AddListener(&r1);
  // The manager's scene load handler clears the notifier, so a listener that should hear of later
  // changes has to be added again.
  fm().OnLevelWasLoaded(3);
  n().NotifyFormChange(false, nullptr, nullptr);
  EXPECT_EQ(log, "");
}

}  // namespace
