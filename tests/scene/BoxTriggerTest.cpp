// Box triggers: the overlap test, and what one manager update reports as boxes move, switch,
// change layers, are released or lose their objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/CAABBCollider.h"
#include "scene/CColliderManager.h"
#include "support/EngineHarness.h"

namespace {

using V3 = engine::Vector3;

// Records every enter as (own id, other id); may run a step on each enter.
struct Recorder : CAABBCollider {
  std::vector<std::pair<int, int>>* log = nullptr;
  std::function<void(CAABBCollider*)> onEnter;
  void OnCustomTriggerEnter(CAABBCollider* other) override {
    if (log) log->push_back({nInstanceID, other->nInstanceID});
    if (onEnter) onEnter(other);
  }
};

class BoxTriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng = &h.Start();
    CColliderManager::DestroyInstance();
  }
  void TearDown() override {
    CColliderManager::DestroyInstance();
    h.Stop();
  }
  // A box of half size 0.5 at pos on `layer`; active ones look for layers 1 and 2.
  Recorder* Box(V3 pos, bool rigid, int layer = 1) {
    engine::GameObject* go = eng->CreateGameObject("box" + std::to_string(++n));
    go->transform()->SetPosition(pos);
    go->SetLayer(layer);
    auto* b = go->AddComponent<Recorder>();
    b->log = &log;
    if (rigid) b->m_CullingMask = (1 << 1) | (1 << 2);
    b->DoInit(rigid);
    b->SetEnabled(true);
    return b;
  }
  static void Update() { CColliderManager::Instance().Update(); }
  using Log = std::vector<std::pair<int, int>>;

  EngineHarness h{"boxtrig"};
  engine::Engine* eng = nullptr;
  Log log;
  int n = 0;
};

TEST_F(BoxTriggerTest, BoxesOverlapOnEveryAxisWithTouchingFacesCounting) {
  const struct { V3 other; bool hit; } cases[] = {
      {{0, 0, 0}, true}, {{1, 0, 0}, true}, {{1.01f, 0, 0}, false}, {{0, -1, 0}, true},
      {{0, 0, 1.2f}, false}, {{0.9f, 0.9f, 0.9f}, true}, {{0.9f, 1.1f, 0.9f}, false}};
  Recorder* a = Box({0, 0, 0}, false);
  for (auto c : cases) {
    Recorder* b = Box(c.other, false);
    EXPECT_EQ(a->CollisionAABB(*b), c.hit) << c.other.x << "," << c.other.y << "," << c.other.z;
    EXPECT_EQ(b->CollisionAABB(*a), c.hit);
  }
  // Rotation and scale of the object do not change the box.
  Recorder* b = Box({1.2f, 0, 0}, false);
  b->transform()->SetLocalScale({10, 10, 10});
  EXPECT_FALSE(a->CollisionAABB(*b));
  EXPECT_EQ(a->Size(), (V3{1, 1, 1}));
  EXPECT_EQ(a->Center(), (V3{0.5f, 0.5f, 0.5f}));
}

TEST_F(BoxTriggerTest, AnActiveBoxReportsEachTouchOnceUntilItEndsOrTheBoxIsSwitchedOff) {
  Recorder* atk = Box({0, 0, 0}, true);
  Recorder* hit = Box({0.5f, 0, 0}, false);
  Recorder* far = Box({5, 0, 0}, false);
  Update();
  EXPECT_EQ(log, (Log{{atk->nInstanceID, hit->nInstanceID}})) << "passive boxes never test";
  Update();
  EXPECT_EQ(log.size(), 1u) << "no stay events";

  far->transform()->SetPosition({0, 0.5f, 0});
  hit->transform()->SetPosition({9, 0, 0});
  Update();
  EXPECT_EQ(log.back(), (std::pair{atk->nInstanceID, far->nInstanceID}));
  hit->transform()->SetPosition({0, 0, 0});
  Update();
  EXPECT_EQ(log.back(), (std::pair{atk->nInstanceID, hit->nInstanceID})) << "left and came back";
  // A test that touches only known boxes still forgets the one that left.
  hit->transform()->SetPosition({9, 0, 0});
  Update();
  EXPECT_EQ(log.size(), 3u) << "the box that stays is no new touch";
  hit->transform()->SetPosition({0, 0, 0});
  Update();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log.back(), (std::pair{atk->nInstanceID, hit->nInstanceID})) << "left beside a box that stayed, and came back";

  log.clear();
  atk->SetEnabled(false);
  Update();
  EXPECT_TRUE(log.empty()) << "a disabled active box does not test";
  atk->SetEnabled(true);
  Update();
  EXPECT_EQ(log.size(), 2u) << "enabled again, every touch is new";

  log.clear();
  hit->SetEnabled(false);
  far->gameObject()->SetActive(false);
  Update();
  hit->SetEnabled(true);
  far->gameObject()->SetActive(true);
  Update();
  EXPECT_EQ(log.size(), 2u) << "boxes out of one test are touched anew in the next";
}

TEST_F(BoxTriggerTest, OnlyTheLayersOfTheMaskAreLookedFor) {
  const struct { int layer; bool found; } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {31, false}};
  for (auto c : cases) {
    log.clear();
    CColliderManager::DestroyInstance();
    Recorder* atk = Box({0, 0, 0}, true);
    Box({0, 0, 0}, false, c.layer);
    Update();
    EXPECT_EQ(log.size(), c.found ? 1u : 0u) << "layer " << c.layer;
    atk->Release();
  }
}

TEST_F(BoxTriggerTest, ActiveBoxesFindEachOtherAndBothSidesHearWhenAsked) {
  Recorder* a = Box({0, 0, 0}, true);
  Recorder* b = Box({0.2f, 0, 0}, true);
  Update();
  EXPECT_EQ(log, (Log{{a->nInstanceID, b->nInstanceID}, {b->nInstanceID, a->nInstanceID}}));

  log.clear();
  CColliderManager::DestroyInstance();
  Recorder* atk = Box({0, 0, 0}, true);
  Recorder* pas = Box({0, 0, 0}, false);
  atk->m_IsExecuteCallBackBoth = true;
  Update();
  EXPECT_EQ(log, (Log{{atk->nInstanceID, pas->nInstanceID}, {pas->nInstanceID, atk->nInstanceID}}));
}

TEST_F(BoxTriggerTest, RegistrationKeepsOneEntryPerIdAndFollowsTheRigidFlag) {
  Recorder* a = Box({0, 0, 0}, true);
  Box({0, 0, 0}, false);
  auto& m = CColliderManager::Instance();
  m.AddCollider(a);
  EXPECT_EQ(m.lstRigidBodys.size(), 1u);
  EXPECT_EQ(m.lstColliders.size(), 2u);
  a->m_IsRigidBody = false;
  m.AddCollider(a);
  EXPECT_TRUE(m.lstRigidBodys.empty()) << "a box made passive leaves the active list";
  EXPECT_EQ(m.lstColliders.size(), 2u);
  EXPECT_GT(Box({}, false)->nInstanceID, a->nInstanceID) << "ids count up";
  m.RemoveColliderImme(a->nInstanceID);
  EXPECT_EQ(m.lstColliders.size(), 2u);
}

TEST_F(BoxTriggerTest, ReleasedBoxesAndBoxesWithoutObjectsAreDropped) {
  Recorder* atk = Box({0, 0, 0}, true);
  Recorder* rel = Box({0, 0, 0}, false);
  Recorder* gone = Box({0, 0, 0}, false);
  Box({0, 0, 0}, false);
  rel->Release();
  eng->Destroy(gone->gameObject());
  h.Frames(1, 0.02f);
  Update();
  EXPECT_EQ(CColliderManager::Instance().lstColliders.size(), 2u);
  EXPECT_EQ(log.size(), 1u);
  atk->Release();
  Update();
  EXPECT_TRUE(CColliderManager::Instance().lstRigidBodys.empty());
}

TEST_F(BoxTriggerTest, HandlersMaySwitchOrDestroyBoxesInsideTheUpdate) {
  Recorder* first = Box({0, 0, 0}, true);
  Recorder* second = Box({0, 0, 0}, true);
  Recorder* pas = Box({0, 0, 0}, false);
  // The first active box switches the second off: the second does not test this update.
  first->onEnter = [&](CAABBCollider*) { second->SetEnabled(false); };
  Update();
  EXPECT_EQ(log, (Log{{first->nInstanceID, second->nInstanceID}, {first->nInstanceID, pas->nInstanceID}}));

  // A handler that destroys the objects of its own test and registers a new box.
  log.clear();
  CColliderManager::DestroyInstance();
  Recorder* killer = Box({0, 0, 0}, true);
  Box({0, 0, 0}, false);
  Box({0, 0, 0}, false);
  killer->onEnter = [&](CAABBCollider* other) {
    eng->Destroy(other->gameObject());
    Box({0, 0, 0}, true);
  };
  Update();
  h.Frames(1, 0.02f);
  Update();
  EXPECT_GE(log.size(), 2u);
}

// The manager hands a test its boxes in the order of their ids; a caller that hands them over
// in another order, or twice, gets the same enter events and the same kept touches.
TEST_F(BoxTriggerTest, ATestsBoxesInAnyOrderGiveTheSameTouches) {
  Recorder* atk = Box({0, 0, 0}, true);
  Recorder* a = Box({0, 0, 0}, false);
  Recorder* b = Box({0, 0, 0}, false);
  Recorder* c = Box({0, 0, 0}, false);
  Recorder* d = Box({0, 0, 0}, false);
  const int A = a->nInstanceID, B = b->nInstanceID, C = c->nInstanceID, D = d->nInstanceID, K = atk->nInstanceID;
  using Boxes = std::vector<CAABBCollider*>;
  const struct {
    const char* what;
    Boxes boxes;
    Log enters;
    std::vector<int> kept;
  } steps[] = {
      {"falling", {c, a}, {{K, C}, {K, A}}, {A, C}},
      {"known, falling and twice", {c, a, c, a}, {}, {A, C}},
      {"a new box between known ones", {c, b, a}, {{K, B}}, {A, B, C}},
      {"known, twice, rising", {a, a, b, c}, {}, {A, B, C}},
      {"one left", {b, a}, {}, {A, B}},
      {"it comes back", {c, b}, {{K, C}}, {B, C}},
      {"rising, then falling back to a box that left", {b, c, a}, {{K, A}}, {A, B, C}},
      {"the same boxes again", {a, b, c}, {}, {A, B, C}},
      {"as many boxes, one of them new", {a, b, d}, {{K, D}}, {A, B, D}},
      {"the same boxes in another order", {d, b, a}, {}, {A, B, D}},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.what);
    log.clear();
    atk->ProcessDifference(st.boxes);
    EXPECT_EQ(log, st.enters);
    EXPECT_EQ(atk->m_mapCollidersLast, st.kept);
  }
}

// A handler that moves, resizes or re-layers a box: the active boxes tested after it in the
// same update see the box as the handler left it.
TEST_F(BoxTriggerTest, ActiveBoxesTestedAfterAHandlerSeeTheBoxItChanged) {
  struct Case {
    const char* what;
    V3 secondAt;
    std::function<void(CAABBCollider*)> change;
    bool secondTouches;
  };
  const Case cases[] = {
      {"moved away", {0, 0, 0}, [](CAABBCollider* b) { b->transform()->SetPosition({5, 0, 0}); }, false},
      {"moved into reach", {3, 0, 0}, [](CAABBCollider* b) { b->transform()->SetPosition({3, 0, 0}); }, true},
      {"shrunk out of reach", {0.8f, 0, 0}, [](CAABBCollider* b) { b->m_Min = {-0.1f, -0.1f, -0.1f}, b->m_Max = {0.1f, 0.1f, 0.1f}; },
       false},
      {"grown into reach", {2, 0, 0}, [](CAABBCollider* b) { b->m_Max = {2, 0.5f, 0.5f}; }, true},
      {"put on a layer the mask skips", {0, 0, 0}, [](CAABBCollider* b) { b->gameObject()->SetLayer(3); }, false},
      {"switched off", {0, 0, 0}, [](CAABBCollider* b) { b->SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CColliderManager::DestroyInstance();
    log.clear();
    // The active boxes on layer 2 look for layer 1 only: the passive box, not each other.
    Recorder* first = Box({0, 0, 0}, true, 2);
    Recorder* second = Box(c.secondAt, true, 2);
    first->m_CullingMask = second->m_CullingMask = 1 << 1;
    Recorder* pas = Box({0, 0, 0}, false);
    first->onEnter = [&](CAABBCollider* other) {
      if (other == pas) c.change(pas);
    };
    Update();
    const bool touched = std::find(log.begin(), log.end(), std::pair{second->nInstanceID, pas->nInstanceID}) != log.end();
    EXPECT_EQ(touched, c.secondTouches);
    EXPECT_EQ(log.front(), (std::pair{first->nInstanceID, pas->nInstanceID}));
  }
}

// A handler that runs another update: the inner update still reports against the touches of
// the last finished test, the outer one goes on with its own boxes, and once both are done
// every touch is known.
TEST_F(BoxTriggerTest, AHandlerMayRunAnotherUpdateInsideTheUpdate) {
  Recorder* a = Box({0, 0, 0}, true);
  Recorder* d = Box({0, 0, 0}, true);
  Recorder* b = Box({0, 0, 0}, false);
  Recorder* c = Box({0, 0, 0}, false);
  bool nested = false;
  a->onEnter = [&](CAABBCollider*) {
    if (nested) return;
    nested = true;
    Update();
  };
  Update();
  const int A = a->nInstanceID, B = b->nInstanceID, C = c->nInstanceID, D = d->nInstanceID;
  EXPECT_EQ(log, (Log{{A, D}, {A, D}, {A, B}, {A, C}, {D, A}, {D, B}, {D, C}}));
  log.clear();
  for (int i = 0; i < 3; ++i) Update();
  EXPECT_TRUE(log.empty()) << "every touch is known after the nested update";
  c->SetEnabled(false);
  Update();
  c->SetEnabled(true);
  Update();
  EXPECT_EQ(log, (Log{{A, C}, {D, C}})) << "a touch that ended and came back is reported again";
}

}  // namespace
