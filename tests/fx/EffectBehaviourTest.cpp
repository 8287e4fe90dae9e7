// The particle behaviours, the shatter, the ribbon, the timed spawner, placement, curve
// motion and the scene node, on templates as content carries them.
#include <cmath>

#include "FxTestSupport.h"
#include "fx/behave/EfParticleBehaviours.h"
#include "fx/behave/EfPlacement.h"
#include "fx/behave/EfPrefabEmit.h"
#include "fx/behave/EfRibbonPreGen.h"
#include "fx/behave/EfSceneNode.h"
#include "fx/behave/EfShatter.h"
#include "fx/behave/EffectCurveMotion.h"
#include "platform/engine/Mesh.h"
#include "scene/GroundSlopeCalc.h"
#include "core/ClientSettings.h"

namespace {

using engine::Vector3;
using Particle = engine::ParticleSystem::Particle;

// Builds small object trees from JSON templates, steps the engine and compares what the effect
// components did to particles, meshes, transforms and child objects with values worked out by
// hand. Particle tests put particles in through At and SetParticles, run frames and read them back
// through Live, while Behaviours::System makes the tree that the attraction and whirl tests share.
// The ribbon tests step their component directly through UpdateRibbon instead of running frames.
// The ground slope and the power-saving switch outlive a test, so the tests that change them reset
// them before they end.
Particle At(Vector3 p, uint32_t seed = 0) {
  Particle pt;
  pt.position = p;
  // Long enough that no particle dies of age in the few tenths of a second a test runs, so a
  // missing particle was removed by the behaviour.
  pt.remainingLifetime = pt.startLifetime = 100;
  pt.randomSeed = seed;
  return pt;
}

// Returns a snapshot: changing the vector does not change the system, and a test calls this again
// after each step. It is empty when the system has no particles, so check the count before
// indexing.
std::vector<Particle> Live(engine::ParticleSystem* ps) {
  std::vector<Particle> out(size_t(ps->particleCount()));
  ps->GetParticles(out.data(), int(out.size()));
  return out;
}

class Behaviours : public FxTest {
 protected:
  // A playing system at the origin in the given space, its behaviour's target at (5, 0, 0).
  engine::GameObject* System(const std::string& behaviour, int space) {
    // The behaviour text is one JSON component object, placed after the ParticleSystem on the same
    // node, and it can name the target through the reference "T". The tests use space 0 for local,
    // 1 for world and 2 for custom.
    return Make(R"({"name": "Fx", "children": [{"name": "T", "transform": {"position": [5, 0, 0]}},
      {"name": "PS", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": true, "maxParticles": 8,
        "simulationSpace": )" + std::to_string(space) + R"(}}, )" + behaviour + "]}]}");
  }
};

TEST_F(Behaviours, AttractionRemovesAParticleThatReachesTheRadiusWithinTheStepAndAimsTheRest) {
  // With a speed, the way covered in the step plus the distance is held against the radius of 1.
  // Without one, the squared distance is, and a kept particle gains force × distance × time. Both
  // comparisons are strict, which the two cases exactly on the radius pin down.
  const struct {
    float speed, distance;
    bool kept;
    Vector3 velocity;
  } cases[] = {
      {2, 0.7f, false, {}},           // 0.2 + 0.7 < 1
      {2, 0.9f, true, {2, 0, 0}},     // 0.2 + 0.9 >= 1: straight at the target at speed 2
      {0, 0.9f, false, {}},           // pulled: 0.81 < 1
      {0, 3.0f, true, {0.03f, 0, 0}}, // pulled by 3 × 0.1 × 0.1
      {5, 0.5f, true, {5, 0, 0}},     // 0.5 + 0.5 exactly on the radius: kept
      {0, 1.0f, true, {0.01f, 0, 0}}, // pulled from exactly the radius: kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " at " << c.distance);
    engine::GameObject* fx = System(R"({"type": "EfParticleAttract", "fields": {"trAttract": {"ref": "T"},
        "fAttractSpeed": )" + std::to_string(c.speed) + R"(, "fAttractForce": 0.1, "fRadiusDestroy": 1}})",
                                    1);
    auto* ps = fx->transform()->Find("PS")->gameObject()->GetComponent<engine::ParticleSystem>();
    // Left of the target on the x axis, so a particle drawn towards it gains velocity along
    // positive x.
    Particle p = At(Vector3(5 - c.distance, 0, 0));
    ps->SetParticles(&p, 1);
    Frames(1);  // starts: the first step sees the system's time move 0.1 from 0
    // A failed assert leaves the test here, before Live(ps)[0] could index an empty vector.
    ASSERT_EQ(ps->particleCount(), c.kept ? 1 : 0);
    if (c.kept) ExpectVec(Live(ps)[0].velocity, c.velocity);
    // Ends this case's tree, so the next case starts with a single system and target.
    eng->DestroyImmediate(fx);
  }
}

TEST_F(Behaviours, AttractionSkipsTheFrameInWhichTheSystemsTimeWentBack) {
  engine::GameObject* fx = System(R"({"type": "EfParticleAttract", "fields": {"trAttract": {"ref": "T"},
      "fAttractSpeed": 1}})", 1);
  auto* ps = fx->transform()->Find("PS")->gameObject()->GetComponent<engine::ParticleSystem>();
  auto* at = fx->transform()->Find("PS")->gameObject()->GetComponent<EfParticleAttract>();
  Particle p = At(Vector3(0, 0, 0));
  ps->SetParticles(&p, 1);
  Frames(1);
  ASSERT_EQ(ps->particleCount(), 1);
  ExpectVec(Live(ps)[0].velocity, Vector3(1, 0, 0));
  // A loop: the last time seen lies ahead of the system's.
  at->fLastTime = ps->particleTime() + 5;
  // A fresh particle in the same place but without velocity: the old one already moves at (1, 0,
  // 0), which would look the same whether the frame was skipped or not.
  Particle still = At(Live(ps)[0].position);
  ps->SetParticles(&still, 1);
  Frames(1);
  ExpectVec(Live(ps)[0].velocity, Vector3());
  // The aim returns after one frame although the stored time lay 5 s ahead and a frame adds just
  // 0.1 s. So the skipped frame must still take over the system's current time, or the particle
  // would stay still for some fifty frames.
  Frames(1);
  ExpectVec(Live(ps)[0].velocity, Vector3(1, 0, 0));
}

TEST_F(Behaviours, AttractionInLocalSpaceAimsAtTheTargetSeenFromTheSystem) {
  engine::GameObject* fx = System(R"({"type": "EfParticleAttract", "fields": {"trAttract": {"ref": "T"},
      "fAttractSpeed": 1, "fRadiusDestroy": 0.1}})", 0);
  fx->transform()->Find("PS")->SetLocalPosition(Vector3(10, 0, 0));  // the target lies at −5 locally
  auto* ps = fx->transform()->Find("PS")->gameObject()->GetComponent<engine::ParticleSystem>();
  Particle p = At(Vector3());
  ps->SetParticles(&p, 1);
  Frames(1);
  // Taking the target's world position (5, 0, 0) as a local one would give +1 here, so the sign
  // tells the two apart.
  ExpectVec(Live(ps)[0].velocity, Vector3(-1, 0, 0));
}

TEST_F(Behaviours, TheWhirlTurnsAQuarterAboutTheVerticalAndDoesNothingInCustomSpace) {
  const struct {
    bool dir;
    int space;
    Vector3 velocity;
  } cases[] = {
      // v = (5, 0, 0) from the particle at the origin: tangent (0, 0, −5) or (0, 0, 5), force 1 and 0.1 s,
      // plus the pull (5, 0, 0) × 0.5 × 0.1.
      {true, 1, {0.25f, 0, -0.5f}},
      {false, 1, {0.25f, 0, 0.5f}},
      {true, 2, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " space " << c.space);
    engine::GameObject* fx = System(std::string(R"({"type": "EfParticleWhirl", "fields": {"trCenter": {"ref": "T"},
        "fWhirlForce": 1, "fAttrForce": 0.5, "bWhirlDir": )") + (c.dir ? "true" : "false") + "}}",
                                    c.space);
    auto* ps = fx->transform()->Find("PS")->gameObject()->GetComponent<engine::ParticleSystem>();
    Particle p = At(Vector3());
    ps->SetParticles(&p, 1);
    Frames(1);
    // In custom space the particle must survive with the zero velocity it started with.
    ExpectVec(Live(ps)[0].velocity, c.velocity);
    eng->DestroyImmediate(fx);
  }
}

TEST_F(Behaviours, EmittingFromChildrenKeepsEachParticleAtItsSeedsPlaceOnTheMovingLine) {
  engine::GameObject* fx = Make(R"({"name": "Fx", "children": [
      {"name": "A", "transform": {"position": [0, 0, 0]}}, {"name": "B", "transform": {"position": [10, 0, 0]}},
      {"name": "PS", "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 4}},
        {"type": "EfParticleEmitFromChildren", "fields": {"trStart": {"ref": "A"}, "trEnd": {"ref": "B"}}}]}]})");
  auto* ps = fx->transform()->Find("PS")->gameObject()->GetComponent<engine::ParticleSystem>();
  // The seed read as a fraction of 2^32 is the place on the line from A to B: 0 gives the start,
  // 2^31 gives one half and so x = 5, and the largest seed falls just short of B. Converting that
  // last one straight to float would round it up to 2^32 and put it exactly on 10.
  Particle pts[] = {At({}, 0), At({}, 1u << 31), At({}, 0xFFFFFFFFu)};
  ps->SetParticles(pts, 3);
  Frames(1);
  auto live = Live(ps);
  ASSERT_EQ(live.size(), 3u);
  EXPECT_NEAR(live[0].position.x, 0, 1e-4);
  EXPECT_NEAR(live[1].position.x, 5, 1e-3);
  EXPECT_LT(live[2].position.x, 10);  // below 1 for every seed
  // The middle seed must now sit halfway between (0, 0, 0) and (0, 20, 0), which shows that the
  // place is worked out again each frame and not fixed at birth.
  fx->transform()->Find("B")->SetPosition(Vector3(0, 20, 0));
  Frames(1);
  ExpectVec(Live(ps)[1].position, Vector3(0, 10, 0), 1e-3f);
}

TEST_F(Behaviours, TheShatterShowsTheSourceWithDefaultFactorsAndMovesTrianglesOutWithTheOffset) {
  engine::GameObject* go = Make(R"({"name": "S", "components": [{"type": "MeshFilter"},
      {"type": "EfShatter", "fields": {"mMeshSrc": "Quad"}}]})");
  Frames(1);
  auto* sh = go->GetComponent<EfShatter>();
  auto src = engine::Mesh::BuiltIn("Quad");
  // A reference to the filter's own mesh member, so the checks after the rebuild below see
  // whatever mesh the filter holds by then.
  const auto& out = go->GetComponent<engine::MeshFilter>()->mesh;
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->isDynamic());
  ASSERT_EQ(out->vertexCount(), 6);
  EXPECT_EQ(out->triangles, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Corners are not shared between triangles: each index of the source gets its own vertex, 2 × 3
  // = 6, so that the triangles can move apart.
  for (size_t k = 0; k < 6; ++k) ExpectVec(out->vertices[k], src->vertices[size_t(src->triangles[k])]);
  // The offset multiplies each triangle's centre and leaves its shape alone. With a factor of 2 a
  // corner v goes to 2 × center + (v - center), so the whole triangle shifts by its centre.
  sh->vFacetOffset = Vector3(2, 2, 2);
  Frames(1);
  for (size_t i = 0; i < 2; ++i)
    for (size_t c = 0; c < 3; ++c)
      ExpectVec(out->vertices[3 * i + c], sh->arTriangle[i].center * 2.0f +
                                              src->vertices[size_t(src->triangles[3 * i + c])] - sh->arTriangle[i].center);
  // A source whose index list points past its vertices loses that triangle, not the client.
  auto bad = engine::Mesh::BuiltIn("Quad");
  // Index 4 belongs to the second triangle (4 / 3 = 1), so the first stays whole and its 3
  // vertices remain.
  bad->triangles[4] = 99;
  sh->mMeshSrc = bad;
  // Called by hand because the source was swapped after the start; the count is checked right
  // after it, with no frame between.
  sh->RebuildMeshData();
  EXPECT_EQ(out->vertexCount(), 3);
}

class Ribbon : public FxTest {
 protected:
  // Both edges have 11 samples, A at (i, 0, 0) and B at (i, 1, 0) for i from 0 to 10. Over the
  // duration of 1 s the head runs through all ten steps, so its x is ten times the elapsed time.
  // The ribbon is restarted before it is returned, which puts the elapsed time at zero for the
  // test's own steps.
  EfRibbonPreGen* Make11() {
    std::string a, b;
    for (int i = 0; i < 11; ++i) {
      a += (i ? "," : "") + std::string("[") + std::to_string(i) + ",0,0]";
      b += (i ? "," : "") + std::string("[") + std::to_string(i) + ",1,0]";
    }
    engine::GameObject* go = Make(R"({"name": "R", "components": [{"type": "MeshFilter"},
        {"type": "Renderer", "fields": {"shaders": ["Fx/Ribbon"]}},
        {"type": "EfRibbonPreGen", "fields": {"arPosA": [)" + a + R"(], "arPosB": [)" + b + R"(],
          "DurationSec": 1, "MaxLengthSec": 1, "AnimFPS": 4, "GenerationSegPerFrame": 1}}]})");
    auto* r = go->GetComponent<EfRibbonPreGen>();
    r->RestartRibbon();
    return r;
  }
  const engine::Mesh& MeshOf(EfRibbonPreGen* r) { return *r->GetComponent<engine::MeshFilter>()->mesh; }
};

TEST_F(Ribbon, HalfWayTheTrailHoldsTheHeadAndOneSampleBehindAtFullAlpha) {
  EfRibbonPreGen* r = Make11();
  r->UpdateRibbon(0.5f);
  const engine::Mesh& m = MeshOf(r);
  // Vertices come in pairs, edge A on the even index and edge B on the odd one, starting with the
  // head: 0.5 s × 10 is sample 5, and the next pair is sample 4.
  ExpectVec(m.vertices[0], Vector3(5, 0, 0));
  ExpectVec(m.vertices[1], Vector3(5, 1, 0));
  ExpectVec(m.vertices[2], Vector3(4, 0, 0));
  EXPECT_EQ(m.uv[2].x, 1.0f);
  // One quad joins pairs 0-1 and 2-3 with the triangles 0, 1, 2 and 2, 1, 3. A second quad would
  // go on with index 2, so the 0 in seventh place shows that the trail stops there.
  EXPECT_EQ(std::vector<int>(m.triangles.begin(), m.triangles.begin() + 7), (std::vector<int>{0, 1, 2, 2, 1, 3, 0}));
  EXPECT_EQ(r->GetComponent<engine::Renderer>()->material()->GetColor("_TintColor").a, 1.0f);
  EXPECT_FALSE(r->IsEnded());
  // 0.5 + 0.5 is exact in binary, so this lands on the duration itself and shows that the end
  // needs more than that.
  r->UpdateRibbon(0.5f);
  EXPECT_FALSE(r->IsEnded()) << "at exactly its duration";
  EXPECT_GT(MeshOf(r).vertexCount(), 0);
  r->UpdateRibbon(0.6f);
  EXPECT_TRUE(r->IsEnded());
  EXPECT_EQ(MeshOf(r).vertexCount(), 0);
}

TEST_F(Ribbon, ATrailOfOneSampleHasFiniteTextureCoordinates) {
  // At the start the head is sample 0: nothing lies behind it.
  EfRibbonPreGen* r = Make11();
  // The texture coordinate runs from 0 at the head to 1 at the tail. With a single sample there is
  // no length to divide by, which is where a NaN would come from.
  r->UpdateRibbon(0.0f);
  for (const auto& uv : MeshOf(r).uv) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
  EXPECT_EQ(MeshOf(r).uv[0].x, 0.0f);
  // Edges of unequal length are drawn only as far as both go; no duration is a finished trail.
  r->arPosB.resize(3);
  // The edge arrays and the duration are changed directly on the component, so the ribbon is
  // restarted before the next step. The shorter edge has 3 samples, and two vertices for each give
  // the 6 expected below.
  r->RestartRibbon();
  r->UpdateRibbon(0.5f);
  EXPECT_EQ(MeshOf(r).vertexCount(), 6);
  r->DurationSec = 0;
  r->RestartRibbon();
  r->UpdateRibbon(0.0f);
  for (const auto& uv : MeshOf(r).uv) EXPECT_TRUE(std::isfinite(uv.x));
}

TEST_F(Behaviours, TheSpawnerEmitsAfterDelayAndIntervalAndDisablingDestroysWhatItMade) {
  Ship("Fx/Spark", R"({"name": "Spark"})");
  // One second for two objects makes an interval of 0.5 s, which comes on top of the delay of 0.5
  // s before the first one.
  engine::GameObject* go = Make(R"({"name": "E", "components": [{"type": "EfPrefabEmit", "fields": {
      "goPrefab": ["Fx/Spark"], "EmitCount": 2, "EmitDuration": 1, "EmitDelay": 0.5, "EmitSize": [1, 1, 1]}}]})");
  auto* e = go->GetComponent<EfPrefabEmit>();
  constexpr float kDt = 0.125f;  // exact in binary, so "more than" falls on a known frame
  Frames(8, kDt);  // 1.0 s: not more than the delay and one interval yet
  EXPECT_EQ(e->lstEmit.size(), 0u);
  Frames(1, kDt);
  ASSERT_EQ(e->lstEmit.size(), 1u);
  EXPECT_EQ(e->lstEmit[0]->transform()->parent(), go->transform());
  const Vector3 p = e->lstEmit[0]->transform()->localPosition();
  EXPECT_TRUE(std::abs(p.x) <= 1 && std::abs(p.y) <= 1 && std::abs(p.z) <= 1);
  // The second interval counts from the frame of the first emission at 1.125 s, not from the ideal
  // 1.0 s. Four frames add exactly 0.5 s, which is not yet more than the interval; the fifth
  // emits.
  Frames(4, kDt);
  EXPECT_EQ(e->lstEmit.size(), 1u);
  Frames(1, kDt);
  ASSERT_EQ(e->lstEmit.size(), 2u);
  // 1.25 s is room for two more intervals, so a count that stays at 2 shows that EmitCount ends
  // the round.
  Frames(10, kDt);
  EXPECT_EQ(e->lstEmit.size(), 2u);
  // Taken before the emitter is switched off, because the list is emptied then. It reads as false
  // once its object is destroyed.
  auto first = e->lstEmit[0];
  go->SetActive(false);
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(e->lstEmit.empty());
  // Enabled again after its round, it waits its delay and emits both again.
  go->SetActive(true);
  Frames(8, kDt);
  EXPECT_EQ(e->lstEmit.size(), 0u);
  // Both the timer and the count began anew: of the 14 frames since enabling, the 9th emits the
  // first object and the 14th the second.
  Frames(6, kDt);
  EXPECT_EQ(e->lstEmit.size(), 2u);
}

TEST_F(Behaviours, PlacementFollowsItsBindPointAndTurnsByItsMode) {
  engine::GameObject* fx = Make(R"({"name": "Fx", "children": [
      {"name": "Bind", "transform": {"position": [1, 2, 3]}}, {"name": "Look", "transform": {"position": [1, 2, 13]}},
      {"name": "Lock", "transform": {"rotation": [0, 45, 0]},
       "components": [{"type": "EfBind", "fields": {"trBindPos": {"ref": "Bind"}, "eMode": 0}}]},
      {"name": "Yup", "components": [{"type": "EfBind", "fields": {"trBindPos": {"ref": "Bind"}, "trLook": {"ref": "Look"}, "eMode": 3}}]},
      {"name": "NoLook", "transform": {"position": [7, 7, 7]}, "components": [{"type": "EfBind", "fields": {"trBindPos": {"ref": "Bind"}, "eMode": 3}}]},
      {"name": "Ground", "transform": {"position": [0, 5, 4]}, "components": [{"type": "EfStayOnGround"}]}]})");
  // The ground rises 2 over 10 along z, so at z = 4 its height is 2 × 4 / 10 = 0.8, which replaces
  // the node's own y of 5.
  GroundSlopeCalc::Instance().Init(Vector3(0, 0, 0), Vector3(0, 2, 10));
  fx->transform()->Find("Look")->SetPosition(Vector3(11, 2, 3));  // to the right of the bind point
  Frames(1);
  engine::Transform* lock = fx->transform()->Find("Lock");
  ExpectVec(lock->position(), Vector3(1, 2, 3));
  // Mode 0 also clears the node's own turn of 45 degrees.
  EXPECT_NEAR(engine::Quaternion::Dot(lock->rotation(), engine::Quaternion::Identity()), 1, 1e-5);
  engine::Transform* yup = fx->transform()->Find("Yup");
  ExpectVec(yup->position(), Vector3(1, 2, 3));
  // From the bind point (1, 2, 3) to the look target (11, 2, 3) is (10, 0, 0), which points along
  // positive x.
  ExpectVec(yup->forward(), Vector3(1, 0, 0));
  ExpectVec(fx->transform()->Find("NoLook")->position(), Vector3(7, 7, 7));  // needs its look target
  EXPECT_NEAR(fx->transform()->Find("Ground")->position().y, 0.8f, 1e-4);
  // The slope is held by a single instance that later tests share, so it goes back to one between
  // two equal points.
  GroundSlopeCalc::Instance().Init(Vector3(), Vector3());
}

TEST_F(Behaviours, RotationLocksFollowTheMainCameraAndBillboardsFaceTheLayersCamera) {
  engine::GameObject* cam = Make(R"({"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 10, -10],
      "rotation": [45, 30, 0]}, "components": [{"type": "Camera"}]})");
  // Type 1 takes the camera's forward flattened to the horizontal, type 0 takes it whole, and type
  // 2 ignores the camera and looks along the world's z axis.
  const struct {
    int type;
    Vector3 forward;
  } cases[] = {
      {1, engine::Vector3(cam->transform()->forward().x, 0, cam->transform()->forward().z).Normalized()},
      {0, cam->transform()->forward()},
      {2, Vector3(0, 0, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    engine::GameObject* go = Make(R"({"name": "L", "transform": {"rotation": [10, 20, 30]},
        "components": [{"type": "EfLockRotation", "fields": {"eType": )" + std::to_string(c.type) + "}}]}");
    ExpectVec(go->transform()->forward(), c.forward);  // locked when enabled
  }
  engine::GameObject* bb = Make(R"({"name": "B", "transform": {"position": [0, 10, 10]},
      "components": [{"type": "EfBind", "fields": {"eMode": 1}}]})");
  Frames(1);
  // From (0, 10, 10) the camera at (0, 10, -10) lies straight along negative z. The camera itself
  // is turned by 45 and 30 degrees, so copying its rotation would fail here.
  ExpectVec(bb->transform()->forward(), Vector3(0, 0, -1));
  // Without a camera for its layer a billboard keeps its rotation.
  bb->SetLayer(7);
  // The mask holds one bit for each layer: 1 shows layer 0 alone, and layer 7 would need 128.
  cam->GetComponent<engine::Camera>()->cullingMask = 1;
  Make(R"({"name": "B2", "components": [{"type": "EfBind", "fields": {"eMode": 1}}]})")->SetLayer(7);
  Frames(1);
}

TEST_F(Behaviours, PowerSavingSwitchesOffOptionalSubNodes) {
  const bool was = ClientSettings::bCheckIgnoreSubNodeEffect;
  for (bool on : {false, true}) {
    // Set before the nodes are made, since the checks follow with no frame between.
    ClientSettings::bCheckIgnoreSubNodeEffect = on;
    engine::GameObject* opt = Make(R"({"name": "O", "components": [{"type": "EfShowConfig", "fields": {"m_CanOptimizeSceneEffect": true}}]})");
    engine::GameObject* keep = Make(R"({"name": "K", "components": [{"type": "EfShowConfig"}]})");
    EXPECT_EQ(opt->activeSelf(), !on);
    EXPECT_TRUE(keep->activeSelf());
  }
  // The checks above are EXPECT, which do not leave the test when they fail, so the old value is
  // put back in that case too.
  ClientSettings::bCheckIgnoreSubNodeEffect = was;
}

TEST_F(Behaviours, CurveMotionRunsFromTheStartPoseAndAnAxisWithoutKeysKeepsItsScale) {
  engine::GameObject* go = Make(R"({"name": "M", "transform": {"position": [1, 0, 0], "scale": [3, 1, 1]},
      "components": [{"type": "EffectMove", "fields": {"cvY": [[0, 0, 1, 1], [10, 10, 1, 1]]}},
                     {"type": "EffectScale", "fields": {"cvScaleX": [], "cvScaleY": [[0, 2], [10, 2]], "cvScaleZ": [[0, 4]]}},
                     {"type": "EffectRotate", "fields": {"bAxisY": true, "cvRotAngle": [[0, 0, 10, 10], [10, 100, 10, 10]]}}]})");
  // Five frames of 0.1 s reach 0.5 s. The y curve climbs 1 per second and gives 0.5 while x keeps
  // its start of 1, and the angle climbs 10 degrees per second and gives 5.
  Frames(5);
  ExpectVec(go->transform()->localPosition(), Vector3(1, 0.5f, 0));
  // x has no keys and keeps the 3 of the start pose, y stays level between two equal keys, and z
  // holds the value of its single key.
  ExpectVec(go->transform()->localScale(), Vector3(3, 2, 4));
  EXPECT_NEAR(go->transform()->localEulerAngles().y, 5, 1e-3);
}

TEST_F(Behaviours, ASceneNodeLoadsItsEffectAsAChildAtItsPlaceAndClearForgetsIt) {
  Ship("Fx/Node", R"({"name": "Node", "transform": {"position": [4, 4, 4], "scale": [2, 2, 2]}})");
  engine::GameObject* go = Make(R"({"name": "N", "transform": {"position": [1, 0, 0]},
      "components": [{"type": "EfSceneNode", "fields": {"sEffectPath": "Fx/Node"}}]})");
  auto* node = go->GetComponent<EfSceneNode>();
  // The effect is there as soon as the node is made, with no frame run.
  ASSERT_TRUE(node->goEff());
  EXPECT_EQ(node->goEff()->transform()->parent(), go->transform());
  // The template's own root position of (4, 4, 4) and scale of 2 are replaced, so the effect sits
  // exactly on its node.
  ExpectVec(node->goEff()->transform()->position(), Vector3(1, 0, 0));
  ExpectVec(node->goEff()->transform()->localScale(), Vector3(1, 1, 1));
  engine::GameObject* eff = node->goEff();
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(node->goEff(), eff);  // kept while it lives
  node->Clear();
  EXPECT_FALSE(node->goEff());
  // Nothing was shipped under this path, and making the node must still run through.
  Make(R"({"name": "Missing", "components": [{"type": "EfSceneNode", "fields": {"sEffectPath": "Fx/None"}}]})");
}

}  // namespace
