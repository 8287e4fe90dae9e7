/*
 * Applies the whole requested motion and derives velocity from it: 0.1 units in a 0.02 s frame
 * reads as 5 units per second.
 */
#include "platform/engine/CharacterController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

CharacterController::CollisionFlags CharacterController::Move(Vector3 motion) {
  if (!isActiveAndEnabled()) return None;
  transform()->Translate(motion);
  const float dt = engine().time().deltaTime;
  mVelocity = dt > 0 ? motion / dt : Vector3();
  ++mMoveCount;
  return None;
}

}  // namespace engine
