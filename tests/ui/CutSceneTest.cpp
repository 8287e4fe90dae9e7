// The full-screen curtain: loading its effect once per path, and the closing and opening
// routines awaited by a caller's own routine around its change.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/UICutScene.h"
#include "ui/UIFixture.h"

namespace {

class CutSceneTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Resource("Prefab/GUI/UICutScene", R"({"name": "Curtain",
        "components": [{"type": "UICutSceneEff", "fields": {"ant": {"ref": "Fade"}, "fFadeInDur": 0.3, "fFadeOutDur": 0.5}}],
        "children": [{"name": "Fade", "components": [{"type": "widgets.Animator"}]}]})");
    cut = eng->CreateGameObject("UIRoot")->AddComponent<UICutScene>();
  }
  UICutScene* cut = nullptr;
};

// A caller as the lobby views are: close, change, open, release.
engine::Routine Caller(UICutScene* cut, engine::Engine* eng, std::vector<std::pair<std::string, double>>* log,
                       std::string res = "Prefab/GUI/UICutScene") {
  cut->CreateRes(res);
  co_await cut->crCutSceneIn();
  log->emplace_back("change", eng->time().time);
  co_await cut->crCutSceneOut();
  log->emplace_back("open", eng->time().time);
  cut->ReleaseRes();
}

TEST_F(CutSceneTest, SamePathLoadsOnce) {
  EXPECT_EQ(UICutScene::Cur(), cut);
  cut->ReleaseRes();  // nothing loaded: nothing happens
  cut->CreateRes("Prefab/GUI/UICutScene");
  UICutSceneEff* first = cut->effCutScene.Get();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject()->name(), "Prefab/GUI/UICutScene");
  cut->CreateRes("Prefab/GUI/UICutScene");
  EXPECT_EQ(cut->effCutScene.Get(), first);
  EXPECT_EQ(cut->transform()->childCount(), 1);
  cut->CreateRes("Prefab/GUI/NoSuchCurtain");  // replaced by nothing
  EXPECT_FALSE(cut->effCutScene);
  EXPECT_EQ(cut->sCutSceneRes(), "Prefab/GUI/NoSuchCurtain");
  Frames(1);
  EXPECT_EQ(cut->transform()->childCount(), 0);
  eng->Destroy(cut->gameObject());
  Frames(1);
  EXPECT_EQ(UICutScene::Cur(), nullptr);
}

TEST_F(CutSceneTest, CallerAwaitsClosingAndOpening) {
  std::vector<std::pair<std::string, double>> log;
  const double t0 = eng->time().time;
  cut->StartCoroutine(Caller(cut, eng.get(), &log));
  widgets::Animator* ant = cut->effCutScene->ant.Get();
  ASSERT_TRUE(ant);
  EXPECT_EQ(ant->currentState(), "FadeIn");
  Frames(2);
  EXPECT_TRUE(log.empty());  // still closing
  for (int i = 0; i < 10 && log.empty(); ++i) Frames(1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_GE(log[0].second - t0, 0.3 - 1e-6);  // not before the closing ran out; the waits resume on frames
  EXPECT_LE(log[0].second - t0, 0.3 + 0.21);
  EXPECT_EQ(ant->currentState(), "FadeOut");
  EXPECT_EQ(ant->playCount(), 2);
  for (int i = 0; i < 10 && log.size() < 2; ++i) Frames(1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_GE(log[1].second - log[0].second, 0.5 - 1e-6);
  EXPECT_LE(log[1].second - log[0].second, 0.5 + 0.21);
  Frames(1);
  EXPECT_EQ(cut->transform()->childCount(), 0);  // the caller released it
}

TEST_F(CutSceneTest, WithoutAnEffectTheChangeHappensAtOnce) {
  std::vector<std::pair<std::string, double>> log;
  cut->StartCoroutine(Caller(cut, eng.get(), &log, "Prefab/GUI/NoSuchCurtain"));
  ASSERT_EQ(log.size(), 2u);  // both routines ended in the same frame
  EXPECT_EQ(log[0].second, log[1].second);
}

}  // namespace
