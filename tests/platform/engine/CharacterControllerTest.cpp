// The character controller: moves by a vector as a pure translation while enabled and
// active, with no gravity between moves; its capsule comes from templates.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Template.h"

namespace {

// Runs a character controller inside a live engine and checks where its object ends up. One test
// drives a single controller through a table of switch settings, so each row starts where the row
// before it left the object. The other builds a controller from JSON and reads it back by its own
// type and by its base type.
class CharacterControllerTest : public EngineTest {};

TEST_F(CharacterControllerTest, MovesByTheVectorOnlyWhileEnabledAndActive) {
  engine::GameObject* parent = eng->CreateGameObject("root");
  parent->transform()->SetLocalScale({2, 2, 2});
  engine::GameObject* go = eng->CreateGameObject("hero", parent->transform());
  go->transform()->SetPosition({1, 3, 0});
  auto* cc = go->AddComponent<engine::CharacterController>();
  struct Case {
    const char* what;
    bool enabled, active;
    engine::Vector3 expect;
  };
  // Rows build on each other: from (1, 3, 0) the vector (0.5, 0, -1) gives (1.5, 3, -1), the two
  // refused rows repeat that, and the last reaches (2, 3, -2). Were the vector scaled by the
  // parent's 2, the first row would already be there.
  const Case cases[] = {
      {"moves in world units, whatever the parent's scale", true, true, {1.5f, 3, -1}},
      {"disabled: no move", false, true, {1.5f, 3, -1}},
      {"inactive object: no move", true, false, {1.5f, 3, -1}},
      {"enabled again", true, true, {2, 3, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cc->SetEnabled(c.enabled);
    go->SetActive(c.active);
    // The result is None for a refused move as well, so only the position tells the rows apart.
    EXPECT_EQ(cc->Move({0.5f, 0, -1}), engine::CharacterController::None);
    const engine::Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.x, c.expect.x, 1e-5);
    EXPECT_NEAR(p.y, c.expect.y, 1e-5);
    EXPECT_NEAR(p.z, c.expect.z, 1e-5);
  }
  // Refused calls are not counted: four calls, two moves.
  EXPECT_EQ(cc->moveCount(), 2);
  // No gravity: frames without moves leave the height alone.
  for (int i = 0; i < 10; ++i) eng->Step(0.1f);
  EXPECT_FLOAT_EQ(go->transform()->position().y, 3);
  EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, CapsuleComesFromTheTemplateAndIsAColliderThatSwitches) {
  // The name has to match the template's "type" entry, and the registered fields are what its
  // "fields" block sets.
  eng->components().RegisterWithFields<engine::CharacterController>("CharacterController");
  std::string err;
  auto t = engine::Template::FromJson(
      R"({"name": "hero", "components": [{"type": "CharacterController",
          "fields": {"height": 1.8, "radius": 0.4, "center": [0, 0.9, 0]}}]})",
      &err);
  ASSERT_TRUE(t) << err;
  engine::GameObject* go = eng->Instantiate(t);
  auto* cc = go->GetComponent<engine::CharacterController>();
  ASSERT_NE(cc, nullptr);
  EXPECT_FLOAT_EQ(cc->height, 1.8f);
  EXPECT_FLOAT_EQ(cc->radius, 0.4f);
  EXPECT_EQ(cc->center, (engine::Vector3{0, 0.9f, 0}));
  engine::Collider* col = go->GetComponent<engine::Collider>();
  // Both lookups give one object, so switching it off through the base pointer shows on the
  // controller.
  EXPECT_EQ(col, cc);
  col->SetEnabled(false);
  EXPECT_FALSE(cc->enabled());
}

}  // namespace
