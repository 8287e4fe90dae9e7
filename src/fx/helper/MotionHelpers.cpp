/*
 * Each component here works on its own object: two correct the position every frame, the third
 * acts once in Awake.
 */
#include "fx/helper/MotionHelpers.h"

#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"

// The limits are read once, so moving the lines later changes nothing; without both lines fOffset
// stays 0 and Update does nothing.
void LoopPosition::Start() {
  if (!trTopLine || !trDownLine) return;
  fTopLimit = trTopLine->transform()->position().y;
  fDownLimit = trDownLine->transform()->position().y;
  fOffset = fTopLimit - fDownLimit;
}

void LoopPosition::Update() {
  // A band without height cannot hold anything: nothing moves.
  if (!(fOffset > 0)) return;
  engine::Transform* tr = transform();
  // With limits 10 and 4, a height of 17 is ceil(7 / 6) = 2 bands too high and becomes 5.
  engine::Vector3 p = tr->position();
  // Whole band heights, enough to bring the object back inside at once.
  if (p.y > fTopLimit) p.y -= fOffset * std::ceil((p.y - fTopLimit) / fOffset);
  else if (p.y < fDownLimit) p.y += fOffset * std::ceil((fDownLimit - p.y) / fOffset);
  else return;
  tr->SetPosition(p);
}

void CShadowBind::Update() {
  if (!mBind) return;
  const engine::Vector3 b = mBind->transform()->position();
  engine::Transform* tr = transform();
  tr->SetPosition(engine::Vector3(b.x, tr->position().y, b.z));
}

void AnimatorAssign::Awake() {
  if (auto* anim = GetComponent<engine::Animator>())
    if (!sPath.empty())
      if (auto c = engine().resources().LoadAnimatorController(sPath)) anim->SetController(c);
  engine().Destroy(this);
}
