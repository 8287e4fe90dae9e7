// The screen post-effects from the shipped "Prefab/EffectManager" on the virtual clock: the
// blur's strength curve on the fixed-step clock, which requests a running blur ignores, the
// scene camera's switch to the one back buffer and back, the grayscale beside the blur, and
// broken templates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/ProjectLayers.h"
#include "fx/CEffectManager.h"
#include "fx/HitPostComponents.h"
#include "fx/post/CBlur.h"
#include "fx/post/CGrayscale.h"
#include "fx/post/CPostProcess.h"
#include "fx/post/CRendererB.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "PostEffectSupport.h"
#include "support/EngineHarness.h"

namespace {

constexpr float kStep = 0.05f;

class PostEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng = &h.Start();
    // Must equal the step used by Frames. With another ratio, the frame counts in these tests
    // would no longer match the curve times.
    eng->time().fixedDeltaTime = kStep;
    RegisterHitAndPostComponents(eng->components());
    eng->components().RegisterWithFields<engine::Camera>("Camera");
    eng->components().RegisterWithFields<engine::Renderer>("Renderer");
    // The layer test looks up "PostProcess" by name, which needs the project's names set on this
    // engine.
    ProjectLayers::Name(eng->physics());
    engine::GameObject* main = eng->CreateGameObject("Main Camera");
    main->SetTag("MainCamera");
    mainCam = main->AddComponent<engine::Camera>();
    // A child of the main camera, and the camera whose output the effects redirect to the back
    // buffer.
    sceneCam = eng->CreateGameObject("SceneCamera", main->transform())->AddComponent<engine::Camera>();
    ASSERT_TRUE(posttest::ShipEffectManager(*eng));
    Frames(1);  // the post-effect object sets itself up
    pp = CPostProcess::Instance();
    // A fatal failure in SetUp skips the test body, so the tests can follow pp and its blur
    // without checking again.
    ASSERT_NE(pp, nullptr);
    ASSERT_NE(pp->m_Blur.Get(), nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng->Step(kStep);
  }
  CBlur& Blur() { return *pp->m_Blur; }
  CGrayscale& Gray() { return *pp->m_Grayscale; }
  // z carries the strength; x and y carry the centre of a radial blur.
  float Strength() { return Blur().m_Renderer->m_Parameter.z; }
  int State() { return CEffectManager::Cur()->m_iModuleState; }

  EngineHarness h{"posteffects"};
  engine::Engine* eng = nullptr;
  engine::Camera* mainCam = nullptr;
  engine::Camera* sceneCam = nullptr;
  CPostProcess* pp = nullptr;
};

TEST_F(PostEffectsTest, TheBlurRisesAndFallsOnTheFixedStepClockThenStopsEverything) {
  EXPECT_FALSE(Blur().gameObject()->activeSelf()) << "off until a blur starts";
  CEffectManager::PlayPostBlurHorizontal(0.5f, 0.2f, 0.3f);
  CEffectManager::PlayPostGrayscale(1, 0.5f, true);
  EXPECT_EQ(sceneCam->targetTexture, nullptr) << "applied only when the scene camera renders";
  struct Point {
    int frames;  // after the start
    float strength;
  };
  int done = 0;
  // Strength 0.5 rises over 0.2 s and falls over 0.3 s. At 0.1 s it is half way up, 0.25; at 0.2 s
  // full, 0.5; at 0.35 s half way down, 0.25; at 0.5 s it is 0 but the blur is still on.
  for (Point p : {Point{2, 0.25f}, Point{4, 0.5f}, Point{7, 0.25f}, Point{10, 0}}) {
    // The points count frames from the start, so only the difference is stepped: 2, 2, 3 and 3.
    Frames(p.frames - done);
    done = p.frames;
    EXPECT_NEAR(Strength(), p.strength, 1e-4f) << p.frames * kStep << " s";
    // The value must also arrive in the material, where the shader reads it.
    EXPECT_NEAR(Blur().m_Renderer->GetComponent<engine::Renderer>()->sharedMaterial()->GetFloat("g_fParameter"),
                p.strength, 1e-4f);
    EXPECT_EQ(sceneCam->targetTexture, CEffectManager::Cur()->BackBuffer());
  }
  // The eleventh frame, at 0.55 s, is the first one past the 0.5 s total.
  Frames(1);
  EXPECT_EQ(State(), EMS_NONE) << "the blur's end stops the grayscale too";
  EXPECT_EQ(sceneCam->targetTexture, nullptr);
  EXPECT_FALSE(Blur().gameObject()->activeSelf());
  EXPECT_EQ(Blur().m_eBlurMode, CBlur::BM_NONE);
}

TEST_F(PostEffectsTest, ARunningBlurIgnoresFixedRequestsAndAFollowingRadialBlurRestartsIt) {
  CEffectManager::PlayPostBlurRadialIn(0.25f, 0.75f, 1, 0.2f, 0.2f);
  // At 0.15 s of a 0.2 s rise the strength is 0.75.
  Frames(3);
  const float before = Strength();
  CEffectManager::PlayPostBlurHorizontal(1, 0.2f, 0.2f);
  CEffectManager::PlayPostBlurRadialOut(0.5f, 0.5f, 1, 0.2f, 0.2f);
  CEffectManager::PlayPostBlurRadialOut(engine::Vector3{0, 0, 10}, 1, 0.2f, 0.2f);
  // A request that restarted the curve would give 0.25 here. The running blur goes on to 0.2 s and
  // full strength, so the value must be above the earlier one.
  Frames(1);
  EXPECT_EQ(Blur().m_eBlurMode, CBlur::BM_RADIAL_IN);
  EXPECT_GT(Strength(), before);
  EXPECT_NEAR(Blur().m_Renderer->m_Parameter.x, 0.25f, 1e-6f);
  EXPECT_NEAR(Blur().m_Renderer->m_Parameter.y, 0.75f, 1e-6f);

  // Following an object: the curve starts over and the centre is the object's screen place.
  engine::GameObject* hero = eng->CreateGameObject("Hero");
  // Ten units back and looking along +z, the camera sees the origin in the middle of the screen,
  // hence the centre (0.5, 0.5) below.
  mainCam->transform()->SetPosition({0, 0, -10});
  hero->transform()->SetPosition({0, 0, 0});
  CEffectManager::PlayPostBlurRadialOut(hero, 1, 0.2f, 0.2f);
  Frames(1);
  EXPECT_EQ(Blur().m_eBlurMode, CBlur::BM_RADIAL_OUT);
  // One frame into a new 0.2 s rise is 0.05 / 0.2 = 0.25; the old curve would be at 0.75, on its
  // way down.
  EXPECT_NEAR(Strength(), 0.25f, 1e-4f);
  EXPECT_NEAR(Blur().m_Renderer->m_Parameter.x, 0.5f, 1e-4f);
  EXPECT_NEAR(Blur().m_Renderer->m_Parameter.y, 0.5f, 1e-4f);
  auto mat = Blur().m_Renderer->GetComponent<engine::Renderer>()->sharedMaterial();
  // The blur mode picks the shader, and the material samples the back buffer by its name.
  EXPECT_EQ(mat->shader->name, "Effect/Post/Blur Radial Out");
  EXPECT_EQ(mat->mainTexture, "BackBufferMain");
  EXPECT_NEAR(mat->GetVector("g_f4Parameter").z, 0.25f, 1e-4f);
}

TEST_F(PostEffectsTest, TheBackBufferIsMadeOnceAtTheScreenSizeOfItsFirstUse) {
  // The counter runs on across tests, so only the difference from this value means anything.
  const int made = engine::RenderTexture::CreatedCount();
  eng->app().screenWidth = 800;
  eng->app().screenHeight = 600;
  // The ramps add up to 0.1 s, so the blur is over well within the five frames and the buffer
  // exists before the screen grows.
  CEffectManager::PlayPostBlurHorizontal(1, 0.05f, 0.05f);
  Frames(5);
  ASSERT_EQ(State(), EMS_NONE);
  eng->app().screenWidth = 1920;
  eng->app().screenHeight = 1080;
  CEffectManager::PlayPostGrayscale(1, 0.1f, false);
  Frames(1);
  auto bb = CEffectManager::Cur()->BackBuffer();
  EXPECT_EQ(sceneCam->targetTexture, bb);
  EXPECT_EQ(engine::RenderTexture::CreatedCount(), made + 1);
  // The buffer keeps the first size although the screen is now 1920 by 1080.
  EXPECT_EQ(bb->width, 800);
  EXPECT_EQ(bb->height, 600);
  EXPECT_EQ(bb->depth, 16);
  EXPECT_EQ(bb->filterMode, engine::FilterMode::Point);
  EXPECT_EQ(bb->name, "BackBufferMain");
}

TEST_F(PostEffectsTest, TheBlurWinsTheAdjustmentAndStoppingTheLastEffectGivesTheScreenBack) {
  // The grayscale is asked for first, and both requests fall before the same frame. The blur's ten
  // seconds keep it running through the whole test.
  CEffectManager::PlayPostGrayscale(1, 0.1f, false);
  CEffectManager::PlayPostBlurHorizontal(1, 5, 5);
  Frames(1);
  EXPECT_TRUE(Blur().gameObject()->activeSelf());
  EXPECT_FALSE(Gray().gameObject()->activeSelf()) << "only the blur is switched on";
  CEffectManager::StopPostGrayscale();
  Frames(1);
  EXPECT_EQ(State(), EMS_POST_BLUR);
  EXPECT_TRUE(Blur().gameObject()->activeSelf());
  EXPECT_EQ(sceneCam->targetTexture, CEffectManager::Cur()->BackBuffer());
  CEffectManager::StopPostBlur();
  // Read before the frame: an unchanged count afterwards means the camera did not draw into the
  // texture once more.
  const int rendered = sceneCam->renderedToTexture();
  Frames(1);
  EXPECT_EQ(sceneCam->targetTexture, nullptr);
  EXPECT_EQ(sceneCam->renderedToTexture(), rendered) << "switched back before that frame's render";

  // The grayscale alone moves to its target at once without smoothing.
  CEffectManager::PlayPostGrayscale(0.8f, 0.1f, false);
  Frames(2);
  EXPECT_TRUE(Gray().gameObject()->activeSelf());
  EXPECT_NEAR(Gray().m_Renderer->m_Parameter, 0.8f, 1e-6f);
}

// Zero durations end their ramp at once instead of dividing by zero.
TEST_F(PostEffectsTest, ZeroRampTimesGiveAFiniteStrength) {
  // The curve itself, at the start instant too (0 / 0 there before).
  struct Point {
    float t, in, out, share;
  };
  // A share of -1 means the curve is over. With no rise it starts at full; with no ramps it is
  // full at 0 and over at 0.05. At 0.35 with ramps of 0.2 and 0.3 it is 0.15 into the fall, so
  // half.
  for (Point p : {Point{0, 0, 0.2f, 1}, Point{0, 0, 0, 1}, Point{0.05f, 0, 0, -1}, Point{0.1f, 0.1f, 0, 1},
                  Point{0.1f, 0.2f, 0.3f, 0.5f}, Point{0.35f, 0.2f, 0.3f, 0.5f}}) {
    const float got = CBlur::Curve(p.t, p.in, p.out);
    ASSERT_TRUE(std::isfinite(got)) << p.t << " " << p.in << " " << p.out;
    EXPECT_NEAR(got, p.share, 1e-5f) << p.t << " " << p.in << " " << p.out;
  }
  struct Case {
    float in, out;
    int frames;      // after the start; the first switches the blur on
    float strength;  // < 0: stopped
  };
  // After two frames, 0.1 s, a blur without a rise is half way down its 0.2 s fall, and after six
  // it has stopped. A 0.1 s rise without a fall is full at two frames and gone at three.
  for (Case c : {Case{0, 0.2f, 2, 0.5f}, Case{0, 0.2f, 6, -1}, Case{0.1f, 0, 2, 1}, Case{0.1f, 0, 3, -1}}) {
    // A running blur ignores a new fixed request, so each case begins from a stopped state.
    CEffectManager::StopAll();
    Frames(1);
    CEffectManager::PlayPostBlurHorizontal(1, c.in, c.out);
    Frames(c.frames);
    if (c.strength < 0) {
      EXPECT_EQ(State(), EMS_NONE) << c.in << "/" << c.out;
    } else {
      EXPECT_TRUE(std::isfinite(Strength()));
      EXPECT_NEAR(Strength(), c.strength, 1e-4f) << c.in << "/" << c.out;
    }
  }
}

TEST_F(PostEffectsTest, TheMainCameraStopsDrawingThePostProcessLayer) {
  // -1 sets every layer bit, so a cleared one can only come from the check below.
  mainCam->cullingMask = -1;
  CEffectManager::Cur()->CheckEnvironment();
  EXPECT_FALSE(mainCam->RendersLayer(eng->physics().NameToLayer("PostProcess")));
  EXPECT_TRUE(mainCam->RendersLayer(ProjectLayers::kPlayer));
}

// A template missing a part logs it and leaves that effect off; the other still runs.
TEST_F(PostEffectsTest, ABrokenEffectTemplateLogsItsMissingPartAndStaysOff) {
  struct Case {
    const char* blurChildren;
    const char* message;
  };
  // Each row leaves out one thing from the blur: the camera object, its Camera component, the
  // renderer object, or the Renderer component on it.
  const Case cases[] = {
      {R"([{"name": "Renderer", "components": [{"type": "Renderer"}, {"type": "CRendererB"}]}])", "Not find Camera Object"},
      {R"([{"name": "Camera"}, {"name": "Renderer", "components": [{"type": "Renderer"}]}])", "Not find Post Image Camera"},
      {R"([{"name": "Camera", "components": [{"type": "Camera"}]}])", "Not find Renderer Object"},
      {R"([{"name": "Camera", "components": [{"type": "Camera"}]}, {"name": "Renderer"}])", "Not find MeshRenderer Component"},
  };
  for (const Case& c : cases) {
    // Each row gets a newly started engine, with types, camera and template set up again. The
    // fixture's mainCam, sceneCam and pp still point at what SetUp made, so the checks below go
    // through CPostProcess::Instance() instead.
    h.Start();
    eng = h.eng.get();
    RegisterHitAndPostComponents(eng->components());
    eng->components().RegisterWithFields<engine::Camera>("Camera");
    eng->components().RegisterWithFields<engine::Renderer>("Renderer");
    engine::GameObject* main = eng->CreateGameObject("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<engine::Camera>();
    // Only the blur's children vary; the grayscale is whole in every row, so it can show that one
    // broken effect does not take the other down.
    std::string json = std::string(R"({"name": "EffectManager", "components": [{"type": "CEffectManager"}, {"type": "CPostProcess"}],
      "children": [{"name": "Blur", "components": [{"type": "CBlur"}], "children": )") + c.blurChildren + R"(},
        {"name": "Grayscale", "components": [{"type": "CGrayscale"}], "children": [
          {"name": "Camera", "components": [{"type": "Camera"}]},
          {"name": "Renderer", "components": [{"type": "Renderer"}, {"type": "CRendererG"}]}]}]})";
    std::string err;
    auto t = engine::Template::FromJson(json, &err);
    ASSERT_TRUE(t) << err;
    eng->resources().RegisterTemplate("Prefab/EffectManager", t);
    ASSERT_TRUE(CEffectManager::Initialize());
    // The parts are looked up in the first frame, so the message is in the log after it.
    h.Frames(1, kStep);
    EXPECT_TRUE(h.Logged(c.message)) << c.message;
    CEffectManager::PlayPostBlurHorizontal(1, 1, 1);
    h.Frames(2, kStep);
    EXPECT_FALSE(CPostProcess::Instance()->m_Blur->gameObject()->activeSelf()) << c.message;
    // The blur request has to go first, because a blur wins over a grayscale.
    CEffectManager::StopAll();
    CEffectManager::PlayPostGrayscale(0.5f, 0.1f, false);
    h.Frames(2, kStep);
    EXPECT_NEAR(CPostProcess::Instance()->m_Grayscale->m_Renderer->m_Parameter, 0.5f, 1e-6f) << c.message;
  }
}

}  // namespace
