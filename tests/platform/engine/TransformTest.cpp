#include "EngineFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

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
  c->SetLocalPosition({0, 0, 1});
  // Yaw 90 turns +z into +x.
  ExpectNear(c->position(), {12, 0, 0}, "child world position");
  ExpectNear(p->TransformDirection({0, 0, 1}), {1, 0, 0}, "direction");
  ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1}, "inverse point");
  ExpectNear(c->forward(), {1, 0, 0}, "forward");
  c->SetPosition({10, 5, 0});
  ExpectNear(c->localPosition(), {0, 2.5f, 0}, "set world position");
}

TEST_F(TransformTest, ReparentKeepsWorldPoseWhenAsked) {
  auto* a = eng->CreateGameObject("A")->transform();
  a->SetLocalPosition({5, 0, 0});
  auto* b = eng->CreateGameObject("B")->transform();
  b->SetLocalPosition({1, 1, 1});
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
  y->SetAsFirstSibling();
  EXPECT_EQ(r->GetChild(0), y);
  EXPECT_EQ(x->GetSiblingIndex(), 1);
  z->SetParent(x);
  EXPECT_EQ(r->Find("X/Z"), z);
  y->SetParent(z);  // fine
  z->SetParent(y);  // would be a cycle: refused
  EXPECT_EQ(z->parent(), x);
}

TEST_F(TransformTest, EulerRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {80, 10, 5}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion r = Quaternion::Euler(q.EulerAngles());
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, r)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

}  // namespace
