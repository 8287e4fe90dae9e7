#pragma once
// A scroll bar: a value 0..1 (where the view stands) and a bar size 0..1 (how much of the
// content the view shows). A press and drag on its own object moves the value by the drag's
// share of the free track (`length` screen pixels less the bar) and, when a drag took
// place, the release runs onDragFinished. A scroll view that names the bar follows its
// value and keeps it up to date. Namespace `widgets`; template type "widgets.ScrollBar"
// with "value", "barSize", "length", "direction" (0 horizontal, 1 vertical: dragging down
// raises the value). Main thread.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Message.h"

namespace widgets {

class ScrollBar : public engine::Component, public MessageReceiver {
 public:
  float value() const { return mValue; }
  // Clamped to 0..1; onChange runs when it moved.
  void SetValue(float v);
  float barSize() const { return mBarSize; }
  void SetBarSize(float s);
  bool vertical() const { return mDirection == 1; }
  void SetVertical(bool on) { mDirection = on ? 1 : 0; }

  std::function<void()> onChange;
  std::function<void()> onDragFinished;

  bool ReceiveMessage(std::string_view name, const MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<ScrollBar>& b) {
    b.Field("value", &ScrollBar::mValue)
        .Field("barSize", &ScrollBar::mBarSize)
        .Field("length", &ScrollBar::mLength)
        .Field("direction", &ScrollBar::mDirection);
  }

 private:
  float mValue = 0;
  float mBarSize = 1;
  float mLength = 100;
  int mDirection = 0;
  bool mPressed = false;
  bool mDragged = false;
};

}  // namespace widgets
