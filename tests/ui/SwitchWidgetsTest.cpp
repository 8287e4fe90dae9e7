// The state switcher (visibility bits, colours, frames, out-of-range states), the left /
// right selector (clamp, per-choice colours, change message only from the buttons) and the
// panel swap (animation by state, depths at the turning points).
#include <gtest/gtest.h>

#include <string>

#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIFixture.h"
#include "ui/UISwitchWidgets.h"
#include "ui/UIUtils.h"

namespace {

// Counts the change messages it receives.
class ChangeCounter : public engine::Component, public widgets::MessageReceiver {
 public:
  // Goes up only for "OnSel", so other messages reaching the object cannot disturb the count.
  int n = 0;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg&) override {
    if (name != "OnSel") return false;
    ++n;
    return true;
  }
};

class SwitchWidgetsTest : public UITest {
 protected:
  // The base must run first, because it starts the engine that the type is registered with. The
  // registration has to come before any template naming "ChangeCounter" is instantiated.
  void SetUp() override {
    UITest::SetUp();
    eng->components().Register<ChangeCounter>("ChangeCounter");
  }
  engine::GameObject* Make(const std::string& json) { return eng->Instantiate(Tmpl(json)); }
};

// Each entry names a child by path and says what the state changes on it. In state_bits, bit n is
// the visibility in state n: 5 is binary 101, so A is on in states 0 and 2 and off in 1. arCol and
// arFrame are indexed by the state, and a frame number then picks from lstSprite. The path with no
// child and the entry with attrtype 7 must not disturb the others.
TEST_F(SwitchWidgetsTest, SwitcherAppliesEachEntryOfTheState) {
  engine::GameObject* go = Make(R"({"name": "Sw", "components": [{"type": "UIChildrenSwitcher", "fields": {
      "nMaxStates": 3, "lstSt": [
        {"path": "A", "state_bits": 5},
        {"path": "B", "attrtype": 1, "arCol": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]]},
        {"path": "C", "attrtype": 2, "arFrame": [0, 1, 1]},
        {"path": "Missing", "state_bits": 0},
        {"path": "A", "attrtype": 7}]}}],
    "children": [{"name": "A"}, {"name": "B", "components": [{"type": "widgets.Sprite"}]},
                 {"name": "C", "components": [{"type": "UIImageFrame", "fields": {"lstSprite": ["off", "on"]}}]}]})");
  auto* sw = go->GetComponent<UIChildrenSwitcher>();
  auto* a = go->transform()->Find("A")->gameObject();
  auto* b = go->transform()->Find("B")->gameObject()->GetComponent<widgets::Sprite>();
  auto* c = go->transform()->Find("C")->gameObject()->GetComponent<UIImageFrame>();
  struct Case {
    int state;
    bool aOn;
    engine::Color bCol;
    const char* cSprite;
  };
  // The last two cases depend on state 2 having been applied just before them: an invalid state
  // has to leave its visibility, colour and frame standing.
  const Case cases[] = {
      {0, true, {1, 0, 0, 1}, "off"},
      {1, false, {0, 1, 0, 1}, "on"},
      {2, true, {0, 0, 1, 1}, "on"},
      {3, true, {0, 0, 1, 1}, "on"},  // past nMaxStates: unchanged
      {-1, true, {0, 0, 1, 1}, "on"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.state);
    sw->SetChildState(k.state);
    EXPECT_EQ(a->activeSelf(), k.aOn);
    EXPECT_EQ(b->color(), k.bCol);
    EXPECT_EQ(c->spriteName(), k.cSprite);
  }
}

// The counter sits on the root, above the selector, and the references to the choices and the
// label are paths from that root.
TEST_F(SwitchWidgetsTest, SelectorClampsColoursEachChoiceAndAnnouncesOnlyButtonSteps) {
  engine::GameObject* go = Make(R"({"name": "Root", "components": [{"type": "ChangeCounter"}], "children": [
    {"name": "Sel", "components": [{"type": "UISwitchLR", "fields": {
      "arSels": [{"ref": "Sel/S0"}, {"ref": "Sel/S1"}, {"ref": "Sel/S2"}], "txtCur": {"ref": "Sel/Text"},
      "arColSel": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]], "arColUnSel": [[0.1, 0, 0, 1], [0, 0.1, 0, 1], [0, 0, 0.1, 1]],
      "arText": ["one", "two", "three"], "goEvent": {"ref": ""}, "sEvent": "OnSel"}}],
     "children": [{"name": "S0", "components": [{"type": "widgets.Sprite"}]},
                  {"name": "S1", "components": [{"type": "widgets.Sprite"}]},
                  {"name": "S2", "components": [{"type": "widgets.Sprite"}]},
                  {"name": "Text", "components": [{"type": "widgets.Label"}]}]}]})");
  auto* sel = go->transform()->Find("Sel")->gameObject()->GetComponent<UISwitchLR>();
  auto* counter = go->GetComponent<ChangeCounter>();
  // Both helpers read the widgets at the time of the call, so the same helper serves before and
  // after a step.
  auto col = [&](int i) { return sel->arSels[static_cast<size_t>(i)]->color(); };
  auto text = [&] { return sel->txtCur->text(); };

  // Three choices allow 0 to 2, so 7 becomes 2. Setting the choice from code updates the colours
  // and text but sends no message, which the zero count below confirms.
  sel->SetSel(7);
  EXPECT_EQ(sel->nCurSel, 2);
  EXPECT_EQ(text(), "three");
  EXPECT_EQ(col(2), (engine::Color{0, 0, 1, 1}));
  // Each choice has its own pair of colours: an unselected one takes arColUnSel at its own index,
  // not one shared colour.
  EXPECT_EQ(col(0), (engine::Color{0.1f, 0, 0, 1}));
  EXPECT_EQ(counter->n, 0);

  sel->OnBtnR();  // already the last: no change, no message
  EXPECT_EQ(counter->n, 0);
  // Sent by name, as a button would do it, to check that the selector answers to "OnBtnL". The
  // step goes from 2 to 1 and is announced once.
  widgets::SendMessage(sel->gameObject(), "OnBtnL");
  EXPECT_EQ(sel->nCurSel, 1);
  EXPECT_EQ(text(), "two");
  EXPECT_EQ(col(1), (engine::Color{0, 1, 0, 1}));
  // The choice just left has to be recoloured along with the new one.
  EXPECT_EQ(col(2), (engine::Color{0, 0, 0.1f, 1}));
  EXPECT_EQ(counter->n, 1);

  // Texts that do not match the choices are not shown.
  sel->arText.pop_back();
  // With two texts for three choices the label keeps "two", although the selection moves on to 0
  // and the message still goes out. The text check affects only the label.
  sel->OnBtnL();
  EXPECT_EQ(text(), "two");
  EXPECT_EQ(counter->n, 2);
}

TEST_F(SwitchWidgetsTest, SwapPlaysByStateAndSwapsDepthsAtTheTurningPoints) {
  engine::GameObject* go = Make(R"({"name": "Swap", "components": [{"type": "widgets.Animator"},
      {"type": "UISwapPl", "fields": {"anmSwap": {"ref": ""}, "sAnm1": "ToBack", "sAnm2": "ToFront",
        "pl1": {"ref": "P1"}, "pl2": {"ref": "P2"}}}],
    "children": [{"name": "P1", "components": [{"type": "widgets.Panel", "fields": {"depth": 3}}]},
                 {"name": "P2", "components": [{"type": "widgets.Panel", "fields": {"depth": 8}}]}]})");
  auto* swap = go->GetComponent<UISwapPl>();
  auto* anm = go->GetComponent<widgets::Animator>();
  // State 1 on a fresh swap plays nothing. The same call plays "ToFront" further down, once
  // another state has gone before it.
  swap->SwapToState(1);
  EXPECT_EQ(anm->playCount(), 0);
  swap->SwapToState(0);
  EXPECT_EQ(anm->currentState(), "ToBack");
  swap->SwapToState(2);  // any state but 1 plays the first
  EXPECT_EQ(anm->currentState(), "ToBack");
  // The state name is "ToBack" after both calls, so only the count shows that the second call
  // played the animation again.
  EXPECT_EQ(anm->playCount(), 2);
  swap->SwapToState(1);
  EXPECT_EQ(anm->currentState(), "ToFront");

  EXPECT_EQ(swap->pl1->depth(), 3);  // depths change only at the turning points
  // The first turning point gives pl1 the larger of the two depths and pl2 the smaller, and the
  // second does the reverse: 3 and 8 become 8 and 3, then 3 and 8 again.
  widgets::SendMessage(go, "OnTurningPoint1");
  EXPECT_EQ(swap->pl1->depth(), 8);
  EXPECT_EQ(swap->pl2->depth(), 3);
  swap->OnTurningPoint2();
  EXPECT_EQ(swap->pl1->depth(), 3);
  EXPECT_EQ(swap->pl2->depth(), 8);

  // The swap animation's own events call the turning points.
  anm->AddEvent({"ToBack", 0.1f, "OnTurningPoint1"});
  anm->AddEvent({"ToFront", 0.1f, "OnTurningPoint2"});
  swap->SwapToState(0);
  // The event is due at 0.1 s. The first frame reaches only 0.05 s and leaves the depth alone; the
  // second reaches 0.1 s and fires it.
  Frames(1, 0.05f);
  EXPECT_EQ(swap->pl1->depth(), 3);
  Frames(1, 0.05f);
  EXPECT_EQ(swap->pl1->depth(), 8);
  swap->SwapToState(1);
  // Two frames again reach the event at 0.1 s, this time in "ToFront", which brings pl1 back to 3.
  Frames(2, 0.05f);
  EXPECT_EQ(swap->pl1->depth(), 3);
}

}  // namespace
