/*
 * Holds a snapped value, draws it on the foreground and reports changes. Setters end in Show,
 * while only a changed value runs the callbacks; Awake snaps and shows silently.
 */
#include "platform/widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"

namespace widgets {

namespace {
ProgressBar* gCurrent = nullptr;
}

ProgressBar* ProgressBar::current() { return gCurrent; }

void ProgressBar::Awake() {
  mValue = Snap(mValue);
  Show();
}

float ProgressBar::Snap(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  // Five steps give n = 4, so 0.6 becomes round(2.4) / 4 = 0.5. Fewer than two steps would divide
  // by zero or less.
  if (mNumberOfSteps >= 2) {
    float n = static_cast<float>(mNumberOfSteps - 1);
    v = std::round(v * n) / n;
  }
  return v;
}

void ProgressBar::SetValue(float v) {
  v = Snap(v);
  if (v == mValue) return;
  mValue = v;
  Show();
  // Saved because a callback may set another bar, which must hand current() back afterwards.
  ProgressBar* saved = gCurrent;
  gCurrent = this;
  onChange.Invoke();
  CallBinding(mOnChangeTarget.Get(), mOnChangeMethod, static_cast<engine::Component*>(this));
  gCurrent = saved;
}

void ProgressBar::SetNumberOfSteps(int n) {
  mNumberOfSteps = n;
  // Snaps the value to the new steps, with callbacks if it moves.
  SetValue(mValue);
}

void ProgressBar::SetForeground(Widget* w) {
  mForeground = w;
  Show();
}

void ProgressBar::SetFillDirection(BarDirection d) {
  mFillDirection = static_cast<int>(d);
  Show();
}

void ProgressBar::Show() {
  Widget* w = mForeground.Get();
  if (!w) return;
  if (auto* s = dynamic_cast<Sprite*>(w); s && s->type() == SpriteType::Filled) {
    s->SetFillAmount(mValue);
    return;
  }
  switch (fillDirection()) {
    case BarDirection::LeftToRight: w->SetDrawRegion({0, 0, mValue, 1}); break;
    // The region ends at the right edge: 0.25 draws from 0.75 to 1.
    case BarDirection::RightToLeft: w->SetDrawRegion({1 - mValue, 0, mValue, 1}); break;
    case BarDirection::BottomToTop: w->SetDrawRegion({0, 0, 1, mValue}); break;
    case BarDirection::TopToBottom: w->SetDrawRegion({0, 1 - mValue, 1, mValue}); break;
  }
}

}  // namespace widgets
