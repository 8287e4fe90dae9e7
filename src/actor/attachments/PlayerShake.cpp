/*
 * Flips the target between two sides of its local origin, one step per interval, until the
 * duration runs out. OnDisable resets the target's local position to zero.
 */
#include "actor/attachments/PlayerShake.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

void PlayerShake::Update() {
  const float dt = engine().time().deltaTime;
  fTime += dt;
  if (fTime >= fDuration) {
    SetEnabled(false);
    engine().Destroy(this);
    return;
  }
  engine::GameObject* targetGo = trTarget.Get();
  if (!targetGo) return;
  engine::Transform* target = targetGo->transform();
  fTimeSinceLastShake += dt;
  if (fTimeSinceLastShake < fInterval) return;
  fTimeSinceLastShake = 0;
  // Shrinks with elapsed time: a magnitude of 0.2 halfway through the duration gives 0.1, its sign
  // changing at each step.
  const float d = (1 - fTime / fDuration) * fShakeMag;
  target->SetLocalPosition(engine::Vector3(0, 0, bRight ? d : -d));
  bRight = !bRight;
}

void PlayerShake::OnDisable() {
  if (engine::GameObject* target = trTarget.Get()) target->transform()->SetLocalPosition(engine::Vector3());
}
