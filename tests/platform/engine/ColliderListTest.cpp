// The engine's collider lists: kept as colliders are attached and destroyed, in the order a
// search of every object would find them, so that the passes and ray casts that read them see
// what a search would have seen.
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace {

using engine::BoxCollider;
using engine::ColliderKind;
using engine::Component;
using engine::GameObject;

struct Plain : Component {};

class ColliderListTest : public EngineTest {
 protected:
  // The lists against a search of every live object; exact once a frame has swept.
  void ExpectListsMatchASearch() {
    EXPECT_EQ(eng->BoxColliders(), eng->FindObjectsOfType<BoxCollider>());
    std::vector<std::pair<Component*, ColliderKind>> found, kept;
    for (Component* c : eng->FindObjectsOfType<Component>())
      if (ColliderKind k = engine::ContactPhysics::KindOf(c); k != ColliderKind::none) found.emplace_back(c, k);
    for (const auto& e : eng->Colliders()) kept.emplace_back(e.c, e.kind);
    EXPECT_EQ(kept, found);
  }
};

// Colliders added to older objects, by templates, and destroyed in every way, in random order.
TEST_F(ColliderListTest, TheListsFollowCollidersAsTheyComeAndGo) {
  eng->resources().RegisterTemplate(
      "Pair", engine::Template::FromJson(R"({"name": "pair", "components": [{"type": "BoxCollider"}],
        "children": [{"name": "ball", "components": [{"type": "SphereCollider"}, {"type": "BoxCollider"}]}]})",
                                          nullptr));
  std::mt19937 rng(20261227);
  std::vector<engine::Handle<GameObject>> objects;
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    auto pick = [&]() -> GameObject* {
      if (objects.empty()) return nullptr;
      return objects[rng() % objects.size()].Get();
    };
    switch (rng() % 9) {
      case 0: objects.emplace_back(eng->CreateGameObject("o" + std::to_string(step))); break;
      case 1:
        if (GameObject* go = eng->Instantiate(eng->resources().LoadTemplate("Pair"))) objects.emplace_back(go);
        break;
      case 2:
        if (GameObject* go = pick()) go->AddComponent<BoxCollider>();
        break;
      case 3:
        if (GameObject* go = pick()) go->AddComponent<engine::SphereCollider>();
        break;
      case 4:
        if (GameObject* go = pick()) go->AddComponent<engine::CharacterController>();
        break;
      case 5:
        if (GameObject* go = pick()) go->AddComponent<Plain>();
        break;
      case 6:
        if (GameObject* go = pick(); go && !go->Components().empty())
          eng->Destroy(go->Components()[rng() % go->Components().size()].get());
        break;
      case 7:
        if (GameObject* go = pick(); go && !go->Components().empty())
          eng->DestroyImmediate(go->Components()[rng() % go->Components().size()].get());
        break;
      default:
        if (GameObject* go = pick()) rng() % 2 ? eng->Destroy(go) : eng->DestroyImmediate(go);
        break;
    }
    if (rng() % 3 == 0) {
      Frames(1);
      ExpectListsMatchASearch();
    }
  }
  Frames(1);
  ExpectListsMatchASearch();
}

// Where a search and the order of attaching differ, the older object's collider comes first:
// it wins a tie of a ray cast and hears its trigger entry first.
TEST_F(ColliderListTest, AnOlderObjectsColliderAttachedLaterStillComesFirst) {
  struct Ear : Component, engine::TriggerReceiver {
    std::vector<std::string>* heard = nullptr;
    void OnTriggerEnter(BoxCollider* other) override { heard->push_back(name() + "+" + other->name()); }
  };
  std::vector<std::string> heard;
  GameObject* older = eng->CreateGameObject("older");
  GameObject* newer = eng->CreateGameObject("newer");
  for (GameObject* go : {older, newer}) go->AddComponent<Ear>()->heard = &heard;
  BoxCollider* late = newer->AddComponent<BoxCollider>();
  BoxCollider* early = older->AddComponent<BoxCollider>();
  late->isTrigger = early->isTrigger = true;
  ASSERT_EQ(eng->BoxColliders(), (std::vector<BoxCollider*>{early, late}));

  engine::RaycastHit hit;
  ASSERT_TRUE(eng->physics().Raycast({{0, 0, -5}, {0, 0, 1}}, &hit, 100, engine::Physics::kAllLayers, *eng));
  EXPECT_EQ(hit.collider, early) << "a tie goes to the collider a search finds first";
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"older+newer", "newer+older"}));
}

}  // namespace
