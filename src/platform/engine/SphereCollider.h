#pragma once
// Physics-lite contacts: the sphere collider and the contact pass that tells components of
// collisions and trigger contacts between spheres, boxes and character controllers, each
// report naming the other object and its layer. Main thread only.
//
// Contact pass: once per frame, right after the box trigger pass (Physics). Every pair of
// enabled colliders (SphereCollider, BoxCollider, CharacterController) on active objects of
// different objects, neither two boxes nor two character controllers (characters pass
// through each other, so a crowd costs its size times the other colliders, not its size
// squared), whose shapes touch is a contact; a pair
// that starts touching gets one report on each side: OnContactTriggerEnter when either is a
// trigger (a character controller never is), else OnContactCollisionEnter. A pair stays
// reported until it stops touching, is disabled or is destroyed. Reports go to every enabled
// component of the object that derives from ContactReceiver, in component order. Box-box
// pairs are the box trigger pass's (Physics, TriggerReceiver) and are not reported here.
// Shapes: a sphere is its world centre and radius (radius × the largest scale axis), a box
// its world bounds, a controller the axis-aligned box around its capsule.
#include <cstdint>
#include <vector>

#include "platform/engine/CharacterController.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"

namespace engine {

class Engine;
class GameObject;

// A sphere in the object's local space (center, radius). Template type "SphereCollider"
// (fields "center", "radius", "isTrigger").
class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  bool isTrigger = false;

  Vector3 worldCenter() const;
  float worldRadius() const;
  Bounds bounds() const;
  static void RegisterFields(ComponentTypeBuilder<SphereCollider>& b);
};

// What a contact report says of the other side.
struct Collision {
  Component* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  int layer = 0;                  // the other object's layer at the moment of contact
  bool isTrigger = false;         // whether the contact is a trigger contact
};

class ContactReceiver {
 public:
  virtual ~ContactReceiver() = default;
  virtual void OnContactCollisionEnter(const Collision& /*other*/) {}
  virtual void OnContactTriggerEnter(const Collision& /*other*/) {}
};

class ContactPhysics {
 public:
  // Internal: the engine's contact pass.
  void Step(Engine& eng);
  // Whether two colliders' shapes touch now (touching surfaces count); false for a kind
  // the pass does not know.
  static bool Touch(const Component* a, const Component* b);
  static ColliderKind KindOf(const Component* c);

 private:
  struct Pair {
    Handle<Component> a, b;
    const Component* ra;
    const Component* rb;
    const ObjectAnchor* ka;  // the sides' anchors, kept alive by a and b
    const ObjectAnchor* kb;
  };
  struct Shape {
    Component* c;
    ColliderKind kind;
    Bounds box;      // box and controller
    Vector3 centre;  // sphere
    float radius;
  };
  ColliderWatch mWatch;
  std::vector<Pair> mContacts;
  std::vector<Pair> mNow;     // scratch of the pass, kept for its storage
  std::vector<Shape> mShapes;
  // More scratch of the pass, kept for its storage.
  std::vector<size_t> mOthers, mControllers;
  std::vector<std::pair<size_t, size_t>> mFound;
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> mBefore;
};

}  // namespace engine
