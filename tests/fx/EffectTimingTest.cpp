// Effect objects from templates in a real bundle file, on the virtual clock: the texture
// sheet, the frozen clock of a zero time scale, the life span, the child time window, the
// persistent effect's fades and the act effect's mirroring.
#include <cmath>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "core/ClientSettings.h"
#include "fx/EfAct.h"
#include "fx/EfCurveField.h"
#include "fx/EfObjOnce.h"
#include "fx/EfOverlay.h"
#include "fx/EfPersistObj.h"
#include "fx/EfPet.h"
#include "fx/EffectAutoDel.h"
#include "fx/EfSubTiming.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"

namespace fxtest {
namespace {

// Eight frames in 4 columns and 2 rows at 0.03 s each play for 0.24 s, well inside the life span
// of 1 s, so a sheet hidden at 0.25 s or 0.3 s is hidden by its own end and not by the end of the
// effect.
constexpr const char* kSheet = R"({"name": "Sheet", "components": [{"type": "EfObjOnce", "fields": {"fLifeSpan": 1}}],
  "children": [{"name": "Quad", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"]}},
    {"type": "EfTextureFrameAnimation", "fields": {"nTextureSplitX": 4, "nTextureSplitY": 2, "fSecPerFrame": 0.03}}]}]})";
constexpr const char* kLoopSheet = R"({"name": "LoopSheet", "components": [{"type": "EfObjOnce"}],
  "children": [{"name": "Quad", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"]}},
    {"type": "EfTextureFrameAnimation", "fields": {"nTextureSplitX": 4, "nTextureSplitY": 2, "fSecPerFrame": 0.03, "bLoop": true}}]}]})";
constexpr const char* kDelaySheet = R"({"name": "DelaySheet", "components": [{"type": "EfObjOnce"}],
  "children": [{"name": "Quad", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"]}},
    {"type": "EfTextureFrameAnimation", "fields": {"nTextureSplitX": 4, "nTextureSplitY": 2, "fSecPerFrame": 0.03, "fDelaySec": 0.125}}]}]})";
// The curve on Move runs from 0 to 1 in one second with tangents of 1, a straight line, so the
// child's x reads as the time its part was given: 0.75 at 0.75 s. Target is a sibling that Window
// names by reference.
constexpr const char* kParts = R"({"name": "Parts", "components": [{"type": "EfObjOnce", "fields": {"fLifeSpan": 1}},
    {"type": "Animator", "fields": {"controller": "Parts"}}],
  "children": [{"name": "Ps", "components": [{"type": "ParticleSystem"}]},
               {"name": "Move", "components": [{"type": "EfAnim", "fields": {"cvX": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]},
               {"name": "Target"},
               {"name": "Window", "components": [{"type": "EffectChildTimeCtrl",
                  "fields": {"goTarget": {"ref": "Target"}, "fEnableTime": 0.25, "fDisableTime": 0.5}}]}]})";
// Glow starts with a tint alpha of 0.8 rather than 1, so a fade that wrote its own factor instead
// of scaling the remembered alpha would show: half way in is 0.4, not 0.5.
constexpr const char* kPersist = R"({"name": "Persist", "components": [{"type": "EfPersistObj",
    "fields": {"fFadeInDuration": 0.3, "fFadeOutDuration": 0.5}}],
  "children": [{"name": "Glow", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"], "tintColor": [1, 0.5, 0.2, 0.8]}}]},
               {"name": "Ps", "components": [{"type": "ParticleSystem"}]}]})";
// Fades a float holds exactly, for the frames that end each fade on the line.
constexpr const char* kPersistExact = R"({"name": "PersistExact", "components": [{"type": "EfPersistObj",
    "fields": {"fFadeInDuration": 0.25, "fFadeOutDuration": 0.5}}],
  "children": [{"name": "Glow", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"], "tintColor": [1, 0.5, 0.2, 0.8]}}]}]})";
constexpr const char* kPersistNoIn = R"({"name": "PersistNoIn", "components": [{"type": "EfPersistObj",
    "fields": {"fFadeInDuration": 0, "fFadeOutDuration": 0.5}}],
  "children": [{"name": "Glow", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"], "tintColor": [1, 0.5, 0.2, 0.8]}}]}]})";
constexpr const char* kPersistNoOut = R"({"name": "PersistNoOut", "components": [{"type": "EfPersistObj",
    "fields": {"fFadeInDuration": 0.25, "fFadeOutDuration": 0}}],
  "children": [{"name": "Glow", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"], "tintColor": [1, 0.5, 0.2, 0.8]}}]}]})";
constexpr const char* kAutoDel = R"({"name": "AutoDel", "components": [{"type": "EffectAutoDel", "fields": {"fDisableTime": 0.25}}]})";
constexpr const char* kPetMirror = R"({"name": "PetMirror", "components": [{"type": "EfPet", "fields": {"bUseMirror": true}}]})";
constexpr const char* kPetTurn = R"({"name": "PetTurn", "components": [{"type": "EfPet"}]})";
// Both follow switches are off, which makes this the control case: neither the facing nor the bone
// may move it.
constexpr const char* kPetStill = R"({"name": "PetStill", "components": [{"type": "EfPet", "fields": {"bFollowFace": false, "bFollowPos": false}}]})";
constexpr const char* kOverlay = R"({"name": "Overlay", "components": [{"type": "EfOverlay",
    "fields": {"fLifeSpan": 0.4, "fOpagueStartSec": 0.125, "fOpagueEndSec": 0.25}}]})";
constexpr const char* kOptional = R"({"name": "Optional", "components": [{"type": "EfAct", "fields": {"CanOptimizeOtherEffect": true}}]})";
constexpr const char* kFading = R"({"name": "Fading", "components": [{"type": "EfObjOnce", "fields": {"bDeactivateMeshByAlpha": true}}],
  "children": [{"name": "Body", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Alpha"], "mainColor": [1, 1, 1, 1]}}]},
               {"name": "Plain", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Alpha"]}}]}]})";
constexpr const char* kFollow = R"({"name": "Follow", "components": [{"type": "EfAct", "fields": {"bLockHeight": true}}]})";
// Height lock is on here as in Follow, so the binding must win over the lock. The Quad gives the
// effect a mesh and no particles, the case that is mirrored by scale.
constexpr const char* kBound = R"({"name": "Bound", "components": [{"type": "EfAct", "fields": {"bLockHeight": true, "eBoneBindMode": 1, "bFollowPlayerFace": true}}],
  "children": [{"name": "Quad", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"]}}]}]})";
// ActPs and ActMesh share mirror mode 0 and differ in their child, so a different result for them
// comes from the presence of a particle system.
constexpr const char* kActPs = R"({"name": "ActPs", "components": [{"type": "EfAct", "fields": {"eMirrorMode": 0}}],
  "children": [{"name": "Ps", "components": [{"type": "ParticleSystem"}]}]})";
constexpr const char* kActMesh = R"({"name": "ActMesh", "components": [{"type": "EfAct", "fields": {"eMirrorMode": 0}}],
  "children": [{"name": "Quad", "components": [{"type": "Renderer", "fields": {"shaders": ["Effect/Additive"]}}]}]})";

// Ships the templates above into a bundle before each test and offers short ways to the parts
// whose result is read back. The helpers dereference what they find without a check, so they are
// for templates that own the named child with a Renderer.
class EffectTimingTest : public EffectFixture {
 protected:
  void SetUp() override {
    EffectFixture::SetUp();
    Ship({{"Sheet", kSheet}, {"LoopSheet", kLoopSheet}, {"DelaySheet", kDelaySheet}, {"Parts", kParts},
          {"PersistExact", kPersistExact}, {"PersistNoIn", kPersistNoIn}, {"PersistNoOut", kPersistNoOut},
          {"AutoDel", kAutoDel}, {"PetMirror", kPetMirror}, {"PetTurn", kPetTurn}, {"PetStill", kPetStill}, {"Persist", kPersist}, {"ActPs", kActPs},
          {"ActMesh", kActMesh}, {"Overlay", kOverlay}, {"Optional", kOptional},
          {"Fading", kFading}, {"Follow", kFollow}, {"Bound", kBound}});
  }
  static engine::Material& QuadMaterial(engine::GameObject* go) {
    return *go->transform()->Find("Quad")->gameObject()->GetComponent<engine::Renderer>()->material();
  }
  static engine::Renderer& QuadRenderer(engine::GameObject* go) {
    return *go->transform()->Find("Quad")->gameObject()->GetComponent<engine::Renderer>();
  }
  static float GlowAlpha(engine::GameObject* go) {
    auto* r = go->transform()->Find("Glow")->gameObject()->GetComponent<engine::Renderer>();
    return r->material()->GetColor("_TintColor").a;
  }
};

// Both the timing parts and the behaviours read their curves here: null is no curve, and any
// key that is not 2 or 4 finite numbers refuses the template.
TEST(EffectCurveReadTest, ReadsKeysOrNoCurveAndRefusesMalformedKeys) {
  const engine::AnimationCurve none = efcurve::Read(nlohmann::json());
  EXPECT_EQ(0u, none.keys().size());
  // The keys are given out of time order: the one at time 0 must come first in the result. A key
  // with two numbers holds time and value, the longer one its tangents too, so index 0 has the out
  // tangent 0.5 and index 1 the value 4.
  const engine::AnimationCurve c = efcurve::Read(nlohmann::json::parse("[[1, 4], [0, 2, 0.5, 0.5]]"));
  ASSERT_EQ(2u, c.keys().size());
  EXPECT_FLOAT_EQ(0.0f, c.keys()[0].time);
  EXPECT_FLOAT_EQ(0.5f, c.keys()[0].outTangent);
  EXPECT_FLOAT_EQ(4.0f, c.keys()[1].value);
  // 1e39 is a finite double but lies past the largest float, about 3.4e38. -1e31 would fit a float
  // and is refused too, so the accepted range is narrower than the type's. Null counts as a
  // missing curve at the top level but not as a key inside the list.
  for (const char* bad : {"{}", "3", "[[1]]", "[[1, 2, 3]]", "[[\"a\", 1]]", "[[0, 1e39]]", "[[0, -1e31]]", "[null]"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(efcurve::Read(nlohmann::json::parse(bad)), engine::TemplateError);
  }
}

TEST_F(EffectTimingTest, ATextureSheetShowsTheFrameOfTheEffectClockAndHidesWhenPlayedOut) {
  struct Row {
    const char* tmpl;
    float t;
    bool shown;
    float u, v;  // u < 0: frame 0, which writes no offset
    float updateScale = 1;
  };
  // The expected frame is (t - 0.01) / 0.03 rounded down, counted along the top row first. At 0.05
  // s that is 0.04 / 0.03, frame 1, at u 0.25 and v 0.5, since v runs upwards. At 0.23 s it is
  // 0.22 / 0.03, frame 7, the last column of the lower row, u 0.75 and v 0. At 0.25 s it reaches
  // 8, past the sheet.
  const std::vector<Row> rows = {
      {"Sheet", 0.05f, true, 0.25f, 0.5f},
      {"Sheet", 0.23f, true, 0.75f, 0.0f},
      {"Sheet", 0.25f, false, 0, 0},
      {"Sheet", 0.3f, false, 0, 0},
      // The 0.01 s shift wraps a looping sheet at time 0 to its last frame.
      {"LoopSheet", 0.0f, true, 0.75f, 0.0f},
      // A delayed sheet is hidden before its delay and shows from exactly its delay.
      {"DelaySheet", 0.0625f, false, 0, 0},
      {"DelaySheet", 0.125f, true, -1, 0},
      // A part whose scale is not positive leaves the sheet as it was made.
      {"Sheet", 0.3f, true, -1, 0, 0},
      {"Sheet", 0.3f, false, 0, 0, 0.5f},
  };
  for (const Row& r : rows) {
    engine::GameObject* go = Spawn(r.tmpl);
    ASSERT_NE(go, nullptr);
    auto* ef = go->GetComponent<EfObjOnce>();
    ef->mUpdateMode = eTimeUpdateMode::component;
    // The scale works as a switch here, not as a speed: at 0.5 the sheet still hides at 0.3 s,
    // while a clock slowed to 0.15 s would be at frame 4 and visible.
    go->transform()->Find("Quad")->gameObject()->GetComponent<EfTextureFrameAnimation>()->fUpdateTimeScale = r.updateScale;
    Frames(1, r.t);
    EXPECT_EQ(QuadRenderer(go).enabled(), r.shown) << r.tmpl << " at " << r.t << " scale " << r.updateScale;
    if (r.shown && r.u >= 0) {
      EXPECT_FLOAT_EQ(QuadMaterial(go).GetTextureOffset("_MainTex").x, r.u) << r.t;
      EXPECT_FLOAT_EQ(QuadMaterial(go).GetTextureOffset("_MainTex").y, r.v) << r.t;
      EXPECT_FLOAT_EQ(QuadMaterial(go).GetTextureScale("_MainTex").x, 0.25f);
      EXPECT_FLOAT_EQ(QuadMaterial(go).GetTextureScale("_MainTex").y, 0.5f);
    }
    eng->DestroyImmediate(go);
  }
}

TEST_F(EffectTimingTest, AZeroTimeScaleFreezesTheClockParticlesAnimatorsAndTimingParts) {
  engine::GameObject* go = Spawn("Parts");
  ASSERT_NE(go, nullptr);
  // One frame lets the components start up before the test drives the effect by hand. Its 0.01 s
  // leaves no trace, because EffectStart sets the clock back to 0.
  Frames(1, 0.01f);
  auto* ef = go->GetComponent<EfObjOnce>();
  auto* ps = go->transform()->Find("Ps")->gameObject()->GetComponent<engine::ParticleSystem>();
  auto* ant = go->GetComponent<engine::Animator>();
  engine::Transform* move = go->transform()->Find("Move");
  ef->EffectStart();
  ef->EffectUpdateManual(0.25f, 1);
  ASSERT_FLOAT_EQ(ef->fTimeEllaps, 0.25f);
  struct Row {
    float scale;
    float clock;  // after a further 0.25 s step
    float speed;
  };
  // A negative scale also stands the parts still, but runs the clock backwards.
  for (const Row& r : std::vector<Row>{{0, 0.25f, 0}, {-1, 0, 0}, {2, 0.75f, 2}}) {
    // Each row restarts and first runs 0.25 s at scale 1, so its result does not depend on the row
    // before. The second step then adds 0.25 times the scale: 0.25 + 0 = 0.25, 0.25 - 0.25 = 0,
    // 0.25 + 0.5 = 0.75.
    ef->EffectStart();
    ef->EffectUpdateManual(0.25f, 1);
    ef->EffectUpdateManual(0.25f, r.scale);
    EXPECT_FLOAT_EQ(ef->fTimeEllaps, r.clock) << r.scale;
    EXPECT_FLOAT_EQ(ps->simulationSpeed, r.speed) << r.scale;
    EXPECT_FLOAT_EQ(ant->speed, r.speed) << r.scale;
    // Move's curve is x = t, so its x must equal the scaled clock; a part that counted raw time
    // would stand at 0.5 in each row.
    EXPECT_NEAR(move->localPosition().x, r.clock, 1e-5) << r.scale;
  }
}

TEST_F(EffectTimingTest, AnEffectEndsOnTheFirstStepAfterItsLifeSpanAndItsWindowKeepsItsBounds) {
  engine::GameObject* go = Spawn("Parts");
  ASSERT_NE(go, nullptr);
  Frames(1, 0.01f);
  auto* ef = go->GetComponent<EfObjOnce>();
  engine::GameObject* target = go->transform()->Find("Target")->gameObject();
  ef->EffectStart();
  EXPECT_FALSE(target->activeSelf()) << "before the window";
  // The rows are steps, not times, and build on one another: the clock reads 0.25, 0.375, 0.5,
  // 0.625, 1 and 1.0625. These sums are exact in a float, which is what lets a row stand on a
  // bound; inserting or reordering a row shifts those after it.
  struct Step {
    float dt;
    bool target;
    bool playing;
  };
  // Exactly 0.25 keeps it hidden; 0.375 inside the window; exactly 0.5 keeps the state;
  // 0.625 past it; exactly 1 still plays; the step after ends the effect.
  for (const Step& s : std::vector<Step>{{0.25f, false, true}, {0.125f, true, true}, {0.125f, true, true}, {0.125f, false, true},
                                         {0.375f, false, true}, {0.0625f, false, false}}) {
    ef->EffectUpdateManual(s.dt, 1);
    EXPECT_EQ(target->activeSelf(), s.target) << ef->fTimeEllaps;
    EXPECT_EQ(go->activeSelf(), s.playing) << ef->fTimeEllaps;
  }
  // Restarted from the pool: clock and parts from 0.
  ef->EffectStart();
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(ef->fTimeEllaps, 0);
  EXPECT_FALSE(target->activeSelf());
}

TEST_F(EffectTimingTest, APersistentEffectFadesInByItsTintAlphaAndFadesOutFromFull) {
  engine::GameObject* go = Spawn("Persist");
  ASSERT_NE(go, nullptr);
  auto* p = go->GetComponent<EfPersistObj>();
  auto* ps = go->transform()->Find("Ps")->gameObject()->GetComponent<engine::ParticleSystem>();
  ps->rateOverTime = 100;
  Frames(3, 0.05f);
  EXPECT_EQ(p->estate, eEfState::fade_in);
  EXPECT_NEAR(GlowAlpha(go), 0.4f, 1e-5) << "half of the remembered 0.8 at 0.15 s";
  // Count and playback time are taken before the fade-out: afterwards the count must stay the same
  // while the time must grow. A fade-out that froze or cleared the system would fail one of the
  // two.
  const int live = ps->particleCount();
  const float aged = ps->particleTime();
  ASSERT_GT(live, 0);
  p->EffectFadeOut();
  Frames(1, 0.05f);
  // 0.05 of 0.5 s is a tenth gone, so 0.9 * 0.8 = 0.72; a fade-out that went on from the 0.4 just
  // reached would give 0.36.
  EXPECT_NEAR(GlowAlpha(go), 0.72f, 1e-5) << "the fade-out starts from full alpha";
  EXPECT_FALSE(p->IsRunning());
  EXPECT_FALSE(ps->emissionEnabled);
  EXPECT_TRUE(ps->isPlaying()) << "the living particles go on and finish";
  EXPECT_EQ(ps->particleCount(), live);
  EXPECT_GT(ps->particleTime(), aged);
  Frames(9, 0.05f);
  EXPECT_TRUE(p->IsEnded());
  EXPECT_FALSE(go->activeSelf());
  // Taken again from a pool: it emits from the start.
  go->SetActive(true);
  // Ending deactivated the object, so it is activated first; EffectStart then has to undo what the
  // fade-out left behind, switching emission on again and dropping the old particles.
  p->EffectStart();
  EXPECT_TRUE(ps->emissionEnabled);
  EXPECT_EQ(ps->particleCount(), 0);
  Frames(1, 0.05f);
  EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(EffectTimingTest, APersistentEffectHoldsItsFadeAtScaleZeroAndStaysFiniteInAFrameWithoutTime) {
  engine::GameObject* go = Spawn("Persist");
  ASSERT_NE(go, nullptr);
  auto* p = go->GetComponent<EfPersistObj>();
  auto* ps = go->transform()->Find("Ps")->gameObject()->GetComponent<engine::ParticleSystem>();
  float scale = 0;
  // The callback holds the local by reference, so a later assignment to scale reaches the effect
  // in its next frame without setting the callback again.
  p->mcbGetTimeScale = [&scale] { return scale; };
  Frames(4, 0.05f);
  EXPECT_EQ(p->fFadeTime, 0) << "the fade holds";
  EXPECT_FLOAT_EQ(ps->simulationSpeed, 0.01f) << "particles creep at the least speed";
  // A frame that took no time: the speed is the owner's scale, never 0 / 0.
  for (float s : {0.0f, 0.5f, 1.0f}) {
    scale = s;
    Frames(1, 0.0f);
    EXPECT_TRUE(std::isfinite(ps->simulationSpeed)) << s;
    // The expected speed is the scale with a floor of 0.01: scale 0 gives 0.01, while 0.5 and 1
    // pass through unchanged.
    EXPECT_FLOAT_EQ(ps->simulationSpeed, std::max(s, 0.01f)) << s;
  }
}

TEST_F(EffectTimingTest, APersistentEffectChangesStateOnTheFrameItsFadeIsFull) {
  // Frame counts follow from the durations: 0.25 / 0.125 = 2 frames in and 0.5 / 0.125 = 4 out,
  // while a duration of 0 gives 0. They name the exact frame, not a limit, so a state change one
  // frame early or late fails.
  struct Row {
    const char* tmpl;
    eEfState atStart;
    int framesIn;   // frames of 0.125 s until normal
    int framesOut;  // frames of 0.125 s after the fade-out until it is off
  };
  for (const Row& r : std::vector<Row>{{"PersistExact", eEfState::fade_in, 2, 4},
                                       {"PersistNoIn", eEfState::normal, 0, 4},
                                       {"PersistNoOut", eEfState::fade_in, 2, 0}}) {
    SCOPED_TRACE(r.tmpl);
    engine::GameObject* go = Spawn(r.tmpl);
    ASSERT_NE(go, nullptr);
    auto* p = go->GetComponent<EfPersistObj>();
    EXPECT_EQ(p->estate, r.atStart);
    for (int i = 1; i <= r.framesIn; ++i) {
      Frames(1, 0.125f);
      EXPECT_EQ(p->estate, i < r.framesIn ? eEfState::fade_in : eEfState::normal) << i;
    }
    Frames(1, 0.125f);
    EXPECT_NEAR(GlowAlpha(go), 0.8f, 1e-5) << "full once the fade-in ends; untouched without a fade-out";
    p->EffectFadeOut();
    for (int i = 1; i <= r.framesOut; ++i) {
      // Checked ahead of the frame, so the effect must stay on until the last one has run. With
      // framesOut 0 the loop is skipped and the check below follows EffectFadeOut directly.
      EXPECT_TRUE(go->activeSelf()) << i;
      Frames(1, 0.125f);
    }
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(p->IsEnded());
    eng->DestroyImmediate(go);
  }
}

TEST_F(EffectTimingTest, AnAutoDeletedEffectGoesOnTheFrameItsTimeIsReached) {
  // A handle turns false once its object is destroyed, so it can be asked after the deletion,
  // where a plain pointer would dangle.
  engine::Handle<engine::GameObject> go(Spawn("AutoDel"));
  ASSERT_TRUE(go);
  Frames(1, 0.125f);
  EXPECT_TRUE(go) << "0.125 of 0.25 s";
  Frames(1, 0.125f);
  EXPECT_FALSE(go) << "destroyed at exactly 0.25 s";
}

TEST_F(EffectTimingTest, APetEffectTurnsOrMirrorsForItsFacingAndFollowsItsBone) {
  engine::GameObject* bone = eng->CreateGameObject("PetBone");
  bone->transform()->SetPosition(engine::Vector3(1, 2, 3));
  struct Row {
    const char* tmpl;
    int face;
    float yaw;
    float zScale;  // the scale starts at 2: kept where the facing turns instead
    bool follows;
  };
  for (const Row& r : std::vector<Row>{{"PetMirror", 1, 90, -1, true},
                                       {"PetMirror", 2, 90, 1, true},
                                       {"PetTurn", 1, -90, 2, true},
                                       {"PetTurn", 2, 90, 2, true},
                                       {"PetStill", 1, 0, 2, false}}) {
    engine::GameObject* go = Spawn(r.tmpl);
    ASSERT_NE(go, nullptr);
    auto* ef = go->GetComponent<EfPet>();
    ef->mUpdateMode = eTimeUpdateMode::component;
    ef->eFace = r.face;
    ef->trFollowPos = bone->transform();
    // A start scale of 2 tells the two ways apart: mirroring writes -1 or 1 over z, while turning
    // leaves the 2 in place.
    go->transform()->SetLocalScale(engine::Vector3(2, 2, 2));
    Frames(1, 0.01f);
    // The turned forward axis is compared instead of an angle, since -90 and 270 degrees are the
    // same turn. For a yaw of -90 its x is sin = -1 and its z is cos = 0.
    const engine::Vector3 fwd = go->transform()->localRotation() * engine::Vector3(0, 0, 1);
    const float rad = r.yaw * 3.14159265f / 180;
    EXPECT_NEAR(fwd.x, std::sin(rad), 1e-4) << r.tmpl << " face " << r.face;
    EXPECT_NEAR(fwd.z, std::cos(rad), 1e-4) << r.tmpl << " face " << r.face;
    EXPECT_FLOAT_EQ(go->transform()->localScale().z, r.zScale) << r.tmpl << " face " << r.face;
    EXPECT_FLOAT_EQ(go->transform()->position().x, r.follows ? 1 : 0) << r.tmpl;
    EXPECT_FLOAT_EQ(go->transform()->position().z, r.follows ? 3 : 0) << r.tmpl;
    eng->DestroyImmediate(go);
  }
}

TEST_F(EffectTimingTest, AnActEffectFacingLeftTurnsWithParticlesAndMirrorsWithoutThem) {
  struct Row {
    const char* tmpl;
    int face;
    float yaw;
    float zScale;
  };
  for (const Row& r : std::vector<Row>{{"ActPs", 1, 180, 1}, {"ActMesh", 1, 0, -1}, {"ActPs", 2, 0, 1}, {"ActMesh", 2, 0, 1}}) {
    engine::GameObject* go = Spawn(r.tmpl);
    ASSERT_NE(go, nullptr);
    go->GetComponent<EfAct>()->eFace = r.face;
    Frames(1, 0.01f);  // the engine starts a new act effect before its first frame
    // Facing 1 shows as a half turn about y for ActPs and as z scale -1 for ActMesh, in neither
    // case as both at once; facing 2 leaves yaw 0 and scale 1 for the two of them.
    EXPECT_NEAR(go->transform()->localEulerAngles().y, r.yaw, 1e-3) << r.tmpl << " face " << r.face;
    EXPECT_FLOAT_EQ(go->transform()->localScale().z, r.zScale) << r.tmpl << " face " << r.face;
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1) << r.tmpl;
    eng->DestroyImmediate(go);
  }
}

TEST_F(EffectTimingTest, AnOverlayIsOpaqueInsideItsWindowAndItsRootDropsItOncePlayedOut) {
  engine::GameObject* rootGo = eng->CreateGameObject("OverlayRoot");
  auto* root = rootGo->AddComponent<EfOverlayRoot>();
  ASSERT_EQ(EfOverlayRoot::GetCur(), root);
  root->StartEffect("Eff/Overlay");
  root->StartEffect("Eff/Missing");
  ASSERT_EQ(root->lstObj.size(), 1u) << "a missing template shows nothing";
  engine::Handle<engine::GameObject> ov(root->lstObj[0]->gameObject());
  EXPECT_EQ(ov->transform()->parent(), rootGo->transform());
  struct Step {
    float dt;
    bool opaque;
  };
  // Opaque from exactly its start to exactly its end.
  for (const Step& s : std::vector<Step>{{0.0625f, false}, {0.0625f, true}, {0.0625f, true}, {0.0625f, true}, {0.0625f, false}}) {
    // The steps add up to 0.0625, 0.125, 0.1875, 0.25 and 0.3125 s. The last is still below the
    // life span of 0.4 s, so lstObj[0] in the message below is valid.
    Frames(1, s.dt);
    EXPECT_EQ(root->IsBGOpague(), s.opaque) << root->lstObj[0]->fTimeEllaps;
  }
  // The first of these steps carries the clock to 0.4125 s, past the life span of 0.4 s; the other
  // two leave the root time to drop the overlay.
  Frames(3, 0.1f);
  EXPECT_TRUE(root->lstObj.empty());
  EXPECT_FALSE(ov) << "destroyed, not kept";
  eng->DestroyImmediate(rootGo);
  EXPECT_EQ(EfOverlayRoot::GetCur(), nullptr);
}

TEST_F(EffectTimingTest, MeshesShowOnlyWhileTheirBlocksColourAlphaIsAboveTheThreshold) {
  engine::GameObject* go = Spawn("Fading");
  ASSERT_NE(go, nullptr);
  engine::GameObject* body = go->transform()->Find("Body")->gameObject();
  engine::GameObject* plain = go->transform()->Find("Plain")->gameObject();
  // No property block has been set yet. Body is hidden although its material's own alpha is 1,
  // which shows that the block is what is read.
  Frames(2, 0.02f);
  EXPECT_FALSE(body->activeSelf()) << "a block without the colour reads alpha 0";
  EXPECT_TRUE(plain->activeSelf()) << "a material without either colour is left alone";
  auto* r = body->GetComponent<engine::Renderer>();
  // 0.5 has to bring back a mesh that is inactive at that point, so the check must go on for
  // hidden children. 0.1 is the threshold itself and hides, 0.11 is just above it and shows.
  for (float a : {0.5f, 0.1f, 0.11f}) {
    engine::MaterialPropertyBlock b;
    b.SetColor("_Color", engine::Color{1, 1, 1, a});
    r->SetPropertyBlock(b);
    Frames(1, 0.02f);
    EXPECT_EQ(body->activeSelf(), a > 0.1f) << a;
  }
}

TEST_F(EffectTimingTest, AnActEffectFollowsItsPointAtItsStartHeightUnlessBoundToIt) {
  engine::GameObject* bone = eng->CreateGameObject("Bone");
  bone->transform()->SetPosition(engine::Vector3(0, 1, 0));
  for (const char* name : {"Follow", "Bound"}) {
    engine::GameObject* go = Spawn(name);
    ASSERT_NE(go, nullptr);
    auto* ef = go->GetComponent<EfAct>();
    // Point and facing are set before the first frame, since the effect starts with it and takes
    // its start height then.
    ef->trFollow = bone->transform();
    ef->eFace = 1;
    Frames(1, 0.01f);
    bone->transform()->SetPosition(engine::Vector3(2, 3, 1));  // the character jumps
    Frames(1, 0.01f);
    const bool bound = std::string(name) == "Bound";
    EXPECT_FLOAT_EQ(go->transform()->position().x, 2) << name;
    // Follow keeps the height it started at (its place under its owner); bound moves with its parent.
    EXPECT_FLOAT_EQ(go->transform()->position().y, bound ? 3 : 0) << name;
    EXPECT_FLOAT_EQ(go->transform()->position().z, 1) << name;
    if (bound) {
      EXPECT_EQ(go->transform()->parent(), bone->transform());
      // One more step by hand after the binding: the update itself must leave the mirror scale in
      // place.
      ef->EffectUpdateManual(0.01f, 1);
      EXPECT_FLOAT_EQ(go->transform()->localScale().z, -1) << "still mirrored every step";
    }
  }
}

TEST_F(EffectTimingTest, ALinkStretchesAlongZAndKeepsTheOtherAxesUnlessSynchronised) {
  engine::GameObject* go = Spawn("ActMesh");
  ASSERT_NE(go, nullptr);
  auto* ef = go->GetComponent<EfObjOnce>();
  go->transform()->SetLocalScale(engine::Vector3(2, 3, 1));
  // The length of the link becomes the z scale: 5 from the origin to z 5. With false as the last
  // argument x and y keep 2 and 3; with true, in the second call, x takes the length 4 as well. No
  // frame runs in between, so DoLink has to write the transform itself.
  ef->DoLink(engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 5), false);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);
  EXPECT_FLOAT_EQ(go->transform()->localScale().y, 3);
  EXPECT_FLOAT_EQ(go->transform()->localScale().z, 5);
  ef->DoLink(engine::Vector3(1, 0, 0), engine::Vector3(1, 0, 4), true);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 4);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 1);
}

TEST_F(EffectTimingTest, PowerSavingWithholdsAnOptionalActEffect) {
  // The setting is static and has to be back at false before the test ends, or later tests would
  // be refused optional effects. Asking for Optional again after that also shows that an earlier
  // refusal is not remembered.
  ClientSettings::bCheckIgnoreOtherEffect = true;
  EXPECT_FALSE(EffectResourceMgr::Instance().GetEffectPrefab("Eff/Optional"));
  EXPECT_TRUE(EffectResourceMgr::Instance().GetEffectPrefab("Eff/ActPs")) << "one without the mark still shows";
  ClientSettings::bCheckIgnoreOtherEffect = false;
  EXPECT_TRUE(EffectResourceMgr::Instance().GetEffectPrefab("Eff/Optional"));
}

}  // namespace
}  // namespace fxtest
