/*
 * Decides whether a physics pass can be skipped, comparing change counters first and collider
 * fields second. When Unchanged returns false it has already taken new counters and emptied the
 * list, so the caller must run the pass and Keep each live collider. The kept raw pointers are
 * followed only while no counter has moved.
 */
#include "platform/engine/ColliderWatch.h"

#include <cstring>

#include "platform/engine/CharacterController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Transform.h"

namespace engine {

ColliderWatch::Counters ColliderWatch::Read(const Engine& eng) {
  return {eng.ColliderFilings(), Component::EnableChanges(), GameObject::HierarchyChanges(),
          GameObject::ComponentChanges(), Transform::ColliderMoves()};
}

std::array<float, 8> ColliderWatch::FieldsOf(const Component* c, ColliderKind kind) {
  // Slots a kind does not use stay zero, so two readings of the same collider can be compared as
  // whole arrays.
  std::array<float, 8> f{};
  auto put = [&f](size_t at, Vector3 v) {
    f[at] = v.x;
    f[at + 1] = v.y;
    f[at + 2] = v.z;
  };
  switch (kind) {
    case ColliderKind::box: {
      const auto* b = static_cast<const BoxCollider*>(c);
      put(0, b->center);
      put(3, b->size);
      f[6] = b->isTrigger;
      break;
    }
    case ColliderKind::sphere: {
      const auto* s = static_cast<const SphereCollider*>(c);
      put(0, s->center);
      f[3] = s->radius;
      f[6] = s->isTrigger;
      break;
    }
    case ColliderKind::controller: {
      const auto* cc = static_cast<const CharacterController*>(c);
      put(0, cc->center);
      f[3] = cc->radius;
      f[4] = cc->height;
      break;
    }
    case ColliderKind::none: break;
  }
  return f;
}

bool ColliderWatch::Unchanged(const Engine& eng) {
  const Counters now = Read(eng);
  // Counters as they were: every kept collider still lives, so its fields can be read.
  if (mValid && now == mAt) {
    bool same = true;
    for (const Kept& k : mKept) {
      // Comparing bits lets a NaN field match itself instead of forcing a pass every frame.
      const std::array<float, 8> f = FieldsOf(k.c, k.kind);
      // Bit for bit, as a transform compares what it is given.
      same = same && std::memcmp(f.data(), k.fields.data(), sizeof f) == 0;
    }
    // Fields such as a controller's height are plain members whose writes move no counter, so a
    // mismatch here also starts a new pass.
    if (same) return true;
  }
  mValid = true;
  mAt = now;
  mKept.clear();
  return false;
}

void ColliderWatch::Keep(const Component* c, ColliderKind kind) { mKept.push_back({c, kind, FieldsOf(c, kind)}); }

}  // namespace engine
