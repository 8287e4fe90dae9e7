/*
 * Checks how local position, rotation and scale combine into world values, and how parenting,
 * sibling order and path lookup behave. Simple cases compare hand-computed numbers within a
 * tolerance. The chain test reads a three-level hierarchy, changes something, and compares its
 * world values exactly with those of a newly built copy of the same chain. The copy has never been
 * read before, so it shows what a transform holding on to earlier results must still answer. Euler
 * angles are checked by turning them into a quaternion and back.
 */
#include <string>

#include "EngineFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The tolerance is absolute and per component, since rotations leave small rounding errors where
// the expected value is a plain 0 or 1.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, PointAndDirectionTransforms) {
  auto* p = eng->CreateGameObject("P")->transform();
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalEulerAngles({0, 90, 0});
  p->SetLocalScale({2, 2, 2});
  auto* c = eng->CreateGameObject("C", p)->transform();
  // Scale is applied first, then rotation, then translation: (0,0,1) doubles to (0,0,2), turns to
  // (2,0,0) and moves to (12,0,0).
  c->SetLocalPosition({0, 0, 1});
  // Yaw 90 turns +z into +x.
  ExpectNear(c->position(), {12, 0, 0}, "child world position");
  // A direction takes the rotation alone; with the parent's scale its length would be 2.
  ExpectNear(p->TransformDirection({0, 0, 1}), {1, 0, 0}, "direction");
  ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1}, "inverse point");
  ExpectNear(c->forward(), {1, 0, 0}, "forward");
  // Going back to local: (10,5,0) less the parent's (10,0,0) is (0,5,0), which yaw leaves alone
  // and the scale of 2 halves to 2.5.
  c->SetPosition({10, 5, 0});
  ExpectNear(c->localPosition(), {0, 2.5f, 0}, "set world position");
}

TEST_F(TransformTest, ReparentKeepsWorldPoseWhenAsked) {
  auto* a = eng->CreateGameObject("A")->transform();
  a->SetLocalPosition({5, 0, 0});
  auto* b = eng->CreateGameObject("B")->transform();
  b->SetLocalPosition({1, 1, 1});
  // With true the world position is kept and the local one recomputed: 1 - 5 = -4 on x. With false
  // below, the local value is kept, so the same -4 becomes the world position once there is no
  // parent.
  b->SetParent(a, true);
  ExpectNear(b->position(), {1, 1, 1}, "world stays");
  ExpectNear(b->localPosition(), {-4, 1, 1}, "local adjusts");
  b->SetParent(nullptr, false);
  ExpectNear(b->position(), {-4, 1, 1}, "local stays");
  a->SetParent(a);  // itself: refused
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, ChildrenInOrderAndFindByPath) {
  auto* r = eng->CreateGameObject("R")->transform();
  auto* x = eng->CreateGameObject("X", r)->transform();
  auto* y = eng->CreateGameObject("Y", r)->transform();
  auto* z = eng->CreateGameObject("Z", y)->transform();
  EXPECT_EQ(r->GetChild(0), x);
  EXPECT_EQ(r->Find("Y/Z"), z);
  EXPECT_EQ(r->Find("Z"), nullptr) << "paths go through direct children";
  EXPECT_EQ(r->Find("Y/Q"), nullptr);
  // The order under r changes from X, Y to Y, X, which moves X to index 1.
  y->SetAsFirstSibling();
  EXPECT_EQ(r->GetChild(0), y);
  EXPECT_EQ(x->GetSiblingIndex(), 1);
  z->SetParent(x);
  EXPECT_EQ(r->Find("X/Z"), z);
  // The chain is now R, X, Z, Y. Putting Z under Y would close a loop, so the next call must leave
  // Z under X.
  y->SetParent(z);  // fine
  z->SetParent(y);  // would be a cycle: refused
  EXPECT_EQ(z->parent(), x);
}

// A copy of the chain from `t` up, built after the change and read for the first time: what
// a transform that kept its world values must answer, bit for bit.
engine::Transform* FreshCopy(engine::Engine& eng, const engine::Transform* t) {
  // The recursion ends above the root, and the parent's copy exists before the child is created
  // under it. Just local values are copied, so the copy has to work out its world values by
  // itself.
  if (!t) return nullptr;
  auto* c = eng.CreateGameObject("copy", FreshCopy(eng, t->parent()))->transform();
  c->SetLocalPosition(t->localPosition());
  c->SetLocalRotation(t->localRotation());
  c->SetLocalScale(t->localScale());
  return c;
}

// Compares with == instead of a tolerance: a stale or differently computed value may be off by
// very little and must still fail.
void ExpectSameWorld(engine::Engine& eng, const engine::Transform* t, const std::string& what) {
  const engine::Transform* f = FreshCopy(eng, t);
  auto same = [&](Vector3 a, Vector3 b, const char* value) {
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z)
        << what << ": " << value << " (" << a.x << "," << a.y << "," << a.z << ") is not (" << b.x << "," << b.y
        << "," << b.z << ")";
  };
  same(t->position(), f->position(), "position");
  same(t->lossyScale(), f->lossyScale(), "scale");
  // The first point is asked again after another one, so a result kept for one argument cannot
  // pass as the answer for a different argument.
  same(t->TransformPoint({1, 2, 3}), f->TransformPoint({1, 2, 3}), "point");
  same(t->TransformPoint({-1, 0, 4}), f->TransformPoint({-1, 0, 4}), "other point");
  same(t->TransformPoint({1, 2, 3}), f->TransformPoint({1, 2, 3}), "first point again");
  same(t->InverseTransformPoint({5, 6, 7}), f->InverseTransformPoint({5, 6, 7}), "inverse point");
  same(t->InverseTransformPoint({0, -1, 0}), f->InverseTransformPoint({0, -1, 0}), "other inverse point");
  same(t->InverseTransformPoint({5, 6, 7}), f->InverseTransformPoint({5, 6, 7}), "first inverse point again");
  EXPECT_TRUE(t->rotation() == f->rotation()) << what << ": rotation";
}

TEST_F(TransformTest, WorldValuesFollowEveryChangeUpTheChain) {
  using T = engine::Transform*;
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas capture nothing and reach the engine through the
    // object they are given.
    void (*change)(T a, T b, T c);
  };
  const Case cases[] = {
      {"root moved", [](T a, T, T) { a->SetLocalPosition({4, -2, 7}); }},
      {"root turned", [](T a, T, T) { a->SetLocalEulerAngles({0, 30, 10}); }},
      {"root turned by quaternion", [](T a, T, T) { a->SetLocalRotation(Quaternion::Euler({5, 0, 0})); }},
      {"root scaled", [](T a, T, T) { a->SetLocalScale({3, 1, 0.5f}); }},
      {"root placed in the world", [](T a, T, T) { a->SetPosition({-8, 0, 1}); }},
      {"middle turned in the world", [](T, T b, T) { b->SetRotation(Quaternion::Euler({0, 0, 45})); }},
      {"middle moved by a delta", [](T, T b, T) { b->Translate({0, 1, 0}); }},
      {"leaf moved", [](T, T, T c) { c->SetLocalPosition({0, 0, -3}); }},
      {"leaf placed in the world", [](T, T, T c) { c->SetPosition({2, 2, 2}); }},
      {"leaf moved up to the root", [](T a, T, T c) { c->SetParent(a, false); }},
      {"leaf moved up, keeping its pose", [](T a, T, T c) { c->SetParent(a, true); }},
      {"middle taken off the root", [](T, T b, T) { b->SetParent(nullptr, false); }},
      {"root put under another", [](T a, T, T) {
         T p = a->gameObject()->engine().CreateGameObject("P")->transform();
         p->SetLocalPosition({100, 0, 0});
         p->SetLocalEulerAngles({0, 90, 0});
         a->SetParent(p, false);
       }},
      {"another object moved", [](T a, T, T) {
         a->gameObject()->engine().CreateGameObject("O")->transform()->SetLocalPosition({9, 9, 9});
       }},
      // The values kept across the other object's move must still give way to the root's.
      {"another object moved, the leaf read, then the root moved", [](T a, T, T c) {
         a->gameObject()->engine().CreateGameObject("O")->transform()->SetLocalPosition({9, 9, 9});
         (void)c->position();
         (void)c->TransformPoint({1, 2, 3});
         a->SetLocalPosition({-4, 0, 2});
       }},
      {"another object moved, the middle read, then the leaf moved", [](T a, T b, T c) {
         a->gameObject()->engine().CreateGameObject("O")->transform()->SetLocalPosition({9, 9, 9});
         (void)b->rotation();
         (void)c->position();
         c->SetLocalPosition({7, 0, 0});
       }},
      {"a child of the leaf moved", [](T, T, T c) {
         c->gameObject()->engine().CreateGameObject("D", c)->transform()->SetLocalPosition({0, 3, 0});
       }},
      {"same values set again", [](T a, T b, T c) {
         a->SetLocalPosition(a->localPosition());
         b->SetLocalRotation(b->localRotation());
         c->SetLocalScale(c->localScale());
       }},
  };
  // Each case gets its own chain, so changes do not add up from one case to the next.
  for (const Case& k : cases) {
    auto* a = eng->CreateGameObject("A")->transform();
    a->SetLocalPosition({1, 2, 3});
    a->SetLocalEulerAngles({10, 20, 30});
    a->SetLocalScale({2, 2, 2});
    auto* b = eng->CreateGameObject("B", a)->transform();
    b->SetLocalPosition({0, 5, 0});
    b->SetLocalEulerAngles({0, 90, 0});
    // The uneven scale below a turned parent makes the order in which the levels are combined
    // matter.
    b->SetLocalScale({1, 0.5f, 1});
    auto* c = eng->CreateGameObject("C", b)->transform();
    c->SetLocalPosition({1, 0, 1});
    // These reads make the transforms work out their world values before the change. Without them
    // the later reads would be the first, and a value left over from before could not show.
    ExpectSameWorld(*eng, c, std::string(k.what) + " (before)");
    ExpectSameWorld(*eng, b, std::string(k.what) + " (middle, before)");
    k.change(a, b, c);
    // The leaf goes first, before the middle and the root have had their world values read again,
    // so it has to notice a change above it without their help.
    ExpectSameWorld(*eng, c, k.what);
    ExpectSameWorld(*eng, b, std::string(k.what) + " (middle)");
    ExpectSameWorld(*eng, a, std::string(k.what) + " (root)");
  }
}

TEST_F(TransformTest, EulerRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {80, 10, 5}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion r = Quaternion::Euler(q.EulerAngles());
    // Compares rotations, not angles, as different angles can describe the same turn. The absolute
    // value is needed because q and -q are the same rotation. For unit quaternions a dot of 1 -
    // 1e-4 allows about 1.6 degrees of difference.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, r)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

}  // namespace
