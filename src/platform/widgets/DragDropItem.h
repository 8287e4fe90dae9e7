#pragma once
// A control the player drags and drops: while dragged it follows the touch; when the drag
// ends it goes back to where it was, then OnDragDropRelease runs with the surface, the
// topmost object under the touch other than the item and its children (null when none,
// or when the drag end was delivered by name without a touch). Subclasses add their own
// step there. Namespace `widgets`; template type "widgets.DragDropItem" (no fields).
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Message.h"

namespace widgets {

class DragDropItem : public engine::Component, public MessageReceiver {
 public:
  bool isDragging() const { return mDragging; }

  bool ReceiveMessage(std::string_view name, const MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<DragDropItem>&) {}

 protected:
  virtual void OnDragDropStart() {}
  virtual void OnDragDropRelease(engine::GameObject* surface) { (void)surface; }

 private:
  bool mDragging = false;
  engine::Vector3 mStartPos;
};

}  // namespace widgets
