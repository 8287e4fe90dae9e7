#pragma once
// The touch area of an object: a box in the object's local space. Touches hit-test only
// against enabled box colliders (Camera.h); switching one off makes its control ignore
// touches. Namespace `widgets`; template type "widgets.BoxCollider".
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"

namespace widgets {

class Widget;

class BoxCollider : public engine::Component {
 public:
  engine::Vector3 center() const { return mCenter; }
  engine::Vector3 size() const { return mSize; }
  void Set(engine::Vector3 center, engine::Vector3 size) {
    mCenter = center;
    mSize = size;
  }
  // True when the world point, brought into local space, lies inside the box in x and y.
  bool Contains(engine::Vector3 world) const;

  static void RegisterFields(engine::ComponentTypeBuilder<BoxCollider>& b) {
    b.Field("center", &BoxCollider::mCenter).Field("size", &BoxCollider::mSize);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Vector3 mCenter;
  engine::Vector3 mSize;
};

// Fits the box collider on the widget's object to the widget's rectangle.
void FitWidgetCollider(Widget& w);
// Fits the box collider on `go` to the bounds of the widgets under it (its own included).
void UpdateWidgetCollider(engine::GameObject* go, bool considerInactive);

}  // namespace widgets
