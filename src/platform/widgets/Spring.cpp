/*
 * Eases an object's local position towards a target and shifts its panel's clip offset by the
 * opposite amount. Begin reuses the object's spring, so a new target replaces the old one.
 */
#include "platform/widgets/Spring.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/widgets/Panel.h"

namespace widgets {

Spring* Spring::Begin(engine::GameObject* go, engine::Vector3 localTarget, float strength) {
  if (!go) return nullptr;
  Spring* s = go->GetComponent<Spring>();
  if (!s) s = go->AddComponent<Spring>();
  s->mTarget = localTarget;
  s->mStrength = strength;
  s->onFinished = nullptr;
  s->SetEnabled(true);
  return s;
}

void Spring::MoveTo(engine::Vector3 p) {
  engine::Vector3 before = transform()->localPosition();
  transform()->SetLocalPosition(p);
  if (auto* panel = GetComponent<Panel>()) {
    engine::Vector3 d = p - before;
    engine::Vector2 o = panel->clipOffset();
    panel->SetClipOffset({o.x - d.x, o.y - d.y});
  }
}

void Spring::Update() {
  float dt = engine().time().unscaledDeltaTime;
  engine::Vector3 pos = transform()->localPosition();
  // At strength 13 and dt 0.02 this covers about 23% of the remaining way, and never overshoots
  // for a positive strength.
  engine::Vector3 next = pos + (mTarget - pos) * (1.0f - std::exp(-mStrength * dt));
  bool done = (mTarget - next).Magnitude() < 0.01f;
  MoveTo(done ? mTarget : next);
  if (!done) return;
  // Disabled before the callback, so a listener that calls Begin leaves the spring running.
  SetEnabled(false);
  if (onFinished) {
    auto cb = onFinished;
    cb();
  }
}

}  // namespace widgets
