// Buttons, toggles (events, groups, re-entrancy), input fields, progress bars, control
// sounds and messages by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Template.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PlaySound.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"

namespace {

// Records the messages it answers, with what the toolkit's "current" accessors say.
class Recorder : public engine::Component, public widgets::MessageReceiver {
 public:
  // One entry for each answered message, in the order of arrival.
  std::vector<std::string> log;
  // The return value says whether the message was answered, and SendMessage counts those answers.
  // Names not listed here must give false, or the test for an unknown message would count them.
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override {
    if (name == "OnBtnOK") {
      // A dash marks a call made while no button is current, so a test sees that case as text
      // instead of a crash.
      log.push_back(std::string("ok:") + (widgets::Button::current() ? widgets::Button::current()->name() : "-"));
      return true;
    }
    if (name == "OnCheck") {
      auto* t = widgets::Toggle::current();
      // The message also carries the toggle as its argument. A trailing "!" is added when it isn't
      // the same object as the current toggle, which makes the compared string fail.
      auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
      log.push_back("check:" + (t ? t->name() : std::string("-")) + (t && t->value() ? "=on" : "=off") +
                    (c == t ? "" : "!"));
      return true;
    }
    if (name == "OnConfirm") {
      log.push_back("submit:" + widgets::InputField::current()->value());
      return true;
    }
    return false;
  }
};

class ControlsTest : public WidgetFixture {
 protected:
  // The template test creates this component by its name, so the type has to be known before the
  // template is built.
  ControlsTest() { eng.components().Register<Recorder>("Recorder"); }
};

TEST_F(ControlsTest, SendMessageReachesEveryReceiver) {
  engine::GameObject* go = Make("Go");
  auto* a = go->AddComponent<Recorder>();
  auto* b = go->AddComponent<Recorder>();
  b->SetEnabled(false);  // disabled components still receive
  // The result is the number of receivers that answered. Delivery doesn't stop at the first, so
  // each of the two logs holds one entry.
  EXPECT_EQ(widgets::SendMessage(go, "OnBtnOK"), 2);
  EXPECT_EQ(a->log.size(), 1u);
  EXPECT_EQ(b->log.size(), 1u);
  EXPECT_EQ(widgets::SendMessage(go, "Unknown"), 0);
  std::vector<std::string> errors;
  // The sink writes into a local vector, so the old one is put back before the ASSERT, which can
  // leave the test early.
  auto old = engine::Debug::SetSink([&](engine::LogType, std::string_view s) { errors.emplace_back(s); });
  // The last argument asks for an error when no receiver answers. Without it, as with "Unknown"
  // above, the result is just 0.
  widgets::SendMessage(go, "Reposition", {}, true);
  engine::Debug::SetSink(old);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Reposition"), std::string::npos);
  go->SetActive(false);
  // An inactive object receives nothing, unlike a disabled component on an active one.
  EXPECT_EQ(widgets::SendMessage(go, "OnBtnOK"), 0);
}

TEST_F(ControlsTest, ButtonClickRunsCallbacksThenBinding) {
  engine::GameObject* form = Make("Form");
  auto* rec = form->AddComponent<Recorder>();
  engine::GameObject* btnGo = Make("BtnOK", form);
  auto* box = btnGo->AddComponent<widgets::BoxCollider>();
  auto* btn = btnGo->AddComponent<widgets::Button>();
  // The binding is a target object and a message name. The Recorder on the form answers it and
  // finds the clicked button through current().
  btn->SetOnClickBinding(form, "OnBtnOK");
  std::vector<std::string> order;
  btn->onClick.Subscribe([&] { order.push_back("code"); });
  widgets::Click(btnGo);
  ASSERT_EQ(rec->log.size(), 1u);
  EXPECT_EQ(rec->log[0], "ok:BtnOK");
  EXPECT_EQ(order.size(), 1u);
  // The current button is set only while the click runs and is cleared afterwards.
  EXPECT_EQ(widgets::Button::current(), nullptr);

  widgets::Press(btnGo, true);
  EXPECT_EQ(btn->state(), widgets::ButtonState::Pressed);
  widgets::Press(btnGo, false);
  EXPECT_EQ(btn->state(), widgets::ButtonState::Normal);

  // Disabling the button also switches off its collider, which keeps touches away from it.
  btn->SetIsEnabled(false);
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(btn->state(), widgets::ButtonState::Disabled);
  // A click by name goes past the collider, so the button itself has to refuse it while disabled.
  widgets::Click(btnGo);
  EXPECT_EQ(rec->log.size(), 1u);
  btn->SetIsEnabled(true);
  EXPECT_TRUE(btn->isEnabled());
}

// Adds a maker of toggles that report to a Recorder, whose entries give the toggle's name and its
// new value.
class ToggleTest : public ControlsTest {
 protected:
  // The value is set before the binding exists and before the first frame starts the toggle, so
  // the target hears nothing of the setup. Group 0 means no radio group: such a toggle can be
  // switched off alone.
  widgets::Toggle* MakeToggle(const char* name, engine::GameObject* target, int group = 0, bool on = false) {
    auto* t = MakeWith<widgets::Toggle>(name);
    t->SetGroup(group);
    t->Set(on, true);
    t->SetOnChangeBinding(target, "OnCheck");
    return t;
  }
};

TEST_F(ToggleTest, ValueBeforeStartIsSilentAndBecomesTheStartState) {
  engine::GameObject* host = Make("Host");
  auto* rec = host->AddComponent<Recorder>();
  auto* sprite = MakeWith<widgets::Sprite>("Check");
  widgets::Toggle* t = MakeToggle("T", host, 0, true);
  t->SetActiveSprite(sprite);
  EXPECT_FALSE(t->hasStarted());
  EXPECT_TRUE(t->value());
  EXPECT_TRUE(t->startsActive());
  // Before the start, the value and the start state are one setting and the later call wins: false
  // here, then true again on the next line.
  t->Set(false, true);
  t->SetStartsActive(true);  // the start state wins
  // The first frame starts the toggle. It applies the value to the sprite's alpha but sends no
  // change message.
  Frames(1);
  EXPECT_TRUE(t->hasStarted());
  EXPECT_TRUE(t->value());
  EXPECT_FLOAT_EQ(sprite->alpha(), 1);
  EXPECT_TRUE(rec->log.empty());

  widgets::Click(t->gameObject());
  EXPECT_FALSE(t->value());
  EXPECT_FLOAT_EQ(sprite->alpha(), 0);
  ASSERT_EQ(rec->log.size(), 1u);
  EXPECT_EQ(rec->log[0], "check:T=off");
  // The second argument says whether to notify. The value becomes true, so the click on the
  // disabled toggle below would show up as false if it were taken.
  t->Set(true, false);  // silent
  EXPECT_EQ(rec->log.size(), 1u);
  t->SetEnabled(false);
  widgets::Click(t->gameObject());
  EXPECT_TRUE(t->value());
}

// Clicking B sends A's "off" before B's "on", so a handler that acts on the "on" message finds the
// rest of the group already off.
TEST_F(ToggleTest, RadioGroupSwitchesOthersOffFirst) {
  engine::GameObject* host = Make("Host");
  auto* rec = host->AddComponent<Recorder>();
  widgets::Toggle* a = MakeToggle("A", host, 1, true);
  widgets::Toggle* b = MakeToggle("B", host, 1);
  widgets::Toggle* c = MakeToggle("C", host, 2);
  Frames(1);
  widgets::Click(b->gameObject());
  EXPECT_EQ(rec->log, (std::vector<std::string>{"check:A=off", "check:B=on"}));
  EXPECT_EQ(widgets::Toggle::GetActiveToggle(eng, 1), b);
  widgets::Click(b->gameObject());  // the only active member stays on
  EXPECT_TRUE(b->value());
  EXPECT_EQ(rec->log.size(), 2u);
  // With this option the active member may be switched off too, which leaves the group with no
  // active toggle.
  b->SetOptionCanBeNone(true);
  widgets::Click(b->gameObject());
  EXPECT_FALSE(b->value());
  EXPECT_EQ(widgets::Toggle::GetActiveToggle(eng, 1), nullptr);
  widgets::Click(c->gameObject());
  EXPECT_TRUE(c->value());
  EXPECT_FALSE(a->value());
}

// A radio-group handler in the manner of a tab bar: it reads the running toggle, keeps the
// selected one on and switches the others off from inside the change event.
class TabGroup : public engine::Component, public widgets::MessageReceiver {
 public:
  std::vector<widgets::Toggle*> members;
  // The tab that should stay on. The handler compares the running toggle with it to tell a click
  // on the open tab from a switch to another.
  widgets::Toggle* selected = nullptr;
  std::vector<std::string> seen;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg&) override {
    if (name != "OnCheck") return false;
    widgets::Toggle* t = widgets::Toggle::current();
    seen.push_back(t->name() + (t->value() ? "+" : "-"));
    if (t == selected) {
      // Setting the value back runs this handler again, nested. There the selected toggle is on,
      // no branch changes anything, and the nesting ends.
      if (!t->value()) t->SetValue(true);
    } else if (t->value()) {
      // This has to come before the loop. Switching off the old tab calls the handler again, and
      // if that tab were still the selected one, it would switch itself back on.
      selected = t;
      for (auto* m : members)
        if (m != t) m->SetValue(false);
    }
    // By now the nested events are over, so this entry shows whether current() has returned to the
    // toggle of this outer call.
    seen.push_back("after:" + widgets::Toggle::current()->name());
    return true;
  }
};

TEST_F(ToggleTest, ChangesInsideAChangeEventRunNestedWithTheirOwnCurrent) {
  engine::GameObject* host = Make("Group");
  auto* group = host->AddComponent<TabGroup>();
  for (const char* n : {"Tab0", "Tab1", "Tab2"}) {
    auto* t = MakeWith<widgets::Toggle>(n, host);
    t->SetOnChangeBinding(host, "OnCheck");
    group->members.push_back(t);
  }
  // The first tab is switched on silently and entered as selected by hand, so the handler starts
  // in a consistent state with an empty record.
  group->members[0]->Set(true, false);
  group->selected = group->members[0];
  Frames(1);

  widgets::Click(group->members[1]->gameObject());
  // Tab1 goes on and its handler switches Tab0 off, which runs nested to its end, "after:Tab0",
  // before the outer call goes on to "after:Tab1". Tab2 was already off and sends nothing.
  EXPECT_EQ(group->seen, (std::vector<std::string>{"Tab1+", "Tab0-", "after:Tab0", "after:Tab1"}));
  EXPECT_EQ(group->selected, group->members[1]);
  EXPECT_EQ(widgets::Toggle::current(), nullptr);

  group->seen.clear();
  widgets::Click(group->members[1]->gameObject());  // clicking the selected tab keeps it on
  EXPECT_TRUE(group->members[1]->value());
  // The click first turns Tab1 off and the handler turns it on again. The first "after:Tab1"
  // belongs to the nested call, the second to the outer one.
  EXPECT_EQ(group->seen, (std::vector<std::string>{"Tab1-", "Tab1+", "after:Tab1", "after:Tab1"}));
}

TEST_F(ControlsTest, InputFieldShowsValueAndSubmits) {
  engine::GameObject* host = Make("Host");
  auto* rec = host->AddComponent<Recorder>();
  auto* label = MakeWith<widgets::Label>("Text");
  auto* input = MakeWith<widgets::InputField>("Input");
  input->SetLabel(label);
  input->SetDefaultText("Type here");
  input->SetCharacterLimit(4);
  input->SetOnSubmitBinding(host, "OnConfirm");
  // While the value is empty the label shows the default text.
  EXPECT_EQ(label->text(), "Type here");
  int changes = 0;
  input->onChange.Subscribe([&] { ++changes; });
  input->Insert("ab中文xyz");
  // The limit counts characters, not bytes: two letters and two Chinese characters make 4,
  // although they take 8 bytes in UTF-8. The rest is cut off without splitting a character.
  EXPECT_EQ(input->value(), "ab中文");
  EXPECT_EQ(label->text(), "ab中文");
  // One Insert gives one change event, however many characters it adds.
  EXPECT_EQ(changes, 1);

  widgets::Submit(input->gameObject());
  EXPECT_EQ(rec->log, (std::vector<std::string>{"submit:ab中文"}));

  // The Return key submits only while the field has focus.
  eng.input().PressKey(engine::KeyCode::Return);
  Frames(1);
  EXPECT_EQ(rec->log.size(), 1u);
  // The key is released so that the next PressKey counts as a new press.
  eng.input().ReleaseKey(engine::KeyCode::Return);
  input->SetSelected(true);
  EXPECT_TRUE(input->isSelected());
  // The field's focus is the camera's selected object, so giving up the one clears the other.
  EXPECT_EQ(widgets::Camera::SelectedObject(), input->gameObject());
  eng.input().PressKey(engine::KeyCode::Return);
  Frames(1);
  EXPECT_EQ(rec->log.size(), 2u);
  input->SetSelected(false);
  EXPECT_EQ(widgets::Camera::SelectedObject(), nullptr);
}

TEST_F(ControlsTest, ProgressBarDrivesItsForeground) {
  auto* fill = MakeWith<widgets::Sprite>("Fill");
  fill->SetType(widgets::SpriteType::Filled);
  auto* plain = Rect("Plain", 100, 10);
  auto* bar = MakeWith<widgets::ProgressBar>("Bar");
  int changes = 0;
  bar->onChange.Subscribe([&] {
    ++changes;
    EXPECT_EQ(widgets::ProgressBar::current(), bar);
  });
  // A sprite of the Filled type is driven through its fill amount. The plain widget used later has
  // none and gets its draw region changed instead.
  bar->SetForeground(fill);
  bar->SetValue(0.3f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.3f);
  // Values above 1 are held at 1. That still differs from 0.3, so it counts as the second change.
  bar->SetValue(1.7f);
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_EQ(changes, 2);

  bar->SetForeground(plain);
  bar->SetFillDirection(widgets::BarDirection::RightToLeft);
  // Five steps include both ends: 0, 0.25, 0.5, 0.75 and 1. The value 0.3 is nearest to 0.25.
  bar->SetNumberOfSteps(5);
  bar->SetValue(0.3f);  // snaps to 0.25
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  // Filling from the right keeps the last quarter, which starts at 1 - 0.25 = 0.75. On the 100
  // wide widget centred on 0 that is x = -50 + 75 = 25, with a width of 25.
  EXPECT_EQ(plain->drawRegion(), (engine::Rect{0.75f, 0, 0.25f, 1}));
  EXPECT_EQ(plain->drawingDimensions(), (engine::Rect{25, -5, 25, 10}));
}

TEST_F(ControlsTest, PlaySoundOnItsTrigger) {
  auto* source = Make("Audio")->AddComponent<engine::AudioSource>();
  // The source's volume scales each sound: the plain click plays at 0.5 and the template's 0.8 at
  // 0.8 * 0.5 = 0.4.
  source->volume = 0.5f;
  widgets::Toolkit::SetSoundSource(source);
  auto clickClip = std::make_shared<engine::AudioClip>();
  clickClip->name = "click";
  // The template refers to the clip by this path, so it is registered before the template is
  // built.
  eng.resources().RegisterAudioClip("ui/press", std::make_shared<engine::AudioClip>(engine::AudioClip{"press", 1}));
  auto* click = MakeWith<widgets::PlaySound>("Click");
  click->SetClip(clickClip);
  std::string err;
  auto t = engine::Template::FromJson(R"({"name": "Press", "components": [{"type": "widgets.PlaySound",
      "fields": {"clip": "ui/press", "trigger": 1, "pitch": 1.5, "volume": 0.8}}]})",
                                      &err);
  ASSERT_TRUE(t) << err;
  auto* press = eng.Instantiate(*t, ui->transform())->GetComponent<widgets::PlaySound>();
  // This object sounds on a click, so the press adds nothing. The other one has trigger 1 and
  // sounds when pressed but not when released.
  widgets::Press(click->gameObject(), true);
  widgets::Click(click->gameObject());
  widgets::Press(press->gameObject(), true);
  widgets::Press(press->gameObject(), false);
  // The pitch is set on the shared source, so it still holds the value of the last sound played.
  EXPECT_FLOAT_EQ(source->pitch, 1.5f);
  press->SetEnabled(false);
  widgets::Press(press->gameObject(), true);
  using Shot = std::pair<std::string, float>;
  EXPECT_EQ(source->oneShots(), (std::vector<Shot>{{"click", 0.5f}, {"press", 0.4f}}));
  widgets::Toolkit::SetSoundSource(nullptr);
  widgets::Click(click->gameObject());  // no source: not heard, no failure
  EXPECT_EQ(source->oneShots().size(), 2u);
}

TEST_F(ControlsTest, TemplateBindsButtonToTheFormRoot) {
  std::string err;
  auto t = engine::Template::FromJson(R"({"name": "UIMessageBox", "components": [{"type": "Recorder"}],
      "children": [{"name": "Ok", "components": [{"type": "widgets.Button",
          "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": "OnBtnOK"}}]}]})",
                                      &err);
  ASSERT_TRUE(t) << err;
  engine::GameObject* box = eng.Instantiate(*t, ui->transform());
  ASSERT_TRUE(box);
  widgets::Click(box->transform()->Find("Ok")->gameObject());
  // The message reached the Recorder on the root, while the current button was the clicked child.
  EXPECT_EQ(box->GetComponent<Recorder>()->log, (std::vector<std::string>{"ok:Ok"}));
}

TEST_F(ControlsTest, EventListenerCallbacks) {
  engine::GameObject* go = Make("Go");
  std::vector<std::string> got;
  auto* l = widgets::EventListener::Get(go);
  // Get adds a listener only when the object has none, so callbacks set through separate calls end
  // up on the same one.
  EXPECT_EQ(widgets::EventListener::Get(go), l);
  l->onClick = [&](engine::GameObject* g) { got.push_back("click:" + g->name()); };
  l->onDrag = [&](engine::GameObject*, engine::Vector2 d) { got.push_back("drag:" + std::to_string(int(d.x))); };
  widgets::Click(go);
  widgets::Drag(go, {12, 0});
  EXPECT_EQ(widgets::SendMessage(go, widgets::kOnSubmit), 0);  // no callback, no answer
  EXPECT_EQ(got, (std::vector<std::string>{"click:Go", "drag:12"}));
}

}  // namespace
