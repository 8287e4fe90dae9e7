/*
 * Registers each box with the Toolkit from Awake to OnDestroy, which is where Camera::Raycast gets
 * its candidates, and refits boxes to widgets. Both fitting functions do nothing without a
 * collider and keep the box's z values.
 */
#include "platform/widgets/BoxCollider.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/widgets/Toolkit.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetBounds.h"

namespace widgets {

// Depth is ignored and the edges count as inside.
bool BoxCollider::Contains(engine::Vector3 world) const {
  engine::Vector3 p = transform()->InverseTransformPoint(world);
  return std::fabs(p.x - mCenter.x) <= mSize.x * 0.5f && std::fabs(p.y - mCenter.y) <= mSize.y * 0.5f;
}

void BoxCollider::Awake() { Toolkit::Add(this); }
void BoxCollider::OnDestroy() { Toolkit::Remove(this); }

void FitWidgetCollider(Widget& w) {
  auto* box = w.GetComponent<BoxCollider>();
  if (!box) return;
  engine::Rect r = w.localRect();
  // The rectangle gives a corner, the box needs its middle: x -10 with width 40 gives centre 10.
  box->Set({r.x + r.width * 0.5f, r.y + r.height * 0.5f, box->center().z}, {r.width, r.height, box->size().z});
}

void UpdateWidgetCollider(engine::GameObject* go, bool considerInactive) {
  if (!go) return;
  auto* box = go->GetComponent<BoxCollider>();
  if (!box) return;
  // Measured relative to the object itself, because Contains tests in that local space.
  Bounds b = RelativeWidgetBounds(go->transform(), go->transform(), considerInactive);
  box->Set({b.center.x, b.center.y, box->center().z}, {b.size.x, b.size.y, box->size().z});
}

}  // namespace widgets
