// The immediate-mode GUI pass (after the late updates, only for components that draw, draws
// recorded per frame and dropped outside the pass) and the recorded particle emission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/GUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"

namespace {

struct GUITrace {
  std::vector<std::string> calls;
};

// Draws one texture per frame and notes where its hooks ran.
class GUIDrawer : public engine::Component {
 public:
  GUITrace* trace = nullptr;
  std::string tex = "bar";
  void Update() override { trace->calls.push_back(tex + ".Update"); }
  void LateUpdate() override { trace->calls.push_back(tex + ".LateUpdate"); }
  void OnGUI() override {
    trace->calls.push_back(tex + ".OnGUI");
    engine::GUI::DrawTextureWithTexCoords({10, 20, 30, 4}, tex, {0, 0, 0.5f, 1});
  }
};

// Only updates: never visited by the GUI pass.
class PlainUpdater : public engine::Component {
 public:
  GUITrace* trace = nullptr;
  void Update() override { trace->calls.push_back("plain.Update"); }
};

class GUIParticleTest : public EngineTest {};

TEST_F(GUIParticleTest, TheGUIPassRunsAfterTheLateUpdatesAndRecordsTheFramesDraws) {
  GUITrace t;
  auto* a = eng->CreateGameObject("A")->AddComponent<GUIDrawer>();
  a->trace = &t;
  auto* p = eng->CreateGameObject("P")->AddComponent<PlainUpdater>();
  p->trace = &t;
  auto* b = eng->CreateGameObject("B")->AddComponent<GUIDrawer>();
  b->trace = &t;
  b->tex = "bg";
  Frames(1);
  EXPECT_EQ(t.calls, (std::vector<std::string>{"bar.Update", "plain.Update", "bg.Update", "bar.LateUpdate",
                                               "bg.LateUpdate", "bar.OnGUI", "bg.OnGUI"}));
  ASSERT_EQ(eng->guiDraws().size(), 2u);
  EXPECT_EQ(eng->guiDraws()[0].texture, "bar");
  EXPECT_EQ(eng->guiDraws()[0].position, (engine::Rect{10, 20, 30, 4}));
  EXPECT_EQ(eng->guiDraws()[0].texCoords, (engine::Rect{0, 0, 0.5f, 1}));
  EXPECT_EQ(eng->guiDraws()[1].texture, "bg");

  // The next frame's pass replaces the list; an inactive object draws nothing.
  b->gameObject()->SetActive(false);
  Frames(1);
  ASSERT_EQ(eng->guiDraws().size(), 1u);
  EXPECT_EQ(eng->guiDraws()[0].texture, "bar");
  // Outside the pass a draw is dropped.
  engine::GUI::DrawTexture({0, 0, 1, 1}, "stray");
  EXPECT_EQ(eng->guiDraws().size(), 1u);
  // Components without a GUI hook keep being updated.
  t.calls.clear();
  Frames(1);
  EXPECT_EQ(t.calls, (std::vector<std::string>{"bar.Update", "plain.Update", "bar.LateUpdate", "bar.OnGUI"}));
}

TEST_F(GUIParticleTest, AParticleSystemRecordsWhatItWasAskedToEmit) {
  auto* ps = eng->CreateGameObject("Press")->AddComponent<engine::ParticleSystem>();
  EXPECT_FALSE(ps->isPlaying());
  ps->Emit(1);
  ps->Emit(0);
  ps->Emit(-3);
  ps->Emit(4);
  EXPECT_EQ(ps->emittedCount(), 5);
  EXPECT_EQ(ps->emitCalls(), 2);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->playCount(), 1);
}

}  // namespace
