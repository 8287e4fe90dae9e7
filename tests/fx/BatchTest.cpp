// The shared batches: local batches fed by sub-systems, world batches fed by emitters by time
// and by distance, sprite batches, and the manager's life of them across scene loads.
#include "FxTestSupport.h"
#include "core/ProjectLayers.h"
#include "fx/batch/BatchPS.h"
#include "fx/batch/BatchedSprite.h"
#include "fx/batch/EfBatchLocalSubPS.h"
#include "fx/batch/EfBatchWorldEmitter.h"
#include "fx/behave/EfSprite.h"
#include "platform/engine/Mesh.h"

namespace {

using engine::Vector3;
using Particle = engine::ParticleSystem::Particle;

// Base fixture for all the batch tests. The manager finds a batch by the last part of its
// template's path, so "local" names the object shipped as Prefab/Effect/batch/local. Emitter and
// Sprites derive from it and use the world and sprite templates shipped here.
class Batches : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    // Two limits meet in this template: one contributor may hand over 2 particles a frame, and the
    // shared system holds 5 in all. The counts expected below follow from these two numbers.
    Ship("Prefab/Effect/batch/local", R"({"name": "Local", "components": [
        {"type": "ParticleSystem", "fields": {"maxParticles": 5, "simulationSpace": 1}},
        {"type": "BatchPS_Local", "fields": {"nMaxParticlePerBatch": 2}}]})");
    Ship("Prefab/Effect/batch/world", R"({"name": "World", "components": [
        {"type": "ParticleSystem", "fields": {"maxParticles": 100, "simulationSpace": 1}},
        {"type": "BatchPS_World", "fields": {"mPS": {"ref": ""}}}]})");
    Ship("Prefab/Effect/batch/sprites", R"({"name": "Sprites", "components": [{"type": "BatchedSprite"}]})");
    // A template that exists but carries no batch component, so a request for it fails on the
    // component and not on the file.
    Ship("Prefab/Effect/batch/bare", R"({"name": "Bare"})");
  }
  // A sub-system of the local batch at a world position, holding `n` particles at local x = 1..n.
  engine::ParticleSystem* Contributor(Vector3 at, int n) {
    engine::GameObject* go = Make(R"({"name": "Sub", "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 10}},
        {"type": "EfBatchLocalSubPS", "fields": {"sBatchName": "local"}}]})");
    // The particles keep local positions, so the object's place is what must be added: at x = 10
    // the particle at local x = 1 has to show at 11.
    go->transform()->SetPosition(at);
    auto* ps = go->GetComponent<engine::ParticleSystem>();
    std::vector<Particle> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      pts[size_t(i)].position = Vector3(float(i + 1), 0, 0);
      // Long enough that no particle dies during the few frames a test runs, so the counts depend
      // on batching alone.
      pts[size_t(i)].remainingLifetime = 100;
    }
    ps->SetParticles(pts.data(), n);
    return ps;
  }
  // Copies out what the shared system holds now. The name must be one whose batch can be made,
  // since the manager answers null otherwise and the result is used unchecked.
  std::vector<Particle> Shared(const std::string& name) {
    auto* b = BatchPSMgr::Instance().GetPS_Local(name);
    std::vector<Particle> out(size_t(b->mPS->particleCount()));
    b->mPS->GetParticles(out.data(), int(out.size()));
    return out;
  }
};

TEST_F(Batches, TwoContributorsShowTheirParticlesAtTheirWorldPlacesAtMostTheirShareEach) {
  engine::ParticleSystem* a = Contributor(Vector3(10, 0, 0), 3);
  Contributor(Vector3(0, 0, 20), 1);
  EXPECT_EQ(a->gameObject()->layer(), ProjectLayers::kHide);
  Frames(1);
  auto shared = Shared("local");
  ASSERT_EQ(shared.size(), 3u);  // two of the first one's three, then the second's one
  // The order is that of the contributors' creation, and each one's own offset is applied: 10 + 1
  // and 10 + 2 for the first, then (0, 0, 20) plus local x = 1 for the second.
  ExpectVec(shared[0].position, Vector3(11, 0, 0));
  ExpectVec(shared[1].position, Vector3(12, 0, 0));
  ExpectVec(shared[2].position, Vector3(1, 0, 20));
  // Past the shared system's maximum of 5 the rest of a frame's particles are dropped.
  Contributor(Vector3(), 2);
  // The four contributors now offer 2 + 1 + 2 + 2 = 7 particles, two more than the shared system
  // takes.
  Contributor(Vector3(), 2);
  Frames(1);
  EXPECT_EQ(Shared("local").size(), 5u);
}

TEST_F(Batches, AContributorSimulatingInWorldSpaceHandsItsPositionsOnAsTheyAre) {
  engine::ParticleSystem* a = Contributor(Vector3(10, 0, 0), 1);
  a->simulationSpace = int(engine::ParticleSystem::SimulationSpace::World);
  Frames(1);
  // The object stands at x = 10, yet the particle stays at 1. Adding the object's place here too
  // would give 11.
  ExpectVec(Shared("local")[0].position, Vector3(1, 0, 0));
}

TEST_F(Batches, AFrameWithoutContributionsLeavesTheLocalBatchEmpty) {
  engine::ParticleSystem* a = Contributor(Vector3(), 2);
  Frames(1);
  EXPECT_EQ(Shared("local").size(), 2u);
  // The shared system is refilled from the living contributors, so the two particles must go with
  // their source although their lifetime of 100 is far from over.
  eng->DestroyImmediate(a->gameObject());
  Frames(1);
  EXPECT_EQ(Shared("local").size(), 0u);
}

TEST_F(Batches, AMissingTemplateOrComponentLeavesAnEffectUnbatched) {
  EXPECT_EQ(BatchPSMgr::Instance().GetPS_Local("none"), nullptr);
  EXPECT_EQ(BatchPSMgr::Instance().GetPS_Local("bare"), nullptr);
  // "local" is a shipped template with a local batch component, but it has no world one, so asking
  // for the wrong kind also gives null.
  EXPECT_EQ(BatchPSMgr::Instance().GetPS_World("local"), nullptr);
  engine::GameObject* go = Make(R"({"name": "Sub", "components": [{"type": "ParticleSystem"},
      {"type": "EfBatchLocalSubPS", "fields": {"sBatchName": "none"}}]})");
  // Unlike a batched contributor, which moves to the hide layer, this one keeps its layer and so
  // goes on showing its own particles. The frames after it step the component without a batch.
  EXPECT_EQ(go->layer(), 0);
  Frames(2);
}

// Adds world-batch emitters to the fixture. In eMode 1 the rate counts particles per unit
// travelled, in eMode 0 particles per second.
class Emitter : public Batches {
 protected:
  // Hides the inherited Make, which takes the JSON text, so that one has to be called as
  // FxTest::Make in this class.
  engine::GameObject* Make(int mode, float rate, float end = 2, float begin = 0) {
    return FxTest::Make(R"({"name": "E", "components": [{"type": "EfBatchWorldEmitter", "fields": {
        "sBatchName": "world", "eMode": )" + std::to_string(mode) + R"(, "fEmitRate": )" + std::to_string(rate) +
                        R"(, "fBeginTime": )" + std::to_string(begin) + R"(, "fEndTime": )" + std::to_string(end) +
                        R"(, "vDir": [0, 1, 0], "fLifeTime": 100}}]})");
  }
  std::vector<Particle> World() {
    auto* b = BatchPSMgr::Instance().GetPS_World("world");
    std::vector<Particle> out(size_t(b->mPS->particleCount()));
    b->mPS->GetParticles(out.data(), int(out.size()));
    return out;
  }
};

TEST_F(Emitter, ByDistanceOneAndAHalfUnitsAtRateTwoGiveThreeParticlesHalfAUnitApart) {
  engine::GameObject* go = Make(1, 2, 100);
  Frames(1);  // starts where it stands: no distance yet
  ASSERT_EQ(World().size(), 0u);
  go->transform()->SetPosition(Vector3(1.5f, 0, 0));
  Frames(1);
  auto pts = World();
  // Rate 2 puts particles 0.5 apart. The path from 0 to 1.5 yields those at 0, 0.5 and 1.0; the
  // one due at 1.5 is not emitted yet.
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_NEAR(pts[0].position.x, 0.0f, 1e-4);
  EXPECT_NEAR(pts[1].position.x, 0.5f, 1e-4);
  EXPECT_NEAR(pts[2].position.x, 1.0f, 1e-4);
  ExpectVec(pts[1].velocity, Vector3(0, 1, 0));
  EXPECT_EQ(pts[1].startLifetime, 100.0f);
  Frames(1);  // standing still
  EXPECT_EQ(World().size(), 3u);
}

TEST_F(Emitter, ByTimeRateFiveEmitsOneEachFifthOfASecondAlongThePathAndStopsAfterItsWindow) {
  engine::GameObject* go = Make(0, 5, 2);
  // Forty steps of 0.1 s run to an age of 4 s, twice the window, so emission past the end would
  // show in the count.
  for (int i = 0; i < 40; ++i) {
    go->transform()->SetPosition(Vector3(float(i) * 0.1f, 0, 0));
    eng->Step(0.1f);
  }
  // Grid times 0, 0.2, ... up to the last below 2 s of age: 10, none after the window.
  auto pts = World();
  EXPECT_EQ(pts.size(), 10u);
  // The grid time 0.2 falls at the end of the second frame, between x = 0 and 0.1.
  ASSERT_GE(pts.size(), 2u);
  EXPECT_NEAR(pts[1].position.x, 0.1f, 1e-3);
}

// The window holds both its ends: the frame whose age is exactly the begin emits the grid
// times missed since 0, the frame exactly at the end still emits.
TEST_F(Emitter, ByTimeTheWindowHoldsItsBeginAndItsEnd) {
  Make(0, 4, 1.0f, 0.5f);
  struct Step {
    float age;
    size_t count;
  };
  // Rate 4 gives grid times 0.25 s apart. At age 0.5 the times 0 and 0.25 come out together, and
  // the one equal to the age waits for the next frame. Steps of 0.25 are exact in binary, so the
  // ages hit 0.5 and 1.0 exactly.
  for (const Step& s : std::vector<Step>{{0.25f, 0}, {0.5f, 2}, {0.75f, 3}, {1.0f, 4}, {1.25f, 4}}) {
    eng->Step(0.25f);
    EXPECT_EQ(World().size(), s.count) << "age " << s.age;
  }
}

TEST_F(Emitter, WithoutABatchOrWithRateZeroNothingIsEmitted) {
  engine::GameObject* go = FxTest::Make(R"({"name": "E", "components": [{"type": "EfBatchWorldEmitter",
      "fields": {"sBatchName": "none"}}]})");
  Make(0, 0);
  Frames(3);
  // World() requests the batch itself, so the count is read from an existing, empty system even
  // though neither emitter fed it.
  EXPECT_EQ(World().size(), 0u);
  EXPECT_FALSE(go->GetComponent<EfBatchWorldEmitter>()->batch);
}

class Sprites : public Batches {
 protected:
  EfSprite* Sprite(Vector3 at) {
    engine::GameObject* go = FxTest::Make(R"({"name": "S", "components": [{"type": "Renderer"},
        {"type": "EfSprite", "fields": {"sBatchName": "sprites"}}]})");
    go->transform()->SetPosition(at);
    return go->GetComponent<EfSprite>();
  }
  // Looks the batch up on each call, so the batch must already exist with its mesh built.
  const engine::Mesh& Mesh() { return *BatchPSMgr::Instance().GetBatchedSprite("sprites")->mRenderMesh; }
};

TEST_F(Sprites, PushedSpritesBecomeQuadsAtTheirPlacesAndTheBuffersFollowTheCount) {
  std::vector<EfSprite*> s = {Sprite({0, 0, 0}), Sprite({10, 0, 0}), Sprite({0, 5, 0})};
  Frames(2);  // the batch is found in the first frame's update
  // The sprite gives up its own renderer once it is batched; otherwise it would be drawn twice.
  EXPECT_FALSE(s[0]->GetComponent<engine::Renderer>());
  BatchedSprite* b = BatchPSMgr::Instance().GetBatchedSprite("sprites");
  ASSERT_TRUE(b && b->mRenderMesh && b->mRenderMesh->isDynamic());
  ASSERT_EQ(Mesh().vertexCount(), 12);
  // Each sprite owns four vertices, so index 4 is the first corner of the second sprite: its
  // centre (10, 0) less half a unit each way. Index 6 is the opposite corner.
  ExpectVec(Mesh().vertices[4], Vector3(9.5f, -0.5f, 0));
  ExpectVec(Mesh().vertices[6], Vector3(10.5f, 0.5f, 0));
  EXPECT_EQ(Mesh().uv[5], engine::Vector2(0, 0));
  // Six indices per quad make 18 here. Cutting six from both ends leaves the second quad, whose
  // indices are offset by its first vertex, 4.
  EXPECT_EQ(std::vector<int>(Mesh().triangles.begin() + 6, Mesh().triangles.end() - 6),
            (std::vector<int>{4, 5, 6, 4, 6, 7}));
  eng->DestroyImmediate(s[1]->gameObject());
  Frames(1);
  EXPECT_EQ(b->arVtxPos.size(), 8u);
  EXPECT_EQ(b->arUV.size(), 8u);
  EXPECT_EQ(b->arInd.size(), 12u);
  // The third sprite has moved up into the freed second slot: its centre (0, 5) gives the corner
  // (-0.5, 4.5).
  ExpectVec(Mesh().vertices[4], Vector3(-0.5f, 4.5f, 0));
  for (EfSprite* sp : {s[0], s[2]}) eng->DestroyImmediate(sp->gameObject());
  Frames(1);
  EXPECT_EQ(Mesh().vertexCount(), 0);
}

TEST_F(Batches, ASceneLoadForgetsEveryBatchAndTheNextRequestMakesAFreshOne) {
  BatchPS_Local* local = BatchPSMgr::Instance().GetPS_Local("local");
  BatchPS_World* world = BatchPSMgr::Instance().GetPS_World("world");
  BatchedSprite* sprites = BatchPSMgr::Instance().GetBatchedSprite("sprites");
  ASSERT_TRUE(local && world && sprites);
  EXPECT_EQ(BatchPSMgr::Instance().GetPS_Local("local"), local);
  // Handles are taken before the reset because they read as empty once their object is gone,
  // whereas the raw pointers could no longer be looked at.
  engine::Handle<BatchPS_World> w(world);
  engine::Handle<BatchedSprite> sp(sprites);
  BatchPSMgr::Instance().ResetOnPreSceneBuild();
  Frames(1);
  EXPECT_FALSE(w);
  EXPECT_FALSE(sp);
  EXPECT_TRUE(BatchPSMgr::Instance().mapPSLocal.empty());
  BatchPSMgr::Instance().ResetOnSceneBuild();
  BatchedSprite* again = BatchPSMgr::Instance().GetBatchedSprite("sprites");
  ASSERT_TRUE(again);
  EXPECT_NE(engine::Handle<BatchedSprite>(again), sp);
  // A batch object destroyed by someone else is made anew on the next request.
  eng->DestroyImmediate(again->gameObject());
  // The manager still has an entry for the name at this point, so it must notice that the object
  // behind it is dead and not hand it out.
  EXPECT_TRUE(BatchPSMgr::Instance().GetBatchedSprite("sprites"));
}

}  // namespace
