// Animator controllers as resources: the controller document's rules, files read once and
// cached, code-registered controllers first, each animator's own copy, and damaged documents.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "EngineFixture.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "support/Mutate.h"

namespace {

class AnimatorControllerTest : public EngineTest {
 protected:
  // Takes the path as a load would name it, without the extension. The folders are made first
  // because a file stream does not create them, and the temporary stream closes at the end of its
  // statement, so the file is complete before anything loads it.
  void WriteController(const std::string& path, const std::string& text) {
    const auto file = dir / "data" / "Resources" / (path + ".controller");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

// The default state is deliberately not the first one, which tells a default read by name from one
// taken by position. "idle" leaves out length and loop, so it shows the default length of 1.
constexpr const char* kRideCtrl =
    R"({"defaultState": "idle", "states": [{"name": "run", "length": 0.8, "loop": true}, {"name": "idle"}]})";

TEST_F(AnimatorControllerTest, DocumentsGiveTheirStatesOrAReason) {
  struct Case {
    const char* text;
    bool ok;
    // Compared just for accepted documents. Without a "defaultState" the first state is taken, "a"
    // in the second row; one that names no listed state refuses the whole document.
    const char* defaultState;
  };
  const Case cases[] = {
      {kRideCtrl, true, "idle"},
      {R"({"states": [{"name": "a"}, {"name": "b"}]})", true, "a"},
      {R"({"states": []})", false, ""},
      {R"({"defaultState": "c", "states": [{"name": "a"}]})", false, ""},
      {R"({"states": [{"length": 1}]})", false, ""},
      {R"({"states": [{"name": "a", "length": -1}]})", false, ""},
      {R"({"states": [{"name": "a", "loop": 1}]})", false, ""},
      {R"([1, 2])", false, ""},
      {"not json", false, ""},
  };
  for (const Case& c : cases) {
    std::string err;
    auto ctrl = engine::AnimatorController::FromJson(c.text, "Ctrl", &err);
    EXPECT_EQ(ctrl != nullptr, c.ok) << c.text;
    if (ctrl) {
      EXPECT_EQ(ctrl->defaultState, c.defaultState) << c.text;
    } else {
      EXPECT_FALSE(err.empty()) << c.text;
    }
  }
  // The error pointer may be null when the caller does not want the reason.
  auto ctrl = engine::AnimatorController::FromJson(kRideCtrl, "Ctrl", nullptr);
  ASSERT_NE(ctrl, nullptr);
  ASSERT_NE(ctrl->FindState("run"), nullptr);
  EXPECT_FLOAT_EQ(ctrl->FindState("run")->length, 0.8f);
  EXPECT_TRUE(ctrl->FindState("run")->loop);
  EXPECT_FLOAT_EQ(ctrl->FindState("idle")->length, 1);
  EXPECT_EQ(ctrl->FindState("walk"), nullptr);
}

TEST_F(AnimatorControllerTest, ResourcesReadAControllerOnceAndAnimatorsTakeTheirOwnCopy) {
  WriteController("Anim/Ride", kRideCtrl);
  WriteController("Anim/Broken", "{\"states\": 3}");
  engine::Resources& res = eng->resources();
  auto c = res.LoadAnimatorController("Anim/Ride");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "Anim/Ride");
  // With the file gone, a second read would fail, so getting the same controller again can only
  // come from the cache.
  std::filesystem::remove(dir / "data" / "Resources" / "Anim" / "Ride.controller");
  EXPECT_EQ(res.LoadAnimatorController("Anim/Ride"), c) << "cached by path";
  EXPECT_EQ(res.LoadAnimatorController("Anim/None"), nullptr);
  EXPECT_EQ(res.LoadAnimatorController("../Anim/Ride"), nullptr);
  // Has to be checked before the broken document is loaded: a missing file and a refused path give
  // null without a log entry, whereas a malformed document adds one.
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(res.LoadAnimatorController("Anim/Broken"), nullptr);
  EXPECT_EQ(errors.size(), 1u) << "a malformed document is logged";

  auto coded = engine::AnimatorController::FromJson(R"({"states": [{"name": "x"}]})", "Anim/Coded", nullptr);
  // Registration wins even over a controller already cached for that path. The lookup goes by the
  // registered path, not by the controller's own name, which is "Anim/Coded" here.
  res.RegisterAnimatorController("Anim/Ride", coded);
  EXPECT_EQ(res.LoadAnimatorController("Anim/Ride"), coded) << "registered first";

  auto* a1 = eng->CreateGameObject("a1")->AddComponent<engine::Animator>();
  auto* a2 = eng->CreateGameObject("a2")->AddComponent<engine::Animator>();
  a1->SetController(c);
  a2->SetController(c);
  EXPECT_EQ(a1->controller, "Anim/Ride");
  EXPECT_EQ(a1->playing(), "idle") << "the default state plays";
  EXPECT_TRUE(a1->HasState("run"));
  // "x" exists just in the registered controller, so the animator really uses the one passed in,
  // although both belong to the same path.
  EXPECT_FALSE(a1->HasState("x"));
  // Empties the copy held by a1. The states of a2 and of the loaded c must survive, or one
  // animator could change every other user of the resource.
  a1->runtimeAnimatorController->states.clear();
  EXPECT_FALSE(a1->HasState("run"));
  EXPECT_TRUE(a2->HasState("run")) << "each animator has its own copy";
  EXPECT_EQ(c->states.size(), 2u);
  // Setting null takes away the states and also clears the controller name and the playing state.
  a2->SetController(nullptr);
  EXPECT_FALSE(a2->HasState("run"));
  EXPECT_TRUE(a2->controller.empty());
  EXPECT_TRUE(a2->playing().empty());
}

TEST_F(AnimatorControllerTest, DamagedDocumentsGiveAControllerWithStatesOrNone) {
  // The fixed seed repeats the same 600 documents in every run, and the failing text is printed
  // with the assertion.
  std::mt19937 rng(4711);
  for (int i = 0; i < 600; ++i) {
    const std::string text = testsupport::Mutate(kRideCtrl, rng);
    auto c = engine::AnimatorController::FromJson(text, "M", nullptr);
    // Refusing a damaged document is a correct outcome. One that is accepted must still have a
    // state, a default that can be found and no negative length.
    if (!c) continue;
    ASSERT_FALSE(c->states.empty()) << text;
    ASSERT_NE(c->FindState(c->defaultState), nullptr) << text;
    for (const auto& s : c->states) ASSERT_GE(s.length, 0) << text;
  }
}

}  // namespace
