// Tween sampling by method and style, delays and time scale, ends, and the starters.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Tween.h"

using widgets::TweenMethod;
using widgets::TweenStyle;

namespace {

class TweenTest : public WidgetFixture {
 protected:
  // A position tween from x 0 to x 100 over 1 s, not yet running.
  widgets::PositionTween* MakeTween(TweenMethod m = TweenMethod::Linear, TweenStyle s = TweenStyle::Once) {
    auto* t = MakeWith<widgets::PositionTween>("Mover");
    t->from = {0, 0, 0};
    t->to = {100, 0, 0};
    t->SetMethod(m);
    t->SetStyle(s);
    return t;
  }
  float X(widgets::Tweener* t) const { return t->transform()->localPosition().x; }
};

TEST_F(TweenTest, SamplesByMethodAndStyle) {
  struct Case {
    TweenMethod method;
    TweenStyle style;
    int frames;  // of 0.125 s
    float x;
    bool running;
  };
  // The method reshapes the elapsed fraction: at 0.5 easing in gives 0.5 * 0.5 = 0.25 and easing
  // out 0.75; at 0.25 easing in and out gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. Ten frames are
  // 1.25 s: the loop has started over and stands at 0.25, while the ping-pong is on its way back
  // at 0.75.
  const Case cases[] = {
      {TweenMethod::Linear, TweenStyle::Once, 2, 25, true},
      {TweenMethod::EaseIn, TweenStyle::Once, 4, 25, true},
      {TweenMethod::EaseOut, TweenStyle::Once, 4, 75, true},
      {TweenMethod::EaseInOut, TweenStyle::Once, 2, 15.625f, true},
      {TweenMethod::EaseInOut, TweenStyle::Once, 4, 50, true},
      {TweenMethod::Linear, TweenStyle::Once, 8, 100, false},
      {TweenMethod::EaseIn, TweenStyle::Once, 20, 100, false},
      {TweenMethod::Linear, TweenStyle::Loop, 10, 25, true},
      {TweenMethod::Linear, TweenStyle::PingPong, 10, 75, true},
      {TweenMethod::Linear, TweenStyle::PingPong, 17, 12.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    widgets::PositionTween* t = MakeTween(c.method, c.style);
    // A step of 0.125 s is exact in binary, so eight frames add up to 1 s without rounding and the
    // eighth ends the tween.
    Frames(c.frames, 0.125f);
    EXPECT_FLOAT_EQ(X(t), c.x);
    EXPECT_EQ(t->enabled(), c.running);
    eng.DestroyImmediate(t->gameObject());
  }
}

TEST_F(TweenTest, DelayAndTimeScale) {
  widgets::PositionTween* delayed = MakeTween();
  delayed->SetDelay(0.3f);
  widgets::PositionTween* scaled = MakeTween();
  scaled->SetIgnoreTimeScale(false);
  widgets::PositionTween* unscaled = MakeTween();
  eng.time().timeScale = 0.5f;
  Frames(2, 0.125f);
  // Two frames are 0.25 s of real time. Only the tween told to follow the time scale sees 0.125 s;
  // the other two keep the default and ignore it.
  EXPECT_FLOAT_EQ(X(delayed), 0);
  EXPECT_FLOAT_EQ(X(scaled), 12.5f);
  EXPECT_FLOAT_EQ(X(unscaled), 25);
  Frames(1, 0.125f);  // 0.375 s: 0.075 s past the delay
  EXPECT_NEAR(X(delayed), 7.5f, 1e-4);
}

TEST_F(TweenTest, EndRunsCallbacksOnceAndReverseReturns) {
  engine::GameObject* target = Make("Target");
  int bound = 0;
  widgets::PositionTween* t = MakeTween();
  t->SetDuration(0.5f);
  int done = 0;
  t->onFinished.Subscribe([&] {
    ++done;
    EXPECT_EQ(widgets::Tweener::current(), t);
  });
  class Sink : public engine::Component, public widgets::MessageReceiver {
   public:
    int* count = nullptr;
    bool ReceiveMessage(std::string_view n, const widgets::MessageArg&) override {
      if (n != "OnTweenDone") return false;
      ++*count;
      return true;
    }
  };
  target->AddComponent<Sink>()->count = &bound;
  // The end is also delivered by name to a receiver on the target object, besides the subscription
  // above.
  t->SetOnFinishedBinding(target, "OnTweenDone");
  // These 1.25 s run well past the duration of 0.5 s, so a tween that fired again in later frames
  // would raise the counts.
  Frames(10, 0.125f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(bound, 1);
  EXPECT_FLOAT_EQ(t->tweenFactor(), 1);

  // Playing backwards starts from the end factor 1 and switches the tween on again. Reaching 0
  // counts as an end too, which takes the count to 2.
  t->PlayReverse();
  Frames(2, 0.125f);
  EXPECT_FLOAT_EQ(X(t), 50);
  Frames(2, 0.125f);
  EXPECT_FLOAT_EQ(X(t), 0);
  EXPECT_FALSE(t->enabled());
  EXPECT_EQ(done, 2);

  t->PlayForward();
  Frames(1, 0.125f);
  // Called in mid-flight at a factor of 0.25; the start value is written at once, without a frame.
  t->ResetToBeginning();
  EXPECT_FLOAT_EQ(X(t), 0);
  EXPECT_FLOAT_EQ(t->tweenFactor(), 0);
}

TEST_F(TweenTest, StartersTweenFromTheCurrentValue) {
  engine::GameObject* go = Make("Go", nullptr, {10, 0, 0});
  widgets::PositionTween* p = widgets::PositionTween::Begin(go, 1, {110, 0, 0});
  EXPECT_EQ(p->from, (engine::Vector3{10, 0, 0}));
  Frames(4, 0.125f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 60);
  EXPECT_EQ(widgets::PositionTween::Begin(go, 1, {0, 0, 0}), p);  // reused

  widgets::Widget* w = Rect("Fade", 10, 10);
  // The fade starts from the widget's current alpha of 1, so half of the 0.5 s leaves 0.5.
  widgets::AlphaTween::Begin(w->gameObject(), 0.5f, 0);
  Frames(2, 0.125f);
  EXPECT_FLOAT_EQ(w->alpha(), 0.5f);
  auto* pl = MakeWith<widgets::Panel>("FadePanel");
  widgets::AlphaTween::Begin(pl->gameObject(), 0, 0.2f);  // no duration: at the end at once
  EXPECT_FLOAT_EQ(pl->alpha(), 0.2f);
  EXPECT_FALSE(pl->GetComponent<widgets::AlphaTween>()->enabled());

  engine::GameObject* a = Make("A", nullptr, {0, 0, 0});
  engine::GameObject* b = Make("B", nullptr, {100, 40, 0});
  b->transform()->SetLocalEulerAngles({0, 0, 90});
  b->transform()->SetLocalScale({3, 3, 1});
  engine::GameObject* mover = Make("Mover");
  // Half way between the two transforms lie position (50, 20), 45 of 90 degrees and scale (1 + 3)
  // / 2 = 2. World and local positions agree here because the parent sits at the origin.
  widgets::TransformTween::Begin(mover, 1, a->transform(), b->transform());
  Frames(4, 0.125f);
  EXPECT_EQ(mover->transform()->position(), (engine::Vector3{50, 20, 0}));
  EXPECT_NEAR(mover->transform()->eulerAngles().z, 45, 1e-3);
  EXPECT_EQ(mover->transform()->localScale(), (engine::Vector3{2, 2, 1}));
}

}  // namespace
