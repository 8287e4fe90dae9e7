#pragma once
// Physics-lite: colliders and the character controller. A collider is on while its
// component is enabled. The controller is an upright capsule (height, radius, centre in
// local space) that moves its object by a world vector: pure translation, no gravity, no
// terrain or wall resolution, nothing while disabled or inactive. Main thread only.
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Collider : public Component {};

class CharacterController : public Collider {
 public:
  // What a move touched; this layer resolves no contacts, so always None.
  enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

  float height = 2.0f;
  float radius = 0.5f;
  Vector3 center{0, 1, 0};

  // Translates the object by `motion` (world units) while enabled and active.
  CollisionFlags Move(Vector3 motion);
  // The last move divided by the frame time it happened in; zero before any move.
  Vector3 velocity() const { return mVelocity; }
  bool isGrounded() const { return false; }
  // Observation for tests and tools: the moves that were applied.
  int moveCount() const { return mMoveCount; }

  static void RegisterFields(ComponentTypeBuilder<CharacterController>& b) {
    b.Field("height", &CharacterController::height)
        .Field("radius", &CharacterController::radius)
        .Field("center", &CharacterController::center);
  }

 private:
  Vector3 mVelocity;
  int mMoveCount = 0;
};

}  // namespace engine
