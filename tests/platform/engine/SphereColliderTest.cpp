// Contact reports of spheres and character controllers: once per contact start on each side,
// trigger or collision by the pair, naming the other's layer; box-box pairs stay the box
// trigger pass's and controllers never touch each other; touching surfaces count; a disabled
// collider ends its contacts.
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Transform.h"

namespace {

using engine::Vector3;

std::vector<std::string> gHeard;

struct Ear : engine::Component, engine::ContactReceiver {
  void OnContactCollisionEnter(const engine::Collision& c) override {
    gHeard.push_back(gameObject()->name() + " hit " + c.gameObject->name() + "@" + std::to_string(c.layer));
  }
  void OnContactTriggerEnter(const engine::Collision& c) override {
    gHeard.push_back(gameObject()->name() + " trig " + c.gameObject->name() + "@" + std::to_string(c.layer));
  }
};

// Destroys its victim in the late step, after the contact pass and before the frame's sweep.
struct Dropper : engine::Component {
  engine::Component* victim = nullptr;
  void LateUpdate() override {
    if (victim) engine().DestroyImmediate(victim);
    victim = nullptr;
  }
};

class SphereColliderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gHeard.clear();
  }
  engine::GameObject* Obj(const char* name, Vector3 pos, int layer) {
    engine::GameObject* go = eng->CreateGameObject(name);
    go->transform()->SetPosition(pos);
    go->SetLayer(layer);
    go->AddComponent<Ear>();
    return go;
  }
  engine::SphereCollider* Sphere(const char* name, Vector3 pos, float r, bool trigger, int layer = 0) {
    auto* s = Obj(name, pos, layer)->AddComponent<engine::SphereCollider>();
    s->radius = r;
    s->isTrigger = trigger;
    return s;
  }
  engine::BoxCollider* Box(const char* name, Vector3 pos, bool trigger, int layer = 0) {
    auto* b = Obj(name, pos, layer)->AddComponent<engine::BoxCollider>();
    b->isTrigger = trigger;
    return b;
  }
  std::vector<std::string> Take() {
    eng->Step(0.02f);
    auto out = gHeard;
    gHeard.clear();
    return out;
  }
};

TEST_F(SphereColliderTest, AContactIsReportedOnceOnEachSideWithTheOthersLayer) {
  engine::SphereCollider* s = Sphere("shot", {0, 0, 0}, 0.5f, false, 3);
  Box("wall", {0.9f, 0, 0}, false, 7);  // its face at 0.4: the sphere reaches 0.5
  EXPECT_EQ(Take(), (std::vector<std::string>{"shot hit wall@7", "wall hit shot@3"}));
  EXPECT_TRUE(Take().empty()) << "a lasting contact is not told again";
  s->transform()->SetPosition({-5, 0, 0});
  EXPECT_TRUE(Take().empty());
  s->transform()->SetPosition({0, 0, 0});
  EXPECT_EQ(Take().size(), 2u) << "a new contact after leaving";
}

// A frame whose pairs match the last one's in number but not in who touches whom starts
// contacts: another object took the place, or the collider was made anew, maybe in the memory
// of the one destroyed (the object pool hands a freed block out again).
TEST_F(SphereColliderTest, AContactWithAnotherColliderInTheSamePlaceIsNew) {
  Sphere("a", {0, 0, 0}, 0.5f, false);
  engine::BoxCollider* b = Box("b", {0.9f, 0, 0}, false);
  engine::BoxCollider* c = Box("c", {50, 0, 0}, false);
  EXPECT_EQ(Take().size(), 2u);
  b->transform()->SetPosition({-50, 0, 0});
  c->transform()->SetPosition({0.9f, 0, 0});
  EXPECT_EQ(Take(), (std::vector<std::string>{"a hit c@0", "c hit a@0"})) << "the partner changed";
  // Destroyed after the frame's contact pass, its memory is free before the next one.
  engine::GameObject* go = c->gameObject();
  auto* drop = go->AddComponent<Dropper>();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    drop->victim = c;
    EXPECT_TRUE(Take().empty());
    c = go->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a hit c@0", "c hit a@0"})) << "the box was made anew";
  }
}

TEST_F(SphereColliderTest, KindOfContactFollowsThePair) {
  struct Case {
    const char* what;
    bool sphereTrigger;
    int other;  // 0 box, 1 trigger box, 2 controller, 3 sphere
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {"solid sphere and solid box collide", false, 0, {"a hit b@0", "b hit a@0"}},
      {"a trigger box makes a trigger contact", false, 1, {"a trig b@0", "b trig a@0"}},
      {"a trigger sphere makes a trigger contact", true, 0, {"a trig b@0", "b trig a@0"}},
      {"a controller is solid", false, 2, {"a hit b@0", "b hit a@0"}},
      {"two spheres", false, 3, {"a hit b@0", "b hit a@0"}},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 100;  // each pair far from the others
    Sphere("a", {x, 0, 0}, 0.5f, c.sphereTrigger);
    if (c.other <= 1) Box("b", {x + 0.9f, 0, 0}, c.other == 1);
    if (c.other == 2) Obj("b", {x + 0.9f, -1, 0}, 0)->AddComponent<engine::CharacterController>();
    if (c.other == 3) Sphere("b", {x + 0.99f, 0, 0}, 0.5f, false);
    EXPECT_EQ(Take(), c.heard);
  }
}

// Characters pass through each other: a crowd of controllers on one spot makes no contacts
// among itself, while a sphere thrown into it meets each of them once, in the order of the
// live colliders.
TEST_F(SphereColliderTest, ControllersNeverTouchEachOtherButASphereMeetsEachOfThem) {
  for (const char* name : {"c1", "c2", "c3"}) Obj(name, {0, -1, 0}, 8)->AddComponent<engine::CharacterController>();
  EXPECT_TRUE(Take().empty()) << "three controllers on one spot";
  Sphere("shot", {0, 0, 0}, 0.5f, true, 3);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c1 trig shot@3", "shot trig c1@8", "c2 trig shot@3", "shot trig c2@8",
                                              "c3 trig shot@3", "shot trig c3@8"}));
  EXPECT_TRUE(Take().empty()) << "lasting contacts are not told again";
}

TEST_F(SphereColliderTest, SpheresApartCornersBoxPairsAndDisabledCollidersAreNotReported) {
  // The box's corner region: inside the bounds around the sphere, outside the sphere itself.
  Sphere("a", {0, 0, 0}, 0.5f, false);
  Box("corner", {0.9f, 0.9f, 0}, false);
  EXPECT_TRUE(Take().empty());
  Box("x", {20, 0, 0}, true);
  Box("y", {20.5f, 0, 0}, true);
  EXPECT_TRUE(Take().empty()) << "box pairs belong to the trigger pass";
  engine::SphereCollider* off = Sphere("off", {20, 0, 0}, 1, false);
  off->SetEnabled(false);
  EXPECT_TRUE(Take().empty());
  off->SetEnabled(true);
  EXPECT_EQ(Take().size(), 4u) << "enabled again, it touches both boxes";
}

// Frames where nothing a collider depends on changed are passed over; each kind of change
// after such a spell still brings the pair together on its own frame.
TEST_F(SphereColliderTest, AfterQuietFramesEveryKindOfChangeStillStartsAContact) {
  using Change = std::function<void()>;
  struct Case {
    const char* what;
    std::function<Change()> setUp;  // the pair apart; returns the change
    bool ownShot = false;           // else a sphere of 0.5 at the origin
  };
  auto parent = [this](Vector3 pos) {
    engine::GameObject* p = eng->CreateGameObject("parent");
    p->transform()->SetPosition(pos);
    return p->transform();
  };
  const Case cases[] = {
      {"its own move", [this]() -> Change {
         auto* b = Box("wall", {5, 0, 0}, false);
         return [b] { b->transform()->SetPosition({0.9f, 0, 0}); };
       }},
      {"its parent's move", [&, this]() -> Change {
         engine::Transform* p = parent({5, 0, 0});
         Box("wall", {5, 0, 0}, false)->transform()->SetParent(p);
         return [p] { p->SetPosition({0.9f, 0, 0}); };
       }},
      {"a grandparent's scale", [&, this]() -> Change {
         engine::Transform* g = parent({0, 0, 0});
         engine::Transform* p = parent({0, 0, 0});
         p->SetParent(g);
         Box("wall", {1.5f, 0, 0}, false)->transform()->SetParent(p);
         return [g] { g->SetLocalScale({0.4f, 0.4f, 0.4f}); };
       }},
      {"a move under a placed parent", [&, this]() -> Change {
         engine::Transform* p = parent({-4.1f, 0, 0});
         auto* b = Box("wall", {5, 0, 0}, false);
         return [b, p] { b->transform()->SetParent(p, false); };
       }},
      {"a parent left behind, then the new one moving", [&, this]() -> Change {
         engine::Transform* from = parent({0, 0, 0});
         engine::Transform* to = parent({5, 0, 0});
         auto* b = Box("wall", {5, 0, 0}, false);
         b->transform()->SetParent(from);
         b->transform()->SetParent(to);
         return [to] { to->SetPosition({0.9f, 0, 0}); };
       }},
      {"the box's size", [this]() -> Change {
         auto* b = Box("wall", {2, 0, 0}, false);
         return [b] { b->size = {3, 3, 3}; };
       }},
      {"the box's centre", [this]() -> Change {
         auto* b = Box("wall", {2, 0, 0}, false);
         return [b] { b->center = {-1.1f, 0, 0}; };
       }},
      {"the sphere's radius", [this]() -> Change {
         Box("wall", {2, 0, 0}, false);
         auto* s = Sphere("shot", {0, 0, 0}, 0.5f, false);
         return [s] { s->radius = 2; };
       }, true},
      {"the sphere's centre", [this]() -> Change {
         Box("wall", {2, 0, 0}, false);
         auto* s = Sphere("shot", {0, 0, 0}, 0.5f, false);
         return [s] { s->center = {1.1f, 0, 0}; };
       }, true},
      {"the controller's centre", [this]() -> Change {
         Sphere("shot", {0, -2, 0}, 0.5f, false);
         auto* c = Obj("wall", {0, 0, 0}, 0)->AddComponent<engine::CharacterController>();
         return [c] { c->center = {0, -1, 0}; };
       }, true},
      {"the controller's height", [this]() -> Change {
         Sphere("shot", {0, -2, 0}, 0.5f, false);
         auto* c = Obj("wall", {0, 0, 0}, 0)->AddComponent<engine::CharacterController>();
         return [c] { c->height = 5; };
       }, true},
      {"enabling the box", [this]() -> Change {
         auto* b = Box("wall", {0.9f, 0, 0}, false);
         b->SetEnabled(false);
         return [b] { b->SetEnabled(true); };
       }},
      {"activating the box's object", [this]() -> Change {
         auto* b = Box("wall", {0.9f, 0, 0}, false);
         b->gameObject()->SetActive(false);
         return [b] { b->gameObject()->SetActive(true); };
       }},
      {"a new box", [this]() -> Change {
         return [this] { Box("wall", {0.9f, 0, 0}, false); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeEngine();
    gHeard.clear();
    if (!c.ownShot) Sphere("shot", {0, 0, 0}, 0.5f, false);
    const Change change = c.setUp();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Take().empty()) << "apart, frame " << i;
    change();
    EXPECT_EQ(Take().size(), 2u) << "the contact starts on the frame of the change";
    EXPECT_TRUE(Take().empty());
  }
  // A collider destroyed under a parent that then moves: nothing left to touch, nothing told.
  MakeEngine();
  Sphere("shot", {0, 0, 0}, 0.5f, false);
  engine::Transform* p = parent({5, 0, 0});
  engine::BoxCollider* b = Box("wall", {5, 0, 0}, false);
  b->transform()->SetParent(p);
  Take();
  eng->DestroyImmediate(b);
  p->SetPosition({0.9f, 0, 0});
  EXPECT_TRUE(Take().empty());
}

TEST_F(SphereColliderTest, WorldRadiusTakesTheLargestScale) {
  engine::SphereCollider* s = Sphere("a", {1, 2, 3}, 0.5f, false);
  s->center = {0, 1, 0};
  s->transform()->SetLocalScale({1, 4, -2});
  EXPECT_FLOAT_EQ(s->worldRadius(), 2.0f);
  EXPECT_EQ(s->worldCenter(), Vector3(1, 6, 3));
  EXPECT_EQ(s->bounds().size(), Vector3(4, 4, 4));
}

}  // namespace
