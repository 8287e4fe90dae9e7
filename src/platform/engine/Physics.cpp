/*
 * Answers box queries and tells trigger receivers when overlaps begin and end. Colliders are
 * treated as world-aligned bounds, which BoxCollider caches until its transform or shape changes;
 * Raycast and Step both work on those bounds, not on the rotated boxes. Step keeps the overlaps of
 * its last pass and compares them with the new ones, so enter and exit are told once per change.
 * Layer names map to bits 0 to 31 of the masks that Raycast filters by.
 */
#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

bool Bounds::Contains(Vector3 p) const {
  const Vector3 a = min(), b = max();
  return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
}

// Boxes that only touch count as intersecting, since every comparison includes equality.
bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

// Gives the entry distance in multiples of the direction's length, and 0 when the origin is
// inside. From z = −5 along +z, a box from z = −1 to 1 gives t1 = 4 and t2 = 6, so the distance is
// 4. A box wholly behind the origin has a negative exit, which falls below tmin = 0 and misses.
bool Bounds::IntersectRay(const Ray& r, float* distance) const {
  // Slab test.
  float tmin = 0, tmax = std::numeric_limits<float>::infinity();
  const Vector3 lo = min(), hi = max();
  const float o[3] = {r.origin.x, r.origin.y, r.origin.z};
  const float d[3] = {r.direction.x, r.direction.y, r.direction.z};
  const float l[3] = {lo.x, lo.y, lo.z};
  const float h[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab would divide by almost zero; it can hit only if its origin
    // already lies between the two planes.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < l[i] || o[i] > h[i]) return false;
      continue;
    }
    float t1 = (l[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (distance) *distance = tmin;
  return true;
}

Bounds BoxCollider::bounds() const {
  // Compares bits, not values: 0 and −0 differ, which costs just a recompute, while an unchanged
  // NaN still matches.
  auto same = [](const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // A box whose transform chain stood still keeps its bounds while other objects move.
  if (mBoundsAt != 0 && same(mBoundsCenter, center) && same(mBoundsSize, size) &&
      transform()->UnchangedSince(mBoundsAt)) {
    // Moves the stamp forward, so the next check covers only changes made after this one.
    mBoundsAt = Transform::Changes();
    return mBounds;
  }
  mBounds = ComputeBounds();
  mBoundsAt = Transform::Changes();
  mBoundsCenter = center;
  mBoundsSize = size;
  return mBounds;
}

Bounds BoxCollider::ComputeBounds() const {
  const Transform* tr = transform();
  const Vector3 s = tr->lossyScale();
  const Vector3 half = Vector3::Scale(size * 0.5f, s);
  const Quaternion q = tr->rotation();
  // Extents of the rotated box along the world axes.
  const Vector3 ax = q * Vector3(half.x, 0, 0), ay = q * Vector3(0, half.y, 0), az = q * Vector3(0, 0, half.z);
  Bounds b;
  b.center = tr->TransformPoint(center);
  // Absolute values make the sum independent of the signs of rotation and scale. Half sizes (2, 1,
  // 1) turned 45° about y give 1.41 + 0.71 = 2.12 along x and z, and 1 along y.
  b.extents = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
               std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return b;
}

void BoxCollider::RegisterFields(ComponentTypeBuilder<BoxCollider>& b) {
  b.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size).Field("isTrigger", &BoxCollider::isTrigger);
}

Physics::Physics() {
  mLayerNames[0] = "Default";
  ++sLayerNameChanges;
}

void Physics::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) mLayerNames[layer] = std::move(name);
  ++sLayerNameChanges;
}

int Physics::NameToLayer(std::string_view name) const {
  // Without this an empty name would match the first layer that has no name.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (mLayerNames[i] == name) return i;
  return -1;
}

std::string Physics::LayerToName(int layer) const { return layer >= 0 && layer < 32 ? mLayerNames[layer] : ""; }

// Names without a layer add no bit. "Default" on layer 0 together with a name on layer 3 gives 1 +
// 8 = 9.
int Physics::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t m = 0;
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
  return static_cast<int>(m);
}

namespace {
bool Live(const BoxCollider* c) { return c && !c->IsDestroyed() && c->isActiveAndEnabled(); }
bool InMask(int layer, int mask) {
  return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) & (1u << layer)) != 0;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask, const Engine& eng) const {
  BoxCollider* best = nullptr;
  float bestD = maxDistance;
  for (BoxCollider* c : eng.BoxColliders()) {
    if (!Live(c) || !InMask(c->gameObject()->layer(), layerMask)) continue;
    float d = 0;
    // A hit exactly at maxDistance counts, but a later collider must be strictly nearer, so of two
    // at equal distance the first in the engine's list wins.
    if (c->bounds().IntersectRay(ray, &d) && d <= bestD && (!best || d < bestD)) {
      best = c;
      bestD = d;
    }
  }
  if (!best) return false;
  if (hit) *hit = RaycastHit{best, ray.GetPoint(bestD), bestD};
  return true;
}

namespace {
// Reaches the enabled receivers on the collider's own game object, not those on its parents or
// children.
template <class F>
void Tell(BoxCollider* self, F&& f) {
  if (!self || self->IsDestroyed()) return;
  for (auto* r : self->gameObject()->GetComponents<Component>())
    if (auto* tr = dynamic_cast<TriggerReceiver*>(r); tr && r->isActiveAndEnabled()) f(tr);
}
}  // namespace

void Physics::Step(Engine& eng) {
  if (mWatch.Unchanged(eng)) return;  // the same overlaps as the last pass: nothing to tell
  // Each collider's bounds once per pass, not once per pair.
  // Only pairs with a trigger overlap: without one no bounds are needed.
  mLive.clear();
  bool anyTrigger = false;
  for (BoxCollider* c : eng.BoxColliders())
    if (Live(c)) {
      mWatch.Keep(c, ColliderKind::box);
      mLive.push_back({c, c->isTrigger, {}});
      anyTrigger = anyTrigger || c->isTrigger;
    }
  std::vector<Pair>& now = mNow;
  now.clear();
  // With no trigger left `now` stays empty, yet the pass goes on so that overlaps of the last pass
  // still get their exits.
  if (anyTrigger) {
    for (LiveBox& l : mLive) l.bounds = l.c->bounds();
    for (size_t i = 0; i < mLive.size(); ++i)
      for (size_t j = i + 1; j < mLive.size(); ++j) {
        const LiveBox& x = mLive[i];
        const LiveBox& y = mLive[j];
        if (!x.trigger && !y.trigger) continue;
        // Colliders on one game object never trigger each other.
        if (x.c->gameObject() == y.c->gameObject()) continue;
        if (x.bounds.Intersects(y.bounds)) now.push_back({x.c, y.c, x.c, y.c});
      }
  }
  if (now.empty() && mOverlaps.empty()) return;
  // Overlaps told apart by their two addresses; a pair of the last pass counts only while
  // both of its sides live.
  std::unordered_set<detail::ColliderPairKey, detail::ColliderPairKeyHash> nowKeys, wasKeys;
  nowKeys.reserve(now.size());
  for (const Pair& q : now) nowKeys.insert({q.ra, q.rb});
  std::vector<Pair> before = std::move(mOverlaps);
  wasKeys.reserve(before.size());
  // Object memory reuses blocks, so a new collider can have a destroyed one's address; counting
  // the dead pair here would swallow the new pair's enter.
  for (const Pair& p : before)
    if (p.a && p.b) wasKeys.insert({p.ra, p.rb});
  // Stored before any receiver runs; the loops below read `before` and `now` instead. All exits
  // are told ahead of the first enter.
  mOverlaps = now;
  for (const Pair& p : before) {
    if (p.a && p.b && nowKeys.contains({p.ra, p.rb})) continue;
    // A destroyed side reads as null: it is told nothing, and the surviving side gets
    // OnTriggerExit with null, so receivers must accept that.
    BoxCollider* a = p.a.Get();
    BoxCollider* b = p.b.Get();
    Tell(a, [&](TriggerReceiver* r) { r->OnTriggerExit(b); });
    Tell(b, [&](TriggerReceiver* r) { r->OnTriggerExit(a); });
  }
  for (const Pair& q : now) {
    if (wasKeys.contains({q.ra, q.rb})) continue;
    // The handles are read again for each call, because an earlier receiver may have destroyed
    // either collider.
    Tell(q.a.Get(), [&](TriggerReceiver* r) { r->OnTriggerEnter(q.b.Get()); });
    Tell(q.b.Get(), [&](TriggerReceiver* r) { r->OnTriggerEnter(q.a.Get()); });
  }
}

}  // namespace engine
