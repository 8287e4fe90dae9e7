// Camera places and the main camera director (priorities, blends, look-at, shake on top),
// the aspect-ratio fit, the camera shake's decay and slow motion on real time through the
// client's frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/ClientFixture.h"
#include "app/CoreComponents.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Template.h"
#include "scene/CamPlaceMgr.h"
#include "scene/CamShakeMgr.h"
#include "scene/CamSlowMotionMgr.h"
#include "scene/MainCamDirector.h"
#include "support/EngineHarness.h"

namespace {

using V3 = engine::Vector3;

void ExpectNear(V3 a, V3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

void ResetShake() {
  CamShakeMgr& m = CamShakeMgr::Instance();
  m.m_vShakeDirNormalized = {};
  m.m_fShakeMagnitute = m.m_fShakeDuration = m.m_fShakeCurTime = 0;
}

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    RegisterCoreComponents(*h.eng);
    CamPlaceMgr::Instance().Clear();
    ResetShake();
    cam = h.eng->CreateGameObject("MainCamera");
    cam->AddComponent<engine::Camera>();
    dir = cam->AddComponent<MainCamDirector>();
  }
  void TearDown() override {
    CamPlaceMgr::Instance().Clear();
    ResetShake();
  }
  // A place at pos looking at look; with no look-at point when `withLook` is false.
  CamPlace* Place(const char* name, V3 pos, V3 look, int prio, float blend = 0.2f, bool withLook = true) {
    engine::GameObject* go = h.eng->CreateGameObject(name);
    go->SetActive(false);  // fill it before it registers
    go->transform()->SetPosition(pos);
    CamPlace* p = go->AddComponent<CamPlace>();
    p->nPriority = prio;
    p->fBlendTime = blend;
    if (withLook) {
      engine::GameObject* l = h.eng->CreateGameObject("look", go->transform());
      l->transform()->SetPosition(look);
      p->trLookAt = l->transform();
    }
    go->SetActive(true);
    return p;
  }
  // One frame of dt with the director's steps as a scene runs them.
  void Frame(float dt) {
    h.eng->Step(dt);
    dir->DoUpdate();
    dir->DoLateUpdate();
  }
  V3 CamPos() const { return cam->transform()->position(); }

  EngineHarness h{"camdirector"};
  engine::GameObject* cam = nullptr;
  MainCamDirector* dir = nullptr;
};

TEST_F(DirectorTest, PriorityTiesGoToTheFirstAndChangesBlendOverTheNewPlacesTime) {
  CamPlace* a = Place("A", {0, 0, -10}, {0, 0, 0}, 1, 0.4f);
  CamPlace* b = Place("B", {50, 0, -10}, {50, 0, 0}, 1);
  EXPECT_EQ(CamPlaceMgr::Instance().CurPlace(), a) << "a tie stays with the first";
  Frame(0.05f);
  ExpectNear(CamPos(), {0, 0, -10}, "the first place is taken without a blend");
  ExpectNear(cam->transform()->forward(), {0, 0, 1}, "looking at its look-at point");

  CamPlace* c = Place("C", {10, 0, -10}, {10, 0, 0}, 5, 0.2f);
  EXPECT_EQ(CamPlaceMgr::Instance().CurPlace(), c);
  Frame(0.1f);
  ExpectNear(CamPos(), {5, 0, -10}, "halfway at 0.1 s of a 0.2 s blend");
  Frame(0.1f);
  ExpectNear(CamPos(), {10, 0, -10}, "on the place from 0.2 s on");

  // Disabling the higher place goes back to the first, blending over its 0.4 s.
  c->SetEnabled(false);
  EXPECT_EQ(CamPlaceMgr::Instance().CurPlace(), a);
  Frame(0.1f);
  ExpectNear(CamPos(), {7.5f, 0, -10}, "a quarter of the way back");
  Frame(0.3f);
  ExpectNear(CamPos(), {0, 0, -10}, "back on the first place");
  // Destroying the first hands over to the one registered after it.
  h.eng->DestroyImmediate(a->gameObject());
  EXPECT_EQ(CamPlaceMgr::Instance().CurPlace(), b);
  Frame(0.05f);
  ExpectNear(CamPos(), {50, 0, -10}, "the followed place is gone: no blend from it");
}

TEST_F(DirectorTest, APlaceWithoutLookAtIsNotFollowed) {
  Place("A", {1, 2, -10}, {1, 2, 0}, 0);
  Frame(0.05f);
  const V3 before = CamPos();
  CamPlace* blind = Place("Blind", {99, 99, 99}, {}, 9, 0.2f, false);
  EXPECT_EQ(CamPlaceMgr::Instance().CurPlace(), blind);
  Frame(0.1f);
  Frame(0.3f);
  ExpectNear(CamPos(), before, "the camera keeps its last pose");

  // Teleporting to a place puts the camera there at once.
  CamPlace* far = Place("Far", {-40, 0, 0}, {-40, 0, 10}, 20, 5.0f);
  dir->Teleport(far);
  Frame(0.05f);
  ExpectNear(CamPos(), {-40, 0, 0}, "no blend after a teleport");
}

TEST_F(DirectorTest, ATryOutDirectorSitsOnItsPlaceOnlyWhenToldToStayOn) {
  CamPlace* p = Place("P", {3, 4, -8}, {3, 4, 0}, 0);
  for (bool stay : {true, false}) {
    engine::GameObject* go = h.eng->CreateGameObject("TryCam");
    auto* t = go->AddComponent<TestCamDirector>();
    t->mPlace = p;
    t->bEnableWhenPlaying = stay;
    h.eng->Step(0.02f);
    EXPECT_EQ(go->activeSelf(), stay);
    ExpectNear(go->transform()->position(), stay ? V3(3, 4, -8) : V3(0, 0, 0), stay ? "on the place" : "left alone");
  }
}

TEST_F(DirectorTest, TheShakeIsAddedWithItsDepthTurnedTowardTheView) {
  Place("A", {0, 0, -10}, {0, 0, 0}, 0);
  Frame(0.05f);
  CamShakeMgr::Instance().AddCamShake({1, 2, -3}, 10, {});
  // The director's draw is the shake manager's next one: replay it on a copy of the state.
  const auto state = h.eng->random().state();
  const V3 d = CamShakeMgr::Instance().GetShakeDelta();
  h.eng->random().SetState(state);
  dir->DoUpdate();
  dir->DoLateUpdate();
  ExpectNear(CamPos(), V3(0, 0, -10) + V3(d.x, d.y, std::fabs(d.z)), "offset by the delta, depth made positive");
}

TEST_F(DirectorTest, TheAspectFitLetterboxesNarrowScreensAndNarrowsWideOnes) {
  struct Case {
    const char* what;
    int w, h;
    bool border, fov;
    engine::Rect px;
    float fovDeg;
  };
  const Case cases[] = {
      {"4:3 gets a 3:2 viewport in the middle", 1024, 768, true, false, {0, 43, 1024, 1024 / 1.5f}, 60},
      {"a centre of x.5 rounds to even", 1500, 1125, true, false, {0, 62, 1500, 1000}, 60},
      {"2:1 with the FOV option", 1440, 720, true, true, {0, 0, 1440, 720}, 13.5f - 1.5f * ((2 - 16 / 9.f) / (3.5f / 9))},
      {"very wide is held at 12", 2400, 720, false, true, {0, 0, 2400, 720}, 12},
      {"16:9 stays", 1280, 720, true, true, {0, 0, 1280, 720}, 60},
      {"4:3 without the border option", 1024, 768, false, true, {0, 0, 1024, 768}, 60},
  };
  for (const Case& c : cases) {
    h.eng->app().screenWidth = c.w;
    h.eng->app().screenHeight = c.h;
    engine::GameObject* go = h.eng->CreateGameObject("cam");
    auto* camera = go->AddComponent<engine::Camera>();
    auto* fit = go->AddComponent<CamAspectRatioAdjust>();
    fit->bAddBlackBorderOnTopBottom = c.border;
    fit->bAdjustFOVIfTooWide = c.fov;
    h.eng->Step(0.02f);
    const engine::Rect px = camera->pixelRect();
    EXPECT_NEAR(px.y, c.px.y, 1e-3) << c.what;
    EXPECT_NEAR(px.width, c.px.width, 1e-3) << c.what;
    EXPECT_NEAR(px.height, c.px.height, 1e-3) << c.what;
    EXPECT_NEAR(camera->fieldOfView, c.fovDeg, 1e-3) << c.what;
    EXPECT_EQ(go->GetComponent<CamAspectRatioAdjust>(), nullptr) << c.what << ": removes itself";
  }
  EXPECT_NEAR(13.5f - 1.5f * ((2 - 16 / 9.f) / (3.5f / 9)), 12.64f, 0.01f);
}

TEST(CamShakeTest, AShakeDecaysLinearlyAndOnlyAStrongerOneReplacesIt) {
  EngineHarness h{"camshake"};
  h.Start();
  ResetShake();
  CamShakeMgr& m = CamShakeMgr::Instance();
  auto advance = [&](float dt) {
    h.eng->Step(dt);
    m.Update();
  };
  m.AddCamShake({0, 0, 0}, 1, {});
  EXPECT_EQ(m.RemainingMagnitude(), 0) << "a zero vector starts nothing";
  m.AddCamShake({0, 1, 0}, 1, {7, 7, 7});
  advance(0.5f);
  EXPECT_FLOAT_EQ(m.RemainingMagnitude(), 0.5f);
  for (int i = 0; i < 20; ++i) {
    const V3 d = m.GetShakeDelta();
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.z, 0);
    EXPECT_LE(std::fabs(d.y), 0.5f + 1e-6f) << "along the direction, within what is left";
  }
  m.AddCamShake({0.4f, 0, 0}, 1, {});
  EXPECT_FLOAT_EQ(m.RemainingMagnitude(), 0.5f) << "a weaker shake is ignored";
  EXPECT_EQ(m.m_vShakeDirNormalized, V3(0, 1, 0));
  m.AddCamShake({0.6f, 0, 0}, 2, {});
  EXPECT_FLOAT_EQ(m.RemainingMagnitude(), 0.6f) << "a stronger one restarts the clock";
  EXPECT_EQ(m.m_vShakeDirNormalized, V3(1, 0, 0));
  advance(1.0f);
  EXPECT_FLOAT_EQ(m.RemainingMagnitude(), 0.3f);
  advance(1.01f);
  EXPECT_EQ(m.GetShakeDelta(), V3(0, 0, 0)) << "over after its duration";
  // An object carrying a shake starts one when it starts.
  RegisterCoreComponents(*h.eng);
  ResetShake();
  auto t = engine::Template::FromJson(R"({"name": "Quake", "components": [{"type": "CamShake",
      "fields": {"m_vMagnitude": [0, 0, 2], "m_fDurationSec": 4}}]})", nullptr);
  ASSERT_TRUE(h.eng->Instantiate(t));
  h.eng->Step(0.01f);
  EXPECT_FLOAT_EQ(m.m_fShakeMagnitute, 2);
  EXPECT_FLOAT_EQ(m.m_fShakeDuration, 4);
  EXPECT_EQ(m.m_vShakeDirNormalized, V3(0, 0, 1));
  ResetShake();
  // The shake clock runs on scaled time.
  m.AddCamShake({1, 0, 0}, 1, {});
  h.eng->time().timeScale = 0.5f;
  advance(0.5f);
  EXPECT_FLOAT_EQ(m.RemainingMagnitude(), 0.75f);
  ResetShake();
}

// Slow motion steps through the client's frame loop, timed on real time.
class SlowMotionTest : public clienttest::ClientTest {
 protected:
  void TearDown() override {
    CamSlowMotionMgr::Instance().Reset();
    ClientTest::TearDown();
  }
  float Scale() { return eng->time().timeScale; }
};

TEST_F(SlowMotionTest, StepsRunOnRealTimeAndNormalSpeedReturns) {
  CamSlowMotionMgr& sm = CamSlowMotionMgr::Instance();
  struct Case {
    const char* what;
    float d, s;
    bool smooth;
    std::vector<float> scaleAt;  // time scale after each 0.1 s of real time, 0.05 s into the step
  };
  const Case cases[] = {
      {"smooth fade", 1, 0.5f, true, {0.5f, 0.5f, 0.6f, 0.6f, 0.7f, 0.7f, 0.8f, 0.8f, 0.9f, 0.9f, 1, 1}},
      {"one step", 2, 0.1f, false, std::vector<float>(20, 0.1f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frames(1, 0.05f);
    sm.SetSlowMotionSimple(c.d, c.s, c.smooth);
    Frames(1, 0.05f);
    for (size_t i = 0; i < c.scaleAt.size(); ++i) {
      EXPECT_NEAR(Scale(), c.scaleAt[i], 1e-5) << "at " << (0.05 + 0.1 * i) << " s";
      Frames(1, 0.05f);
      // The frame's game time is slowed by the scale in force; real time is not.
      EXPECT_NEAR(eng->time().deltaTime, 0.05f * c.scaleAt[i], 1e-5);
      EXPECT_NEAR(eng->time().realtimeDeltaTime, 0.05f, 1e-5);
      Frames(1, 0.05f);
    }
    Frames(2, 0.05f);
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(sm.m_Param, nullptr);
  }
  // A reset during a list restores normal speed at once.
  sm.SetSlowMotionSimple(5, 0.2f, false);
  Frames(2, 0.05f);
  EXPECT_FLOAT_EQ(Scale(), 0.2f);
  sm.Reset();
  EXPECT_EQ(Scale(), 1);
  Frames(2, 0.05f);
  EXPECT_EQ(Scale(), 1);
}

// Rates and durations no step can use: each rate is held within [0, 10] (no number is
// normal speed), a step lasting no number of seconds is skipped, both logged; the caller's
// list keeps its values and the clock never runs backwards.
TEST_F(SlowMotionTest, RatesOutOfRangeAreClampedAndStepsOfNoLengthSkipped) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float d, s;
    float scale;  // in force 0.05 s into the step
  };
  const Case cases[] = {{1, -3, 0},   {1, -inf, 0},     {1, 1e38f, 10}, {1, inf, 10}, {1, 2147483647.0f, 10},
                        {1, nan, 1},  {1, -2147483648.0f, 0}, {nan, 0.5f, 1}, {inf, 0.5f, 1}};
  auto warnings = [&] {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find("slow motion") != std::string::npos;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.d) + " s at " + std::to_string(c.s));
    auto p = std::make_shared<CamSlowMotionParam>();
    p->m_lstParam = {{c.d, c.s}};
    const int warned = warnings();
    CamSlowMotionMgr::Instance().SetSlowMotion(p);
    EXPECT_GT(warnings(), warned);
    const double before = eng->time().time;
    Frames(1, 0.05f);
    EXPECT_FLOAT_EQ(Scale(), c.scale);
    Frames(1, 0.05f);
    EXPECT_GE(eng->time().time, before);
    EXPECT_LE(eng->time().deltaTime, 0.05f * 10 + 1e-5f);
    EXPECT_TRUE(std::isnan(p->m_lstParam[0].m_fSlowRate) ? std::isnan(c.s) : p->m_lstParam[0].m_fSlowRate == c.s);
    CamSlowMotionMgr::Instance().Reset();
  }
}

TEST_F(SlowMotionTest, AFightEndingListOfTwoSteps) {
  auto p = std::make_shared<CamSlowMotionParam>();
  p->m_lstParam = {{1, 0.01f}, {2, 0.3f}};
  CamSlowMotionMgr::Instance().SetSlowMotion(p);
  const struct {
    int frames;
    float scale;
  } steps[] = {{10, 0.01f}, {19, 0.01f}, {30, 0.3f}, {55, 0.3f}, {65, 1}};
  int done = 0;
  for (const auto& s : steps) {
    Frames(s.frames - done, 0.05f);  // 0.05 s of real time each, however slowed
    done = s.frames;
    EXPECT_NEAR(Scale(), s.scale, 1e-6) << "after " << s.frames * 0.05 << " s";
  }
}

}  // namespace
