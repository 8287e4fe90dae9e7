#pragma once
// The UI camera: maps screen pixels to UI world space and turns the engine's injected
// touches into widget events. Namespace `widgets`; main thread; template type
// "widgets.Camera". Put one on the camera object of each UI (usually a child of a Root).
//
// Mapping: an orthographic view centred on the camera's transform, `orthographicSize`
// world units from the centre to the top edge, square pixels, screen origin bottom-left.
//
// Touches, each frame in Update, for every touch of engine::Input:
// - touch down: the topmost object under the point receives "OnPress"(true) and becomes
//   the selected object ("OnSelect"(false) to the previous one, (true) to it);
// - moving more than dragThreshold pixels from the press point starts a drag:
//   "OnDragStart", then "OnDrag"(delta) with the whole movement so far, later one
//   "OnDrag" per frame with that frame's movement;
// - touch up: after a drag "OnDragEnd" and "OnDrop"(dragged object) to the object under
//   the point, the dragged object and its children left out of that hit test; then
//   "OnPress"(false); then, when no drag started and the point is still over the pressed
//   object, "OnClick". A cancelled touch ends without drop and click. A touch first seen
//   already moved or ended is pressed first.
// Hit test: enabled box colliders on active objects whose layer is in eventReceiverMask,
// containing the point, and inside the clip region of their panel. The topmost is the one
// whose own widget (else the highest widget below it) has the highest panel depth, then
// the highest widget depth; objects without widgets come last; ties go to the later
// collider. Events reach every component of the object that answers the name (Message.h).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Message.h"

namespace engine {
class Engine;
}

namespace widgets {

// The touch whose events are being delivered.
struct TouchInfo {
  int fingerId = 0;
  engine::Vector2 pos;
  engine::Vector2 delta;     // movement of this frame
  engine::Vector2 startPos;  // where the touch went down
  engine::Handle<engine::GameObject> pressed;
  bool dragStarted = false;
};

class Camera : public engine::Component {
 public:
  int eventReceiverMask() const { return mEventReceiverMask; }
  void SetEventReceiverMask(int m) { mEventReceiverMask = m; }
  float orthographicSize() const { return mOrthographicSize; }
  void SetOrthographicSize(float s) { mOrthographicSize = s; }
  float dragThreshold() const { return mDragThreshold; }
  void SetDragThreshold(float px) { mDragThreshold = px; }

  engine::Vector3 ScreenToWorldPoint(engine::Vector2 screen) const;
  // Screen width over height; 0 without a screen.
  float aspect() const;
  // A viewport point (0..1 across the screen, bottom-left origin; z a depth along the view)
  // in world space: ((v.x - 0.5) * 2 * size * aspect, (v.y - 0.5) * 2 * size, v.z) from the
  // camera's place, size being the orthographic size.
  engine::Vector3 ViewportToWorldPoint(engine::Vector3 viewport) const;
  engine::Vector2 WorldToScreenPoint(engine::Vector3 world) const;
  // World corners of the whole screen.
  Corners ViewWorldCorners() const;
  // The topmost object under a screen point, or null; `hit` gets the world point. Objects
  // at or below `exclude` are left out.
  engine::GameObject* Raycast(engine::Vector2 screen, engine::Vector3* hit = nullptr,
                              const engine::GameObject* exclude = nullptr) const;

  // The first live camera whose mask holds the layer.
  static Camera* FindCameraForLayer(engine::Engine& e, int layer);
  // During event delivery: the touch and the camera delivering it; null otherwise.
  static const TouchInfo* CurrentTouch();
  static Camera* Current();
  // World point of the last hit of a touch down, move or release (kept afterwards).
  static engine::Vector3 LastHit();
  static engine::GameObject* SelectedObject();
  static void SetSelectedObject(engine::GameObject* go);

  static void RegisterFields(engine::ComponentTypeBuilder<Camera>& b) {
    b.Field("eventReceiverMask", &Camera::mEventReceiverMask)
        .Field("orthographicSize", &Camera::mOrthographicSize)
        .Field("dragThreshold", &Camera::mDragThreshold);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Deliver(const TouchInfo& t, engine::GameObject* target, std::string_view name, const MessageArg& arg = {});
  void Begin(TouchInfo& t);
  void Move(TouchInfo& t, engine::Vector2 pos);
  void End(TouchInfo& t, bool cancelled);

  int mEventReceiverMask = -1;
  float mOrthographicSize = 1;
  float mDragThreshold = 10;
  std::vector<TouchInfo> mTouches;
};

}  // namespace widgets
