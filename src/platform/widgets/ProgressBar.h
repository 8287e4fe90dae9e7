#pragma once
// A bar showing a value from 0 to 1 on a foreground widget. Namespace `widgets`;
// template type "widgets.ProgressBar" with "value", "numberOfSteps", "foreground"
// (reference to a widget), "fillDirection", "onChangeTarget" (reference),
// "onChangeMethod".
//
// What a caller may rely on:
// - value is clamped to 0..1; with numberOfSteps >= 2 it snaps to the nearest of that many
//   evenly spaced values.
// - A filled sprite as foreground shows the value as its fillAmount; any other widget as
//   its drawRegion (the part drawn, from the side fillDirection starts at).
// - A change runs the code callbacks, then the binding (the bar as argument), with
//   ProgressBar::current() set.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace widgets {

class Widget;

enum class BarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class ProgressBar : public engine::Component {
 public:
  float value() const { return mValue; }
  void SetValue(float v);
  int numberOfSteps() const { return mNumberOfSteps; }
  void SetNumberOfSteps(int n);
  Widget* foreground() const { return mForeground.Get(); }
  void SetForeground(Widget* w);
  BarDirection fillDirection() const { return static_cast<BarDirection>(mFillDirection); }
  void SetFillDirection(BarDirection d);

  engine::Event<> onChange;
  void SetOnChangeBinding(engine::GameObject* target, std::string method);
  static ProgressBar* current();

  static void RegisterFields(engine::ComponentTypeBuilder<ProgressBar>& b) {
    b.Field("value", &ProgressBar::mValue)
        .Field("numberOfSteps", &ProgressBar::mNumberOfSteps)
        .Field("foreground", &ProgressBar::mForeground)
        .Field("fillDirection", &ProgressBar::mFillDirection)
        .Field("onChangeTarget", &ProgressBar::mOnChangeTarget)
        .Field("onChangeMethod", &ProgressBar::mOnChangeMethod);
  }

 protected:
  void Awake() override;

 private:
  float Snap(float v) const;
  void Show();

  float mValue = 1;
  int mNumberOfSteps = 0;
  engine::Handle<Widget> mForeground;
  int mFillDirection = static_cast<int>(BarDirection::LeftToRight);
  engine::Handle<engine::GameObject> mOnChangeTarget;
  std::string mOnChangeMethod;
};

}  // namespace widgets
