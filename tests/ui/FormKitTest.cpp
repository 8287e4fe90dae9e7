// The form kit: lists joined on show and left on hide, lists or listeners gone meanwhile,
// and the null-safe show and label chores.
#include "ui/FormKit.h"

#include <memory>

#include "core/ListenerList.h"
#include "platform/widgets/Label.h"
#include "ui/UIFixture.h"
#include "ui/UIForm.h"

namespace {

// Checks that a form hears its lists only between show and hide, even if a list or listener
// disappears in between. Ping stands in for a notifying list and counts calls to RemoveListener,
// so a test can tell that none was made. Always lives for the whole run, while Owned can be freed
// or replaced at any moment. PingForm joins both through ShownSubscriptions when shown and leaves
// them when hidden.
struct Ping {
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnPing() = 0;
  };
  void AddListener(Listener* l) { list.Add(l); }
  void RemoveListener(Listener* l) {
    ++removals;
    list.Remove(l);
  }
  void Notify() {
    list.Notify([](Listener& l) { l.OnPing(); });
  }
  ListenerList<Listener> list;
  int removals = 0;
};

// A list for the whole run, and one that a role owns and may drop while a form is shown.
struct Always : Ping {
  static Always& Instance() {
    static Always a;
    return a;
  }
};
struct Owned : Ping {
  // Null after sCur is reset and until a new list is made, so callers check the result first, as
  // PingBoth does.
  static Owned* Cur() { return sCur.get(); }
  static inline std::unique_ptr<Owned> sCur;
};

class Counter : public Ping::Listener {
 public:
  int pings = 0;
  void OnPing() override { ++pings; }
};

class PingForm : public UIForm, public Ping::Listener {
 public:
  int pings = 0;
  void OnPing() override { ++pings; }

 protected:
  void _OnShow(const FunctionParamSet* fps) override {
    UIForm::_OnShow(fps);
    mShown.JoinInstance<Always>(this);
    // Passes a function that finds the list instead of its address, because the list may be freed
    // or replaced before the form hides.
    mShown.Join([] { return Owned::Cur(); }, this);
  }
  void _OnHide() override {
    // Leaves before the base class hides, the reverse of the order used on show.
    mShown.LeaveAll();
    UIForm::_OnHide();
  }

 private:
  FormKit::ShownSubscriptions mShown;
};

class FormKitTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Owned::sCur = std::make_unique<Owned>();
    // This list outlives each test, so listeners left by an earlier one would still be notified.
    Always::Instance().list.Clear();
    form = eng->CreateGameObject("Form")->AddComponent<PingForm>();
  }
  void TearDown() override {
    // Some tests end with the form still shown, so the subscriptions may outlast this list.
    Owned::sCur.reset();
    Always::Instance().list.Clear();
    UITest::TearDown();
  }
  void PingBoth() {
    Always::Instance().Notify();
    if (Owned* o = Owned::Cur()) o->Notify();
  }
  PingForm* form = nullptr;
};

TEST_F(FormKitTest, AFormHearsItsListsOnlyWhileShown) {
  PingBoth();
  EXPECT_EQ(form->pings, 0);
  form->DoShowUI(nullptr);
  PingBoth();
  // One ping from each of the two lists.
  EXPECT_EQ(form->pings, 2);
  form->DoHideUI(false);
  PingBoth();
  EXPECT_EQ(form->pings, 2);
  EXPECT_TRUE(Always::Instance().list.Items().empty());
  EXPECT_TRUE(Owned::Cur()->list.Items().empty());

  // Shown again it joins again, once per list.
  form->DoShowUI(nullptr);
  PingBoth();
  // The earlier 2 plus one from each list; a subscription kept from the first show would push this
  // higher.
  EXPECT_EQ(form->pings, 4);
  EXPECT_EQ(Owned::Cur()->list.Items().size(), 1u);
}

TEST_F(FormKitTest, AListFreedWhileShownIsNotTouchedOnHide) {
  form->DoShowUI(nullptr);
  Owned::sCur.reset();  // the role that owned the list is gone
  form->DoHideUI(false);  // under the sanitizers a touch of the freed list fails here
  EXPECT_TRUE(Always::Instance().list.Items().empty());

  // Its successor was never joined, and the next show joins it.
  Owned::sCur = std::make_unique<Owned>();
  form->DoShowUI(nullptr);
  PingBoth();
  EXPECT_EQ(form->pings, 2);
}

TEST_F(FormKitTest, AListReplacedWhileShownKeepsItsOtherListeners) {
  form->DoShowUI(nullptr);
  // The new list is built before the old one is freed, so the two cannot share an address.
  Owned::sCur = std::make_unique<Owned>();
  Counter other;
  Owned::Cur()->AddListener(&other);
  form->DoHideUI(false);
  Owned::Cur()->Notify();
  EXPECT_EQ(other.pings, 1);
  EXPECT_EQ(form->pings, 0);
  // The counter is a local, while the list lives on until TearDown, so it has to be taken out
  // here.
  Owned::Cur()->RemoveListener(&other);
}

TEST_F(FormKitTest, DestroyingAShownFormLeavesItsLists) {
  form->DoShowUI(nullptr);
  // DoHideUI is never called here, so leaving the lists has to follow from the destruction alone.
  eng->Destroy(form->gameObject());
  Frames(1);
  EXPECT_TRUE(Always::Instance().list.Items().empty());
  EXPECT_TRUE(Owned::Cur()->list.Items().empty());
}

TEST_F(FormKitTest, AListenerHeldByHandleIsLeftOnlyWhileItLives) {
  FormKit::ShownSubscriptions shown;
  auto* label = eng->CreateGameObject("Listener")->AddComponent<widgets::Label>();
  struct Probe : engine::Component, Ping::Listener {
    int pings = 0;
    void OnPing() override { ++pings; }
  };
  // The handle turns empty once the component is destroyed, which tells LeaveAll that there is
  // nobody left to remove.
  engine::Handle<Probe> probe = label->gameObject()->AddComponent<Probe>();
  shown.Join([] { return Owned::Cur(); }, probe);
  Owned::Cur()->Notify();
  EXPECT_EQ(probe->pings, 1);
  shown.LeaveAll();
  Owned::Cur()->Notify();
  EXPECT_EQ(probe->pings, 1);

  shown.Join([] { return Owned::Cur(); }, probe);
  Owned::Cur()->list.Clear();  // its owner took it out while it went
  eng->Destroy(label->gameObject());
  Frames(1);
  // The first LeaveAll already counted one removal, and clearing the list directly counts none, so
  // only the change from here on matters.
  const int before = Owned::Cur()->removals;
  shown.LeaveAll();
  EXPECT_EQ(Owned::Cur()->removals, before);
  // The entry is dropped even though no removal was made for it.
  EXPECT_TRUE(shown.Empty());
}

TEST_F(FormKitTest, ShowAndSetTextDoNothingOnAGoneTarget) {
  engine::GameObject* go = eng->CreateGameObject("Target");
  auto* label = go->AddComponent<widgets::Label>();
  engine::Handle<engine::GameObject> obj = go;
  engine::Handle<widgets::Label> text = label;

  FormKit::Show(obj, false);
  EXPECT_FALSE(go->activeSelf());
  // Given a component, Show switches the object that carries it.
  FormKit::Show(text, true);
  EXPECT_TRUE(go->activeSelf());
  FormKit::SetText(text, "ready");
  EXPECT_EQ(label->text(), "ready");

  eng->Destroy(go);
  Frames(1);
  ASSERT_FALSE(obj);
  // From here on nothing is compared: the calls pass if they return without touching the destroyed
  // objects.
  FormKit::Show(obj, true);
  FormKit::Show(text, false);
  FormKit::SetText(text, "gone");
  // The casts give the null pointer a type, which selects the intended overload.
  FormKit::Show(static_cast<engine::GameObject*>(nullptr), true);
  FormKit::SetText(static_cast<widgets::Label*>(nullptr), "none");
}

}  // namespace
