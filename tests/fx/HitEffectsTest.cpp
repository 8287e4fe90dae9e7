// Hit effects on the virtual clock, from the shipped hit-effect templates packed into real
// bundle files and found through the effect base bundle's index: the spawn gate, the pool's
// budget, the scan's order, reuse by name, restarts and placement.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ClientSettings.h"
#include "data/BundleUtils.h"
#include "data/EnginePlatformUtils.h"
#include "data/EffectResourceMgr.h"
#include "fx/HitEffectMgr.h"
#include "fx/HitPostComponents.h"
#include "fx/hit/EfHitBase.h"
#include "fx/hit/EfHitObject.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "support/EngineHarness.h"

namespace {

// Each test drives a HitEffectMgr by hand: Hit adds an effect at a fixed target, Run steps engine
// and manager together, and the checks read the active list, the inactive pool and the counters.
// SetUp writes the bundles to disk and loads their index before anything spawns, so a spawn goes
// from resource path through index and bundle to the template. The effect caches and the
// hit-effect budget are shared by the whole process, so they are cleared and put back around each
// test.
constexpr float kDt = 0.02f;

// A file that cannot be opened gives an empty string here, with no error of its own.
std::string ReadShipped(const std::string& name) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/EffHit" / (name + ".prefab"));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The manager with its gate open to the test.
class GateProbe : public HitEffectMgr {
 public:
  using HitEffectMgr::_CheckAddHitEffect;
};

class HitEffectsTest : public ::testing::Test {
 protected:
  // Component types are registered before the first template is instantiated, since templates name
  // their components by type string.
  void SetUp() override {
    eng = &h.Start();
    RegisterHitAndPostComponents(eng->components());
    eng->components().RegisterWithFields<engine::ParticleSystem>("ParticleSystem");
    eng->components().RegisterWithFields<engine::Camera>("Camera");
    // Animator is added only when the registry does not know it yet.
    if (!eng->components().Find("Animator")) eng->components().RegisterWithFields<engine::Animator>("Animator");
    ForgetEffects();
    // The shipped templates and one of this fixture's that lives long.
    engine::AssetBundleWriter hit;
    for (const char* n : {"HitBlast01", "HitLink01", "HitSpark01"})
      ASSERT_TRUE(hit.Add(n, engine::AssetKind::Template, ReadShipped(n))) << n;
    // Its five seconds outlast the half-second blasts, which the scan-order test depends on.
    hit.Add("HitLong", engine::AssetKind::Template,
            R"({"name": "HitLong", "components": [{"type": "EfHitBlast", "fields": {"fLifeSpan": 5}}]})");
    // The Animator sits on a child, so a restart on reuse has to reach below the effect's root
    // object.
    hit.Add("HitAnim", engine::AssetKind::Template,
            R"({"name": "HitAnim", "components": [{"type": "EfHitBlast", "fields": {"fLifeSpan": 0.5}}],
                "children": [{"name": "Body", "components": [{"type": "Animator"}]}]})");
    // The file is written in lower case although the index says EffHit, and the base bundle below
    // is likewise written as effbase.bytes but asked for as EffBase.bytes.
    Write("effhit.bytes", hit.Finish());
    std::string index;
    // One index line is the resource path, the bundle and the asset name, split by tabs:
    // Effect/Hit/HitLong, EffHit, HitLong.
    for (const char* n : {"HitBlast01", "HitLink01", "HitSpark01", "HitLong", "HitAnim"})
      index += std::string("Effect/Hit/") + n + "\tEffHit\t" + n + "\n";
    engine::AssetBundleWriter base;
    base.Add("EffectPackageDesc", engine::AssetKind::Text, index);
    Write("effbase.bytes", base.Finish());
    EffectResourceMgr::Instance().LoadBaseBundle(BundleUtils::BundleFromFile("EffBase.bytes", false));
    // Read before the next line overwrites it, because TearDown writes this value back to the
    // static setting. At 100 the gate lets through even the 22 hits in a row of the pool test.
    savedBudget = ClientSettings::nHitEffectBugdet;
    ClientSettings::nHitEffectBugdet = 100;  // the gate is tried on its own below
    engine::GameObject* cam = eng->CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    target = eng->CreateGameObject("Target");
    // The link test takes its expected length from this place: 3 units along x from (0, 1, 0).
    target->transform()->SetPosition({3, 1, 0});
    // A fixed seed gives the gate test the same draws on every run, so its measured rates cannot
    // drift in and out of tolerance.
    eng->random().InitState(20261228);
  }
  void TearDown() override {
    ClientSettings::nHitEffectBugdet = savedBudget;
    ForgetEffects();
  }
  // The resource manager is a singleton that outlives a test's engine. Entries left in it would
  // answer the next test's lookups with this test's templates, so this runs both in SetUp and in
  // TearDown.
  static void ForgetEffects() {
    EffectResourceMgr& m = EffectResourceMgr::Instance();
    m.mapResIndex.clear();
    m.mapBundleCache.clear();
    m.mapEffectPrefabs.clear();
    m.arBaseRes.reset();
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before a
  // bundle is loaded from it. Binary mode keeps the bytes as they are.
  void Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path dir = EnginePlatformUtils::GetPersistPath();
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  static HitEffObjConf Conf(const std::string& file, bool bind = false) {
    HitEffObjConf c;
    c.file = "Effect/Hit/" + file;
    c.bind = bind;
    return c;
  }
  void Hit(const std::string& file, bool bind = false) { mgr.AddHitEffect_Player(Conf(file, bind), nullptr, nullptr, target->transform()); }
  // Frames of the battle's visual step: the engine's and the manager's.
  void Run(float seconds) {
    // The sum of float steps may be off by a rounding error, so a long run can take one frame more
    // or less; tests that use it leave a margin. Run(kDt) is exactly one frame.
    for (float t = 0; t < seconds; t += kDt) {
      // The engine goes first: an effect that ends in this step is already inactive when the
      // manager scans in the same frame.
      eng->Step(kDt);
      mgr.Update(kDt);
    }
  }
  // New effects join at the back, so this is the oldest one shown; it equals the newest only when
  // the list was empty before the hit.
  engine::GameObject* Front() { return mgr.lstActiveHitEff.empty() ? nullptr : mgr.lstActiveHitEff.front().Get(); }

  // Declared before mgr, so the manager and its handles are destroyed while the harness still
  // exists.
  EngineHarness h{"hiteffects"};
  engine::Engine* eng = nullptr;
  engine::GameObject* target = nullptr;
  HitEffectMgr mgr;
  // The 20 is what TearDown writes back if an assertion stops SetUp before the real value is
  // saved.
  int savedBudget = 20;
};

// The gate thins by the number on screen: each draw is mirrored on a copy of the engine's
// generator, so every answer must match the rule for its band.
TEST_F(HitEffectsTest, TheGateThinsNewEffectsByBandUnderTheSeededGenerator) {
  struct Case {
    int budget, active;
    float below;  // allowed when the draw is below this; 1 always (no draw), 0 never
  };
  // The rows sit on both sides of each band edge. With a budget of 20, 5 shown still pass without
  // a draw, 6 and 12 pass at a half, 13 and 19 at 0.33, and 20 not at all. With a budget of 2
  // there is no free band: even 0 shown needs a draw.
  const Case cases[] = {{20, 0, 1},     {20, 5, 1},     {20, 6, 0.5f}, {20, 12, 0.5f}, {20, 13, 0.33f},
                        {20, 19, 0.33f}, {20, 20, 0},   {20, 25, 0},   {2, 0, 0.5f},   {2, 1, 0.33f},
                        {2, 2, 0}};
  for (const Case& c : cases) {
    ClientSettings::nHitEffectBugdet = c.budget;
    GateProbe probe;
    // Plain objects will do, as the gate goes by the number of entries.
    for (int i = 0; i < c.active; ++i) probe.lstActiveHitEff.emplace_back(eng->CreateGameObject("shown"));
    int allowed = 0;
    const int tries = 300;
    for (int i = 0; i < tries; ++i) {
      // The state is copied before the gate runs, so the mirror's first value is the one the gate
      // will draw. Copying again on each try keeps the two in step whether or not the last call
      // drew.
      engine::Random mirror;
      mirror.SetState(eng->random().state());
      const bool expect = c.below >= 1 || (c.below > 0 && mirror.value() < c.below);
      const bool got = probe._CheckAddHitEffect();
      ASSERT_EQ(got, expect) << "budget " << c.budget << ", " << c.active << " shown, try " << i;
      allowed += got;
    }
    // Over 300 tries at a half the standard error is about 0.029, so 0.08 is a wide tolerance.
    if (c.below > 0 && c.below < 1) {
      EXPECT_NEAR(double(allowed) / tries, c.below, 0.08) << "budget " << c.budget << ", " << c.active << " shown";
    }
  }
}

TEST_F(HitEffectsTest, ThePoolHoldsTwentyOneAndTheTwentySecondEndedEffectIsDestroyed) {
  for (int i = 0; i < 22; ++i) Hit("HitBlast01");
  ASSERT_EQ(mgr.lstActiveHitEff.size(), 22u);
  // Handles are copied out because the scan empties the list; a handle tests false once its object
  // is destroyed, which is how the loss is counted below.
  std::vector<engine::Handle<engine::GameObject>> spawned(mgr.lstActiveHitEff.begin(), mgr.lstActiveHitEff.end());
  Run(0.8f);  // past the 0.5 s life span and a scan
  EXPECT_TRUE(mgr.lstActiveHitEff.empty());
  EXPECT_EQ(mgr.epInactiveEff.Count(), 21);
  int gone = 0;
  for (auto& s : spawned) gone += !s;
  EXPECT_EQ(gone, 1) << "the one the full pool refused";
  EXPECT_EQ(mgr.GetCounts().nDestroyed, 1);
  EXPECT_EQ(mgr.GetCounts().nPoolPeak, 21);

  // The next hit takes the oldest pooled object back, restarted.
  engine::GameObject* first = spawned[0].Get();
  ASSERT_NE(first, nullptr);
  auto* sparks = first->transform()->Find("Sparks")->gameObject()->GetComponent<engine::ParticleSystem>();
  sparks->Emit(3);  // left over from its last life
  sparks->time = 0.4f;
  Hit("HitBlast01");
  EXPECT_EQ(Front(), first);
  EXPECT_TRUE(first->activeSelf());
  // The timer is back at 0 as soon as the hit returns, before any step.
  EXPECT_EQ(first->GetComponent<EfHitBlast>()->fTimeEllaps, 0);
  Run(kDt);
  EXPECT_EQ(sparks->particleCount(), 0) << "the old particles go with the restart";
  EXPECT_EQ(sparks->time, 0.0f);
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_EQ(mgr.GetCounts().nReused, 1);
  // A reuse counts as a spawn too: 22 + 1 = 23.
  EXPECT_EQ(mgr.GetCounts().nSpawned, 23);
  EXPECT_EQ(mgr.CountsLine(), "hit effects: 23 spawned, 1 reused from the pool, 1 destroyed, pool peak 21");
}

TEST_F(HitEffectsTest, TheScanStopsAtTheFirstEffectStillShown) {
  // The long effect must go in first, since its place at the front is what holds up the others.
  Hit("HitLong");
  for (int i = 0; i < 3; ++i) Hit("HitBlast01");
  Run(1.0f);
  EXPECT_EQ(mgr.lstActiveHitEff.size(), 4u) << "the ended blasts wait behind the long one";
  EXPECT_EQ(mgr.epInactiveEff.Count(), 0);
  // 1 + 4.5 = 5.5 s is past the long effect's 5 s, and then all four leave together.
  Run(4.5f);
  EXPECT_TRUE(mgr.lstActiveHitEff.empty());
  EXPECT_EQ(mgr.epInactiveEff.Count(), 4);
}

// Each kind plays on through exactly its life span and ends on the step past it; the scan
// waits until more than a tenth of a second has gathered.
TEST_F(HitEffectsTest, AnEffectEndsOnlyPastItsLifeSpanAndTheScanOnlyPastATenth) {
  struct Row {
    const char* file;
    float life;
  };
  for (const Row& r : std::vector<Row>{{"HitBlast01", 0.5f}, {"HitLink01", 0.3f}, {"HitSpark01", 0.4f}}) {
    Hit(r.file);
    engine::GameObject* fx = mgr.lstActiveHitEff.back().Get();
    ASSERT_NE(fx, nullptr) << r.file;
    // Halving a float and adding the halves is exact, so the timer lands right on the life span;
    // steps of 0.02 might miss it by a rounding error.
    eng->Step(r.life / 2);
    eng->Step(r.life / 2);
    EXPECT_TRUE(fx->activeSelf()) << r.file << " at exactly its life span";
    eng->Step(1.0f / 1024);
    EXPECT_FALSE(fx->activeSelf()) << r.file << " past it";
  }
  // The manager was not updated in the loop above, so its scan timer starts here. 0.05 twice is
  // exactly the tenth, which is not yet past it.
  mgr.Update(0.05f);
  mgr.Update(0.05f);
  EXPECT_EQ(mgr.lstActiveHitEff.size(), 3u) << "a tenth gathered: no scan yet";
  mgr.Update(1.0f / 1024);
  EXPECT_TRUE(mgr.lstActiveHitEff.empty());
  EXPECT_EQ(mgr.epInactiveEff.Count(), 3);
}

// A pooled stand-alone effect runs its whole life again, its particles from the start.
TEST_F(HitEffectsTest, AReusedStandAloneEffectStartsItsLifeAgain) {
  Hit("HitSpark01");
  engine::GameObject* spark = Front();
  ASSERT_NE(spark, nullptr);
  Run(0.7f);
  ASSERT_FALSE(spark->activeSelf());
  ASSERT_EQ(mgr.epInactiveEff.Count(), 1);
  // The true includes inactive objects; the pooled effect is switched off at this point.
  auto* ps = spark->GetComponentInChildren<engine::ParticleSystem>(true);
  const int plays = ps->playCount();
  ps->Emit(3);
  ps->time = 0.6f;
  Hit("HitSpark01");
  ASSERT_EQ(Front(), spark);
  auto* obj = spark->GetComponent<EfHitObject>();
  EXPECT_EQ(obj->fTimeEllaps, 0);
  EXPECT_GT(ps->playCount(), plays);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(ps->time, 0.0f);
  // 0.3 s is within the 0.4 s life and 0.6 s is past it. With the old timer kept, the first step
  // would already end the effect.
  Run(0.3f);
  EXPECT_TRUE(spark->activeSelf()) << "a reused effect must not end at once";
  Run(0.3f);
  EXPECT_FALSE(spark->activeSelf());
}

// A pooled effect's animators replay their state from its start, not from where it stopped.
TEST_F(HitEffectsTest, AReusedEffectReplaysItsAnimatorsFromTheStart) {
  Hit("HitAnim");
  engine::GameObject* fx = Front();
  ASSERT_NE(fx, nullptr);
  auto* a = fx->GetComponentInChildren<engine::Animator>(true);
  ASSERT_NE(a, nullptr);
  Run(1.0f);
  ASSERT_FALSE(fx->activeSelf());
  a->Play("burst", 0, 0.6f);  // where the last play stopped
  Hit("HitAnim");
  ASSERT_EQ(Front(), fx);
  Run(kDt);
  EXPECT_EQ(a->playing(), "burst");
  EXPECT_EQ(a->normalizedTime, 0.0f);
}

TEST_F(HitEffectsTest, ABlastSitsBeforeItsTargetAndFollowsItOnlyWhenBound) {
  // Half a unit back towards the camera gives (0, 0, -0.5), so a target at (3, 1, 0) puts the
  // blast at (3, 1, -0.5).
  const engine::Vector3 toCam = engine::Vector3{0, 0, 1} * -0.5f;  // the camera looks along +z
  for (bool bind : {false, true}) {
    Hit("HitBlast01", bind);
    engine::GameObject* fx = mgr.lstActiveHitEff.back().Get();
    // The first round leaves the target at x = 5. The second, bound effect is spawned there and
    // has to follow it back to 3.
    target->transform()->SetPosition({3, 1, 0});
    Run(0.1f);
    EXPECT_LT(engine::Vector3::Distance(fx->transform()->position(), engine::Vector3{3, 1, 0} + toCam), 1e-4f);
    target->transform()->SetPosition({5, 1, 0});
    Run(0.1f);
    const engine::Vector3 want = bind ? engine::Vector3{5, 1, 0} + toCam : engine::Vector3{3, 1, 0} + toCam;
    EXPECT_LT(engine::Vector3::Distance(fx->transform()->position(), want), 1e-4f) << "bind " << bind;
    // Together with the two runs above this makes 0.8 s, past the blast's 0.5 s, so the next round
    // starts with an empty list.
    Run(0.6f);
  }
}

TEST_F(HitEffectsTest, ALinkStretchesFromTheAttackersPointToTheTargets) {
  engine::GameObject* from = eng->CreateGameObject("From");
  from->transform()->SetPosition({0, 1, 0});
  HitEffStartParam p;
  p.trAtt = from->transform();
  p.trTarg = target->transform();
  HitEffObjConf c = Conf("HitLink01");
  mgr.AddHitEffect_PlayerSceneObj(c, nullptr, target->transform());  // no attacker: it stays put
  engine::GameObject* lone = Front();
  ASSERT_NE(lone, nullptr);
  Run(0.05f);
  EXPECT_EQ(lone->transform()->localScale().z, 1) << "without the attacker's point nothing stretches";
  auto* link = lone->GetComponent<EfHitLink>();
  // Initialised a second time by hand, now with both ends, so the same live instance starts to
  // stretch.
  link->Init(p);
  Run(0.05f);
  EXPECT_LT(engine::Vector3::Distance(lone->transform()->position(), {0, 1, 0}), 1e-4f);
  // From (0, 1, 0) to (3, 1, 0) is 3 units along x: the length goes into the z scale and forward
  // turns to +x.
  EXPECT_NEAR(lone->transform()->localScale().z, 3, 1e-4f);
  EXPECT_LT(engine::Vector3::Distance(lone->transform()->forward(), {1, 0, 0}), 1e-4f);
}

TEST_F(HitEffectsTest, ASceneChangeForgetsThePoolAndAMissingTemplateSpawnsNothing) {
  Hit("HitBlast01");
  engine::GameObject* old = Front();
  Run(0.8f);
  ASSERT_EQ(mgr.epInactiveEff.Count(), 1);
  mgr.NotifySceneChanged();
  EXPECT_EQ(mgr.epInactiveEff.Count(), 0);
  Hit("HitBlast01");
  // The old pointer is only compared, not followed.
  EXPECT_NE(Front(), old) << "a new instance, not the old scene's";
  EXPECT_EQ(mgr.GetCounts().nReused, 0);

  const size_t shown = mgr.lstActiveHitEff.size();
  Hit("NoSuchEffect");
  EXPECT_EQ(mgr.lstActiveHitEff.size(), shown);
  // The two blasts count; the missing template does not.
  EXPECT_EQ(mgr.GetCounts().nSpawned, 2);
}

// The effect faces its configured angle; the spawn names the instance after its template.
TEST_F(HitEffectsTest, AnEffectFacesItsAngleAndIsNamedAfterItsTemplate) {
  HitEffObjConf c = Conf("HitBlast01");
  // Both values are 30, so the angle is fixed: cos 30 = 0.866 and sin 30 = 0.5, measured from +x
  // towards +y.
  c.angle.Set(30, 30);
  mgr.AddHitEffect_Player(c, nullptr, nullptr, target->transform());
  engine::GameObject* fx = Front();
  ASSERT_NE(fx, nullptr);
  // The name is the whole resource path that was asked for, prefix included.
  EXPECT_EQ(fx->name(), "Effect/Hit/HitBlast01");
  EXPECT_LT(engine::Vector3::Distance(fx->transform()->forward(), {0.8660254f, 0.5f, 0}), 1e-4f);
}

}  // namespace
