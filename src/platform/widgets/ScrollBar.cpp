/*
 * Turns press and drag messages into a clamped value; the pressed flag gates drags, and the
 * dragged flag decides whether a release reports a finished drag.
 */
#include "platform/widgets/ScrollBar.h"

#include <algorithm>

namespace widgets {

void ScrollBar::SetValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == mValue) return;
  mValue = v;
  if (onChange) {
    auto cb = onChange;
    cb();
  }
}

void ScrollBar::SetBarSize(float s) { mBarSize = std::clamp(s, 0.0f, 1.0f); }

bool ScrollBar::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  if (name == kOnPress) {
    if (ArgOr(arg, false)) {
      if (!enabled()) return true;
      mPressed = true;
      mDragged = false;
      return true;
    }
    if (!mPressed) return true;
    mPressed = false;
    if (mDragged && onDragFinished) {
      auto cb = onDragFinished;
      cb();
    }
    mDragged = false;
    return true;
  }
  if (name == kOnDrag) {
    if (!mPressed || !enabled()) return true;
    engine::Vector2 d = ArgOr(arg, engine::Vector2());
    float track = mLength * (1 - mBarSize);
    mDragged = true;
    // With length 100 and bar size 0.25 the free track is 75 pixels, so a 15-pixel drag adds 0.2;
    // a full-size bar leaves no track to divide by.
    if (track > 0) SetValue(mValue + (vertical() ? -d.y : d.x) / track);
    return true;
  }
  return false;
}

}  // namespace widgets
