// Still copies of live objects, held poses of legacy animation, and parts hung on bones.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Animation.h"
#include "platform/engine/BoneBinding.h"
#include "platform/engine/FrozenCopy.h"
#include "platform/engine/Renderer.h"

namespace {

// Builds a small model with a running clip and uses it to check that a copy keeps its look while
// its animation stands still, and that a held pose does not advance. Time moves only through
// Frames, so clip times can be worked out from the number of steps. The bone test builds its own
// tree instead, and checks the search order and what hanging a part on a bone does to its local
// placement.
class FrozenCopyTest : public EngineTest {
 protected:
  // model ─ body (renderer, switched off) ─ hand ; model ─ hidden (inactive) ; a running clip.
  engine::GameObject* MakeModel() {
    // Tag, layer, mirrored scale, switched-off renderer and inactive child all differ from a plain
    // new object, so a copy that skipped one of them would fail.
    engine::GameObject* model = eng->CreateGameObject("model");
    model->SetTag("Player");
    model->SetLayer(8);
    model->transform()->SetLocalScale(engine::Vector3(1, 1, -1));
    auto* anm = model->AddComponent<engine::Animation>();
    for (const char* n : {"stand", "cast"}) {
      auto c = std::make_shared<engine::AnimationClip>();
      c->name = n;
      anm->AddClip(c, n);
    }
    // Only "cast" runs; "stand" is merely added, which lets the held-pose test start from a clip
    // that is not playing.
    anm->Play("cast");
    engine::GameObject* body = eng->CreateGameObject("body", model->transform());
    body->transform()->SetLocalPosition(engine::Vector3(0, 1, 0));
    auto* r = body->AddComponent<engine::Renderer>();
    r->SetSharedMaterials({engine::Material::FromShader("Body")});
    r->SetEnabled(false);
    eng->CreateGameObject("hand", body->transform())->transform()->SetLocalPosition(engine::Vector3(0.5f, 0, 0));
    eng->CreateGameObject("hidden", model->transform())->SetActive(false);
    return model;
  }
};

TEST_F(FrozenCopyTest, ACopyKeepsTheTreePlacementMaterialsAndAStillPose) {
  engine::GameObject* model = MakeModel();
  Frames(3, 0.1f);  // the clip is 0.3 s in
  engine::GameObject* copy = engine::CopyFrozen(*eng, model);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "model");
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_EQ(copy->transform()->localScale(), (engine::Vector3{1, 1, -1}));
  // The path lookup also proves the nesting: hand must sit below body, not directly below the
  // copy.
  engine::Transform* hand = copy->transform()->Find("body/hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->localPosition(), (engine::Vector3{0.5f, 0, 0}));
  EXPECT_FALSE(copy->transform()->Find("hidden")->gameObject()->activeSelf());
  auto* r = copy->transform()->Find("body")->gameObject()->GetComponent<engine::Renderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->enabled());
  // Compared with the source's own material, so the copy has to share it rather than carry
  // another.
  EXPECT_EQ(r->sharedMaterial(), model->transform()->Find("body")->gameObject()->GetComponent<engine::Renderer>()->sharedMaterial());
  auto* anm = copy->GetComponent<engine::Animation>();
  ASSERT_NE(anm, nullptr);
  ASSERT_EQ(anm->GetClipCount(), 2);
  EXPECT_NEAR(anm->GetState("cast")->time, 0.3f, 1e-5);
  // Another 0.3 s passes for both: the source goes from 0.3 to 0.6 while the copy keeps the 0.3 it
  // was taken at.
  Frames(3, 0.1f);
  EXPECT_NEAR(anm->GetState("cast")->time, 0.3f, 1e-5) << "the copy stands still";
  EXPECT_NEAR(model->GetComponent<engine::Animation>()->GetState("cast")->time, 0.6f, 1e-5) << "the source goes on";
  // A null source gives a null copy.
  EXPECT_EQ(engine::CopyFrozen(*eng, nullptr), nullptr);
}

TEST_F(FrozenCopyTest, AHeldPoseIsSampledOnceAtItsTimeAndRemovedClipsAreGone) {
  engine::GameObject* model = MakeModel();
  auto* anm = model->GetComponent<engine::Animation>();
  EXPECT_TRUE(anm->sampledPose().empty()) << "nothing sampled yet";
  // Holding a pose also ends the running clip, as the IsPlaying check below shows.
  ASSERT_TRUE(anm->HoldPose("stand", 0.24f));
  ASSERT_EQ(anm->sampledPose().size(), 1u);
  EXPECT_EQ(anm->sampledPose()[0].name, "stand");
  EXPECT_FLOAT_EQ(anm->sampledPose()[0].time, 0.24f);
  EXPECT_FALSE(anm->IsPlaying("cast"));
  // Two frames add 0.2 s to a playing clip; the held one must still read 0.24.
  Frames(2);
  EXPECT_FLOAT_EQ(anm->GetState("stand")->time, 0.24f);
  // A clip name that was never added is refused.
  EXPECT_FALSE(anm->HoldPose("fly", 1));
  EXPECT_TRUE(anm->RemoveClip("stand"));
  // The second removal finds nothing and says so; of two clips one is left.
  EXPECT_FALSE(anm->RemoveClip("stand"));
  EXPECT_EQ(anm->GetClip("stand"), nullptr);
  EXPECT_NE(anm->GetClip("cast"), nullptr);
  EXPECT_EQ(anm->GetClipCount(), 1);
}

TEST_F(FrozenCopyTest, BonesAreFoundRootFirstThenChildByChildAndPartsHangAtTheirOrigin) {
  // root ─ a ─ x(1) ; root ─ x(2) : depth first finds the x below a.
  engine::GameObject* root = eng->CreateGameObject("x");
  engine::GameObject* a = eng->CreateGameObject("a", root->transform());
  engine::GameObject* deep = eng->CreateGameObject("x", a->transform());
  eng->CreateGameObject("y", root->transform());
  struct Case {
    const char* name;
    engine::Transform* found;
  };
  // The search counts its starting transform: the root is itself named "x", so it is returned
  // before the "x" below a. Starting at a instead reaches the deeper one.
  for (const Case& c : {Case{"x", root->transform()}, Case{"a", a->transform()}, Case{"none", nullptr}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::FindBone(root->transform(), c.name), c.found);
  }
  EXPECT_EQ(engine::FindBone(a->transform(), "x"), deep->transform());
  EXPECT_EQ(engine::FindBone(nullptr, "x"), nullptr);

  engine::GameObject* part = eng->CreateGameObject("blade");
  // Offset and scale are set away from their defaults so that the reset by BindToBone can be seen.
  part->transform()->SetLocalPosition(engine::Vector3(3, 4, 5));
  part->transform()->SetLocalScale(engine::Vector3(2, 2, 2));
  // Moves the bone off the world origin; otherwise a part left at the origin would pass the
  // position check too.
  deep->transform()->SetLocalPosition(engine::Vector3(1, 0, 0));
  engine::BindToBone(part->transform(), deep->transform());
  EXPECT_EQ(part->transform()->parent(), deep->transform());
  EXPECT_EQ(part->transform()->localPosition(), engine::Vector3());
  EXPECT_EQ(part->transform()->localScale(), (engine::Vector3{1, 1, 1}));
  EXPECT_EQ(part->transform()->position(), deep->transform()->position());
}

}  // namespace
