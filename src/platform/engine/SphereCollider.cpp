#include "platform/engine/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
  // The engine's list carries each collider's kind; the shapes are taken once per pass. Two
  // controllers never touch, so a crowd of characters costs its size times the other
  // colliders, not its size squared; pairs are kept in the order of the live list.
  if (mWatch.Unchanged(eng)) return;  // the same contacts as the last pass: nothing to tell
  mShapes.clear();
  bool anyRound = false;
  for (const Engine::ColliderEntry& e : eng.Colliders()) {
    if (!Live(e.c)) continue;
    mWatch.Keep(e.c, e.kind);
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
  std::vector<std::pair<size_t, size_t>>& found = mFound;
  found.clear();
  if (anyRound) {
    std::vector<size_t>& others = mOthers;
    std::vector<size_t>& controllers = mControllers;
    others.clear();
    controllers.clear();
    for (size_t i = 0; i < mShapes.size(); ++i) (mShapes[i].kind == Kind::controller ? controllers : others).push_back(i);
    auto test = [&](size_t x, size_t y) {
      const size_t ia = std::min(x, y), ib = std::max(x, y);
      const Shape& a = mShapes[ia];
      const Shape& b = mShapes[ib];
      if (a.c->gameObject() == b.c->gameObject()) return;
      if (ShapesTouch(a, b)) found.emplace_back(ia, ib);
    };
    for (size_t i = 0; i < others.size(); ++i)
      for (size_t j = i + 1; j < others.size(); ++j)
        if (mShapes[others[i]].kind != Kind::box || mShapes[others[j]].kind != Kind::box) test(others[i], others[j]);
    for (size_t c : controllers)
      for (size_t o : others) test(c, o);
    std::sort(found.begin(), found.end());
  }
  // The same pairs of the same objects as last pass: nothing starts, and the kept pairs stand.
  // Each side's anchor tells a new object at a dead one's address apart without touching the
  // handles' shared counts.
  auto same = [&](const std::pair<size_t, size_t>& f, const Pair& p) {
    const Component* a = mShapes[f.first].c;
    const Component* b = mShapes[f.second].c;
    return p.ra == a && p.rb == b && p.ka == a->Anchor().get() && p.kb == b->Anchor().get();
  };
  if (std::equal(found.begin(), found.end(), mContacts.begin(), mContacts.end(), same)) return;
  std::vector<Pair>& now = mNow;
  now.clear();
  now.reserve(found.size());
  for (const auto& [ia, ib] : found) {
    Component* a = mShapes[ia].c;
    Component* b = mShapes[ib].c;
    now.push_back({a, b, a, b, a->Anchor().get(), b->Anchor().get()});
  }

  // The pairs of the last pass whose two sides still live, looked up by their two addresses.
  // Sorted addresses in storage kept across passes: a frame with steady contacts allocates nothing.
  auto key = [](const Pair& p) {
    return std::pair{reinterpret_cast<std::uintptr_t>(p.ra), reinterpret_cast<std::uintptr_t>(p.rb)};
  };
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>>& before = mBefore;
  before.clear();
  for (const Pair& p : mContacts)
    if (p.a && p.b) before.push_back(key(p));
  std::sort(before.begin(), before.end());
  mContacts = now;
  for (const Pair& q : now) {
    if (std::binary_search(before.begin(), before.end(), key(q))) continue;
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
