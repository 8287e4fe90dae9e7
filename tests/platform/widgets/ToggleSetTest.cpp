// A set of toggles selected in code without a change event: the chosen one on, the others
// off and drawn so, whether the toggles have started yet or not, in a radio group or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"

namespace {

class ToggleSetTest : public WidgetFixture {
 protected:
  widgets::Toggle* Member(const char* name, int group, bool on) {
    auto* t = MakeWith<widgets::Toggle>(name);
    t->SetGroup(group);
    t->Set(on, false);
    t->SetActiveSprite(MakeWith<widgets::Sprite>((std::string(name) + "Check").c_str()));
    t->onChange.Subscribe([this, t] { events.push_back(t->name()); });
    return t;
  }
  static float Drawn(widgets::Toggle* t) { return t->activeSprite()->alpha(); }
  std::vector<std::string> events;
};

TEST_F(ToggleSetTest, TheChosenOneIsOnAndTheRestOffWithoutAnEventBeforeAndAfterTheStart) {
  for (int group : {0, 9}) {
    SCOPED_TRACE(group);
    events.clear();
    widgets::Toggle* a = Member("A", group, true);
    widgets::Toggle* b = Member("B", group, false);
    widgets::Toggle* c = Member("C", group, false);
    // Before the first frame: what each takes at its start.
    widgets::Toggle::SetSilently({a, b, c}, c);
    Frames(1);
    EXPECT_FALSE(a->value());
    EXPECT_FALSE(b->value());
    EXPECT_TRUE(c->value());
    EXPECT_FLOAT_EQ(Drawn(a), 0);
    EXPECT_FLOAT_EQ(Drawn(c), 1);
    // Started: the same, and a null member or choice changes nothing.
    widgets::Toggle::SetSilently({a, nullptr, b, c}, b);
    EXPECT_TRUE(b->value());
    EXPECT_FALSE(a->value() || c->value());
    EXPECT_FLOAT_EQ(Drawn(b), 1);
    EXPECT_FLOAT_EQ(Drawn(c), 0);
    widgets::Toggle::SetSilently({a, b, c}, nullptr);
    EXPECT_TRUE(b->value());
    EXPECT_TRUE(events.empty());
    // The user's next choice is reported as usual.
    widgets::Click(a->gameObject());
    EXPECT_TRUE(a->value());
    EXPECT_FALSE(events.empty());
    for (widgets::Toggle* t : {a, b, c}) eng.DestroyImmediate(t->gameObject());
  }
}

}  // namespace
