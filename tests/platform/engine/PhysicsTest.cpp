// Box colliders: world bounds, trigger enter and leave once per overlap start, named layers
// and masks, and ray casts against a layer mask.
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"

namespace {

using engine::BoxCollider;
using engine::Vector3;

// Shared by every Ear and not tied to an engine, so entries last until SetUp or Take clears them.
std::vector<std::string> gTrig;

// Records what its object's colliders hear.
struct Ear : engine::Component, engine::TriggerReceiver {
  void OnTriggerEnter(BoxCollider* other) override {
    // Logs the hearer first, then + for an entry or - for a leave, then the other side. The other
    // collider is null once its object is destroyed, which is logged as "?".
    gTrig.push_back(gameObject()->name() + "+" + (other ? other->gameObject()->name() : "?"));
  }
  void OnTriggerExit(BoxCollider* other) override {
    gTrig.push_back(gameObject()->name() + "-" + (other ? other->gameObject()->name() : "?"));
  }
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gTrig.clear();
  }
  // Every box gets an Ear, solid ones too, so one overlap between two boxes logs two lines. The
  // collider keeps its built size of 1 on each axis, so it reaches 0.5 from its position.
  BoxCollider* Box(const char* name, Vector3 pos, bool trigger, int layer = 0) {
    engine::GameObject* go = eng->CreateGameObject(name);
    go->transform()->SetPosition(pos);
    go->SetLayer(layer);
    go->AddComponent<Ear>();
    BoxCollider* c = go->AddComponent<BoxCollider>();
    c->isTrigger = trigger;
    return c;
  }
  // Empties the log as it reads it, so each check sees just the events since the last one.
  std::vector<std::string> Take() {
    auto out = gTrig;
    gTrig.clear();
    return out;
  }
  // Set anew for each case of the quiet-frames test, so that a case's setUp can reach it.
  BoxCollider* zone = nullptr;
};

TEST_F(PhysicsTest, WorldBoundsFollowPositionScaleAndRotation) {
  BoxCollider* c = Box("a", {10, 0, 0}, false);
  c->size = {2, 4, 6};
  c->center = {1, 0, 0};
  c->transform()->SetLocalScale({2, 1, 1});
  // Scale acts on the centre offset as well as on the size: 10 + 1 * 2 = 12, and the x size is 2 *
  // 2 = 4.
  EXPECT_EQ(c->bounds().center, Vector3(12, 0, 0));
  EXPECT_EQ(c->bounds().size(), Vector3(4, 4, 6));
  // A quarter turn about y swaps the x and z sizes of the box around it.
  c->transform()->SetLocalScale({1, 1, 1});
  c->center = {};
  c->transform()->SetLocalEulerAngles({0, 90, 0});
  const Vector3 s = c->bounds().size();
  // The rotation leaves small rounding errors, hence the tolerance.
  EXPECT_NEAR(s.x, 6, 1e-4);
  EXPECT_NEAR(s.y, 4, 1e-4);
  EXPECT_NEAR(s.z, 2, 1e-4);
}

// Bounds read once are read again after each change that moves them, whoever made it.
TEST_F(PhysicsTest, WorldBoundsFollowAParentTheCentreAndTheSize) {
  BoxCollider* c = Box("a", {0, 0, 0}, false);
  engine::Transform* parent = eng->CreateGameObject("p")->transform();
  c->transform()->SetParent(parent, false);
  using B = BoxCollider*;
  using T = engine::Transform*;
  // The steps run in order on the same two objects and each builds on the last, so moving or
  // removing one changes what the later ones must expect.
  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture; whatever they need has to come in
    // through the two arguments.
    void (*change)(B c, T parent);
    Vector3 center, size;
  };
  // For the first "parent scaled", the local centre (0, 2, 0) doubles to (0, 4, 0) and the
  // parent's (5, 0, 0) is added, giving (5, 4, 0). The size (2, 2, 4) doubles to (4, 4, 8).
  const Step steps[] = {
      {"as built", [](B, T) {}, {0, 0, 0}, {1, 1, 1}},
      {"parent moved", [](B, T p) { p->SetLocalPosition({5, 0, 0}); }, {5, 0, 0}, {1, 1, 1}},
      {"centre moved", [](B c, T) { c->center = {0, 2, 0}; }, {5, 2, 0}, {1, 1, 1}},
      {"size changed", [](B c, T) { c->size = {2, 2, 4}; }, {5, 2, 0}, {2, 2, 4}},
      {"parent scaled", [](B, T p) { p->SetLocalScale({2, 2, 2}); }, {5, 4, 0}, {4, 4, 8}},
      // Kept across another object's move, the bounds still give way to the parent's next one.
      {"another object moved", [](B, T p) {
         p->gameObject()->engine().CreateGameObject("o")->transform()->SetLocalPosition({1, 1, 1});
       }, {5, 4, 0}, {4, 4, 8}},
      {"parent moved after it", [](B, T p) { p->SetLocalPosition({-5, 0, 0}); }, {-5, 4, 0}, {4, 4, 8}},
      {"parent scaled back", [](B, T p) { p->SetLocalScale({1, 1, 1}); }, {-5, 2, 0}, {2, 2, 4}},
      {"parent scaled again", [](B, T p) { p->SetLocalScale({2, 2, 2}); }, {-5, 4, 0}, {4, 4, 8}},
      {"parent moved back", [](B, T p) { p->SetLocalPosition({5, 0, 0}); }, {5, 4, 0}, {4, 4, 8}},
      {"taken off the parent", [](B c, T) { c->transform()->SetParent(nullptr, false); },
       {0, 2, 0}, {2, 2, 4}},
  };
  for (const Step& st : steps) {
    st.change(c, parent);
    EXPECT_EQ(c->bounds().center, st.center) << st.what;
    EXPECT_EQ(c->bounds().size(), st.size) << st.what;
  }
}

TEST_F(PhysicsTest, BoundsMeetRaysAndBoxes) {
  // The second argument is the full size, so the faces lie at -1 and 1 on each axis.
  engine::Bounds b({0, 0, 0}, {2, 2, 2});
  struct Case {
    const char* what;
    Vector3 origin, dir;
    bool hit;
    float dist;
  };
  // A ray from x = -5 enters at the face x = -1, a distance of 4, while one that starts inside is
  // at distance 0. Most rays here have zero direction components, and the box must then be judged
  // by the origin alone on those axes. A ray along an edge counts as a hit.
  const Case cases[] = {
      {"straight at a face", {-5, 0, 0}, {1, 0, 0}, true, 4},
      {"from inside", {0, 0, 0}, {0, 1, 0}, true, 0},
      {"pointing away", {-5, 0, 0}, {-1, 0, 0}, false, 0},
      {"passing beside", {-5, 2, 0}, {1, 0, 0}, false, 0},
      {"parallel inside a slab", {-5, 0.5f, 0.5f}, {1, 0, 0}, true, 4},
      {"along an edge", {-5, 1, 1}, {1, 0, 0}, true, 4},
  };
  for (const Case& c : cases) {
    float d = -1;
    EXPECT_EQ(b.IntersectRay({c.origin, c.dir}, &d), c.hit) << c.what;
    if (c.hit) {
      EXPECT_FLOAT_EQ(d, c.dist) << c.what;
    }
  }
  // The centres are 2 apart and each box reaches 1 towards the other, so they share one face. That
  // counts as meeting; a gap of 0.01 does not.
  EXPECT_TRUE(b.Intersects(engine::Bounds({2, 0, 0}, {2, 2, 2}))) << "touching faces";
  EXPECT_FALSE(b.Intersects(engine::Bounds({2.01f, 0, 0}, {2, 2, 2})));
  EXPECT_TRUE(b.Contains({1, 1, 1}));
  EXPECT_FALSE(b.Contains({1, 1, 1.01f}));
}

TEST_F(PhysicsTest, TriggersHearEnterOnceAndLeaveOncePerOverlap) {
  BoxCollider* zone = Box("zone", {0, 0, 0}, true);
  BoxCollider* hero = Box("hero", {5, 0, 0}, false);
  Frames(1);
  EXPECT_TRUE(Take().empty());
  // The move alone reports nothing; the overlap is found on the next frame. The boxes then span
  // -0.5 to 0.5 and 0 to 1 on x.
  hero->transform()->SetPosition({0.5f, 0, 0});
  Frames(1);
  // Both sides hear it although only the zone is a trigger. The order is checked too, with the
  // zone first.
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone+hero", "hero+zone"}));
  Frames(3);
  EXPECT_TRUE(Take().empty()) << "staying inside is no new entry";
  hero->transform()->SetPosition({5, 0, 0});
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone-hero", "hero-zone"}));
  hero->transform()->SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_EQ(Take().size(), 2u) << "a second overlap starts again";

  // Disabling either side ends the overlap; enabling it again starts a new one.
  zone->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone-hero", "hero-zone"}));
  Frames(1);
  EXPECT_TRUE(Take().empty());
  zone->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take().size(), 2u);
  // An inactive object's components hear nothing; the other side hears the end.
  hero->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone-hero"}));
  hero->gameObject()->SetActive(true);
  Frames(1);
  // Drops the entry logged when the hero came back, so that the next check holds only the leave.
  Take();

  // A destroyed side: only the survivor hears the end.
  eng->DestroyImmediate(hero->gameObject());
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone-?"}));
}

// The pass skips frames where nothing it reads changed; after such a spell a parent's move,
// a size, a trigger flag or an enabled flag still starts the overlap on its own frame.
TEST_F(PhysicsTest, AfterQuietFramesATriggerStillHearsEachKindOfChange) {
  struct Case {
    const char* what;
    // Two stages: the outer call builds the scene in the current engine, and the function it
    // returns makes the one change after the quiet frames.
    std::function<std::function<void()>()> setUp;  // zone at the origin; returns the change
  };
  const Case cases[] = {
      {"a parent's move", [this]() -> std::function<void()> {
         engine::Transform* p = eng->CreateGameObject("parent")->transform();
         p->SetPosition({5, 0, 0});
         // The hero keeps its world place when attached, at the parent's own position, so the
         // parent's later move to 0.5 carries it into the zone.
         Box("hero", {5, 0, 0}, false)->transform()->SetParent(p);
         return [p] { p->SetPosition({0.5f, 0, 0}); };
       }},
      {"the size", [this]() -> std::function<void()> {
         BoxCollider* b = Box("hero", {2, 0, 0}, false);
         // At x = 2 a size of 1 starts at 1.5, clear of the zone's edge at 0.5. A size of 3 starts
         // exactly at 0.5, and touching is enough.
         return [b] { b->size = {3, 1, 1}; };
       }},
      {"the trigger flag", [this]() -> std::function<void()> {
         // Starts as two solid boxes that already overlap, which is silent. One trigger in the
         // pair is enough to start it.
         zone->isTrigger = false;
         BoxCollider* b = Box("hero", {0.5f, 0, 0}, false);
         return [b] { b->isTrigger = true; };
       }},
      {"the enabled flag", [this]() -> std::function<void()> {
         BoxCollider* b = Box("hero", {0.5f, 0, 0}, false);
         b->SetEnabled(false);
         return [b] { b->SetEnabled(true); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine for each case, so no box of an earlier case can take part. The zone has to be
    // built again after it.
    MakeEngine();
    zone = Box("zone", {0, 0, 0}, true);
    const std::function<void()> change = c.setUp();
    // These frames must stay silent and also give the pass its quiet spell before the change.
    Frames(3);
    EXPECT_TRUE(Take().empty());
    change();
    Frames(1);
    EXPECT_EQ(Take().size(), 2u) << "the overlap starts on the frame of the change";
    Frames(2);
    EXPECT_TRUE(Take().empty());
  }
}

TEST_F(PhysicsTest, TwoSolidBoxesAndOneObjectsOwnBoxesNeverTrigger) {
  Box("a", {0, 0, 0}, false);
  Box("b", {0.5f, 0, 0}, false);
  BoxCollider* c = Box("c", {20, 0, 0}, true);
  // A solid box in the same place as the object's own trigger: they overlap fully, but a pair on
  // one object is passed over. At x = 20 neither reaches the other two boxes.
  c->gameObject()->AddComponent<BoxCollider>();
  Frames(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, LayersByNameAndMasks) {
  engine::Physics& ph = eng->physics();
  EXPECT_EQ(ph.NameToLayer("Default"), 0);
  EXPECT_EQ(ph.NameToLayer("SceneBGDyn"), -1);
  ph.SetLayerName(9, "SceneBGDyn");
  ph.SetLayerName(12, "Role");
  EXPECT_EQ(ph.NameToLayer("SceneBGDyn"), 9);
  EXPECT_EQ(ph.LayerToName(12), "Role");
  // Each known name sets the bit of its layer number; an unknown one adds nothing and does not
  // spoil the rest.
  EXPECT_EQ(ph.GetMask({"SceneBGDyn", "Role", "Nope"}), (1 << 9) | (1 << 12));
  EXPECT_EQ(ph.NameToLayer(""), -1);
  ph.SetLayerName(40, "Out");  // outside the 32 layers: ignored
  EXPECT_EQ(ph.NameToLayer("Out"), -1);
}

TEST_F(PhysicsTest, RayCastsHitTheNearestBoxOfTheMask) {
  engine::Physics& ph = eng->physics();
  ph.SetLayerName(9, "SceneBGDyn");
  // The three boxes lie along the ray with their near faces at z = 2.5, 5.5 and 8.5.
  BoxCollider* nearOther = Box("near-other-layer", {0, 0, 3}, false, 4);
  BoxCollider* mid = Box("mid", {0, 0, 6}, true, 9);
  BoxCollider* far = Box("far", {0, 0, 9}, false, 9);
  const engine::Ray ray{{0, 0, 0}, {0, 0, 1}};
  const int mask = ph.GetMask({"SceneBGDyn"});
  engine::RaycastHit hit;
  ASSERT_TRUE(ph.Raycast(ray, &hit, 100, mask, *eng));
  EXPECT_EQ(hit.collider, mid) << "triggers are hit too; the other layer is skipped";
  // The distance runs to the near face, 6 - 0.5, not to the centre.
  EXPECT_FLOAT_EQ(hit.distance, 5.5f);
  EXPECT_EQ(hit.point, Vector3(0, 0, 5.5f));
  ASSERT_TRUE(ph.Raycast(ray, &hit, 100, engine::Physics::kAllLayers, *eng));
  EXPECT_EQ(hit.collider, nearOther);
  // A disabled collider is passed over, so the ray goes on to the next box of the mask.
  mid->SetEnabled(false);
  ASSERT_TRUE(ph.Raycast(ray, &hit, 100, mask, *eng));
  EXPECT_EQ(hit.collider, far);
  // The far box's face at 8.5 lies just past the limit of 8.
  EXPECT_FALSE(ph.Raycast(ray, &hit, 8, mask, *eng)) << "beyond the distance";
  far->gameObject()->SetActive(false);
  EXPECT_FALSE(ph.Raycast(ray, &hit, 100, mask, *eng));
  // The box on layer 4 is still active in the ray's path, so only the empty mask keeps this from
  // hitting.
  EXPECT_FALSE(ph.Raycast(ray, &hit, 100, 0, *eng));
}

}  // namespace
