#include "platform/engine/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

Vector3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center); }

float SphereCollider::worldRadius() const {
  const Vector3 s = transform()->lossyScale();
  return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::bounds() const {
  const float r = worldRadius();
  return Bounds(worldCenter(), Vector3(r, r, r) * 2.0f);
}

void SphereCollider::RegisterFields(ComponentTypeBuilder<SphereCollider>& b) {
  b.Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius)
      .Field("isTrigger", &SphereCollider::isTrigger);
}

namespace {

enum class Kind { none, box, sphere, controller };

Kind KindOf(const Component* c) {
  if (dynamic_cast<const SphereCollider*>(c)) return Kind::sphere;
  if (dynamic_cast<const BoxCollider*>(c)) return Kind::box;
  if (dynamic_cast<const CharacterController*>(c)) return Kind::controller;
  return Kind::none;
}

Bounds ControllerBounds(const CharacterController& cc) {
  const Transform* tr = cc.transform();
  const Vector3 s = tr->lossyScale();
  const float r = cc.radius * std::max(std::fabs(s.x), std::fabs(s.z));
  const float h = std::max(cc.height * std::fabs(s.y), 2 * r);
  return Bounds(tr->TransformPoint(cc.center), Vector3(2 * r, h, 2 * r));
}

Bounds BoundsOf(const Component* c, Kind k) {
  switch (k) {
    case Kind::box: return static_cast<const BoxCollider*>(c)->bounds();
    case Kind::controller: return ControllerBounds(*static_cast<const CharacterController*>(c));
    default: return {};
  }
}

bool SphereTouchesBox(Vector3 p, float r, const Bounds& b) {
  const Vector3 lo = b.min(), hi = b.max();
  const Vector3 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
  return (q - p).SqrMagnitude() <= r * r;
}

bool IsTrigger(const Component* c, Kind k) {
  if (k == Kind::sphere) return static_cast<const SphereCollider*>(c)->isTrigger;
  if (k == Kind::box) return static_cast<const BoxCollider*>(c)->isTrigger;
  return false;
}

bool Live(const Component* c) { return c && !c->IsDestroyed() && c->isActiveAndEnabled(); }

template <class F>
void Tell(Component* self, F&& f) {
  if (!self || self->IsDestroyed()) return;
  for (auto* r : self->gameObject()->GetComponents<Component>())
    if (auto* cr = dynamic_cast<ContactReceiver*>(r); cr && r->isActiveAndEnabled()) f(cr);
}

}  // namespace

bool ContactPhysics::Touch(const Component* a, const Component* b) {
  Kind ka = KindOf(a), kb = KindOf(b);
  if (ka == Kind::none || kb == Kind::none) return false;
  if (ka != Kind::sphere && kb == Kind::sphere) {
    std::swap(a, b);
    std::swap(ka, kb);
  }
  if (ka == Kind::sphere) {
    const auto* s = static_cast<const SphereCollider*>(a);
    if (kb == Kind::sphere) {
      const auto* t = static_cast<const SphereCollider*>(b);
      const float r = s->worldRadius() + t->worldRadius();
      return (s->worldCenter() - t->worldCenter()).SqrMagnitude() <= r * r;
    }
    return SphereTouchesBox(s->worldCenter(), s->worldRadius(), BoundsOf(b, kb));
  }
  return BoundsOf(a, ka).Intersects(BoundsOf(b, kb));
}

void ContactPhysics::Step(Engine& eng) {
  // Two controllers never touch, so a crowd of characters costs its size times the other
  // colliders, not its size squared; pairs are kept in the order of the live list.
  struct Entry {
    Component* c;
    Kind k;
    size_t at;
  };
  std::vector<Entry> others, controllers;
  size_t at = 0;
  for (Component* c : eng.FindObjectsOfType<Component>()) {
    const Kind k = KindOf(c);
    if (k == Kind::none || !Live(c)) continue;
    (k == Kind::controller ? controllers : others).push_back({c, k, at++});
  }
  struct Found {
    size_t ia, ib;
    Component* a;
    Component* b;
  };
  std::vector<Found> found;
  auto test = [&](const Entry& x, const Entry& y) {
    const Entry& a = x.at < y.at ? x : y;
    const Entry& b = x.at < y.at ? y : x;
    if (a.c->gameObject() == b.c->gameObject()) return;
    if (Touch(a.c, b.c)) found.push_back({a.at, b.at, a.c, b.c});
  };
  for (size_t i = 0; i < others.size(); ++i)
    for (size_t j = i + 1; j < others.size(); ++j)
      if (others[i].k != Kind::box || others[j].k != Kind::box) test(others[i], others[j]);
  for (const Entry& c : controllers)
    for (const Entry& o : others) test(c, o);
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
    return x.ia != y.ia ? x.ia < y.ia : x.ib < y.ib;
  });
  std::vector<Pair> now;
  now.reserve(found.size());
  for (const Found& f : found) now.push_back({f.a, f.b, f.a, f.b});

  // The pairs of the last pass whose two sides still live, looked up by their two addresses.
  std::unordered_set<detail::ColliderPairKey, detail::ColliderPairKeyHash> before;
  before.reserve(mContacts.size());
  for (const Pair& p : mContacts)
    if (p.a && p.b) before.insert({p.ra, p.rb});
  mContacts = now;
  for (const Pair& q : now) {
    if (before.contains({q.ra, q.rb})) continue;
    Component* a = q.a.Get();
    Component* b = q.b.Get();
    if (!a || !b) continue;
    const bool trig = IsTrigger(a, KindOf(a)) || IsTrigger(b, KindOf(b));
    // Layers are read before either side's handler runs, so both see the contact's moment.
    const Collision toA{b, b->gameObject(), b->gameObject()->layer(), trig};
    const Collision toB{a, a->gameObject(), a->gameObject()->layer(), trig};
    Tell(a, [&](ContactReceiver* r) { trig ? r->OnContactTriggerEnter(toA) : r->OnContactCollisionEnter(toA); });
    if (!q.b.Get()) continue;
    Tell(q.b.Get(), [&](ContactReceiver* r) { trig ? r->OnContactTriggerEnter(toB) : r->OnContactCollisionEnter(toB); });
  }
}

}  // namespace engine
