/*
 * Turns the UI camera's drag messages into movement of the item's transform. The local position is
 * stored at the start and put back at the end, before the subclass hook runs.
 */
#include "platform/widgets/DragDropItem.h"

#include "platform/engine/Engine.h"
#include "platform/widgets/Camera.h"

namespace widgets {

bool DragDropItem::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  engine::Transform* tr = transform();
  if (name == kOnDragStart) {
    if (!enabled()) return true;
    mDragging = true;
    mStartPos = tr->localPosition();
    OnDragDropStart();
    return true;
  }
  if (name == kOnDrag) {
    // A drag refused at the start because the item was disabled leaves the flag false, so its
    // later messages are answered without effect.
    if (!mDragging) return true;
    engine::Vector2 d = ArgOr(arg, engine::Vector2{});
    engine::Vector3 world{d.x, d.y, 0};
    // Subtracting the mapped origin removes the camera's own position and leaves the pixel
    // movement as a world offset.
    if (Camera* cam = Camera::FindCameraForLayer(engine(), gameObject()->layer()))
      world = cam->ScreenToWorldPoint(d) - cam->ScreenToWorldPoint({0, 0});
    engine::Vector3 p = tr->position();
    tr->SetPosition(p + world);
    return true;
  }
  if (name == kOnDragEnd) {
    if (!mDragging) return true;
    mDragging = false;
    tr->SetLocalPosition(mStartPos);
    engine::GameObject* surface = nullptr;
    const TouchInfo* t = Camera::CurrentTouch();
    if (Camera* cam = Camera::Current(); cam && t) surface = cam->Raycast(t->pos, nullptr, gameObject());
    OnDragDropRelease(surface);
    return true;
  }
  return false;
}

}  // namespace widgets
