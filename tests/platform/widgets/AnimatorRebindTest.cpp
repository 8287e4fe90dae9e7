// An animator rebound goes back to its default state: no state, no due events, and the next
// play runs from the start again.
#include "WidgetFixture.h"

#include "platform/engine/Template.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Message.h"

namespace {

// Sits on the same object as the animator and answers each message whatever its name, so fired
// alone tells whether an event ran.
class RebindEventCount : public engine::Component, public widgets::MessageReceiver {
 public:
  int fired = 0;
  bool ReceiveMessage(std::string_view, const widgets::MessageArg&) override {
    ++fired;
    return true;
  }
};

class AnimatorRebindTest : public WidgetFixture {
 protected:
  // The template names this component by string, so the type is registered before the test builds
  // the template.
  AnimatorRebindTest() { eng.components().Register<RebindEventCount>("RebindEventCount"); }
};

TEST_F(AnimatorRebindTest, ARebindForgetsThePlayAndTheNextPlayStartsOver) {
  std::string err;
  auto t = engine::Template::FromJson(R"({"name": "Slot", "components": [{"type": "RebindEventCount"},
      {"type": "widgets.Animator", "fields": {"events": [{"state": "ItemEquipOn", "time": 0.2, "function": "Done"}]}}]})",
                                      &err);
  ASSERT_TRUE(t) << err;
  engine::GameObject* go = eng.Instantiate(*t, ui->transform());
  auto* a = go->GetComponent<widgets::Animator>();
  auto* count = go->GetComponent<RebindEventCount>();
  // The start of 0.5 differs from the default 0, so the startTime check below shows that Rebind
  // reset it.
  a->Play("ItemEquipOn", 0, 0.5f);
  Frames(1, 0.1f);
  a->Rebind();
  EXPECT_EQ(a->currentState(), "");
  EXPECT_EQ(a->startTime(), 0.0f);
  EXPECT_EQ(a->playCount(), 1) << "the plays made stay counted";
  // Three frames of 0.1 add up to 0.3, past the event's time of 0.2, so a state silently restarted
  // from 0 would be caught here.
  Frames(3, 0.1f);
  EXPECT_EQ(count->fired, 0) << "a rebound animator runs no event of the play it forgot";
  a->Play("ItemEquipOn", 0, 0);
  Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(a->stateTime(), 0.1f);
  // This frame takes the state time from 0.1 to 0.2, where the event is due.
  Frames(1, 0.1f);
  EXPECT_EQ(count->fired, 1);
}

}  // namespace
