#include "platform/engine/SphereCollider.h"

#include <algorithm>
#include <cmath>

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

using Kind = ColliderKind;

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

ColliderKind ContactPhysics::KindOf(const Component* c) {
  if (dynamic_cast<const SphereCollider*>(c)) return Kind::sphere;
  if (dynamic_cast<const BoxCollider*>(c)) return Kind::box;
  if (dynamic_cast<const CharacterController*>(c)) return Kind::controller;
  return Kind::none;
}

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

namespace {
// The shapes of two colliders touch; a sphere against a box or controller tests its bounds.
template <class S>
bool ShapesTouch(const S& a, const S& b) {
  if (a.kind == Kind::sphere && b.kind == Kind::sphere) {
    const float r = a.radius + b.radius;
    return (a.centre - b.centre).SqrMagnitude() <= r * r;
  }
  if (a.kind == Kind::sphere) return SphereTouchesBox(a.centre, a.radius, b.box);
  if (b.kind == Kind::sphere) return SphereTouchesBox(b.centre, b.radius, a.box);
  return a.box.Intersects(b.box);
}
}  // namespace

void ContactPhysics::Step(Engine& eng) {
  // The engine's list carries each collider's kind; the shapes are taken once per pass.
  mShapes.clear();
  bool anyRound = false;
  for (const Engine::ColliderEntry& e : eng.Colliders()) {
    if (!Live(e.c)) continue;
    Shape s{e.c, e.kind, {}, {}, 0};
    if (e.kind == Kind::sphere) {
      const auto* sc = static_cast<const SphereCollider*>(e.c);
      s.centre = sc->worldCenter();
      s.radius = sc->worldRadius();
    } else {
      s.box = BoundsOf(e.c, e.kind);
    }
    anyRound = anyRound || e.kind != Kind::box;
    mShapes.push_back(s);
  }
  std::vector<Pair>& now = mNow;
  now.clear();
  if (anyRound)
    for (size_t i = 0; i < mShapes.size(); ++i)
      for (size_t j = i + 1; j < mShapes.size(); ++j) {
        const Shape& a = mShapes[i];
        const Shape& b = mShapes[j];
        if (a.kind == Kind::box && b.kind == Kind::box) continue;
        if (a.c->gameObject() == b.c->gameObject()) continue;
        if (ShapesTouch(a, b)) now.push_back({a.c, b.c, a.c, b.c});
      }
  auto same = [](const Pair& x, const Pair& y) { return x.ra == y.ra && x.rb == y.rb; };
  if (now.empty() && mContacts.empty()) return;
  std::vector<Pair> before = std::move(mContacts);
  mContacts = now;
  for (const Pair& q : now) {
    bool was = false;
    for (const Pair& p : before) was = was || (same(p, q) && p.a && p.b);
    if (was) continue;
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
