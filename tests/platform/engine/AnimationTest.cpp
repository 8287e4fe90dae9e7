// Legacy animation states, renderers with their materials, and the resource-name guard.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"

namespace {

class AnimationTest : public EngineTest {
 protected:
  // Gives a new "model" object two states, neither of them playing. Each call adds another object,
  // so in a loop the objects of earlier rounds stay in the engine.
  engine::Animation* MakeAnimation() {
    engine::GameObject* go = eng->CreateGameObject("model");
    auto* anm = go->AddComponent<engine::Animation>();
    for (const char* n : {"stand", "move"}) {
      auto c = std::make_shared<engine::AnimationClip>();
      c->name = n;
      c->frameRate = 25;
      anm->AddClip(c, n);
    }
    return anm;
  }
};

TEST_F(AnimationTest, PlayingStatesAdvanceBySpeedAndStandStillAtSpeedZero) {
  engine::Animation* anm = MakeAnimation();
  ASSERT_TRUE(anm->Play("stand"));
  // A failed Play leaves the current state alone: "stand" still gains 0.2 s in the two frames that
  // follow.
  EXPECT_FALSE(anm->Play("nothing"));
  Frames(2, 0.1f);
  EXPECT_NEAR(anm->GetState("stand")->time, 0.2f, 1e-5);
  EXPECT_FLOAT_EQ(anm->GetState("move")->time, 0) << "a state that does not play keeps its time";
  engine::AnimationState* st = anm->GetState("stand");
  st->speed = 0;
  // Converts a frame number to seconds: frame 12 at 25 frames per second is 0.48 s. At speed 0 the
  // state holds that pose through later frames.
  st->time = 12 / st->frameRate();
  Frames(3, 0.1f);
  EXPECT_FLOAT_EQ(st->time, 0.48f);
}

TEST_F(AnimationTest, CrossFadeMovesTheWeightsOverItsLength) {
  engine::Animation* anm = MakeAnimation();
  anm->Play("stand");
  Frames(1);
  ASSERT_TRUE(anm->CrossFade("move", 0.12f));
  // Sample moves the animation by the seconds given, without an engine frame. 0.06 s of a 0.12 s
  // fade is half way, so both weights are 0.5.
  anm->Sample(0.06f);
  EXPECT_NEAR(anm->GetState("move")->weight, 0.5f, 1e-5);
  EXPECT_NEAR(anm->GetState("stand")->weight, 0.5f, 1e-5);
  EXPECT_TRUE(anm->IsPlaying("stand"));
  // The fade has now run 0.13 s, past its 0.12 s; the weight stops at 1 instead of overshooting.
  anm->Sample(0.07f);
  EXPECT_FLOAT_EQ(anm->GetState("move")->weight, 1);
  EXPECT_FALSE(anm->IsPlaying("stand")) << "a state faded out stops";
  // Play cuts at once.
  anm->Play("stand");
  EXPECT_FLOAT_EQ(anm->GetState("stand")->weight, 1);
  EXPECT_FALSE(anm->IsPlaying("move"));
}

// The frames advance exactly the states that are playing, however they came to play or stop.
TEST_F(AnimationTest, FramesAdvanceTheStatesPlayingAfterEveryWayOfStartingAndStopping) {
  using A = engine::Animation*;
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and must reach
    // everything through the animation.
    void (*act)(A a);
    // A negative stand time means that the state must no longer exist.
    float stand, move;  // the states' times after one frame of 0.1 s
  };
  const Case cases[] = {
      {"played", [](A a) { a->Play("stand"); }, 0.1f, 0},
      {"stopped", [](A a) { a->Play("stand"); a->Stop(); }, 0, 0},
      {"stopped, then the other played", [](A a) { a->Play("stand"); a->Stop(); a->Play("move"); }, 0, 0.1f},
      {"cross-faded", [](A a) { a->Play("stand"); a->CrossFade("move", 1); }, 0.1f, 0.1f},
      {"faded out, then faded in again", [](A a) {
         a->Play("stand");
         a->CrossFade("move", 0.1f);
         // Twice the length of the fade, so "stand" has stopped before it is faded in again.
         // Sampling also moved the times, so both are set back to 0 and the result shows one frame
         // alone.
         a->Sample(0.2f);
         a->GetState("stand")->time = 0;
         a->GetState("move")->time = 0;
         a->CrossFade("stand", 1);
       }, 0.1f, 0.1f},
      {"removed while playing", [](A a) { a->Play("stand"); a->RemoveClip("stand"); }, -1, 0},
      {"removed, added again and played", [](A a) {
         a->Play("stand");
         a->RemoveClip("stand");
         // A new clip under the old name must give a fresh state: it starts from 0 and plays, with
         // nothing left over from the removed one.
         auto c = std::make_shared<engine::AnimationClip>();
         c->name = "stand";
         a->AddClip(c, "stand");
         a->Play("stand");
       }, 0.1f, 0},
      {"copied playing from another", [](A a) {
         // This is a copy by value, so enabling it does not touch the component's own state until
         // CopyState writes it back. That way "move" starts playing without Play or CrossFade.
         engine::AnimationState from = *a->GetState("move");
         from.enabled = true;
         from.weight = 1;
         a->CopyState(from);
       }, 0, 0.1f},
  };
  for (const Case& k : cases) {
    engine::Animation* anm = MakeAnimation();
    // Two idle frames go first, so a state has to start advancing in an engine that was already
    // running without it. The expected 0.1 also shows that these frames are not counted in
    // afterwards.
    eng->Step(0.1f);  // nothing plays yet
    eng->Step(0.1f);
    k.act(anm);
    eng->Step(0.1f);
    engine::AnimationState* stand = anm->GetState("stand");
    if (k.stand < 0) {
      EXPECT_EQ(stand, nullptr) << k.what;
    } else {
      ASSERT_NE(stand, nullptr) << k.what;
      EXPECT_NEAR(stand->time, k.stand, 1e-5) << k.what;
    }
    EXPECT_NEAR(anm->GetState("move")->time, k.move, 1e-5) << k.what;
  }
}

// The state asked for last is asked first; a removal moves the others under it.
TEST_F(AnimationTest, StatesAreFoundByNameAcrossRemovals) {
  engine::Animation* anm = MakeAnimation();
  engine::AnimationState* move = anm->GetState("move");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(anm->GetState("move"), move);
  EXPECT_EQ(anm->GetState("stand")->name, "stand");
  // Makes "move" the state asked for last just before "stand", which was added ahead of it, is
  // removed. A position remembered from this lookup would then be out of date, yet the same
  // pointer has to come back.
  EXPECT_EQ(anm->GetState("move"), move);
  ASSERT_TRUE(anm->RemoveClip("stand"));
  EXPECT_EQ(anm->GetState("move"), move);
  // A removed name gives null, and it must not fall back to the state that took its place.
  EXPECT_EQ(anm->GetState("stand"), nullptr);
  ASSERT_TRUE(anm->RemoveClip("move"));
  EXPECT_EQ(anm->GetState("move"), nullptr);
}

TEST_F(AnimationTest, TemplateClipsBecomeStates) {
  std::string err;
  auto t = engine::Template::FromJson(
      R"({"name": "m", "components": [{"type": "Animation", "fields": {"clips": ["a", "b"], "clipFrameRates": [50]}}]})",
      &err);
  ASSERT_TRUE(t) << err;
  // The type name has to be registered before Instantiate, which needs it to turn the "Animation"
  // entry into a component. Parsing the template above works without it.
  eng->components().RegisterWithFields<engine::Animation>("Animation");
  engine::GameObject* go = eng->Instantiate(t);
  ASSERT_NE(go, nullptr);
  auto* anm = go->GetComponent<engine::Animation>();
  ASSERT_EQ(anm->GetClipCount(), 2);
  // The template lists two clips but one frame rate: "a" takes the 50, and "b", which has no
  // entry, gets the default of 30.
  EXPECT_FLOAT_EQ(anm->GetState("a")->frameRate(), 50);
  EXPECT_FLOAT_EQ(anm->GetState("b")->frameRate(), 30);
}

TEST_F(AnimationTest, RendererMaterialsAreCopiedOnceAndShareOnlyTheShader) {
  engine::GameObject* go = eng->CreateGameObject("body");
  auto* r = go->AddComponent<engine::Renderer>();
  auto shared = std::make_shared<engine::Material>(engine::Shader::Find("Role/Skin"));
  r->SetSharedMaterials({shared});
  EXPECT_TRUE(shared->shader->isSupported);
  EXPECT_EQ(shared->renderQueue(), 2000);
  // The first call to material() makes the renderer's own copy and later calls return it. Changing
  // the render queue of the copy to 2999 therefore leaves the shared material at 2000 for its
  // other users.
  auto own = r->material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->shader, shared->shader);
  EXPECT_EQ(r->material(), own) << "copies are made once";
  own->SetRenderQueue(2999);
  EXPECT_EQ(own->renderQueue(), 2999);
  EXPECT_EQ(shared->renderQueue(), 2000);
  // Find returns the same shader object for the same name, so shaders can be compared by pointer.
  // An empty name gives null.
  EXPECT_EQ(engine::Shader::Find("Role/Skin"), shared->shader);
  EXPECT_EQ(engine::Shader::Find(""), nullptr);
}

// Dots count only as a whole path segment: "a..b" passes, while "x/.." is refused although it
// climbs no higher than its start. A leading slash, a backslash anywhere and the empty name are
// refused as well.
TEST(ResourceNameGuard, RefusesNamesThatLeaveTheirFolder) {
  struct Case {
    const char* name;
    bool safe;
  };
  const Case cases[] = {
      {"playermodel101.bytes", true}, {"Prefab/Player/Player", true}, {"a..b", true},
      {"", false},                    {"../x", false},                {"a/../../x", false},
      {"/etc/passwd", false},         {"a\\b", false},                {"..\\x", false},
      {"x/..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::IsSafeRelativePath(c.name), c.safe) << c.name;
}

}  // namespace
