/*
 * Moves an object along a bent path. Begin gets the tweener for the object and MoveStart sets its
 * ends; after that OnUpdate turns each factor into a position through At and SetValue.
 */
#include "ui/TweenPositionPara.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

TweenPositionPara* TweenPositionPara::Begin(engine::GameObject* go, float duration, engine::Vector3 pos,
                                            engine::Vector3 midoffset_, bool bWorldSpace) {
  if (!go) return nullptr;
  auto* t = widgets::Tweener::Begin<TweenPositionPara>(go, duration);
  t->MoveStart(duration, pos, midoffset_, bWorldSpace);
  return t;
}

void TweenPositionPara::MoveStart(float duration_, engine::Vector3 pos_, engine::Vector3 midoffset_, bool bWorldSpace) {
  // Set before value() is called, which reads world or local position by this flag.
  worldSpace = bWorldSpace;
  from = value();
  to = pos_;
  midoffset = midoffset_;
  SetDuration(duration_);
  // Without a duration the object jumps to the end and the tweener is switched off.
  if (duration_ <= 0) {
    Sample(1, true);
    SetEnabled(false);
  }
}

engine::Vector3 TweenPositionPara::value() const {
  return worldSpace ? transform()->position() : transform()->localPosition();
}

// The toolkit's widgets have no anchors to other rectangles, so a rect is always moved
// through its transform.
void TweenPositionPara::SetValue(engine::Vector3 v) {
  if (worldSpace)
    transform()->SetPosition(v);
  else
    transform()->SetLocalPosition(v);
}

engine::Vector3 TweenPositionPara::At(float f) const {
  // At f = 0.25, k is -0.5 and the push is 0.75 of midoffset.
  float k = 2 * f - 1;
  return from * (1 - f) + to * f + midoffset * (1 - k * k);
}

void TweenPositionPara::OnUpdate(float f, bool) { SetValue(At(f)); }
