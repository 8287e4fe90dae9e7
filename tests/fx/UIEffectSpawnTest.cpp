// A widget's effect takes its panel's draw-call queue: the effect's shown renderers only, or
// with the deep walk the hidden ones too (their hidden state kept); a spawner that finds its
// panel only after its first play applies the queue on the next frame.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "../platform/widgets/WidgetFixture.h"
#include "data/EffectResourceMgr.h"
#include "fx/EffectComponents.h"
#include "fx/HitPostComponents.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Atlas.h"
#include "platform/widgets/Sprite.h"
#include "support/Mutate.h"

namespace {

constexpr const char* kPath = "Prefab/Effect/UI/TestGlow";

class UIEffectSpawnTest : public WidgetFixture {
 protected:
  void SetUp() override {
    eng.components().RegisterWithFields<engine::Renderer>("Renderer");
    RegisterEffectComponents(eng.components());
    std::string err;
    auto t = engine::Template::FromJson(R"({"name": "TestGlow", "components": [{"type": "EfUIObj", "fields": {"fLifeSpan": 1}}],
        "children": [{"name": "Shown", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"]}}]},
                     {"name": "Hidden", "active": false, "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"]}}]}]})",
                                        &err);
    ASSERT_TRUE(t) << err;
    EffectResourceMgr::Instance().mapEffectPrefabs[kPath] = EffectResourceMgr::ResNode{1, t};
    // Two atlases in turn: draw calls at queues 3000 to 3003.
    auto* a = eng.CreateGameObject("A")->AddComponent<widgets::Atlas>();
    auto* b = eng.CreateGameObject("B")->AddComponent<widgets::Atlas>();
    a->SetTexture("a.png", 64, 64);
    b->SetTexture("b.png", 64, 64);
    a->SetSprites({{"icon", 0, 0, 32, 32}});
    b->SetSprites({{"icon", 0, 0, 32, 32}});
    for (int i = 0; i < 4; ++i) {
      auto* s = MakeWith<widgets::Sprite>("S");
      s->SetAtlas(i % 2 ? b : a);
      s->SetSpriteName("icon");
      s->SetDepth(i + 1);
    }
    Frames(1);
  }
  void TearDown() override { EffectResourceMgr::Instance().mapEffectPrefabs.erase(kPath); }

  UIEffectObjSpawn* Spawner(bool deep, bool withPanel) {
    engine::GameObject* go = Make("Glow");
    go->SetActive(false);
    auto* s = go->AddComponent<UIEffectObjSpawn>();
    s->sEffectPath = kPath;
    s->eRenderQueueRefType = UIDef::eRenderQueueRefType::max;
    s->nRenderQueueDelta = 1;
    s->bIterateDeepForRQ = deep;
    if (withPanel) s->plRenderQueueRef = panel;
    go->SetActive(true);
    return s;
  }
  static int Queue(UIEffectObjSpawn* s, const char* child) {
    return s->mEfObj->transform()->Find(child)->gameObject()->GetComponent<engine::Renderer>()->materials()[0]->renderQueue();
  }
};

TEST_F(UIEffectSpawnTest, TheEffectTakesThePanelsQueueOnShownOrAllRenderers) {
  ASSERT_EQ(panel->HighestRenderQueue(), 3003);
  for (bool deep : {false, true}) {
    SCOPED_TRACE(deep ? "deep" : "shown only");
    UIEffectObjSpawn* s = Spawner(deep, true);
    ASSERT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->nLastRenderQueue, 3004);
    EXPECT_EQ(Queue(s, "Shown"), 3004);
    EXPECT_EQ(Queue(s, "Hidden") == 3004, deep);
    EXPECT_FALSE(s->mEfObj->transform()->Find("Hidden")->gameObject()->activeSelf()) << "left hidden";
  }
}

TEST_F(UIEffectSpawnTest, ASpawnerWithoutItsPanelAppliesTheQueueOnTheNextFrameAndHidesWhenPlayedOut) {
  UIEffectObjSpawn* s = Spawner(false, false);
  ASSERT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->plRenderQueueRef.Get(), panel) << "the nearest panel up the parents";
  EXPECT_EQ(s->nLastRenderQueue, 0) << "no queue in the first play";
  Frames(1);
  EXPECT_EQ(s->nLastRenderQueue, 3004);
  EXPECT_EQ(Queue(s, "Shown"), 3004);
  Frames(60);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_NE(s->mEfObj.Get(), nullptr) << "kept for the next play";
}

TEST_F(UIEffectSpawnTest, ATemplateThatIsNoFormEffectLeavesNothingBehindHoweverOftenItPlays) {
  std::string err;
  EffectResourceMgr::Instance().mapEffectPrefabs[kPath].go = engine::Template::FromJson(R"({"name": "Plain"})", &err);
  UIEffectObjSpawn* s = Spawner(false, true);
  for (int i = 0; i < 3; ++i) s->PlayEffect();
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->transform()->Children().empty());
}

// A spawner removed on its own takes its effect with it at once, however it goes.
TEST_F(UIEffectSpawnTest, ASpawnerDestroyedAloneDestroysItsEffectAtOnce) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "at once" : "at the frame's end");
    UIEffectObjSpawn* s = Spawner(false, true);
    engine::GameObject* widget = s->gameObject();
    engine::Handle<engine::GameObject> fx = s->mEfObj->gameObject();
    ASSERT_TRUE(fx);
    if (immediate) eng.DestroyImmediate(s);
    else eng.Destroy(s);
    Frames(1);
    EXPECT_FALSE(fx) << "no orphaned effect under the widget";
    EXPECT_TRUE(widget->transform()->Children().empty());
  }
}

// Damaged spawner and effect templates (edited under a fixed seed) are refused or run without
// harm: a queue, when one is applied, is always the panel's highest plus the offset.
TEST_F(UIEffectSpawnTest, DamagedSpawnerAndEffectTemplatesNeverHarmTheForm) {
  RegisterHitAndPostComponents(eng.components());
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/EffUI/StandGlow.prefab");
  std::stringstream glow;
  glow << in.rdbuf();
  const std::string spawner = std::string(R"({"name": "Glow", "components": [{"type": "UIEffectObjSpawn", "fields": {"sEffectPath": ")") +
                              kPath + R"(", "eRenderQueueRefType": 1, "nRenderQueueDelta": 1, "bIterateDeepForRQ": true}}]})";
  std::mt19937 rng(20261228);
  auto& prefabs = EffectResourceMgr::Instance().mapEffectPrefabs;
  for (int i = 0; i < 200; ++i) {
    std::string err;
    // The manager caches only templates that read; a damaged one that does not is never offered.
    if (auto fx = engine::Template::FromJson(testsupport::Mutate(glow.str(), rng), &err)) prefabs[kPath].go = fx;
    auto t = engine::Template::FromJson(i % 2 ? spawner : testsupport::Mutate(spawner, rng), &err);
    if (!t) continue;
    engine::Handle<engine::GameObject> go = eng.Instantiate(t, ui->transform());
    Frames(3, 0.05f);
    if (!go) continue;
    if (auto* s = go->GetComponent<UIEffectObjSpawn>()) {
      s->PlayEffect();
      Frames(1);
      if (s->nLastRenderQueue != 0) {
        EXPECT_EQ(s->nLastRenderQueue, panel->HighestRenderQueue() + s->nRenderQueueDelta);
      }
    }
    eng.DestroyImmediate(go.Get());
  }
  Frames(1);
}

}  // namespace
