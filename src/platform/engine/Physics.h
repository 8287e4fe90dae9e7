#pragma once
// Physics-lite: axis-aligned box colliders, named layers and masks, ray casts, and trigger
// enter/leave messages. Owned by the Engine (Engine::physics()); main thread only.
//
// Trigger pass: once per frame, after the scene load and before Start/Update (the frame's
// fixed pass). Every pair of enabled colliders on active objects, at least one a trigger,
// whose world bounds overlap is an overlap; a pair that starts overlapping gets one
// OnTriggerEnter on each side, a pair that stops (moved apart, disabled, destroyed) one
// OnTriggerExit on each side that still lives. Messages go to every enabled component of the
// object that derives from TriggerReceiver, in component order. Colliders of one object never pair.
// Ray casts see triggers too; the nearest hit along the ray wins, ties to the earlier
// collider.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/ColliderWatch.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Engine;
class BoxCollider;

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float d) const { return origin + direction * d; }
};

// An axis-aligned box by centre and half sizes.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Bounds() = default;
  // `size` is the whole size; extents are half of it.
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  void SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }
  bool Contains(Vector3 p) const;
  // Touching faces count as overlapping.
  bool Intersects(const Bounds& o) const;
  // Distance along the ray to the box's surface (0 when the origin is inside); false on a miss.
  bool IntersectRay(const Ray& r, float* distance) const;
  bool operator==(const Bounds&) const = default;
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Vector3 point;
  float distance = 0;
};

// Components that hear of trigger overlaps of their object's colliders.
class TriggerReceiver {
 public:
  virtual ~TriggerReceiver() = default;
  virtual void OnTriggerEnter(BoxCollider* /*other*/) {}
  virtual void OnTriggerExit(BoxCollider* /*other*/) {}
};

// A box in the object's local space (center, size) taken into world space by the object's
// position, rotation and scale; its world bounds are the axis-aligned box around that.
// Template type "BoxCollider" (fields "center", "size", "isTrigger").
class BoxCollider : public Component {
 public:
  Vector3 center;
  Vector3 size = Vector3::One();
  bool isTrigger = false;

  // Kept from the last call while its transform chain stood still and centre and size are as they were.
  Bounds bounds() const;
  static void RegisterFields(ComponentTypeBuilder<BoxCollider>& b);

 private:
  Bounds ComputeBounds() const;
  mutable uint64_t mBoundsAt = 0;
  mutable Vector3 mBoundsCenter, mBoundsSize;
  mutable Bounds mBounds;
};

namespace detail {
// Two colliders' addresses as one key of a pass's set of overlaps, so that telling new
// overlaps from old ones costs the number of overlaps, not its square.
struct ColliderPairKey {
  const void* a;
  const void* b;
  bool operator==(const ColliderPairKey&) const = default;
};
struct ColliderPairKeyHash {
  size_t operator()(const ColliderPairKey& k) const noexcept {
    const size_t ha = std::hash<const void*>()(k.a), hb = std::hash<const void*>()(k.b);
    return ha ^ (hb + 0x9e3779b97f4a7c15ull + (ha << 6) + (ha >> 2));
  }
};
}  // namespace detail

class Physics {
 public:
  static constexpr int kAllLayers = -1;

  Physics();
  // Names a layer (0-31); the name "Default" is layer 0 from the start.
  void SetLayerName(int layer, std::string name);
  // -1 for an unknown name.
  int NameToLayer(std::string_view name) const;
  // Changes whenever any physics is made or names a layer: a layer found by name holds for
  // the same physics while it stays the same.
  static uint64_t LayerNameChanges() { return sLayerNameChanges; }
  std::string LayerToName(int layer) const;
  // The mask of the named layers; unknown names add nothing.
  int GetMask(std::initializer_list<std::string_view> names) const;

  // Nearest enabled collider on an active object whose layer is in the mask, within
  // maxDistance along the ray.
  bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask, const Engine& eng) const;

  // Internal: the engine's trigger pass.
  void Step(Engine& eng);

 private:
  static inline uint64_t sLayerNameChanges = 1;
  std::string mLayerNames[32];
  struct Pair {
    Handle<BoxCollider> a, b;
    const BoxCollider* ra;
    const BoxCollider* rb;
  };
  ColliderWatch mWatch;
  std::vector<Pair> mOverlaps;
  // Scratch of the trigger pass, kept for its storage.
  std::vector<Pair> mNow;
  // A live box with its trigger flag as the pass read it, and its bounds once a trigger needs them.
  struct LiveBox {
    BoxCollider* c;
    bool trigger;
    Bounds bounds;
  };
  std::vector<LiveBox> mLive;
};

}  // namespace engine
